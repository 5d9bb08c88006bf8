// The layers that the game uses, and their places among the engine's 32.
// In a layer mask bit n stands for engine layer n; in an enum mask bit v - 1 stands for the member of value v.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace jorvel {

enum class LayerNameEnum : int32_t {
  Default = 1,
  TransparentFX,
  IgnoreRaycast,
  Water,
  UI,
  GameEffect,
  HiddenLeft,
  HiddenRight,
  LightMapObject,
  LimitedPhotograph,
  WithOutStoryDemo,
  UI3D,
};

namespace LayerNameHelper {

inline constexpr int32_t LAYER_MASK_ALL = 0x7F37;
inline constexpr std::array<std::string_view, 12> LayerNames = {
    "Default",        "TransparentFX",     "IgnoreRaycast",    "Water", "UI", "GameEffect", "HiddenLeft", "HiddenRight",
    "LightMapObject", "LimitedPhotograph", "WithOutStoryDemo", "UI3D"};

// Both give -1 for a value without a member.
int32_t GetLayer(LayerNameEnum layer);
int32_t GetLayerMask(LayerNameEnum layer);
// Skips values without a member.
int32_t CreateLayerMask(const std::vector<LayerNameEnum>& layers);

// Enum mask -1 pairs with LAYER_MASK_ALL, and enum mask 0 with layer mask -1.
int32_t ConvertMaskToLayerMask(int32_t mask);
int32_t ConvertLayerMaskToMask(int32_t layerMask);

}  // namespace LayerNameHelper
}  // namespace jorvel
