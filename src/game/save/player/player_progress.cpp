// Where the player stands among the stages, worked out from the stage saves and the master tables.
#include "game/core/values/stage_id_helper.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/stage_datas.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"

namespace jorvel::Data::User {
namespace {

using namespace StageIDHelper;
using Define::City::TimeZone;

// Null past the last city.
const CityOption* OptionsOf(int cityId) {
  // Also null while the option table is not loaded. The loops below use this as their end, so they
  // then stop at once and give kNoStageToChallenge.
  return Masters().mStageOptionDatas ? Masters().mStageOptionDatas->cityoptions.Find(cityId) : nullptr;
}

}  // namespace

std::shared_ptr<Stage> Player::StageAfter(int orderId) const {
  // The table is that of the current city, and the id is built from mCurrentCityID, so the two
  // must agree.
  const auto& table = GameMain::Statics().mCurrentCityStageDatas;
  return table ? table->GetStage(OrderIDToStageID(mCurrentCityID, orderId + 1)) : nullptr;
}

std::shared_ptr<Stage> Player::GetNextStageData() const { return StageAfter(CurrentStageOrderID()); }

// A table that is not loaded also counts as the final stage here, and makes SetNextStage return
// true without moving.
bool Player::IsCityFinalStage(int orderId) const { return !StageAfter(orderId); }

bool Player::SetNextStage() {
  if (!GetNextStageData()) return true;
  mCurrentStageID = OrderIDToStageID(mCurrentCityID, CurrentStageOrderID() + 1);
  return false;
}

int Player::GetLatestNextChallengeStageID(TimeZone timeZone) const {
  return timeZone == TimeZone::Night ? NextNightChallenge() : NextDayChallenge();
}

int Player::NextDayChallenge() const {
  // Nothing cleared yet: the first stage of the first city, whatever the tables hold.
  if (mLatestClearStageID == 0) return OrderIDToStageID(1, 1);
  int cleared = StageIDToOrderID(mLatestClearStageID);
  // The cleared count belongs to the first city looked at, so it drops to 0 for those after it. If
  // the latest clear is stage 5 of a city 2 with 5 stages, 5 < 5 fails, and city 3 gives its stage
  // 1, provided that mMaxCityID is at least 3.
  for (int city = ExtractionCityIDFromStageID(mLatestClearStageID); OptionsOf(city); ++city, cleared = 0) {
    if (city <= mMaxCityID && cleared < OptionsOf(city)->StageNum()) return OrderIDToStageID(city, cleared + 1);
  }
  return kNoStageToChallenge;
}

// A city's night opens once its day is cleared.
int Player::NextNightChallenge() const {
  const UserData& save = UserData::Instance();
  // Looks from the first city each time and does not use mLatestNightClearStageID, so a night
  // stage left open early on comes before later ones.
  for (int city = 1; OptionsOf(city); ++city) {
    // Goes on and does not stop: a city whose day is not cleared is passed over, and a later one
    // may still give a stage.
    if (!save.mCitys->GetCitySaveData(city)->IsCleared(TimeZone::Day) || city > mMaxCityIDNight) continue;
    for (int order = 1; order <= OptionsOf(city)->StageNum(); ++order) {
      const int stageId = OrderIDToStageID(city, order);
      if (!save.mStages->GetPuzzleStageSave(stageId, TimeZone::Night)->IsClear()) return stageId;
    }
  }
  return kNoStageToChallenge;
}

void Player::RecalLatestClearStageID(TimeZone timeZone) {
  StageSaves& stages = *UserData::Instance().mStages;
  int latest = 0;
  for (const auto& [stageId, stage] : stages.mStageSaveDict) {
    if (!stages.GetPuzzleStageSave(stageId, timeZone)->IsClear()) continue;
    // The latest is the one with the highest display number, not the one played last. The test for
    // 0 takes the first clear stage as it is, since 0 is not a stage to compare with. If none is
    // clear, 0 is stored, and NextDayChallenge then begins at the first stage.
    if (latest == 0 || StageIDToDisplayID(stageId) > StageIDToDisplayID(latest)) latest = stageId;
  }
  (timeZone == TimeZone::Night ? mLatestNightClearStageID : mLatestClearStageID) = latest;
}

int Player::GetTotalGetStar() const {
  const UserData& save = UserData::Instance();
  return save.mStages->GetTotalStarNum() + save.mJorvelModeSaves->mTotalGetStarCount;
}

}  // namespace jorvel::Data::User
