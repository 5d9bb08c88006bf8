#include "game/native/qtx_mini_json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/text/unicode.h"

namespace jorvel::QTXMiniJson {
namespace {

// The characters with a short escape, and the letter that follows the backslash for each.
constexpr std::u16string_view kEscaped = u"\"\\\b\f\n\r\t";
constexpr std::u16string_view kEscapeLetters = u"\"\\bfnrt";

template <class T, class... Base>
std::optional<T> ParseWhole(const std::string& word, Base... base) {
  T number{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number, base...);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return number;
}

class Parser {
 public:
  static Value Parse(std::string_view text) {
    const std::u16string units = Unicode::ToUtf16(text);
    Parser parser(units);
    return parser.ParseValue(0);
  }

 private:
  enum class TOKEN {
    NONE,
    CURLY_OPEN,
    CURLY_CLOSE,
    SQUARED_OPEN,
    SQUARED_CLOSE,
    COLON,
    COMMA,
    STRING,
    NUMBER,
    TRUE,
    FALSE,
    NULL_WORD
  };
  static constexpr std::u16string_view WORD_BREAK = u"{}[],:\"";
  static constexpr int kMaxDepth = 256;

  explicit Parser(std::u16string_view json) : mRest(json) {}

  static bool IsWordBreak(char16_t c) { return Unicode::IsWhiteSpace(c) || WORD_BREAK.find(c) != WORD_BREAK.npos; }

  std::u16string_view Take(size_t count) {
    const std::u16string_view taken = mRest.substr(0, count);
    mRest.remove_prefix(taken.size());
    return taken;
  }

  std::string NextWord() { return Unicode::FromUtf16(Take(std::ranges::find_if(mRest, IsWordBreak) - mRest.begin())); }

  // Closing brackets, commas and bare words are consumed; the rest is left for whoever reads it.
  TOKEN NextToken() {
    while (!mRest.empty() && Unicode::IsWhiteSpace(mRest[0])) Take(1);
    if (mRest.empty()) return TOKEN::NONE;
    switch (mRest[0]) {
      case '{': return TOKEN::CURLY_OPEN;
      case '[': return TOKEN::SQUARED_OPEN;
      case ':': return TOKEN::COLON;
      case '"': return TOKEN::STRING;
      case '}': Take(1); return TOKEN::CURLY_CLOSE;
      case ']': Take(1); return TOKEN::SQUARED_CLOSE;
      case ',': Take(1); return TOKEN::COMMA;
      default: break;
    }
    if (mRest[0] == '-' || (mRest[0] >= '0' && mRest[0] <= '9')) return TOKEN::NUMBER;
    const std::string word = NextWord();
    if (word == "true") return TOKEN::TRUE;
    if (word == "false") return TOKEN::FALSE;
    return word == "null" ? TOKEN::NULL_WORD : TOKEN::NONE;
  }

  Value ParseValue(int depth) { return ParseByToken(NextToken(), depth); }

  Value ParseByToken(TOKEN token, int depth) {
    if (depth > kMaxDepth) throw ValueError("JSON is nested too deeply");
    switch (token) {
      case TOKEN::CURLY_OPEN: return ParseObject(depth + 1);
      case TOKEN::SQUARED_OPEN: return ParseArray(depth + 1);
      case TOKEN::STRING: return ParseString();
      case TOKEN::NUMBER: return ParseNumber();
      case TOKEN::TRUE: return true;
      case TOKEN::FALSE: return false;
      default: return {};
    }
  }

  Value ParseObject(int depth) {
    Take(1);
    Value object = Value::Map();
    for (TOKEN token = NextToken(); token != TOKEN::CURLY_CLOSE; token = NextToken()) {
      if (token == TOKEN::NONE) return {};
      if (token == TOKEN::COMMA) continue;
      const std::string key = ParseString();
      if (NextToken() != TOKEN::COLON) return {};
      Take(1);
      object.Set(key, ParseValue(depth));
    }
    return object;
  }

  Value ParseArray(int depth) {
    Take(1);
    Value::Array elements;
    for (TOKEN token = NextToken(); token != TOKEN::SQUARED_CLOSE; token = NextToken()) {
      // Nothing here consumes a colon, so going on past one would never end.
      if (token == TOKEN::NONE || token == TOKEN::COLON) return {};
      if (token != TOKEN::COMMA) elements.push_back(ParseByToken(token, depth));
    }
    return elements;
  }

  std::string ParseString() {
    Take(1);
    std::u16string text;
    while (!mRest.empty()) {
      const char16_t c = Take(1)[0];
      if (c == '"') break;
      if (c != '\\') {
        text += c;
      } else if (!mRest.empty()) {
        AppendEscaped(Take(1)[0], text);
      }
    }
    return Unicode::FromUtf16(text);
  }

  void AppendEscaped(char16_t letter, std::u16string& text) {
    if (const size_t index = kEscapeLetters.find(letter); index != kEscapeLetters.npos) {
      text += kEscaped[index];
    } else if (letter == '/') {
      text += letter;
    } else if (letter == 'u') {
      const std::string digits = Unicode::FromUtf16(Take(4));
      const std::optional<uint16_t> unit = ParseWhole<uint16_t>(digits, 16);
      if (digits.size() != 4 || !unit) throw ValueError("\\u needs four hexadecimal digits");
      text += static_cast<char16_t>(*unit);
    }
  }

  Value ParseNumber() {
    const std::string word = NextWord();
    if (word.find('.') == word.npos) return ParseWhole<int64_t>(word).value_or(0);
    return ParseWhole<double>(word).value_or(0);
  }

  std::u16string_view mRest;
};

class Serializer {
 public:
  static std::string Serialize(const Value& value) {
    Serializer serializer;
    serializer.SerializeValue(value);
    return std::move(serializer.mBuilder);
  }

 private:
  void SerializeValue(const Value& value) {
    switch (value.type()) {
      case Value::Type::Null: mBuilder += "null"; break;
      case Value::Type::Bool: mBuilder += value.AsBool() ? "true" : "false"; break;
      case Value::Type::Int: mBuilder += std::to_string(value.AsInt64()); break;
      case Value::Type::Real: SerializeReal(value.AsDouble()); break;
      case Value::Type::String: SerializeString(value.AsString()); break;
      case Value::Type::Binary: SerializeList('[', value.AsBinary(), ']'); break;
      case Value::Type::Array: SerializeList('[', value.AsArray(), ']'); break;
      case Value::Type::Map: SerializeList('{', value.AsMap(), '}'); break;
    }
  }

  void SerializeValue(const Value::Entry& member) {
    SerializeString(member.key);
    mBuilder += ':';
    SerializeValue(member.value);
  }

  template <class Item>
  void SerializeList(char open, const std::vector<Item>& items, char close) {
    mBuilder += open;
    for (const Item& item : items) {
      if (&item != items.data()) mBuilder += ',';
      SerializeValue(item);
    }
    mBuilder += close;
  }

  void SerializeReal(double number) {
    if (!std::isfinite(number)) return SerializeValue(Value());
    std::string text = fmt::format("{}", number);
    // Without a point, the reader would take it for an integer, and fail on the exponent.
    if (const size_t exponent = text.find('e'); exponent != text.npos && text.find('.') == text.npos) {
      text.insert(exponent, ".0");
    }
    mBuilder += text;
  }

  void SerializeString(std::string_view text) {
    mBuilder += '"';
    for (const char16_t unit : Unicode::ToUtf16(text)) {
      if (const size_t index = kEscaped.find(unit); index != kEscaped.npos) {
        mBuilder += {'\\', static_cast<char>(kEscapeLetters[index])};
      } else if (unit >= ' ' && unit <= '~') {
        mBuilder += static_cast<char>(unit);
      } else {
        mBuilder += fmt::format("\\u{:04x}", static_cast<int>(unit));
      }
    }
    mBuilder += '"';
  }

  std::string mBuilder;
};

}  // namespace

Value Deserialize(std::string_view json) { return Parser::Parse(json); }

std::string Serialize(const Value& value) { return Serializer::Serialize(value); }

}  // namespace jorvel::QTXMiniJson
