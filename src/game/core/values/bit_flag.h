// A 64-bit word of yes/no marks, as the save records keep them. The bits are named in define/flags.h.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/codec/record.h"

namespace jorvel {

// A flag enum or a plain mask. It is widened with its sign, so bit 31 of a 32-bit enum covers bits 31 to 63.
template <class T>
concept FlagMask = std::is_enum_v<T> || std::is_integral_v<T>;

struct BitFlag {
  int64_t Flag = 0;
  // These two are stored with the word, but nothing acts on them.
  bool useApiSave = false;
  int32_t SaveId = 0;

  BitFlag() = default;
  explicit BitFlag(int32_t id) : useApiSave(true), SaveId(id) {}

  void On(FlagMask auto... masks) { Flag |= Join(masks...); }
  void Off(FlagMask auto... masks) { Flag &= ~Join(masks...); }
  void Set(FlagMask auto mask, bool on) { on ? On(mask) : Off(mask); }
  // Whether ANY of the bits is set.
  bool IsOn(FlagMask auto... masks) const { return (Flag & Join(masks...)) != 0; }
  void Clear() { Flag = 0; }

  bool operator==(const BitFlag&) const = default;

  static void Describe(ArrayFields<BitFlag>& f) {
    f("Flag", &BitFlag::Flag);
    f("useApiSave", &BitFlag::useApiSave);
    f("SaveId", &BitFlag::SaveId);
  }

 private:
  static int64_t Join(auto... masks) { return (static_cast<int64_t>(masks) | ...); }
};

}  // namespace jorvel
