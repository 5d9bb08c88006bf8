// The marks on buttons and banners: a count, and an offer that runs until a time.
#pragma once

#include "engine/scene/scene_object.h"
#include "game/core/define/jorvel_enums.h"

namespace jorvel {

class Text;

// Shows one of the save's badge counts, or its owner's, and hides its object at zero. Leave it active in the prefab:
// it listens from its first frame on, hidden or not.
class Badge : public Component {
 public:
  // For a badge of type Manual.
  void SetManualNum(int count);

  static void Describe(ComponentFields<Badge>& f);

  Define::Jorvel::BadgeType BadgeType = Define::Jorvel::BadgeType::Mission;

 private:
  void Start() override;
  void OnEnable() override;
  void set();
  Task<> Hop();

  Ref<jorvel::Text> Text;
  // Hops while it is shown.
  bool mAnimation = false;
  int manualnum = 0;
  int mLastValue = -1;
  Vector3 basePos{0};
  Routine mHop;
  bool mHasHopped = false;
};

// Stands in for a button until an end time.
class BadgeTime : public Component {
 public:
  // In Unix seconds; 0 hides it. An earlier end than the one shown is ignored.
  void disp(int32_t end);

  static void Describe(ComponentFields<BadgeTime>& f);

 private:
  void Awake() override { Show(endTime != 0); }
  void Show(bool shown);
  Task<> HideAtEnd();

  int32_t endTime = 0;
  Ref<SceneObject> ShopButtonObject;
  Routine mTimer;
};

}  // namespace jorvel
