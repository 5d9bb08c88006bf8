/*
 * Shows the state of the achievements on their rows: for each id in `Achievement::kAll`,
 * `InitPopup` switches on one of the row's `Unlocked` and `Locked` children and switches off the
 * other, as `GameServices` reports it at that moment.
 */
#include "game/social/services/achievements_popup.h"

#include "engine/prefab/fields.h"
#include "platform/game_services/achievements.h"
#include "platform/game_services/game_services.h"

namespace jorvel {

REGISTER_COMPONENT(AchievementsPopup);

void AchievementsPopup::Describe(ComponentFields<AchievementsPopup>& f) {
  f.Base<PopupBase>();
  f("mRows", &AchievementsPopup::mRows);
}

void AchievementsPopup::InitPopup(const GameServices& services) {
  for (const std::string id : Achievement::kAll) {
    const bool unlocked = services.IsUnlocked(id);
    mRows->Find(id + "/Unlocked")->sceneObject().SetActive(unlocked);
    mRows->Find(id + "/Locked")->sceneObject().SetActive(!unlocked);
  }
}

}  // namespace jorvel
