// What the reminders say and when they come. `NotificationManager` asks for them whenever the game is left.
#include <fmt/format.h>

#include "engine/scene/random.h"
#include "game/ads/notification_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Data::UserData;

constexpr int kLastBeginnerStage = 1001059;
constexpr int kDailyTexts = 6;

// False for a time that has passed, and before the wording is loaded.
bool Remind(int id, std::string_view topic, int64_t afterSeconds, std::string_view variant = "") {
  // The topic and variant form the wording keys: "DAILY" with variant "3" gives
  // COMMON_NOTIFICATION_DAILY_TITLE and COMMON_NOTIFICATION_DAILY_BODY3. With no variant the
  // second key ends in BODY.
  const std::string title = LocalizeManager::GetWording(fmt::format("COMMON_NOTIFICATION_{}_TITLE", topic));
  if (afterSeconds <= 0 || title.empty()) return false;
  const std::string body = LocalizeManager::GetWording(fmt::format("COMMON_NOTIFICATION_{}_BODY{}", topic, variant));
  NotificationManager::scheduleNotification(id, body, title, static_cast<int>(afterSeconds));
  return true;
}

// The id moves on only after a reminder was scheduled, so the ids in use have no gaps. For times
// 10 seconds ago, 60 seconds ahead and 120 seconds ahead, the first is skipped and the others get
// `id` and `id` + 1.
void RemindAtEach(const OrderedSet<int64_t>& times, int id, std::string_view topic) {
  for (const int64_t time : times) {
    if (Remind(id, topic, time - DateTimeUtil::NowSeconds())) ++id;
  }
}

}  // namespace

void GameMain::LifeRecoveryTimeNotify() {
  if (UserData::IsDisposed()) return;
  // With full lives this is long past.
  const DateTime full = UserData::Instance().mItem->GetFullRecoverDateTime();
  Remind(NOTIFCATIONID_LIFE, "FULLLIFE", DateTimeUtil::BetweenSeconds(DateTimeUtil::Now(), full));
}

void GameMain::BoosterLimitTimeNotify() {
  if (UserData::IsDisposed()) return;
  RemindAtEach(UserData::Instance().mItem->GetBoosterLimitNotificationTimes(), NOTIFCATIONID_BOOSTERLIMIT, "BOOSTER");
}

void GameMain::SouvenirBoxOpenTimeNotify() {
  if (UserData::IsDisposed()) return;
  RemindAtEach(UserData::Instance().mItem->GetSouvenirBoxNotificationTimes(), NOTIFCATIONID_SBOX, "SBOX");
}

void GameMain::DailyNotify() {
  if (UserData::IsDisposed()) return;
  // The bound is included: a latest cleared stage of 1001059 still counts as a beginner's, 1001060
  // does not.
  const bool isBeginner = UserData::Instance().mPlayer->mLatestClearStageID <= kLastBeginnerStage;
  // Entry 0 of the table is for beginners alone. The id follows the table's index and not the
  // count of reminders, so entry 2 has NOTIFCATIONID_DAILY + 2 for every player.
  for (int i = isBeginner ? 0 : 1; i < std::ssize(DailyNotDayTbl); ++i) {
    Remind(NOTIFCATIONID_DAILY + i, "DAILY", DailyNotDayTbl[i], std::to_string(EngineRandom::Range(0, kDailyTexts)));
  }
}

}  // namespace jorvel
