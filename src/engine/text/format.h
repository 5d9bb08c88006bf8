// Composite format strings, as the wording tables use them: "{index[,width][:pattern]}", with "{{" and "}}" for braces.
// A positive width pads on the left, a negative one on the right. Numbers are written alike in every language.
//
//   Format("Stage {0:D3}", 7)        "Stage 007"
//   Format("{0:f1} MB", 2.25f)       "2.3 MB"
//   FormatValue(1240, "#,0")         "1,240"
//
// A pattern is a letter with an optional precision (D digits, F fixed, N fixed and grouped, P percent, X hexadecimal,
// G shortest), or a picture made of 0 # , . % and literal text. Halves round away from zero.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/enum_names.h"

namespace jorvel {

// One argument. A bool is written "True" or "False", an enum by its member's name. Text ignores patterns.
class FormatArg {
 public:
  struct Integer {
    uint64_t magnitude = 0;
    bool negative = false;
    int bits = 64;
  };
  using Data = std::variant<std::string, Integer, float, double>;

  template <std::signed_integral I>
  FormatArg(I value)
      : mData(Integer{value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value), value < 0,
                      sizeof(I) * 8}) {}
  template <std::unsigned_integral I>
  FormatArg(I value) : mData(Integer{value, false, sizeof(I) * 8}) {}
  template <class E>
    requires std::is_enum_v<E>
  FormatArg(E value) : FormatArg(static_cast<std::underlying_type_t<E>>(value)) {
    if (const std::string_view name = EnumName(value); !name.empty()) mData = std::string(name);
  }
  FormatArg(bool value) : mData(std::string(value ? "True" : "False")) {}
  FormatArg(char value) : mData(std::string(1, value)) {}
  FormatArg(float value) : mData(value) {}
  FormatArg(double value) : mData(value) {}
  FormatArg(const char* value) : mData(std::string(value ? value : "")) {}
  FormatArg(std::string_view value) : mData(std::string(value)) {}
  FormatArg(std::string value) : mData(std::move(value)) {}

  const Data& data() const { return mData; }

 private:
  Data mData;
};

// A pattern that does not suit the value is ignored.
std::string FormatValue(const FormatArg& value, std::string_view pattern = {});

// Nothing when a placeholder is malformed or has no argument, or a brace stands alone.
std::optional<std::string> TryFormatList(std::string_view format, std::span<const FormatArg> args);

// Formats may come from a server, so this never fails: what is malformed stays in the text and a warning is logged.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatList(format, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

}  // namespace jorvel
