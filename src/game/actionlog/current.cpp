/*
 * Reads values for log records off the running game: the player's stage and city, the campaigns,
 * the purchase ranks, the device and the resource download. Nothing is kept here, so each call
 * gives the state of that moment, and the save must be loaded before the functions that read it
 * are called.
 */
#include "game/actionlog/records/current.h"

#include "game/actionlog/action_log_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/native/qtx_native.h"
#include "game/save/commerce/act_record.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/shop/shop_manager.h"

namespace jorvel::ActionLog::Current {
namespace {

// Looked up afresh on every call, because a load or a restore can replace the record. Do not keep
// the reference.
const Data::User::ActiionLogSaves& Saves() { return *Data::UserData::Instance().mActionLogSaves; }

}  // namespace

int64_t StageType() { return ActionLogManager::GetNowStageTypeForToDo(); }
int64_t StageID() { return ThePlayer().mCurrentStageID; }
std::string StageIDText() { return std::to_string(StageID()); }
int64_t CityID() { return ThePlayer().mCurrentCityID; }

std::string PlayID() { return ActionLogManager::Instance().playid; }
std::string CampCategories() { return ActionLogManager::CreateParamterCampCategories(); }
int64_t BoostRushWinCount() { return GameMain::Instance().mPuzzleBoostRushWinCount; }

int64_t Started() { return DateTimeUtil::BetweenDays0(DateTimeUtil::Now(), ToDateTime(ThePlayer().StartTime)); }
int64_t TotalStars() { return ThePlayer().GetTotalGetStar(); }

int64_t ChargeRank() { return ShopManager::GetMySegment(); }

int64_t ArppuRank() { return ShopManager::GetMySegmentARPPU(); }

double ChargeValue() {
  constexpr int kDays = 30;
  // The argument is a number of days, so this is the amount of a recent window and not a lifetime
  // total.
  return Data::UserData::Instance().mActRecord->GetPurchaseAmount(kDays);
}

std::string DeviceModel() { return QTXNative::getDeviceModel(); }
std::string OSName() { return QTXNative::getOSName(); }
int64_t Reachability() { return QTXNative::GetInternetReachability(); }

int64_t DownloadID() { return Saves().mResourceLoadID; }
// Goes out as the enumerator's number, so renumbering the enum would change what logged values
// mean.
int64_t DownloadType() { return static_cast<int64_t>(Saves().mResourceDLType); }
int64_t DownloadSize() { return Saves().mResourceDLSize; }
int64_t DownloadErrorCount() { return Saves().mResourceDLErrorCount; }

}  // namespace jorvel::ActionLog::Current
