/*
 * Sells the player a continue, or takes the answer that they give up. InitPopup resets the reused
 * popup, picks a shop row by the number of continues made, and may start the tutorial or the
 * discount, both of which later swap the row through Charge. mContinueData is thus the row both
 * shown and bought. The answer goes out through OnClick_Continue or GiveUp, and mAnswered keeps a
 * late GiveUp from sending a second one.
 */
#include "game/puzzle/screen/popups/continue_popup.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/core/extensions.h"
#include "game/flow/game_main.h"
#include "game/puzzle/flow/tutorial_records.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"
#include "game/puzzle/screen/popups/stage_offers.h"
#include "game/puzzle/screen/results/lose_popups.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"
#include "game/shop/popups/item_cells.h"
#include "game/shop/shop_manager.h"
#include "game/story/tutorial/tutorial_ui_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using ShopId = Define::ShopItem::ID;

constexpr int kLastPriceStep = 9;
// Only fills the label; the discounted price comes from the offer's own shop row.
constexpr int kDiscountPercent = 50;
// From this stage on, the discount no longer waits for the tutorial.
constexpr int kDiscountStageId = 1002030;
constexpr float ST_SCALE_ANIME_WAIT = 0.5f;
constexpr Vector3 kArrowOffset{-30, 0, 0};
constexpr Vector3 kSpeechOffset{0, 350, 0};

// The tutorial's steps in the log.
constexpr int kStepFirstRead = 11110;
constexpr int kStepSecondRead = 11111;
constexpr int kStepThirdRead = 11112;
constexpr int kStepGaveUp = 11118;
constexpr int kStepContinued = 11119;

// This popup's step records carry the city's place, whatever the tutorial record says.
void LogTutorialStep(int step) { TutorialRecords::SendTutorialLog(step, true, ActionLog::FunnelPlace::City); }

const ShopManager::Row& RowOf(ShopManager::ShopId id) {
  if (const ShopManager::Row* row = ShopManager::FindRow(id)) return *row;
  throw std::out_of_range(fmt::format("The shop has no row {}", id.number));
}

}  // namespace

REGISTER_COMPONENT(ContinuePopup);
REGISTER_COMPONENT(LostConfirmEventItem);

void ContinuePopup::Describe(ComponentFields<ContinuePopup>& f) {
  f.Base<PopupBase>();
  f("mContinueButton", &ContinuePopup::mContinueButton);
  f("mPriceNum", &ContinuePopup::mPriceNum);
  f("mOneParent", &ContinuePopup::mOneParent);
  f("mOneMovePlusNum", &ContinuePopup::mOneMovePlusNum);
  f("mTwoParent", &ContinuePopup::mTwoParent);
  f("mTwoItemIcon", &ContinuePopup::mTwoItemIcon);
  f("mTwoMovePlusNum", &ContinuePopup::mTwoMovePlusNum);
  f("mTwoItemNum", &ContinuePopup::mTwoItemNum);
  f("mFirstBonusText", &ContinuePopup::mFirstBonusText);
  f("mTutorialCursor", &ContinuePopup::mTutorialCursor);
  f("mTutorialFilter", &ContinuePopup::mTutorialFilter);
  f("mTutorialSmoke", &ContinuePopup::mTutorialSmoke);
  f("mDiscountAnimator", &ContinuePopup::mDiscountAnimator);
  f("mDiscountRate", &ContinuePopup::mDiscountRate);
  f.Handler("OnClick_Continue", &ContinuePopup::OnClick_Continue);
  f.Handler("OnClick_Close", &ContinuePopup::OnClick_Close);
  f.Handler("OnClick_Torihiki", &ContinuePopup::OnClick_Torihiki);
}

void ContinuePopup::InitPopup(int continuesMade, Ref<PuzzleGame> game, ContinueCallback continued, Callback<> gaveUp,
                              bool tutorial) {
  // The popup is reused, so routines of an earlier showing must stop before they can touch the
  // state reset below.
  StopAllRoutines();
  mPG = game;
  mContinueCallBack = std::move(continued);
  mCloseCallBack = std::move(gaveUp);
  mTutorial = tutorial;
  mAfterTutorial = mDiscountAnime = mAnswered = false;
  mDiscountSaleItem = nullptr;
  mPuzzleLostConfirmPopup = nullptr;
  mTutorialFilter->SetActive(tutorial);
  mTutorialCursor->SetActive(false);
  mTutorialSmoke->SetActive(false);
  SafeSetActive(mDiscountAnimator, false);
  // Giving up slid it away.
  TweenType = PopupManager::TweenType::Scale;
  transform().SetLocalPosition(Vector3(0));

  // Step 0 is the first continue and 9 the last price: after 12 continues the step is still 9. The
  // shop needs a row for each id from Continue to Continue + 9, or RowOf throws.
  const int step = std::clamp(continuesMade, 0, kLastPriceStep);
  Charge(RowOf(static_cast<int>(ShopId::Continue) + step));
  // Charge has to come first, because ShowGains reads the bonus from mContinueData. The number
  // passed is one-based, so the first continue asks for 1.
  ShowGains(PuzzleUtil::GetContinuePlusNum(step + 1));
  mFirstBonusText->SetActive(GameMain::Instance().mPuzzlePresentCarnivalFirstBonus && !IsSomethingAtStake());

  if (tutorial) {
    OnOpend.Add(this, [this] {
      if (mTutorial) StartRoutine(PlayTutorial());
    });
  } else if (continuesMade == 0 && DeservesDiscount()) {
    // The discount needs a first continue outside the tutorial. If the shop has no such offer,
    // mDiscountSaleItem stays null and the normal price stands.
    mDiscountSaleItem = ShopManager::GetSpecialOfferItemByShopId(ShopId::ContinueDiscount);
    if (mDiscountSaleItem) StartTask(PlayDiscount());
  }
}

void ContinuePopup::Charge(const ShopItemDatas::ShopItemData& row) {
  // OnClick_Continue checks and buys this stored row, so setting it together with the text keeps
  // the price shown and the price paid the same.
  mContinueData = row;
  mPriceNum->SetText(ToDigitSeparator(row.cost));
}

void ContinuePopup::ShowGains(int moves) {
  const ShopItemDatas::Item* bonus = mContinueData.GetFirstItem();
  mOneParent->SetActive(!bonus);
  mTwoParent->SetActive(bonus != nullptr);
  (bonus ? mTwoMovePlusNum : mOneMovePlusNum)->SetText(std::to_string(moves));
  if (!bonus) return;
  ShowItemIcon(mTwoItemIcon, bonus->itemid);
  SafeSetActive(mTwoItemNum, bonus->num > 1);
  mTwoItemNum->SetText(std::to_string(bonus->num));
}

bool ContinuePopup::IsSomethingAtStake() const {
  const GameMain& main = GameMain::Instance();
  return (main.mPuzzleBoostRushValidStage && main.mPuzzleBoostRushWinCount > 0) ||
         (main.mPuzzlePresentCarnivalValidStage && mPG && mPG->mEventPoint > 0);
}

bool ContinuePopup::DeservesDiscount() const {
  const Data::UserData& save = Data::UserData::Instance();
  const bool experienced = save.mPlayer->TutorialFlag.IsOn(Define::TutorialFlag::Id::CONTINUE) ||
                           save.mStages->GetPuzzleStageSave(kDiscountStageId, Define::City::TimeZone::Day)->IsClear();
  if (!experienced || !mPG) return false;
  const auto [total, remaining] = mPG->GetConditionProgressNum();
  // Fewer than 2 left is enough; otherwise the share done must reach the threshold: with 24 of 30
  // done it is 80 percent. Testing the remainder first also avoids dividing by zero when total and
  // remaining are both 0.
  return remaining < 2 ||
         static_cast<float>(total - remaining) * 100 / static_cast<float>(total) >= DISCOUNT_CONDITION_PROGRESS;
}

void ContinuePopup::SetDiscountRate(Text& text, const std::string& format) {
  text.SetText(Format(format, kDiscountPercent));
}

Task<> ContinuePopup::PlayDiscount() {
  const ShopManager::Row discounted = mDiscountSaleItem->mShopData;
  // The flag covers the whole sequence of 1 + 0.4 + 0.6 + 0.4 = 2.4 seconds; the price changes 1.4
  // seconds in, after the animator has been switched on.
  mDiscountAnime = true;
  SetDiscountRate(*mDiscountRate, LocalizeManager::GetWording("COMMON_SALE_OFF"));
  co_await WaitSeconds(1);
  CallSe(Key::JV_SE_017);
  SafeSetActive(mDiscountAnimator, true);
  co_await WaitSeconds(0.4f);
  Charge(discounted);
  co_await WaitSeconds(0.6f);
  CallSe(Key::JV_SE_126);
  co_await WaitSeconds(0.4f);
  mDiscountAnime = false;
}

Task<> ContinuePopup::PlayTutorial() {
  TutorialUIManager& guide = TutorialUIManager::Instance();
  co_await WaitSeconds(1);
  const Completion<> shown;
  guide.DisplayTutorialCircle({mContinueButton->parent(), mContinueButton->localPosition()}, 10, shown);
  co_await shown;
  const Completion<> narrowed;
  guide.ScaleAnimationTutorialCircle(2, ST_SCALE_ANIME_WAIT, narrowed);
  co_await narrowed;

  guide.EnableTutorialCircleArrowL(kArrowOffset);
  co_await Say("TUTORIAL_CONTINUE_00", kStepFirstRead);
  co_await Say("TUTORIAL_CONTINUE_01", kStepSecondRead);

  guide.DisableTutorialCircleArrowL();
  CallSe(Key::JV_SE_017);
  mTutorialSmoke->SetActive(true);
  co_await WaitSeconds(0.2f);
  // The tutorial's row replaces the normal one 0.2 seconds after the smoke appears, and from then
  // on it is the one a continue buys.
  Charge(RowOf(ShopId::ContinueTutrorial));
  co_await WaitSeconds(1);

  guide.EnableTutorialCircleArrowL(kArrowOffset);
  co_await Say("TUTORIAL_CONTINUE_02", kStepThirdRead);
  guide.DestroyTutorialCircle();
  mTutorialCursor->SetActive(true);
  mTutorialFilter->SetActive(false);
  // From here a close skips the loss dialog, and either answer logs its tutorial step.
  mAfterTutorial = true;
  mTutorial = false;
}

Task<> ContinuePopup::Say(std::string key, int step) {
  TutorialUIManager& guide = TutorialUIManager::Instance();
  const Completion<> opened;
  guide.SetTutorialWindow({mContinueButton->parent(), mContinueButton->localPosition() + kSpeechOffset},
                          {.text = LocalizeManager::GetWording(key), .arrow = true}, opened);
  // The tap is awaited only once the window is open, and the step is logged after the tap, so a
  // logged step is one the player has dismissed.
  co_await opened;
  co_await TutorialUIManager::TapWait();
  guide.DestroyTutorialWindow(TutorialWindow::CloseType::Scale);
  LogTutorialStep(step);
}

void ContinuePopup::OnClick_Continue() {
  if (IsBusy()) return;
  if (Data::UserData::Instance().mItem->Coin() < mContinueData.cost) {
    // Getting more coins doesn't continue the stage; the popup stays unanswered and the player has
    // to tap again.
    StartTask([]() -> Task<> { co_await StageOffers::OfferMoreCoins(ActionLog::ShopEntrance::ContinuePopup); });
    return;
  }
  if (!mContinueCallBack) return;
  // Set before the loss dialog closes below: that ends the wait in ConfirmLoss, whose GiveUp must
  // find the answer given or it would report giving up as well.
  mAnswered = true;
  ShopManager::BuyShopItem(mContinueData, Define::ShopItem::kSpendInPuzzle, false);
  std::vector<ShopItemDatas::Item> bonuses = mContinueData.items;
  // Entries without a positive id and count are dropped, so the callback gets only items that can
  // be granted.
  std::erase_if(bonuses, [](const ShopItemDatas::Item& item) { return item.itemid <= 0 || item.num <= 0; });

  if (const Ref<PopupBase> dialog = std::exchange(mPuzzleLostConfirmPopup, nullptr)) dialog->Close();
  if (mAfterTutorial) LogTutorialStep(kStepContinued);
  mContinueCallBack(std::move(bonuses));
  LogDiscount(true);
}

void ContinuePopup::OnClick_Close() {
  if (IsBusy()) return;
  if (!mAfterTutorial && IsSomethingAtStake()) {
    // The loss dialog runs as a task while this popup slides away below, so the answer comes from
    // the dialog and not from this close.
    StartTask(ConfirmLoss());
  } else {
    GiveUp();
  }
  // Set before Close so that this exit uses the slide; InitPopup puts back Scale.
  TweenType = PopupManager::TweenType::Slide;
  Close();
}

void ContinuePopup::Close() {
  // The dialog that confirms a loss can still continue after this popup has gone.
  if (IsShowing()) PopupBase::Close();
}

Task<> ContinuePopup::ConfirmLoss() {
  co_await PopupManager::Instance().ShowAndWait<PuzzleLostConfirmPopup>(
      Key::PuzzleLostConfirmPopup, PopupManager::CloseType::Back, Bind(this, [this](PuzzleLostConfirmPopup& popup) {
        mPuzzleLostConfirmPopup = &popup;
        popup.InitPopup(PuzzleLostConfirmPopup::MODE::CONTINUE, mPG, Bind(this, [this] { OnClick_Continue(); }),
                        Bind(this, [this] { GiveUp(); }), mContinueData.cost, mDiscountSaleItem != nullptr);
      }));
  // A dialog that could not open must not leave the stage waiting.
  GiveUp();
}

void ContinuePopup::GiveUp() {
  // The close button, the dialog's callback and the end of ConfirmLoss can all lead here; only the
  // first gets past, and none does after a continue.
  if (std::exchange(mAnswered, true)) return;
  mPuzzleLostConfirmPopup = nullptr;
  if (mAfterTutorial) LogTutorialStep(kStepGaveUp);
  mCloseCallBack();
  LogDiscount(false);
}

void ContinuePopup::LogDiscount(bool continued) const {
  if (!mDiscountSaleItem) return;
  ActionLogManager::Send_offer_dialog(
      {.offer_id = mDiscountSaleItem->mSaleSetting.offerid, .result = continued, .place = 1}, true);
}

void ContinuePopup::OnClick_Torihiki() {
  if (!IsBusy()) StageOffers::ShowLegalNotice(LocalizeManager::GetWording("PURCHASE_TORIHIKI"));
}

void LostConfirmEventItem::Describe(ComponentFields<LostConfirmEventItem>& f) {
  f("mEventIcon", &LostConfirmEventItem::mEventIcon);
  f("mIcon", &LostConfirmEventItem::mIcon);
  f("mNum", &LostConfirmEventItem::mNum);
}

void LostConfirmEventItem::SetData(std::shared_ptr<Sprite> banner, std::shared_ptr<Sprite> point, int count) {
  mNum->SetText(std::to_string(count));
  // Null is tested before the moves, since a moved-from shared_ptr is empty and both images would
  // be hidden.
  SafeSetActive(mEventIcon, banner != nullptr);
  SafeSetActive(mIcon, point != nullptr);
  mEventIcon->SetSprite(std::move(banner));
  mIcon->SetSprite(std::move(point));
}

}  // namespace jorvel
