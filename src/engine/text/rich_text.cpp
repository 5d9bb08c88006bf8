/*
 * Reads tagged text in one pass into characters, an equally long list of attributes, and links.
 * Parser keeps the attributes now in force in mCurrent and copies them to each character it emits.
 * An opening tag changes mCurrent and saves what was there before on that tag's own stack; a
 * closing tag takes its own attribute back from there. A tag that ReadTag refuses goes into the
 * text character by character.
 */
#include "engine/text/rich_text.h"

#include <array>
#include <charconv>

#include "engine/text/unicode.h"

namespace jorvel {
namespace {

// The order must match kTagNames, since FindTag casts a position in that array to a Tag.
enum class Tag { Bold, Italic, Size, Color, Material, Link };
constexpr std::array<std::string_view, 6> kTagNames{"b", "i", "size", "color", "material", "link"};

constexpr float kLargestTagNumber = 1000;

constexpr std::pair<std::string_view, std::string_view> kColorNames[] = {
    {"black", "#000000"},  {"blue", "#0000FF"},   {"brown", "#A52A2A"}, {"cyan", "#00FFFF"},
    {"green", "#008000"},  {"grey", "#808080"},   {"red", "#FF0000"},   {"orange", "#FFA500"},
    {"purple", "#800080"}, {"yellow", "#FFFF00"}, {"white", "#FFFFFF"}, {"magenta", "#FF00FF"},
};

std::optional<Tag> FindTag(std::string_view name) {
  const auto found = std::ranges::find(kTagNames, Unicode::ToLower(name));
  if (found == kTagNames.end()) return std::nullopt;
  return static_cast<Tag>(found - kTagNames.begin());
}

std::string_view Unquote(std::string_view value) {
  // The length check keeps a lone quote from serving as both the opening and the closing one.
  const bool quoted = value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
  return quoted ? value.substr(1, value.size() - 2) : value;
}

std::optional<float> ParseNumber(std::string_view text) {
  // std::from_chars takes a leading minus but no plus.
  if (text.starts_with('+')) text.remove_prefix(1);
  float number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be a number, so "30px" is refused, and so are "inf" and "nan", which
  // from_chars would accept.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
  return std::clamp(number, -kLargestTagNumber, kLargestTagNumber);
}

bool ApplySize(std::string_view value, TextAttributes& attributes) {
  const bool percent = value.ends_with('%');
  const bool relative = value.starts_with('+') || value.starts_with('-');
  const std::optional<float> number = ParseNumber(value.substr(0, value.size() - percent));
  if (!number) return false;
  // "120%" gives factor 1.2 and offset 0, "+4" gives 1 and 4, and "30" gives 0 and 30, which
  // discards the text's own size. Both fields are replaced, so nested sizes do not add up. A
  // percent sign outranks a plus or minus.
  attributes.sizeFactor = percent ? *number / 100 : relative ? 1 : 0;
  attributes.sizeOffset = percent ? 0 : *number;
  return true;
}

bool ApplyColor(std::string_view value, TextAttributes& attributes) {
  for (const auto& [name, code] : kColorNames) {
    // Color names match only in lower case, unlike tag names; a value that is no name goes to
    // Color::Parse as it stands.
    if (name == value) value = code;
  }
  const std::optional<Color> color = Color::Parse(value);
  if (color) attributes.color = color;
  return color.has_value();
}

class Parser {
 public:
  // Works once per Parser, because the result is moved out at the end.
  RichText Parse(std::string_view source) {
    for (size_t offset = 0; offset < source.size();) {
      if (source[offset] == '<') {
        // Stopping at the next '<' keeps the work linear in the length of the text.
        const size_t end = source.find_first_of("<>", offset + 1);
        if (end != std::string_view::npos && source[end] == '>' &&
            ReadTag(source.substr(offset + 1, end - offset - 1))) {
          offset = end + 1;
          continue;
        }
      }
      // Next moves `offset` past the character it reads; the loop has no other step here. Both
      // lists must grow together to stay in line.
      mText.characters += Unicode::Next(source, offset);
      mText.attributes.push_back(mCurrent);
    }
    return std::move(mText);
  }

 private:
  bool ReadTag(std::string_view body) {
    if (body.starts_with('/')) {
      const std::optional<Tag> tag = FindTag(body.substr(1));
      // A closing tag with nothing to close is still swallowed, not shown.
      if (tag) Close(*tag);
      return tag.has_value();
    }
    const std::string_view name = body.substr(0, body.find('='));
    const std::optional<Tag> tag = FindTag(name);
    // Copied before Open changes mCurrent, and pushed only if the tag is accepted, so that a
    // refused tag leaves nothing for a later closing tag to find.
    const TextAttributes before = mCurrent;
    // Without a '=' the name is the whole body; the min then yields an empty value, where substr
    // past the end would throw.
    if (!tag || !Open(*tag, Unquote(body.substr(std::min(name.size() + 1, body.size()))))) return false;
    mBeforeOpenTags[static_cast<int>(*tag)].push_back(before);
    return true;
  }

  bool Open(Tag tag, std::string_view value) {
    switch (tag) {
      case Tag::Bold: mCurrent.bold = true; return true;
      case Tag::Italic: mCurrent.italic = true; return true;
      case Tag::Size: return ApplySize(value, mCurrent);
      case Tag::Color: return ApplyColor(value, mCurrent);
      case Tag::Material: mCurrent.material = static_cast<int>(ParseNumber(value).value_or(0)); return !value.empty();
      case Tag::Link:
        if (value.empty()) return false;
        // Taken before the link is added, so the size is the index that the new link will get.
        mCurrent.link = static_cast<int>(mText.links.size());
        mText.links.emplace_back(value);
        return true;
    }
    return false;
  }

  // Only this tag's own attribute is restored, which lets tags overlap: in "<b>x<i>y</b>z</i>" the
  // y is bold and italic, and the z stays italic.
  void Close(Tag tag) {
    std::vector<TextAttributes>& stack = mBeforeOpenTags[static_cast<int>(tag)];
    if (stack.empty()) return;
    const TextAttributes& before = stack.back();
    switch (tag) {
      case Tag::Bold: mCurrent.bold = before.bold; break;
      case Tag::Italic: mCurrent.italic = before.italic; break;
      case Tag::Size:
        mCurrent.sizeFactor = before.sizeFactor;
        mCurrent.sizeOffset = before.sizeOffset;
        break;
      case Tag::Color: mCurrent.color = before.color; break;
      case Tag::Material: mCurrent.material = before.material; break;
      case Tag::Link: mCurrent.link = before.link; break;
    }
    // Has to come last, as `before` refers to the element that is removed.
    stack.pop_back();
  }

  RichText mText;
  TextAttributes mCurrent;
  std::array<std::vector<TextAttributes>, kTagNames.size()> mBeforeOpenTags;
};

}  // namespace

RichText RichText::Parse(std::string_view source) { return Parser().Parse(source); }

RichText RichText::Plain(std::string_view source) {
  RichText text{.characters = Unicode::Decode(source)};
  // Gives every character default attributes, keeping the two lists equally long.
  text.attributes.resize(text.characters.size());
  return text;
}

}  // namespace jorvel
