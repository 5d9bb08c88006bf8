#include "game/save/user_data_manager.h"

#include <tuple>

#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/core/define/jorvel.h"
#include "game/core/time/clock_second.h"
#include "game/core/time/date_time_util.h"
#include "game/save/backup/backup_upload.h"
#include "game/save/challenge_stage.h"
#include "game/save/files/save_writer.h"
#include "game/save/items/item.h"
#include "game/save/player/connection_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

using Data::UserData;

constexpr int kBackupTimerStepSeconds = 10;
constexpr int kBoosterTutorialStageID = 1001006;

// A life comes back as the game's clock turns the second it is due; until then only spending or giving lives, another
// save, or the clock set back changes when that is.
Task<> UpdateLifeCoroutine() {
  const auto state = [] {
    const Data::User::Item* items = UserData::Instance().mItem.get();
    return std::tuple(items, items->NormalLifeCount, items->MaxNormalLifeCount, items->OldestLifeUseTime);
  };
  while (true) {
    Data::User::Item& items = *UserData::Instance().mItem;
    items.UpdateLifeCount();
    const int64_t now = DateTimeUtil::NowSeconds();
    const auto changed = [looked = state(), now, state] {
      return state() != looked || DateTimeUtil::NowSeconds() < now;
    };
    if (items.IsNormalLifeFull()) {
      co_await WaitUntilTimeless(changed);
    } else {
      const int64_t due = now + std::max<int64_t>(items.GetLifeRecoverSec(), 1);
      co_await WaitUntilTimeless(changed, DateTimeUtil::SecondsUntilSecond(due));
    }
  }
}

// Each frame of play uses up infinite life; without any, there is nothing to count until some is granted.
Task<> UpdateInfinityLifeReminingPlayTime() {
  while (true) {
    UserData::Instance().mItem->UpdateInfinityLifeReminingPlayTime();
    co_await NextFrame();
    co_await WaitUntilTimeless([] {
      const Data::User::Item& items = *UserData::Instance().mItem;
      return items.mInfilintyLifeReminingPlayTime > 0 || items.mInfilintyLifeExpireDate > DateTimeUtil::Now();
    });
  }
}

Task<> UpdateBackupTimerCoroutine() {
  while (true) {
    co_await WaitRealSeconds(kBackupTimerStepSeconds);
    int32_t& secondsLeft = UserData::Instance().mConnectionSaves->mUploadBackupTimer;
    secondsLeft = std::max(secondsLeft, kBackupTimerStepSeconds) - kBackupTimerStepSeconds;
  }
}

// What another player's card shows of the player.
std::vector<int32_t> FriendsSeenProgress() {
  const Jorvel_App_API::ProgressParam progress = CurrentProgress();
  return {progress.LatestClearStageID, progress.JorvelClearNum, progress.LatestNightModeStageID, progress.StarNum,
          progress.PartnerNum,         progress.PhotoNum};
}

// Unforced, a backup goes once the span since the last has run out, or when friends would see something new.
bool IsBackupDue() {
  const Data::User::CoonectionSaves& connection = *UserData::Instance().mConnectionSaves;
  return connection.mUploadBackupTimer <= 0 || FriendsSeenProgress() != connection.mFriendsSeenProgress;
}

// Whether the server has stored the backup. Only then does the span start.
Task<bool> SendBackup(SaveServer::Options options) {
  std::vector<int32_t> sent = FriendsSeenProgress();
  if (!co_await UploadBackup(options)) co_return false;
  Data::User::CoonectionSaves& connection = *UserData::Instance().mConnectionSaves;
  connection.mFriendsSeenProgress = std::move(sent);
  connection.mUploadBackupTimer = Define::Jorvel::BackupUploadSpan;
  UserData::Instance().SaveConnection();
  co_return true;
}

}  // namespace

void UserDataManager::Start() { StartTask(LoadWhenReady()); }

Task<> UserDataManager::LoadWhenReady() {
  co_await WaitUntil([] { return AddressablePseudo::Instance().IsInitialised(); });
  UserData::Instance().Load(false);
  StartRoutine(UpdateLifeCoroutine());
  StartRoutine(UpdateInfinityLifeReminingPlayTime());
  StartRoutine(UpdateBackupTimerCoroutine());
  IsInitilized = true;
}

void UserDataManager::OnApplicationPause(bool paused) {
  if (!paused || !IsInitilized) return;
  UserData::Instance().mItem->LastPlayTime = DateTimeUtil::Now();
  // No frame may come to send off what was saved last.
  SaveWriter::Get().Flush();
}

bool UserDataManager::Save(bool force) { return IsInitilized && UserData::Instance().SaveAll(force); }

bool UserDataManager::IsCrush() const { return IsInitilized && UserData::Instance().IsCrush(); }

void UserDataManager::CrushLog() const {
  if (IsInitilized) UserData::Instance().CrushLog();
}

void UserDataManager::UploadSave(Callback<> succeeded, Callback<> failed, bool mute, bool showConnect, bool force) {
  if (!IsInitilized) return failed();
  if (mUploadSaveCoroutine.IsRunning()) {
    // The running one may have been built before what this one was asked to bring, a win say. A forced one comes from
    // a screen that tells the player of the failure and lets them try again.
    if (!force) mUploadAfterThis = {mute, showConnect};
    return failed();
  }
  if (!force && !IsBackupDue()) return failed();
  mUploadSaveCoroutine =
      StartRoutine(UploadSaveCoroutine(std::move(succeeded), std::move(failed), {mute, showConnect}));
}

Task<> UserDataManager::UploadSaveCoroutine(Callback<> succeeded, Callback<> failed, SaveServer::Options options) {
  mUploadAfterThis.reset();
  if (co_await SendBackup(options)) {
    succeeded();
  } else {
    failed();
  }
  while (mUploadAfterThis && IsBackupDue()) co_await SendBackup(*std::exchange(mUploadAfterThis, {}));
  mUploadAfterThis.reset();
}

void UserDataManager::RandomJorvelModeChallengeStageID(Callback<int> finished) {
  StartRoutine([finished]() -> Task<> { finished(co_await DrawChallengeStage()); });
}

bool UserDataManager::IsPuzzleItemOpen() const {
  const UserData& save = UserData::Instance();
  return save.mPlayer->TutorialFlag.IsOn(Define::TutorialFlag::Id::PUZZLE_BOOSTER) ||
         save.mPlayer->mCurrentStageID == kBoosterTutorialStageID ||
         save.mStages->GetPuzzleStageSave(kBoosterTutorialStageID, Define::City::TimeZone::Day)->IsClear();
}

REGISTER_COMPONENT(UserDataManager);

void UserDataManager::CheckAndAddEffectCoinHeart(int itemId, int count) {
  using Define::Item::Id;
  const auto item = static_cast<Id>(itemId);
  if (item == Id::PaidCoin || item == Id::FreeCoin) mGainCoinRemain += count;
  if (item == Id::Life) mGainHeartRemain += count;
  SetNeedEffectInfiniteHeart(item);
}

void UserDataManager::SetNeedEffectInfiniteHeart(Define::Item::Id item) {
  const auto seconds = static_cast<int>(Data::User::Item::GetInfinityLifeTime(item, 1));
  if (seconds == 0) return;
  mGainInfiniteHeartRemain += seconds;
  mGainAddInfiniteHeart = Data::UserData::Instance().mItem->IsInfinityLifeEnable();
}

}  // namespace jorvel
