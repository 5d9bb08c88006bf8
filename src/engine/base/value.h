// A document of any shape: what YAML and JSON parse into, and the form in which baked assets are stored.
// Maps keep their order. A value read from a source file remembers its place, so that errors name file and line.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/bytes.h"

namespace jorvel {

// A value is not what its reader needs. The message starts with "file:line: " when that is known.
class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Value {
 public:
  enum class Type { Null, Bool, Int, Real, String, Binary, Array, Map };
  struct Entry;
  using Array = std::vector<Value>;
  using Map = std::vector<Entry>;

  Value();
  Value(bool value);
  template <std::integral I>
  Value(I value) : Value(static_cast<int64_t>(value)) {}
  Value(int64_t value);
  Value(double value);
  Value(const char* value);
  Value(std::string_view value);
  Value(std::string value);
  Value(Bytes value);
  Value(Array value);
  Value(Map value);

  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(Value other) noexcept;
  ~Value();

  Type type() const { return static_cast<Type>(mData.index()); }
  bool IsNull() const { return type() == Type::Null; }
  bool IsBool() const { return type() == Type::Bool; }
  bool IsInt() const { return type() == Type::Int; }
  bool IsNumber() const { return type() == Type::Int || type() == Type::Real; }
  bool IsString() const { return type() == Type::String; }
  bool IsArray() const { return type() == Type::Array; }
  bool IsMap() const { return type() == Type::Map; }

  // Each throws ValueError on another type, except that an integer is also a real, and null an empty array or map.
  bool AsBool() const;
  int64_t AsInt64() const;
  int AsInt() const;
  double AsDouble() const;
  float AsFloat() const { return static_cast<float>(AsDouble()); }
  const std::string& AsString() const;
  const Bytes& AsBinary() const;
  const Array& AsArray() const;
  const Map& AsMap() const;
  // These turn null into an empty array or map.
  Array& EditArray();
  Map& EditMap();

  // Null when this is no map or lacks the key.
  const Value* Find(std::string_view key) const;
  Value* Find(std::string_view key);
  // A null value when the key is absent.
  const Value& operator[](std::string_view key) const;
  // Throws when the key is absent.
  const Value& At(std::string_view key) const;
  // Adds the key at the end, or replaces its value in place.
  Value& Set(std::string_view key, Value value);
  bool Remove(std::string_view key);
  // Throws on any key but these, which catches misspellings in content.
  void AllowOnly(std::initializer_list<std::string_view> keys) const;

  void SetSource(std::shared_ptr<const std::string> file, int line);
  void TakeSourceOf(const Value& other) { SetSource(other.mFile, other.mLine); }
  // "file:line", or empty.
  std::string Source() const;
  [[noreturn]] void Fail(std::string_view message) const;

  // Compares contents, not sources.
  bool operator==(const Value& other) const;

 private:
  template <class T>
  const T& Get(std::string_view expected) const;

  std::variant<std::monostate, bool, int64_t, double, std::string, Bytes, Array, Map> mData;
  std::shared_ptr<const std::string> mFile;
  int mLine = 0;
};

struct Value::Entry {
  std::string key;
  Value value;

  bool operator==(const Entry&) const = default;
};

}  // namespace jorvel
