#include "engine/codec/json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/codec/byte_text.h"
#include "engine/codec/message_pack.h"

namespace jorvel {
namespace {

constexpr size_t kMaxValues = 2'000'000;

// Where in the text the byte at `offset` lies, from line 1 and column 1, for a person to find it.
std::string PlaceOf(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  return fmt::format("line {}, column {}", std::ranges::count(before, '\n') + 1, offset - lineStart + 1);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where the token that ends at `end` begins: a string, a number or word, or one mark.
size_t TokenStart(std::string_view text, size_t end) {
  if (end == 0) return 0;
  if (text[end - 1] == '"') {
    for (size_t at = end - 1; at-- > 0;) {
      size_t backslashes = 0;
      while (backslashes < at && text[at - backslashes - 1] == '\\') ++backslashes;
      if (text[at] == '"' && backslashes % 2 == 0) return at;
    }
    return 0;
  }
  size_t start = end;
  while (start > 0 && (std::isalnum(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '+' ||
                       text[start - 1] == '-' || text[start - 1] == '.')) {
    --start;
  }
  return start == end ? end - 1 : start;
}

// Where a reader would look for a fault that the parser met at `position`, the count of bytes that it had read, and
// what to tell them. A token that cannot be read is spoilt at its last byte read. One that can be read but stands out
// of place shows that something is missing just after the text before it: a comma at the end of the line before,
// say. Text after the value is out of place where it starts. Only the parser's words that name no text are read.
std::string Fault(std::string_view text, size_t position, std::string_view message) {
  const size_t kind = message.find(" - ", message.find("syntax error while parsing "));
  const bool misplaced = kind != std::string_view::npos && message.substr(kind + 3).starts_with("unexpected ");
  if (!misplaced) return fmt::format("JSON, {}: not valid", PlaceOf(text, position == 0 ? 0 : position - 1));
  // At the end of the text the parser counts one byte more than there is.
  const size_t start = position > text.size() ? text.size() : TokenStart(text, position);
  if (message.ends_with("expected end of input")) return fmt::format("JSON, {}: not valid", PlaceOf(text, start));
  size_t after = start;
  while (after > 0 && IsBlank(text[after - 1])) --after;
  return fmt::format("JSON, {}: something is missing here", PlaceOf(text, after));
}

class ValueBuilder : public nlohmann::json::json_sax_t {
 public:
  explicit ValueBuilder(std::string_view text) : mText(text) {}

  Value Take() { return std::move(mRoot); }

  bool null() override { return Add({}); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(int64_t value) override { return Add(value); }
  bool number_unsigned(uint64_t value) override {
    return value <= INT64_MAX ? Add(value) : Add(static_cast<double>(value));
  }
  bool number_float(double value, const std::string&) override { return Add(value); }
  bool string(std::string& value) override { return Add(std::move(value)); }
  bool binary(binary_t&) override { return false; }
  bool start_array(size_t) override { return Open(Value::Array()); }
  bool end_array() override { return Close(); }
  bool start_object(size_t) override { return Open(Value::Map()); }
  bool end_object() override { return Close(); }
  bool key(std::string& name) override {
    mOpen.back().EditMap().push_back({std::move(name), {}});
    return true;
  }
  // The library's own message quotes the text, which may hold a secret.
  bool parse_error(size_t position, const std::string&, const nlohmann::json::exception& error) override {
    throw ValueError(Fault(mText, position, error.what()));
  }

 private:
  bool Add(Value value) {
    if (++mCount > kMaxValues) throw ValueError("JSON: too many values");
    if (mOpen.empty()) {
      mRoot = std::move(value);
    } else if (mOpen.back().IsArray()) {
      mOpen.back().EditArray().push_back(std::move(value));
    } else {
      mOpen.back().EditMap().back().value = std::move(value);
    }
    return true;
  }

  bool Open(Value container) {
    if (mOpen.size() >= kMaxNesting) throw ValueError("JSON: nested too deeply");
    mOpen.push_back(std::move(container));
    return true;
  }

  bool Close() {
    Value container = std::move(mOpen.back());
    mOpen.pop_back();
    return Add(std::move(container));
  }

  std::string_view mText;
  Value mRoot;
  std::vector<Value> mOpen;
  size_t mCount = 0;
};

struct JsonWriter {
  std::string text;

  void Write(const Value& value) {
    switch (value.type()) {
      case Value::Type::Null: text += "null"; return;
      case Value::Type::Bool: text += value.AsBool() ? "true" : "false"; return;
      case Value::Type::Int: text += std::to_string(value.AsInt64()); return;
      case Value::Type::Real: return WriteReal(value.AsDouble());
      case Value::Type::String: return WriteString(value.AsString());
      case Value::Type::Binary: return WriteString(ToBase64(value.AsBinary()));
      case Value::Type::Array: return WriteArray(value.AsArray());
      case Value::Type::Map: return WriteObject(value.AsMap());
    }
  }

  void WriteReal(double value) { text += std::isfinite(value) ? fmt::format("{:.15G}", value) : "null"; }

  void WriteString(std::string_view value) {
    constexpr std::string_view kEscaped = "\"\\\b\f\n\r\t";
    constexpr std::string_view kEscapes = "\"\\bfnrt";
    text += '"';
    for (const char c : value) {
      if (const size_t index = kEscaped.find(c); index != std::string_view::npos) {
        text += {'\\', kEscapes[index]};
      } else if (static_cast<unsigned char>(c) < ' ') {
        text += fmt::format("\\u{:04x}", static_cast<int>(c));
      } else {
        text += c;
      }
    }
    text += '"';
  }

  void WriteArray(const Value::Array& elements) {
    text += '[';
    for (const Value& element : elements) {
      if (&element != elements.data()) text += ',';
      Write(element);
    }
    text += ']';
  }

  void WriteObject(const Value::Map& entries) {
    text += '{';
    for (const Value::Entry& entry : entries) {
      if (&entry != entries.data()) text += ',';
      WriteString(entry.key);
      text += ':';
      Write(entry.value);
    }
    text += '}';
  }
};

}  // namespace

Value ParseJson(std::string_view text) {
  // The library ends its input at a NUL byte, so that `{"a":1}`, a NUL and anything at all would read as the object.
  // No NUL is valid anywhere in JSON text: in a string it must be escaped.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    throw ValueError(fmt::format("JSON, {}: not valid", PlaceOf(text, nul)));
  }
  ValueBuilder builder(text);
  nlohmann::json::sax_parse(text, &builder);
  return builder.Take();
}

std::string WriteJson(const Value& value) {
  JsonWriter writer;
  writer.Write(value);
  return std::move(writer.text);
}

Bytes JsonToMessagePack(std::string_view text) { return ValueToMessagePack(ParseJson(text)); }

std::string MessagePackToJson(ByteSpan bytes) {
  JsonWriter writer;
  if (!bytes.empty()) writer.Write(MessagePackToValue(bytes));
  return std::move(writer.text);
}

}  // namespace jorvel
