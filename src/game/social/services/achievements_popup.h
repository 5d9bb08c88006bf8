// The achievements screen of the local game services. Its prefab has a row for each achievement, named by its id.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class GameServices;

class AchievementsPopup : public PopupBase {
 public:
  static constexpr const char* kAddress = "social/AchievementsPopup";

  void InitPopup(const GameServices& services);

  static void Describe(ComponentFields<AchievementsPopup>& f);

 private:
  Ref<Transform> mRows;
};

}  // namespace jorvel
