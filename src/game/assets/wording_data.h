// The wording of one language as it is loaded: a table of texts for each group, and one list of localised pictures.
#pragma once

#include <map>

#include "engine/prefab/asset.h"

namespace jorvel {

using WordingDictionary = std::map<std::string, std::string, std::less<>>;

class WordingData : public Asset {
 public:
  static constexpr std::string_view kKind = "wording";
  // From a map of keys to texts.
  static std::shared_ptr<WordingData> Load(const Value& stored, AssetSource& assets);

  WordingDictionary mDict;
};

struct WordingSpriteInfo {
  // The atlas's address without its closing "Atlas".
  std::string mAtlas;
  std::string mFile;
};

using WordingSpriteDictionary = std::map<std::string, WordingSpriteInfo, std::less<>>;

class WordingSpriteData : public Asset {
 public:
  static constexpr std::string_view kKind = "wording_sprites";
  // From a map of keys to {mAtlas, mFile}.
  static std::shared_ptr<WordingSpriteData> Load(const Value& stored, AssetSource& assets);

  WordingSpriteDictionary mDict;
};

}  // namespace jorvel
