// One of the win popup's two rewards: an icon and a count that hop in, and the mark that says they were doubled.
#pragma once

#include "engine/async/task.h"
#include "engine/scene/scene_object.h"

namespace jorvel {

class Animator;
class Image;
class Sprite;
class Text;

class WinRewardSlot : public Component {
 public:
  void Clear();
  void ShowIcon(std::shared_ptr<Sprite> icon);
  void ShowCount(int count);
  // `stamped` runs as the mark lands.
  void ShowDoubled(Callback<> stamped);
  // Where the reward's flight begins.
  Ref<Transform> emitter() const { return mEffectEmmiter; }

  static void Describe(ComponentFields<WinRewardSlot>& f);

 private:
  Ref<Image> mImage;
  Ref<Text> mText;
  Ref<Transform> mEffectEmmiter;
  Ref<Animator> mDoubleup;
};

}  // namespace jorvel
