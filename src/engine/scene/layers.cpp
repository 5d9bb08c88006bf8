/*
 * Keeps one process-wide table of layer names and turns content values into layer numbers or
 * masks, failing the value when a layer is unknown.
 */
#include "engine/scene/layers.h"

#include <map>
#include <string>

namespace jorvel {
namespace {

std::map<std::string, int, std::less<>>& Names() {
  static std::map<std::string, int, std::less<>> names{{"Default", 0}, {"UI", 5}};
  return names;
}

}  // namespace

void Layers::Define(std::string_view name, int layer) { Names()[std::string(name)] = layer; }

std::optional<int> Layers::Find(std::string_view name) {
  const auto found = Names().find(name);
  return found == Names().end() ? std::nullopt : std::optional(found->second);
}

int Layers::FromValue(const Value& value) {
  // An unknown name becomes -1, so the range check below rejects it too.
  const int layer = value.IsString() ? Find(value.AsString()).value_or(-1) : value.AsInt();
  if (layer < 0 || layer > 31) value.Fail("unknown layer");
  return layer;
}

LayerMask LayerMask::FromValue(const Value& value) {
  // A bare number is the bits themselves: 5 means layers 0 and 2, while [5] means layer 5.
  if (value.IsInt()) return {static_cast<uint32_t>(value.AsInt64())};
  if (value == Value("all")) return {};
  LayerMask mask{0};
  for (const Value& layer : value.AsArray()) mask.bits |= 1u << Layers::FromValue(layer);
  return mask;
}

}  // namespace jorvel
