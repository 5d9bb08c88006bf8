// Loads the assets that a scene lists into the cache, a few at a time, before the scene needs them.
//
//   SceneLoader: {mLoadInfos: [{keyname: Ef_Bomb}, {keyname: Ef_Missile}]}
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class SceneLoader : public Component {
 public:
  struct LoadInfo {
    // An address. Empty ones are skipped.
    std::string keyname;
    // Only for whoever reads the list.
    std::string groupname;

    static void Describe(ComponentFields<LoadInfo>& f);
  };

  // It begins once the remote master data has been loaded, which empties the cache.
  void StartLoad() { StartRoutine(Load()); }
  bool IsLoadFinished() const { return mIsLoadFinished; }
  void RemoveAddressableCacheAll();

  static void Describe(ComponentFields<SceneLoader>& f);

  std::vector<LoadInfo> mLoadInfos;

 private:
  Task<> Load();

  bool mIsLoadFinished = false;
};

}  // namespace jorvel
