/*
 * Holds one value of any type in a variant and gives it out by type. A getter that meets another
 * type ends in Fail, which names the value's source if it has one. Maps are vectors searched from
 * the front, so a lookup takes time in proportion to their length.
 */
#include "engine/base/value.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace jorvel {

Value::Value() = default;
Value::Value(bool value) : mData(value) {}
Value::Value(int64_t value) : mData(value) {}
Value::Value(double value) : mData(value) {}
// Without this overload a literal would become a bool, which the language prefers to a conversion
// through a class. The pointer must not be null.
Value::Value(const char* value) : mData(std::string(value)) {}
Value::Value(std::string_view value) : mData(std::string(value)) {}
Value::Value(std::string value) : mData(std::move(value)) {}
Value::Value(Bytes value) : mData(std::move(value)) {}
Value::Value(Array value) : mData(std::move(value)) {}
Value::Value(Map value) : mData(std::move(value)) {}
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value::~Value() = default;

// The parameter is a value of its own before anything changes, so a value can be replaced by one
// of its own parts.
Value& Value::operator=(Value other) noexcept {
  mData = std::move(other.mData);
  mFile = std::move(other.mFile);
  mLine = other.mLine;
  return *this;
}

template <class T>
const T& Value::Get(std::string_view expected) const {
  if (const T* value = std::get_if<T>(&mData)) return *value;
  Fail(fmt::format("expected {}", expected));
}

bool Value::AsBool() const { return Get<bool>("true or false"); }
int64_t Value::AsInt64() const { return Get<int64_t>("a whole number"); }
double Value::AsDouble() const { return IsInt() ? static_cast<double>(AsInt64()) : Get<double>("a number"); }
const std::string& Value::AsString() const { return Get<std::string>("text"); }
const Bytes& Value::AsBinary() const { return Get<Bytes>("binary data"); }

int Value::AsInt() const {
  if (!std::in_range<int>(AsInt64())) Fail("the number is out of range");
  return static_cast<int>(AsInt64());
}

const Value::Array& Value::AsArray() const {
  static const Array empty;
  return IsNull() ? empty : Get<Array>("a list");
}

const Value::Map& Value::AsMap() const {
  static const Map empty;
  return IsNull() ? empty : Get<Map>("a map");
}

Value::Array& Value::EditArray() {
  // AsArray answers null with a static list that all nulls share, so this value needs a list of
  // its own before const_cast opens it to writing.
  if (IsNull()) mData = Array();
  return const_cast<Array&>(AsArray());
}

Value::Map& Value::EditMap() {
  if (IsNull()) mData = Map();
  return const_cast<Map&>(AsMap());
}

const Value* Value::Find(std::string_view key) const {
  if (!IsMap()) return nullptr;
  const auto found = std::ranges::find(AsMap(), key, &Entry::key);
  return found == AsMap().end() ? nullptr : &found->value;
}

Value* Value::Find(std::string_view key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }

const Value& Value::operator[](std::string_view key) const {
  static const Value null;
  const Value* value = Find(key);
  return value ? *value : null;
}

const Value& Value::At(std::string_view key) const {
  if (const Value* value = Find(key)) return *value;
  Fail(fmt::format("'{}' is missing", key));
}

// Null becomes a map here, and any other type throws. The reference lasts only until entries are
// added or removed, which may move this one.
Value& Value::Set(std::string_view key, Value value) {
  if (Value* existing = Find(key)) return *existing = std::move(value);
  return EditMap().emplace_back(Entry{std::string(key), std::move(value)}).value;
}

bool Value::Remove(std::string_view key) {
  return IsMap() && std::erase_if(EditMap(), [key](const Entry& entry) { return entry.key == key; }) > 0;
}

void Value::AllowOnly(std::initializer_list<std::string_view> keys) const {
  for (const auto& [key, value] : AsMap()) {
    // The stray entry's own value fails, so the message gives its place rather than the map's.
    if (std::ranges::find(keys, key) == keys.end()) value.Fail(fmt::format("unknown key '{}'", key));
  }
}

void Value::SetSource(std::shared_ptr<const std::string> file, int line) {
  mFile = std::move(file);
  mLine = line;
}

std::string Value::Source() const { return mFile ? fmt::format("{}:{}", *mFile, mLine) : std::string(); }

void Value::Fail(std::string_view message) const {
  throw ValueError(mFile ? fmt::format("{}: {}", Source(), message) : std::string(message));
}

// The types must match too, so 1 and 1.0 differ, as do maps with the same entries in another
// order.
bool Value::operator==(const Value& other) const { return mData == other.mData; }

}  // namespace jorvel
