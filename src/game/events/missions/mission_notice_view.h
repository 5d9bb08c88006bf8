// The banner that drops in from the top of the screen to announce a cleared mission. It is inactive while idle.
#pragma once

#include "engine/scene/component.h"
#include "game/master/mission_datas.h"

namespace jorvel {

class Animator;
class Image;
class Text;

class MissionNoticeView : public Component {
 public:
  static void Describe(ComponentFields<MissionNoticeView>& f);

  void UpdateDisplay(const MissionDatas::MissionData& mission);
  void SetClear(std::string text);

  // Drops to the height at which it stands, stays a moment, leaves and deactivates itself.
  Task<> PlayAnimationRoutine();
  void PlayAnimation() { StartRoutine(PlayAnimationRoutine()); }

  // Until it begins to leave.
  bool playing = false;

 private:
  void OnDisable() override { playing = false; }
  void SwingIcon();

  Ref<Text> mText;
  Ref<Image> mBar;
  Ref<Image> mIcon;
  // Plays when its object is activated.
  Ref<Animator> mAnimation;
};

}  // namespace jorvel
