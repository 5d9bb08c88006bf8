// A designer's note on a stage, with the sprites that it mentions. The game itself reads none.
#pragma once

#include <vector>

#include "engine/prefab/asset.h"

namespace jorvel {

class Sprite;

struct StageConfigurationData : Asset {
  static constexpr std::string_view kKind = "stage-configuration";

  std::string data;
  std::vector<std::shared_ptr<Sprite>> SpriteList;

  static std::shared_ptr<StageConfigurationData> Load(const Value& stored, AssetSource& assets);
};

}  // namespace jorvel
