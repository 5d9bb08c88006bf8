/*
 * Turns stored maps into dictionaries when an asset is loaded. Neither loader uses the asset
 * source, so a localised picture stays a pair of atlas and file names here and pulls in no atlas.
 */
#include "game/assets/wording_data.h"

namespace jorvel {

REGISTER_ASSET(WordingData);
REGISTER_ASSET(WordingSpriteData);

std::shared_ptr<WordingData> WordingData::Load(const Value& stored, AssetSource&) {
  auto table = std::make_shared<WordingData>();
  for (const auto& [key, text] : stored.AsMap()) table->mDict.emplace(key, text.AsString());
  return table;
}

std::shared_ptr<WordingSpriteData> WordingSpriteData::Load(const Value& stored, AssetSource&) {
  auto list = std::make_shared<WordingSpriteData>();
  for (const auto& [key, sprite] : stored.AsMap()) {
    list->mDict[key] = {sprite.At("mAtlas").AsString(), sprite.At("mFile").AsString()};
  }
  return list;
}

}  // namespace jorvel
