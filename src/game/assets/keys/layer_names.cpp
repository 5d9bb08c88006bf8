/*
 * Maps the game's layer members to engine layers and converts between the two kinds of mask, all
 * by way of kEngineLayers. The layer names are also registered with the engine during static
 * initialisation.
 */
#include "game/assets/keys/layer_names.h"

#include "engine/scene/layers.h"

namespace jorvel::LayerNameHelper {
namespace {

// Indexed by member value minus one, in the order of LayerNames: GameEffect, value 6, is at index
// 5 and gives layer 8.
constexpr std::array<int32_t, LayerNames.size()> kEngineLayers = {0, 1, 2, 4, 5, 8, 9, 10, 11, 12, 13, 14};

// Lets content name the game's layers.
[[maybe_unused]] const bool kLayersDefined = [] {
  for (size_t i = 0; i < LayerNames.size(); ++i) Layers::Define(LayerNames[i], kEngineLayers[i]);
  return true;
}();

}  // namespace

int32_t GetLayer(LayerNameEnum layer) {
  const uint32_t index = static_cast<uint32_t>(layer) - 1;
  return index < kEngineLayers.size() ? kEngineLayers[index] : -1;
}

int32_t GetLayerMask(LayerNameEnum layer) {
  const int32_t index = GetLayer(layer);
  return index < 0 ? -1 : 1 << index;
}

int32_t CreateLayerMask(const std::vector<LayerNameEnum>& layers) {
  int32_t layerMask = 0;
  for (const LayerNameEnum layer : layers) {
    // Without this check, the -1 for an unknown value would set every bit.
    if (GetLayer(layer) >= 0) layerMask |= GetLayerMask(layer);
  }
  return layerMask;
}

int32_t ConvertMaskToLayerMask(int32_t mask) {
  if (mask == 0) return -1;
  int32_t layerMask = 0;
  for (size_t bit = 0; bit < kEngineLayers.size(); ++bit) {
    // Enum mask 40 has bits 3 and 5, thus layers 4 and 8, and gives 16 + 256 = 272.
    if (mask & (1 << bit)) layerMask |= 1 << kEngineLayers[bit];
  }
  return layerMask;
}

int32_t ConvertLayerMaskToMask(int32_t layerMask) {
  // Both special values must be caught before the loop, which would turn either into 4095.
  if (layerMask == -1) return 0;
  if (layerMask == LAYER_MASK_ALL) return -1;
  int32_t mask = 0;
  for (size_t bit = 0; bit < kEngineLayers.size(); ++bit) {
    if (layerMask & (1 << kEngineLayers[bit])) mask |= 1 << bit;
  }
  return mask;
}

}  // namespace jorvel::LayerNameHelper
