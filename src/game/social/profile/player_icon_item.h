// One icon in the window where the player chooses how others see them. An icon that the player does not own shows a
// locked placeholder, and cannot be chosen.
#pragma once

#include "engine/scene/scene_object.h"
#include "game/master/collection/collection_datas.h"

namespace jorvel {

class Image;

class PlayerIconItem : public Component {
 public:
  using PlayerIconData = PlayerIconDatas::PlayerIconData;
  // What the window does with a chosen icon.
  using SelectCallback = Callback<const PlayerIconData&, PlayerIconItem&>;

  void SetData(SelectCallback parent, PlayerIconData data, bool unlocked);
  void UpdateContent(bool unlocked);
  void OnClick_SelectBtn();

  const PlayerIconData& data() const { return mData; }
  bool unlocked() const { return mUnlocked; }

  static void Describe(ComponentFields<PlayerIconItem>& f);

 private:
  Ref<Image> mIcon;
  SelectCallback mParent;
  PlayerIconData mData;
  bool mUnlocked = false;
};

}  // namespace jorvel
