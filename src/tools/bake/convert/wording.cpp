// Wording is written with both languages side by side, and baked into one table for each group and language.
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "engine/text/format.h"
#include "engine/text/unicode.h"
#include "game/assets/wording_data.h"
#include "tools/bake/convert/converters.h"
#include "tools/bake/convert/stories.h"
#include "tools/bake/support/parallel.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

struct Language {
  std::string_view inSource;
  std::string_view inAddress;
};

constexpr Language kLanguages[] = {{"en", "EN"}, {"ja", "JP"}};
// The file that lists pictures where the others list texts.
constexpr std::string_view kSpriteGroup = "SPRITE";
constexpr std::string_view kAtlasSuffix = "Atlas";

std::string TableAddress(std::string_view group, const Language& language) {
  return fmt::format("Wording{}{}_{}", group == kSpriteGroup ? "Sprite" : "", language.inAddress, group);
}

// The arguments that a text takes.
std::set<int> Placeholders(std::string_view text) {
  std::set<int> indices;
  for (size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    if (text.substr(at).starts_with("{{")) {
      ++at;
    } else if (int index = 0;
               std::from_chars(text.data() + at + 1, text.data() + text.size(), index).ec == std::errc()) {
      indices.insert(index);
    }
  }
  return indices;
}

Value ReadText(const Value& text) {
  constexpr size_t kMostArguments = 16;
  const std::vector<FormatArg> arguments(kMostArguments, 0);
  if (!Placeholders(text.AsString()).empty() && !TryFormatList(text.AsString(), arguments)) {
    text.Fail("a placeholder is malformed");
  }
  return text;
}

// A line break in English that does not follow the end of a sentence, a line or a placeholder was written for a box of
// one width; the box wraps the text, in any width.
bool BreaksInsideSentence(std::string_view text) {
  constexpr std::string_view kEnds[] = {".", "!", "?", ":", "…", "”", "’", "\"", "'", ")", "}", "\n"};
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    const std::string_view before = text.substr(0, at);
    const std::string_view after = text.substr(at + 1);
    if (before.empty() || after.empty() || after.starts_with('\n') || after.starts_with('{')) continue;
    if (std::ranges::none_of(kEnds, [&](std::string_view end) { return before.ends_with(end); })) return true;
  }
  return false;
}

// An ASCII "!" or "?" right after a Japanese character, where Japanese writes "！" and "？".
bool HasHalfWidthStop(std::string_view text) {
  for (size_t at = text.find_first_of("!?", 1); at != std::string_view::npos; at = text.find_first_of("!?", at + 1)) {
    if (static_cast<unsigned char>(text[at - 1]) >= 0x80) return true;
  }
  return false;
}

// A Japanese text that ends on kana where its English ends with a full stop: the sentence wants its "。". One that ends
// on a kanji, such as "毎日0:00に更新", is a note that closes on its noun, as Japanese notes do; and a title that
// ends with "!" or "?" in English, such as "落ちる向き", is a title in Japanese.
bool EndsASentenceWithoutAStop(std::string_view english, std::string_view japanese) {
  if (!english.ends_with('.')) return false;
  // Hiragana and katakana are U+3041 to U+30FF: three bytes, E3 81 81 to E3 83 BF.
  if (japanese.size() < 3) return false;
  const auto last = japanese.substr(japanese.size() - 3);
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(last[i]); };
  return byte(0) == 0xE3 && byte(1) >= 0x81 && byte(1) <= 0x83 && !(byte(1) == 0x81 && byte(2) < 0x81);
}

// Kana, kanji, the long vowel mark and the Japanese brackets, commas and stops.
bool IsJapanese(char32_t c) {
  return (c >= 0x3001 && c <= 0x3011) || (c >= 0x3041 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF);
}

// A space between two Japanese words: Japanese runs its words together, and a space left in a sentence reads as a
// gap. Only "！" and "？" are followed by one, the full-width "　", before the next sentence.
std::optional<std::string> SpaceInJapanese(std::string_view text) {
  const std::u32string letters = Unicode::Decode(text);
  for (size_t i = 1; i + 1 < letters.size(); ++i) {
    const char32_t before = letters[i - 1];
    if ((letters[i] != U' ' && letters[i] != U'　') || !IsJapanese(letters[i + 1])) continue;
    const bool afterStop = before == U'！' || before == U'？';
    if (afterStop && letters[i] == U' ') return "a half-width space after ！ or ？: write 　";
    if (!afterStop && IsJapanese(before)) return "a space between two words: run them together, or part them with 、";
  }
  return std::nullopt;
}

// Words that the Japanese once used beside the game's own name for the same thing, each with that name.
constexpr std::pair<std::string_view, std::string_view> kSecondNames[] = {{"パソコン", "コンピューター"},
                                                                          {"都市", "街"},
                                                                          {"ToDo", "ミッション"},
                                                                          {"送", "おくる"},
                                                                          {"贈", "おくる"},
                                                                          {"撮", "とる"}};

// From "ShopEnAtlas/Sale".
Value ReadSprite(const Value& name) {
  const std::string& text = name.AsString();
  const size_t end = text.find(fmt::format("{}/", kAtlasSuffix));
  if (end == std::string::npos) name.Fail("expected a sprite of an atlas whose name ends in Atlas");
  Value sprite = Value::Map{{"mAtlas", text.substr(0, end)}, {"mFile", text.substr(end + kAtlasSuffix.size() + 1)}};
  sprite.TakeSourceOf(name);
  return sprite;
}

// The tables of one group, in the order of kLanguages.
class GroupTables {
 public:
  explicit GroupTables(std::string group) : mGroup(std::move(group)) {}

  void Add(const std::string& key, const Value& entry) {
    const bool isSprite = mGroup == kSpriteGroup;
    if (!isSprite && key.substr(0, key.find('_')) != mGroup) {
      entry.Fail(fmt::format("'{}' does not start with its group, {}_", key, mGroup));
    }
    if (const auto [first, isNew] = mSources.emplace(key, entry.Source()); !isNew) {
      entry.Fail(fmt::format("'{}' is also given at {}", key, first->second));
    }
    entry.AllowOnly({"en", "ja"});
    for (size_t i = 0; i < mTables.size(); ++i) {
      const Value& written = entry[kLanguages[i].inSource];
      if (written.IsNull()) entry.Fail(fmt::format("'{}' has no '{}' text", key, kLanguages[i].inSource));
      mTables[i].push_back({key, isSprite ? ReadSprite(written) : ReadText(written)});
    }
    if (Placeholders(entry["en"].AsString()) != Placeholders(entry["ja"].AsString())) {
      entry.Fail(fmt::format("the two texts of '{}' have different placeholders", key));
    }
    if (!isSprite && BreaksInsideSentence(entry["en"].AsString())) {
      entry["en"].Fail(
          fmt::format("the English text of '{}' breaks a line inside a sentence, which its box wraps", key));
    }
    if (!isSprite && HasHalfWidthStop(entry["ja"].AsString())) {
      entry["ja"].Fail(fmt::format("the Japanese text of '{}' has a half-width ! or ?: write ！ or ？", key));
    }
    if (!isSprite && EndsASentenceWithoutAStop(entry["en"].AsString(), entry["ja"].AsString())) {
      entry["ja"].Fail(fmt::format("the Japanese text of '{}' ends a sentence without 。", key));
    }
    if (const auto space = isSprite ? std::nullopt : SpaceInJapanese(entry["ja"].AsString())) {
      entry["ja"].Fail(fmt::format("the Japanese text of '{}' has {}", key, *space));
    }
    for (const auto& [second, name] : kSecondNames) {
      if (!isSprite && entry["ja"].AsString().find(second) != std::string::npos) {
        entry["ja"].Fail(fmt::format("the Japanese text of '{}' says {} where the game says {}", key, second, name));
      }
    }
  }

  void MoveInto(Baking& baking, const std::string& source) {
    for (size_t i = 0; i < mTables.size(); ++i) {
      baking.Add(mGroup == kSpriteGroup ? WordingSpriteData::kKind : WordingData::kKind,
                 TableAddress(mGroup, kLanguages[i]), std::move(mTables[i]), source);
    }
  }

 private:
  std::string mGroup;
  std::map<std::string, std::string> mSources;
  std::array<Value::Map, std::size(kLanguages)> mTables;
};

struct WordingFile : SourceFile {
  bool isStory = false;

  Value Read() const { return isStory ? ReadStory(baseName(), ReadYamlFile(path)).wording : ReadYamlFile(path); }
};

void ConvertGroup(Baking& baking, const std::string& group, std::span<const WordingFile> files) {
  if (AddressableKeyHelper::ConvertFromAddress(TableAddress(group, kLanguages[0])) == kNoKey) {
    return baking.Report(files.front().path.native(), fmt::format("there is no wording group {}", group));
  }
  GroupTables tables(group);
  for (const WordingFile& file : files) {
    baking.Try(file.path.native(), [&] {
      const Value document = file.Read();
      for (const auto& [key, entry] : document.AsMap()) baking.Try(entry.Source(), [&] { tables.Add(key, entry); });
    });
  }
  tables.MoveInto(baking, files.front().path);
}

}  // namespace

void ConvertWording(Baking& baking, std::string_view folder) {
  std::map<std::string, std::vector<WordingFile>> byGroup;
  for (const SourceFile& file : baking.List(folder, ".yaml")) {
    byGroup[file.name.substr(0, file.name.find('/'))].push_back({file});
  }
  for (const SourceFile& file : baking.List(kStoryFolder, ".yaml")) {
    byGroup[StoryWordingGroup(file.baseName())].push_back({file, true});
  }
  ParallelFor(byGroup.size(), [&](size_t i) {
    const auto& [group, files] = *std::next(byGroup.begin(), i);
    ConvertGroup(baking, group, files);
  });
}

}  // namespace jorvel
