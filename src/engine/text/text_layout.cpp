#include "engine/text/text_layout.h"

#include <linebreak.h>

#include "engine/text/unicode.h"

namespace jorvel {
namespace {

// A line's extent in ems. Tighter than the font's own, and balanced so that capitals, digits and kana sit in the
// optical middle of a box.
constexpr float kAscent = 0.99f;
constexpr float kDescent = 0.26f;

// So that a text always fits a box of its own measured size.
constexpr float kTolerance = 0.01f;
constexpr float kLargestFontSize = 1000;
constexpr float kTabEms = 1;
constexpr char32_t kEllipsis = U'…';

bool IsLineBreak(char32_t character) { return character == '\n' || character == U'\u2028' || character == U'\u2029'; }

bool IsMark(char32_t character) { return Unicode::CategoryOf(character) == Unicode::Category::NonSpacingMark; }

// A line that ends at a preferred break is kept unless it would be less than this share of the width.
constexpr float kShortestPreferredLine = 0.5f;
// Nor does a short tail take a whole word from the line above that is longer than this share of a line.
constexpr float kLongestWordTaken = 0.5f;
// A line that begins inside a word holds at least so many letters before a stop.
constexpr int kShortestTail = 3;

bool IsLetter(char32_t character) {
  using enum Unicode::Category;
  const Unicode::Category category = Unicode::CategoryOf(character);
  return category == OtherLetter || category == ModifierLetter || category == UppercaseLetter ||
         category == LowercaseLetter;
}

bool IsHiragana(char32_t character) { return character >= U'\u3041' && character <= U'\u309F'; }

bool IsKatakana(char32_t character) { return character >= U'\u30A0' && character <= U'\u30FF'; }

bool IsKanji(char32_t character) {
  return (character >= U'\u4E00' && character <= U'\u9FFF') || (character >= U'\u3400' && character <= U'\u4DBF') ||
         character == U'々';
}

// A number belongs to the word that it counts, as in "1日1回" or "ステージ123".
bool IsWordCharacter(char32_t character) { return IsLetter(character) || Unicode::IsDigit(character); }

// The particles that may stand alone between two kanji, as in "雲の上"; any other kana there belongs to a compound.
bool IsParticle(char32_t character) {
  return std::u32string_view(U"のはがにでともへや").find(character) != std::u32string_view::npos;
}

// "お" and "ご" before a kanji or katakana begin its word, as in "お金", "ご覧" or "おトク".
bool IsPrefixAt(std::u32string_view text, size_t i) {
  return i + 1 < text.size() && (text[i] == U'お' || text[i] == U'ご') &&
         (IsKanji(text[i + 1]) || (IsLetter(text[i + 1]) && !IsHiragana(text[i + 1])));
}

bool EndsWith(std::u32string_view text, size_t end, std::u32string_view word) {
  return end >= word.size() && text.substr(end - word.size(), word.size()) == word;
}

bool StartsWith(std::u32string_view text, size_t begin, std::u32string_view word) {
  return text.substr(begin).starts_with(word);
}

// Words that lean on the word after them, "この|パートナー" and "もう|一度" being one phrase each. A "こ" after a
// number counts ("3こ"), and its "の" is the particle.
bool LeansOnNextWord(std::u32string_view text, size_t i) {
  static constexpr std::u32string_view kDeterminers[] = {U"この", U"その", U"あの", U"どの"};
  if (EndsWith(text, i + 1, U"もう")) return true;
  const bool afterNumber = i >= 2 && Unicode::IsDigit(text[i - 2]);
  return !afterNumber && std::ranges::any_of(kDeterminers, [&](auto word) { return EndsWith(text, i + 1, word); });
}

// Words that close the phrase before them, as "2つ|以上" does, and so end it: "2つ以上|つながる".
constexpr std::u32string_view kClosingWords[] = {U"以上", U"以下", U"以内", U"以外", U"未満"};

bool ClosesPhraseBefore(std::u32string_view text, size_t i) {
  return std::ranges::any_of(kClosingWords, [&](auto word) { return StartsWith(text, i + 1, word); });
}

bool EndsWithClosingWord(std::u32string_view text, size_t i) {
  return std::ranges::any_of(kClosingWords, [&](auto word) { return EndsWith(text, i + 1, word); });
}

// Words of kana alone that begin a phrase and are never cut, so that "ことは|ありません" parts before its last word and
// not inside it.
constexpr std::u32string_view kWholeWords[] = {U"ありません", U"ください"};

// Whether a break after `text[i]` would fall inside one of `kWholeWords`.
bool CutsWholeWord(std::u32string_view text, size_t i) {
  return std::ranges::any_of(kWholeWords, [&](std::u32string_view word) {
    for (size_t start = i + 2 > word.size() ? i + 2 - word.size() : 0; start <= i; ++start) {
      if (StartsWith(text, start, word)) return true;
    }
    return false;
  });
}

// Whether a break after `text[i]` would cut a word in two. Between two letters it does, except where a phrase has
// closed: after "を", which is only ever a particle ("ハートを|もらおう"), after a particle that follows katakana,
// which takes no other kana ("ポイントが|もらえる"), before a prefixed word ("実際の|お金"), and where hiragana meets
// katakana, kanji or a number ("いっぱいの|コイン"), unless that hiragana is a prefix ("お|金") or a lone kana inside a
// compound ("引き|継ぎ", "取り|消し").
bool CutsWord(std::u32string_view text, size_t i) {
  const char32_t before = text[i];
  const char32_t after = text[i + 1];
  if (!IsWordCharacter(before) || !IsWordCharacter(after)) return false;
  if (CutsWholeWord(text, i)) return true;
  if (std::ranges::any_of(kWholeWords, [&](auto word) { return StartsWith(text, i + 1, word); })) return false;
  if (LeansOnNextWord(text, i) || ClosesPhraseBefore(text, i)) return true;
  if (before == U'を' || EndsWithClosingWord(text, i)) return false;
  if (!IsHiragana(before)) return true;
  if (IsHiragana(after)) {
    const bool closesPhrase = i > 0 && IsKatakana(text[i - 1]) && IsParticle(before);
    return !closesPhrase && !IsPrefixAt(text, i + 1);
  }
  const bool insideCompound = i > 0 && IsKanji(text[i - 1]) && IsKanji(after) && !IsParticle(before);
  return IsPrefixAt(text, i) || insideCompound;
}

// What may close a sentence or a clause: "。", "、", "！", "」", ".".
bool IsStop(char32_t character) {
  using enum Unicode::Category;
  const Unicode::Category category = Unicode::CategoryOf(character);
  return category == ClosePunctuation || category == FinalQuotePunctuation || category == OtherPunctuation;
}

bool IsClauseEnd(char32_t character) {
  using enum Unicode::Category;
  const Unicode::Category category = Unicode::CategoryOf(character);
  return category == ClosePunctuation || category == FinalQuotePunctuation ||
         std::u32string_view(U".,:;!?…。、！？：；").find(character) != std::u32string_view::npos;
}

// Small kana and the long-vowel sign, which older and newer line-breaking tables treat differently.
bool MustNotStartLine(char32_t character) {
  return std::u32string_view(U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶー～〜").find(character) !=
         std::u32string_view::npos;
}

}  // namespace

// Breaks a shaped text into lines for one font size and width, and then places them.
class ShapedText::Typesetter {
 public:
  Typesetter(const ShapedText& shaped, const TextLayoutOptions& options, float fontSize, float width)
      : mShaped(shaped), mCharacters(shaped.mText.characters), mOptions(options), mFontSize(fontSize) {
    const int count = static_cast<int>(mCharacters.size());
    const float limit = options.wrap ? width + kTolerance : INFINITY;
    for (int begin = 0; begin < count; begin = mLines.back().end) {
      AddLine(begin, KeepLastLineCompany(begin, FindLineEnd(begin, limit), limit));
    }
    if (count == 0 || IsLineBreak(mCharacters.back())) AddLine(count, count);
  }

  bool brokeWord() const { return mBrokeWord; }

  Vector2 size() const { return {std::ranges::max(mLines, {}, &Line::width).width, mLines.back().bottom()}; }

  bool Fits(Vector2 box) const { return size().x <= box.x + kTolerance && size().y <= box.y + kTolerance; }

  TextLayout Place(Rect box) {
    TextLayout layout{.fontSize = mFontSize, .fits = Fits(box.size())};
    if (!layout.fits && mOptions.overflow != TextOverflow::Overflow) CutOff(box.size());
    layout.size = size();
    for (int i = 0; i < std::ssize(mCharacters); ++i) layout.characters.push_back(Describe(i));

    const Vector2 share = AlignmentShare(mOptions.alignment);
    const float top = box.max().y - (box.height - layout.size.y) * share.y;
    for (const Line& line : mLines) PlaceLine(line, {box.x + (box.width - line.width) * share.x, top}, layout);
    return layout;
  }

 private:
  struct Line {
    int begin = 0;
    int end = 0;
    float width = 0;
    float size = 0;      // Of its largest character.
    float baseline = 0;  // Down from the top of the text.
    bool endsInEllipsis = false;

    float bottom() const { return baseline + size * kDescent; }
  };

  float SizeOf(int index) const {
    const TextAttributes& attributes = mShaped.mText.attributes[index];
    const float shrink = mOptions.fontSize > 0 ? mFontSize / mOptions.fontSize : 1;
    return std::clamp(mFontSize * attributes.sizeFactor + attributes.sizeOffset * shrink, 1.0f, kLargestFontSize);
  }

  float InkAdvanceOf(int index) const { return mShaped.mGlyphs[index].advance * SizeOf(index); }

  float AdvanceOf(int index) const {
    const float advance = InkAdvanceOf(index);
    return advance == 0 ? 0 : advance + mOptions.characterSpacing * SizeOf(index);
  }

  float WidthOf(int begin, int end) const {
    while (end > begin && Unicode::IsWhiteSpace(mCharacters[end - 1])) --end;
    float width = 0;
    for (int i = begin; i < end; ++i) width += i + 1 < end ? AdvanceOf(i) : InkAdvanceOf(i);
    return width;
  }

  // Spaces may hang past the edge. A word wider than a whole line is broken where the line is full. Japanese may break
  // between any two kana or kanji, which can cut a word: a preferred break in the line's second half is taken before
  // them, so that "ミサイル&ボム（期限つき）" parts before its bracket.
  int FindLineEnd(int begin, float width) {
    int lastBreak = begin;
    int lastPreferred = begin;
    float preferredPen = 0;
    float pen = 0;
    for (int i = begin; i < std::ssize(mCharacters); ++i) {
      const bool isPastEdge = i > begin && pen + InkAdvanceOf(i) > width;
      if (isPastEdge && !Unicode::IsWhiteSpace(mCharacters[i]) && !IsMark(mCharacters[i])) {
        if (lastPreferred > begin && preferredPen >= width * kShortestPreferredLine) {
          return KeepCompany(begin, lastPreferred, width);
        }
        if (lastBreak > begin) return KeepCompany(begin, lastBreak, width);
        mBrokeWord = true;
        return i;
      }
      pen += AdvanceOf(i);
      const BreakAfter kind = mShaped.mBreaks[i];
      if (kind == BreakAfter::Required) return i + 1;
      if (kind == BreakAfter::Allowed || kind == BreakAfter::Preferred) lastBreak = i + 1;
      if (kind == BreakAfter::Preferred) {
        lastPreferred = i + 1;
        preferredPen = pen;
      }
    }
    return static_cast<int>(mCharacters.size());
  }

  // No line begins with a short tail before its stops: one letter, as "す。", or two that part a word, as
  // "ありま|せん。". The line before gives it what lies after its last break, when the two then fit. Rather a whole
  // word, as "みんなの|プレゼントだ。", than the nearest break that leaves no short tail, as "みんなのプレゼ|ントだ。",
  // unless that takes more than half a line from the line above.
  int KeepCompany(int begin, int end, float width) const {
    const int count = static_cast<int>(mCharacters.size());
    int letters = end;
    while (letters < count && IsWordCharacter(mCharacters[letters])) ++letters;
    int last = letters;
    while (last < count && IsStop(mCharacters[last])) ++last;
    if (letters == end || last == letters) return end;
    const auto isShort = [&](int from) {
      const int length = letters - from;
      return length < 2 || (length < kShortestTail && mShaped.mBreaks[from - 1] == BreakAfter::Allowed);
    };
    if (!isShort(end)) return end;
    int nearest = end;
    for (int pulled = end - 1; pulled > begin && WidthOf(pulled, last) <= width; --pulled) {
      const BreakAfter kind = mShaped.mBreaks[pulled - 1];
      if (kind == BreakAfter::Never) continue;
      if (nearest == end && !isShort(pulled)) nearest = pulled;
      if (kind == BreakAfter::Allowed) continue;
      return WidthOf(pulled, end) <= width * kLongestWordTaken ? pulled : nearest;
    }
    return nearest;
  }

  // The last line of a paragraph reads badly alone when it is a single English word ("think." under a full line), or
  // when the line above it ends at a phrase while a clause has closed earlier ("おくりあって、旅を|続けよう。"). Where
  // the whole rest of the paragraph fits on the next line, this line ends instead after its last stop, or else before
  // its last word, as long as it keeps half its width.
  int KeepLastLineCompany(int begin, int end, float width) const {
    const int count = static_cast<int>(mCharacters.size());
    if (end <= begin || end >= count || mShaped.mBreaks[end - 1] == BreakAfter::Required) return end;
    int last = end;
    bool oneWord = true;
    for (; last < count && !IsLineBreak(mCharacters[last]); ++last) {
      const bool breaksInside = last + 1 < count && !IsLineBreak(mCharacters[last + 1]);
      oneWord = oneWord && (mShaped.mBreaks[last] == BreakAfter::Never || !breaksInside);
    }
    if (WidthOf(end, last) > width) return end;
    const auto keepsHalf = [&](int at) {
      return at > begin && WidthOf(begin, at) >= width * kShortestPreferredLine && WidthOf(at, last) <= width;
    };
    if (!EndsClause(begin, end)) {
      for (int at = end - 1; keepsHalf(at); --at) {
        if (mShaped.mBreaks[at - 1] != BreakAfter::Never && EndsClause(begin, at)) return at;
      }
    }
    if (!oneWord || !Unicode::IsWhiteSpace(mCharacters[end - 1])) return end;
    int at = end - 1;
    while (at > begin &&
           !(Unicode::IsWhiteSpace(mCharacters[at - 1]) && mShaped.mBreaks[at - 1] != BreakAfter::Never)) {
      --at;
    }
    return keepsHalf(at) ? at : end;
  }

  // Whether the characters before `end`, spaces aside, close a clause: a full stop, a comma, a colon and the like, or a
  // closing bracket or quote.
  bool EndsClause(int begin, int end) const {
    while (end > begin && Unicode::IsWhiteSpace(mCharacters[end - 1])) --end;
    return end > begin && IsClauseEnd(mCharacters[end - 1]);
  }

  void AddLine(int begin, int end) {
    Line line{.begin = begin, .end = end, .width = WidthOf(begin, end), .size = begin == end ? mFontSize : 0};
    for (int i = begin; i < end; ++i) line.size = std::max(line.size, SizeOf(i));
    line.baseline = line.size * kAscent;
    if (!mLines.empty()) {
      const Line& above = mLines.back();
      line.baseline = above.baseline + (above.size * kDescent + line.size * kAscent) * mOptions.lineSpacing;
    }
    mLines.push_back(line);
  }

  void CutOff(Vector2 box) {
    while (mLines.size() > 1 && mLines.back().bottom() > box.y + kTolerance) mLines.pop_back();
    const bool lostLines = mLines.back().end < std::ssize(mCharacters);
    for (Line& line : mLines) {
      if (line.width > box.x + kTolerance || (lostLines && &line == &mLines.back())) Shorten(line, box.x + kTolerance);
    }
  }

  // The ellipsis takes the place of the first character that is lost.
  void Shorten(Line& line, float width) {
    line.endsInEllipsis = mOptions.overflow == TextOverflow::Ellipsis;
    const float reserved = line.endsInEllipsis ? EllipsisGlyph().advance * line.size : 0;
    int end = line.begin;
    for (float pen = 0; end < line.end && pen + InkAdvanceOf(end) + reserved <= width; ++end) pen += AdvanceOf(end);
    while (end > line.begin && Unicode::IsWhiteSpace(mCharacters[end - 1])) --end;
    line.endsInEllipsis = line.endsInEllipsis && end < std::ssize(mCharacters);
    line.width = WidthOf(line.begin, end) + reserved;
    line.end = end + line.endsInEllipsis;
  }

  ShapedGlyph EllipsisGlyph() const { return mShaped.mFont->Shape({&kEllipsis, 1}, mShaped.mWeight).front(); }

  CharacterInfo Describe(int index) const {
    const TextAttributes& attributes = mShaped.mText.attributes[index];
    return {.character = mCharacters[index],
            .advance = AdvanceOf(index),
            .size = SizeOf(index),
            .attributes = attributes,
            .glyph = mShaped.mGlyphs[index]};
  }

  void PlaceLine(const Line& line, Vector2 upperLeft, TextLayout& layout) const {
    if (line.endsInEllipsis) {
      CharacterInfo& last = layout.characters[line.end - 1];
      last.character = kEllipsis;
      last.glyph = EllipsisGlyph();
      last.size = line.size;
      last.advance = last.glyph.advance * last.size;
    }
    Vector2 pen{upperLeft.x, upperLeft.y - line.baseline};
    const Rect bounds{pen.x, upperLeft.y - line.bottom(), line.width, line.size * (kAscent + kDescent)};
    for (int i = line.begin; i < line.end; ++i) {
      layout.characters[i].line = static_cast<int>(layout.lines.size());
      layout.characters[i].origin = pen;
      pen.x += layout.characters[i].advance;
    }
    layout.lines.push_back({line.begin, line.end, bounds, pen.y});
  }

  const ShapedText& mShaped;
  const std::u32string& mCharacters;
  const TextLayoutOptions& mOptions;
  float mFontSize;
  std::vector<Line> mLines;
  bool mBrokeWord = false;
};

ShapedText::ShapedText(RichText text, std::shared_ptr<Font> font, FontWeight weight)
    : mText(std::move(text)), mFont(std::move(font)), mWeight(weight) {
  Shape();
  FindBreaks();
}

void ShapedText::Shape() {
  const std::u32string_view characters = mText.characters;
  for (size_t begin = 0, end = 0; begin < characters.size(); begin = end) {
    while (end < characters.size() && mText.attributes[end].bold == mText.attributes[begin].bold) ++end;
    const FontWeight weight = mText.attributes[begin].bold ? Bolder(mWeight) : mWeight;
    const std::vector<ShapedGlyph> run = mFont->Shape(characters.substr(begin, end - begin), weight);
    mGlyphs.insert(mGlyphs.end(), run.begin(), run.end());
  }
  for (size_t i = 0; i < characters.size(); ++i) {
    if (Unicode::IsControl(characters[i]) || IsLineBreak(characters[i])) {
      mGlyphs[i] = {.advance = characters[i] == '\t' ? kTabEms : 0};
    } else if (Unicode::IsWhiteSpace(characters[i])) {
      mGlyphs[i].id = ShapedGlyph::kNone;
    }
  }
}

void ShapedText::FindBreaks() {
  [[maybe_unused]] static const bool initialised = (init_linebreak(), true);
  const std::u32string& characters = mText.characters;
  if (characters.empty()) return;
  std::string kinds(characters.size(), LINEBREAK_NOBREAK);
  set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(characters.data()), characters.size(), "ja", kinds.data());
  for (size_t i = 0; i < characters.size(); ++i) {
    const bool allowed = kinds[i] == LINEBREAK_ALLOWBREAK && !MustNotStartLine(characters[i + 1]);
    const bool insideWord = i + 1 < characters.size() && CutsWord(characters, i);
    mBreaks.push_back(IsLineBreak(characters[i]) ? BreakAfter::Required
                      : !allowed                 ? BreakAfter::Never
                      : insideWord               ? BreakAfter::Allowed
                                                 : BreakAfter::Preferred);
  }
}

Vector2 ShapedText::Measure(const TextLayoutOptions& options, float width) const {
  return Typesetter(*this, options, options.fontSize, width).size();
}

TextLayout ShapedText::LayOut(const TextLayoutOptions& options, Rect box) const {
  for (float size = std::min(options.fontSize, kLargestFontSize);; size = std::max(size - 1, options.minFontSize)) {
    Typesetter typesetter(*this, options, size, box.width);
    const bool mayShrink = options.bestFit && size > std::max(options.minFontSize, 1.0f);
    if (!mayShrink || (typesetter.Fits(box.size()) && !typesetter.brokeWord())) return typesetter.Place(box);
  }
}

int TextLayout::CharacterAt(Vector2 point) const {
  for (const LineInfo& line : lines) {
    for (int i = line.begin; i < line.end; ++i) {
      const Rect cell{characters[i].origin.x, line.bounds.y, characters[i].advance, line.bounds.height};
      if (cell.Contains(point)) return i;
    }
  }
  return -1;
}

Rect TextLayout::CaretRect(int caret) const {
  const auto found = std::ranges::find_if(lines, [&](const LineInfo& line) { return caret < line.end; });
  const LineInfo& line = found == lines.end() ? lines.back() : *found;
  float x = line.bounds.x;
  for (int i = line.begin; i < std::min(caret, line.end); ++i) x += characters[i].advance;
  return {x, line.bounds.y, 0, line.bounds.height};
}

int TextLayout::NearestCaret(Vector2 point) const {
  const auto line =
      std::find_if(lines.begin(), lines.end() - 1, [&](const LineInfo& l) { return point.y >= l.bounds.y; });
  // The caret after a line's last character belongs to the next line.
  const int last = line == lines.end() - 1 ? line->end : line->end - 1;
  int caret = line->begin;
  while (caret < last && point.x > characters[caret].origin.x + characters[caret].advance / 2) ++caret;
  return caret;
}

}  // namespace jorvel
