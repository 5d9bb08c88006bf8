/*
 * Shows the booster about to be used and passes the player's answer to one of two callbacks. Init
 * refills the same panel each time and restarts FollowTimer, which redraws the remaining time
 * until the stock has no deadline. The buttons and the back key go through Answer, which runs the
 * callback and then hides the panel.
 */
#include "game/puzzle/screen/popups/boosters/puzzle_booster_use_popup.h"

#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

constexpr std::string_view REMAIN_FORMAT_KEY = "COMMON_ITEM_USELIMIT_REMAINTIME";

bool TakesTarget(Define::Item::BoosterId kind) {
  using enum Define::Item::BoosterId;
  // Depends on the enum's order: everything from BoosterPointCrush to BoosterColorCrush, both
  // included, takes a target, so a value added between them does too.
  return kind >= BoosterPointCrush && kind <= BoosterColorCrush;
}

}  // namespace

REGISTER_COMPONENT(PuzzleBoosterUsePopup);

void PuzzleBoosterUsePopup::Describe(ComponentFields<PuzzleBoosterUsePopup>& f) {
  f("mTitle", &PuzzleBoosterUsePopup::mTitle);
  f("mUseButton", &PuzzleBoosterUsePopup::mUseButton);
  f("mBoosterIcon", &PuzzleBoosterUsePopup::mBoosterIcon);
  f("mDesc", &PuzzleBoosterUsePopup::mDesc);
  f("mRemainTimeGo", &PuzzleBoosterUsePopup::mRemainTimeGo);
  f("mRemainTimeText", &PuzzleBoosterUsePopup::mRemainTimeText);
  f("mTimerImages", &PuzzleBoosterUsePopup::mTimerImages);
  f.Handler("OnClick_Use", &PuzzleBoosterUsePopup::OnClick_Use);
  f.Handler("OnClick_Close", &PuzzleBoosterUsePopup::OnClick_Close);
  f.Handler("OnClick_Exprie", &PuzzleBoosterUsePopup::OnClick_Exprie);
}

void PuzzleBoosterUsePopup::Init(Define::Item::BoosterId kind, Callback<> use, Callback<> close) {
  mBoosterID = kind;
  mUseCallBack = std::move(use);
  mCloseCallBack = std::move(close);
  mBoosterNum = Data::UserData::Instance().mItem->GetBooster(kind);
  sceneObject().SetActive(true);
  mBoosterIcon->SetData(kind, {}, false);
  mTitle->SetText(ItemHelper::GetBoosterName(kind));
  mDesc->SetText(ItemHelper::GetBoosterUseDescription(kind));
  mUseButton->SetActive(!TakesTarget(kind));
  // The panel is reused, so the last time drawn must be forgotten; otherwise a new booster with
  // the same seconds left would be taken as already drawn and keep the old text and images.
  mOldRemainSec.reset();
  mTimer.Stop();
  mTimer = StartRoutine(FollowTimer());
}

// Between the player's moves only the clock changes the panel, once a second while a deadline shows; the back key is
// heard in the frames in which it is pressed.
void PuzzleBoosterUsePopup::Start() {
  // A popup over the panel takes the back key.
  EveryFrameOfWhere(this, [] {
    return PopupManager::Instance().GetActivePopupCount() == 0 && GameMain::Instance().BackKeyTrg();
  }).Subscribe(this, [this] { OnClick_Close(); });
}

Task<> PuzzleBoosterUsePopup::FollowTimer() {
  for (;;) {
    UpdateTimer();
    // With no deadline the routine ends, and a deadline gained later goes unseen until the next
    // Init.
    if (!mRemainTimeGo->activeSelf()) co_return;
    co_await WaitRealSeconds(DateTimeUtil::SecondsToNextSecond());
  }
}

// The callback is taken by value, so it survives an Init that replaces the stored ones while it
// runs. The panel is hidden last, so an Init made inside the callback would be hidden again.
void PuzzleBoosterUsePopup::Answer(Callback<> callback) {
  if (mTutorial) return;
  callback();
  sceneObject().SetActive(false);
}

void PuzzleBoosterUsePopup::UpdateTimer() {
  const Data::User::Item& items = *Data::UserData::Instance().mItem;
  const Define::Item::Id stock = items.GetItemIdfromBoosterId(mBoosterID);
  const BoosterIcon::TimerStage stage = items.GetEarliestItemDeadlineIconTimerStatus(stock);
  mRemainTimeGo->SetActive(stage != BoosterIcon::TimerStage::NONE);
  if (stage == BoosterIcon::TimerStage::NONE) return;

  // A deadline 3 seconds past gives 0, not -3.
  const int64_t remaining = std::max<int64_t>(items.GetEarliestItemDeadline(stock) - DateTimeUtil::NowSeconds(), 0);
  // An empty mOldRemainSec never equals a number, so the first pass after Init draws.
  if (std::exchange(mOldRemainSec, remaining) == remaining) return;
  BoosterIcon::SetTimerInners(mTimerImages, stage);
  const auto [hours, minutes, seconds] = DateTimeUtil::SecondToHMS(remaining);
  mRemainTimeText->SetText(Format(LocalizeManager::GetWording(REMAIN_FORMAT_KEY), hours, minutes, seconds));
}

}  // namespace jorvel
