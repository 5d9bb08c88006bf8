#include "game/save/user_data_manager.h"

#include <cmath>
#include <limits>
#include <tuple>

#include "engine/async/completion.h"
#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "engine/scene/time.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/core/define/jorvel.h"
#include "game/core/time/clock_second.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/net/login_steps.h"
#include "game/save/backup/backup_upload.h"
#include "game/save/challenge_stage.h"
#include "game/save/commerce/act_record.h"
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

// Infinite life is used up by play, which the item counts in the game's unscaled time however long the loop slept. Its
// whole seconds left turn only in a frame of this routine, at the moment they turn, so that what shows them waits for
// no frame of its own but looks again after each one. The routine goes on before the frame's updates, which see the
// count of their moment.
Task<> UpdateInfinityLifeReminingPlayTime() {
  // Reached through one pointer, so that each wait holds its condition in place: at rest it allocates nothing.
  struct Count {
    const Data::User::Item* items = nullptr;
    double playTime = 0;
    DateTime expiry;
    int64_t clock = 0;
    // In unscaled time, when the play time left reads one whole second less.
    double turnsAt = std::numeric_limits<double>::infinity();

    // By a grant, a save that counted, another save loaded, or the clock set back.
    bool Changed() const {
      const Data::User::Item& now = *UserData::Instance().mItem;
      return &now != items || now.mInfilintyLifeReminingPlayTime != playTime ||
             now.mInfilintyLifeExpireDate != expiry || DateTimeUtil::NowSeconds() < clock;
    }
  } count;
  const auto due = [&count] { return count.Changed() || Time::unscaledTime() > count.turnsAt; };
  static_assert(kHeldInPlace<decltype(due)>);
  while (true) {
    Data::User::Item& items = *UserData::Instance().mItem;
    items.CountInfinityLifePlayTime();
    const double playTime = items.mInfilintyLifeReminingPlayTime;
    count = {&items, playTime, items.mInfilintyLifeExpireDate, DateTimeUtil::NowSeconds()};
    if (playTime <= 0) {
      // Nothing is counted until some is granted.
      co_await WaitUntilTimeless(due, Phase::PreUpdate);
      continue;
    }
    // What shows turns with the play time while it ends first, and with the clock's seconds while the clock's end
    // comes first (a game minimised or asleep spends clock time but no play time). Frames that fall behind the real
    // clock end the wait for the play time early, to look again.
    const auto byPlay = static_cast<int64_t>(playTime);
    const int64_t byClock = DateTimeUtil::BetweenSeconds(DateTimeUtil::Now(), items.mInfilintyLifeExpireDate);
    double untilLookAgain = std::numeric_limits<double>::infinity();
    if (byPlay <= byClock) {
      const double untilPlayTurns = playTime - std::floor(playTime);
      count.turnsAt = Time::unscaledTime() + untilPlayTurns;
      untilLookAgain = untilPlayTurns;
    }
    if (byClock <= byPlay) untilLookAgain = std::min(untilLookAgain, DateTimeUtil::SecondsToNextSecond());
    co_await WaitUntilTimeless(due, untilLookAgain, Phase::PreUpdate);
  }
}

Task<> UpdateBackupTimerCoroutine() {
  while (true) {
    co_await WaitRealSeconds(kBackupTimerStepSeconds);
    int32_t& secondsLeft = UserData::Instance().mConnectionSaves->mUploadBackupTimer;
    secondsLeft = std::max(secondsLeft, kBackupTimerStepSeconds) - kBackupTimerStepSeconds;
  }
}

Data::User::BackedUpChoices CurrentChoices() {
  const UserData& save = UserData::Instance();
  return {.purchases = save.mActRecord->mPurchaseCount,
          .name = save.mPlayer->UserName,
          .iconId = save.mPlayer->mUsePlayerIconID};
}

// The backup lacks a purchase, or the name or the icon as they are now.
bool ChoicesUnsent() { return UserData::Instance().mConnectionSaves->mBackedUpChoices != CurrentChoices(); }

// A transfer code that the player was given may take the backup to another device at any moment, and the account
// with it: what the player gains meanwhile is lost unless the backup holds it.
bool HoldsTransferCode() {
  return std::ranges::any_of(UserData::Instance().mPlayer->MigratePassCode,
                             [](unsigned char c) { return !std::isspace(c); });
}

// Unforced, a backup goes once the span since the last has run out, when friends would see something new, or when it
// lacks what may not wait.
bool IsBackupDue() {
  const Data::User::CoonectionSaves& connection = *UserData::Instance().mConnectionSaves;
  return connection.mUploadBackupTimer <= 0 || FriendsSeenProgress() != connection.mFriendsSeenProgress ||
         ChoicesUnsent() || HoldsTransferCode();
}

// Whether the server has stored the backup. Only then does the span start. What is taken as sent is what stood as the
// upload began, so that a change on the way goes with the next.
// The backup is made of what the disk holds: one of play not yet written would leave the server, after a kill, further
// on than the save, which is how another installation playing the account looks. The files are written off the main
// thread first; a save that the disk refuses still has its backup sent, since that is then all that keeps the play.
Task<bool> SendBackup(SaveServer::Options options) {
  UserData::Instance().SaveAll(false);
  const Completion<bool> written;
  SaveWriter::Get().WhenWritten(written);
  co_await written;
  std::vector<int32_t> sent = FriendsSeenProgress();
  Data::User::BackedUpChoices choices = CurrentChoices();
  if (!co_await UploadBackup(options)) co_return false;
  Data::User::CoonectionSaves& connection = *UserData::Instance().mConnectionSaves;
  connection.mFriendsSeenProgress = std::move(sent);
  connection.mBackedUpChoices = std::move(choices);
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
  // Until the title has settled it, forced or not.
  if (Jorvel_App_API::StandingOfTheSave() != Jorvel_App_API::AccountStanding::Own) {
    Log::Warning("No backup goes to another player's account, nor over one that the server holds further on");
    return failed();
  }
  mUploadSaveCoroutine =
      StartRoutine(UploadSaveCoroutine(std::move(succeeded), std::move(failed), {mute, showConnect}));
}

void UserDataManager::UploadChoicesAtOnce() {
  if (!IsInitilized || GameMain::Instance().OfflineMode || !(ChoicesUnsent() || HoldsTransferCode())) return;
  UploadSave({}, {}, /*mute=*/true, /*showConnect=*/false, /*force=*/false);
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
  // Whether it was running before the first of the seconds still in flight: a box or chest that holds several
  // grants each before noting the next, and life that only the first of them began is not running before them all.
  if (mGainInfiniteHeartRemain == 0) mGainAddInfiniteHeart = Data::UserData::Instance().mItem->IsInfinityLifeEnable();
  mGainInfiniteHeartRemain += seconds;
}

}  // namespace jorvel
