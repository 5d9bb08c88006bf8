/*
 * Builds a stage's note from a stored value, taking its text as it stands and resolving its sprite
 * names in their stored order.
 */
#include "game/master/stages/stage_configuration_data.h"

#include "engine/render/sprite.h"

namespace jorvel {

REGISTER_ASSET(StageConfigurationData);

std::shared_ptr<StageConfigurationData> StageConfigurationData::Load(const Value& stored, AssetSource& assets) {
  stored.AllowOnly({"data", "SpriteList"});
  auto configuration = std::make_shared<StageConfigurationData>();
  // The text is optional: without the key, data stays an empty string.
  if (const Value* text = stored.Find("data")) configuration->data = text->AsString();
  for (const Value& name : stored["SpriteList"].AsArray())
    configuration->SpriteList.push_back(assets.Require<Sprite>(name));
  return configuration;
}

}  // namespace jorvel
