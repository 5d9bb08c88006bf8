/*
 * Reads values out of texts, cleans and measures names, and words ranks. For format matching,
 * FormatMatcher's constructor cuts the format into pieces, Search tries them at one position after
 * another, and Match recurses over them; ParseExact turns a failure into an exception.
 * ReplaceEmoji judges character by character with IsAllowedInName.
 */
#include "game/core/text/string_utils.h"

#include <fmt/format.h>

#include <cstdlib>
#include <span>
#include <stdexcept>

#include "engine/text/unicode.h"
#include "game/core/define/language.h"
#include "game/core/text/char_util.h"

namespace jorvel::StringUtils {
namespace {

// Matches a format against a text, in code points so that folding the case moves nothing.
class FormatMatcher {
 public:
  FormatMatcher(std::string_view data, std::string_view format, bool ignoreCase)
      : mData(Unicode::Decode(data)), mFolded(ignoreCase ? Unicode::Decode(Unicode::ToLower(data)) : mData) {
    // The loop below counts placeholders up from {0} and stops at the first gap, so in "{0} {2}"
    // the {2} stays literal text.
    const std::string pattern = ignoreCase ? Unicode::ToLower(format) : std::string(format);
    while (pattern.find(Placeholder(mValues.size())) != pattern.npos) mValues.emplace_back();
    Split(pattern);
  }

  std::optional<std::vector<std::string>> Search() {
    if (mValues.empty()) return std::vector<std::string>();
    for (size_t start = 0; start <= mData.size(); ++start) {
      if (!Match(mPieces, start)) continue;
      std::vector<std::string> values;
      for (const auto& value : mValues) values.push_back(Unicode::Encode(*value));
      return values;
    }
    return std::nullopt;
  }

 private:
  // Literal text, and the placeholder that follows it; the last piece has none.
  struct Piece {
    std::u32string literal;
    size_t placeholder = 0;
  };

  static std::string Placeholder(size_t index) { return fmt::format("{{{}}}", index); }

  // "{0}-{1}" becomes ("", 0), ("-", 1) and a last piece with an empty literal.
  void Split(std::string_view pattern) {
    for (;;) {
      std::pair<size_t, size_t> nearest{pattern.npos, 0};
      for (size_t i = 0; i < mValues.size(); ++i) nearest = std::min(nearest, {pattern.find(Placeholder(i)), i});
      const auto [at, index] = nearest;
      mPieces.push_back({Unicode::Decode(pattern.substr(0, at)), index});
      if (at == pattern.npos) return;
      pattern.remove_prefix(at + Placeholder(index).size());
    }
  }

  // Tries the longest value first and gives back one code point at a time until the remaining
  // pieces fit. For "{0}-{1}" on "a-b-c", {0} shrinks from 5 code points to 3, where "-" fits, and
  // {1} takes "c". Values are stored after the rest has matched, so a failed attempt leaves none
  // behind.
  bool Match(std::span<const Piece> pieces, size_t at) {
    const Piece& piece = pieces.front();
    if (!std::u32string_view(mFolded).substr(at).starts_with(piece.literal)) return false;
    if (pieces.size() == 1) return true;
    const size_t start = at + piece.literal.size();
    for (size_t end = std::min(mData.find(U'\n', start), mData.size()) + 1; end-- > start;) {
      if (!Match(pieces.subspan(1), end)) continue;
      // Values are stored from the last piece back, and a placeholder that is used twice keeps its later one.
      auto& value = mValues[piece.placeholder];
      if (!value) value = mData.substr(start, end - start);
      return true;
    }
    return false;
  }

  // Must be declared before mFolded, whose initializer may copy it. Literals are compared in
  // mFolded but values are cut from mData, so values keep their case.
  std::u32string mData;
  std::u32string mFolded;
  std::vector<Piece> mPieces;
  std::vector<std::optional<std::u32string>> mValues;
};

bool IsCombiningMark(char32_t codePoint) {
  const Unicode::Category category = Unicode::CategoryOf(codePoint);
  return category == Unicode::Category::NonSpacingMark || category == Unicode::Category::EnclosingMark;
}

bool IsAllowedInName(char16_t unit) {
  using namespace CharUtil;
  // The letterlike block is refused first because it holds cased letters, such as the Kelvin sign,
  // which IsLatinLetter would let through.
  return !IsLetterlikeSymbol(unit) && (IsHiragana(unit) || IsKatakana(unit) || IsKanji(unit) || IsNumber(unit) ||
                                       IsLatinLetter(unit) || IsAsciiPrintable(unit));
}

std::string_view OrdinalSuffix(int number) {
  // The remainder is taken before abs, which would overflow on the lowest int. 112 leaves 12 and
  // gets "th"; 121 leaves 21 and gets "st".
  const int lastTwoDigits = std::abs(number % 100);
  if (lastTwoDigits / 10 == 1) return "th";
  switch (lastTwoDigits % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

}  // namespace

Vector2 TryParse_Vector2(std::string_view text) { return TryParse_Vector3(text); }

Vector3 TryParse_Vector3(std::string_view text) {
  constexpr std::string_view kWrapping = "() ";
  text.remove_prefix(std::min(text.find_first_not_of(kWrapping), text.size()));
  text = text.substr(0, text.find_last_not_of(kWrapping) + 1);
  std::vector<std::string_view> parts = SplitAt(text, ',');
  // Pads a short list with empty parts, which parse as 0, and drops parts after the third.
  parts.resize(3);
  return {TryParse_Float(parts[0]), TryParse_Float(parts[1]), TryParse_Float(parts[2])};
}

std::optional<std::vector<std::string>> TryParseExact(std::string_view data, std::string_view format, bool ignoreCase) {
  return FormatMatcher(data, format, ignoreCase).Search();
}

std::vector<std::string> ParseExact(std::string_view data, std::string_view format, bool ignoreCase) {
  auto values = TryParseExact(data, format, ignoreCase);
  if (!values) throw std::invalid_argument("Format not compatible with value.");
  return std::move(*values);
}

std::string ReplaceEmoji(std::string_view text, char32_t substitute) {
  std::u32string result;
  bool lastTakesMark = false;
  for (const char32_t codePoint : Unicode::Decode(text)) {
    if (codePoint > 0xFFFF) {
      result += substitute;
      lastTakesMark = false;
    } else if (IsCombiningMark(codePoint)) {
      // The base character gives way once and the mark itself is dropped: "e" with two accents
      // becomes one "*". A mark at the start or after a code point above 0xFFFF just vanishes.
      if (std::exchange(lastTakesMark, false)) result.back() = substitute;
    } else {
      result += IsAllowedInName(static_cast<char16_t>(codePoint)) ? codePoint : substitute;
      lastTakesMark = true;
    }
  }
  // With a substitute of 0, dropped characters stay as zeros until now, so that a mark after one
  // cannot hit the character before it.
  std::erase(result, U'\0');
  return Unicode::Encode(result);
}

std::string RemoveTag(std::string_view text) {
  std::string result;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '<') {
      const size_t end = text.find_first_of(">\n", at);
      // A bracket not closed on its line loses just itself: "1<2" gives "12", while "a<b>c" gives
      // "ac".
      if (end != text.npos && text[end] == '>') at = end;
    } else if (text[at] != '>') {
      result += text[at];
    }
  }
  return result;
}

bool CheckBlankString(std::string_view text) {
  // Decoded first, as the ideographic space takes three bytes in UTF-8. Empty text counts as
  // blank.
  return Unicode::Decode(text).find_first_not_of(U" \u3000") == std::u32string::npos;
}

int GetStringLength(std::string_view text) {
  int width = 0;
  for (const char16_t unit : Unicode::ToUtf16(text)) width += CharUtil::IsHalfwidth(unit) ? 1 : 2;
  return width;
}

std::string LineFeedBeforeParenthesis(std::string text) {
  if (const size_t at = text.find('('); at != text.npos) text.insert(at, NEWLINE);
  return text;
}

void CheckPlural(int count, std::string& noun) {
  if (count > 1) noun += 's';
}

std::string GetRankText(int rank) {
  return fmt::format("{}{}", rank, CurrentLanguage() == LANGUAGE::JAPANESE ? "位" : OrdinalSuffix(rank));
}

}  // namespace jorvel::StringUtils
