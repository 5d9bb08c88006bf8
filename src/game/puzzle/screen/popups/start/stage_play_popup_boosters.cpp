// The three boosters that the player may bring into the stage.
#include "game/flow/game_main.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/screen/popups/boosters/booster_icon.h"
#include "game/puzzle/screen/popups/boosters/booster_popups.h"
#include "game/puzzle/screen/popups/start/stage_play_popup.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/shop_manager.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using CloseType = PopupManager::CloseType;

// The name of a child of each booster icon; `Select` finds the check mark by it, so the two must
// be changed together.
constexpr std::string_view CHECKMARKOBJECT = "IconBlack";
constexpr float kTimerStagger = 0.125f;

// The stages whose boards teach a piece, with that piece's bit among the tutorials seen.
constexpr std::array<std::pair<int, int>, 2> kPieceTutorialStages{{
    {1001008, 1 << static_cast<int>(Define::Puzzle::TUTORIAL_KIND::DOLL)},
    {1001012, 1 << static_cast<int>(Define::Puzzle::TUTORIAL_KIND::BUBBLE)},
}};

bool IsInStock(const BoosterIcon& icon) { return TheSave().mItem->GetBooster(icon.mBoosterId) > 0; }
const ShopManager::Row* PackOf(const BoosterIcon& icon) {
  return ShopManager::FindRow(ItemHelper::GetShopDataFromBoosterID(icon.mBoosterId));
}

}  // namespace

// Has to run before a booster can be chosen: it works out `mTutorialStageFlag`, which
// `OnClickBoosterButton` relies on, and empties the choice.
void StagePlayPopup::SetUpBoosters() {
  mTutorialStageFlag = std::ranges::any_of(kPieceTutorialStages, [this](const auto& stage) {
    return !TheSave().mPlayer->PuzzlePieceTutorialFlag.IsOn(stage.second) &&
           CheckTutorialStage(stage.first, TimeZone::Day);
  });
  const bool open = UserDataManager::Instance().IsPuzzleItemOpen();
  const auto clicked = Bind(this, [this](BoosterId kind, BoosterIcon& icon) { OnClickBoosterButton(kind, icon); });
  for (size_t i = 0; i < mBoosters.size(); ++i) {
    BoosterIcon& icon = *mBoosters[i];
    // Slots count from 0 and booster kinds from 1, so slots 0, 1 and 2 hold kinds 1, 2 and 3.
    icon.SetData(static_cast<BoosterId>(i + 1), clicked, false);
    icon.SetLock(!open);
    // A locked icon keeps its lock; only open ones are shown as disabled for the tutorial.
    if (open && mTutorialStageFlag) icon.SetTutorialDisable();
    Select(icon, false);
  }
  // The choice lives in `GameMain` and outlasts this popup. The loop has erased the kinds of these
  // icons, and this also drops any other entry left there.
  GameMain::Instance().mUsePuzzlePreBoosters.clear();
}

bool StagePlayPopup::CheckTutorialStage(int stageId, TimeZone timeZone) const {
  return mStage && mStage->stageid == stageId && !TheSave().mStages->GetPuzzleStageSave(stageId, timeZone)->IsClear();
}

// A tutorial stage ignores the tap silently, while locked boosters get a message. Otherwise a
// chosen booster is put back, one in stock is chosen, and one that has run out is offered for
// sale.
void StagePlayPopup::OnClickBoosterButton(BoosterId kind, BoosterIcon& icon) {
  if (IsBusy() || mTutorialStageFlag) return;
  const bool selected = GameMain::Instance().mUsePuzzlePreBoosters.contains(kind);
  if (!UserDataManager::Instance().IsPuzzleItemOpen()) {
    StartTask(TellBoostersAreLocked());
  } else if (selected || IsInStock(icon)) {
    SoundManager::Instance().Play(selected ? Key::JV_SE_004 : Key::JV_SE_015, {.port = Define::Jorvel::Port::SE3});
    Select(icon, !selected);
  } else {
    StartTask(SellBooster(&icon));
  }
}

// Keeps the check mark and the shared choice in step, so both should change only through here. It
// does not look at the stock; callers do that before selecting. Deselecting a kind that was not
// chosen is harmless.
void StagePlayPopup::Select(BoosterIcon& icon, bool selected) {
  icon.transform().Find(CHECKMARKOBJECT)->sceneObject().SetActive(selected);
  auto& chosen = GameMain::Instance().mUsePuzzlePreBoosters;
  if (selected) {
    chosen[icon.mBoosterId] = TheSave().mItem->GetItemIdfromBoosterId(icon.mBoosterId);
  } else {
    chosen.erase(icon.mBoosterId);
  }
}

Task<> StagePlayPopup::TellBoostersAreLocked() {
  mBoosterPopupShowing = true;
  co_await CommonPopup::Tell(Key::CommonPopupSS, "", "COMMON_PUZZLEITEM_UNLOCK_MESSAGE");
  mBoosterPopupShowing = false;
}

Task<> StagePlayPopup::SellBooster(Ref<BoosterIcon> icon) {
  const ShopManager::Row* pack = PackOf(*icon);
  // Without a shop row there is nothing to sell. The return comes before the flag is set, so the
  // buttons stay usable.
  if (!pack) co_return;
  mBoosterPopupShowing = true;
  // Copies the row instead of keeping the pointer. The purchase callback starts `ConfirmBooster`
  // as a task of its own, while this one goes on waiting for the seller to close.
  const auto init = [this, icon, pack = *pack](BuyBoosterPopup& seller) {
    seller.InitPopup(pack, Bind(this, [this, icon, seller = Ref(&seller)] { StartTask(ConfirmBooster(seller, icon)); }),
                     {});
    RelayShopVisits(seller);
  };
  co_await PopupManager::Instance().ShowAndWait<BuyBoosterPopup>(Key::BuyBoosterPopup, CloseType::Back,
                                                                 Bind(this, init));
  // The relay belongs to this seller only; cleared here, it does not pile up over several sales.
  mShopRelay.Clear();
  mBoosterPopupShowing = false;
}

void StagePlayPopup::RelayShopVisits(BuyBoosterPopup& seller) {
  mShopRelay.Add(seller.PostOpenShopPopup().Subscribe(this, [this] { m_PostOpenFullScreenPopup.OnNext(); }));
  mShopRelay.Add(seller.PreCloseShopPopup().Subscribe(this, [this] {
    // Comes before the announcement, while the shop still covers the screen, so the icons already
    // show the new stock when it is uncovered. For the same reason nothing is animated.
    UpdateDisplayBoosterIcons(false);
    m_PreCloseFullScreenPopup.OnNext();
  }));
}

Task<> StagePlayPopup::ConfirmBooster(Ref<BuyBoosterPopup> seller, Ref<BoosterIcon> icon) {
  // The row can be dereferenced because `SellBooster` opens the seller only when there is one.
  co_await PopupManager::Instance().ShowAndWait<BoughtBoosterPopup>(
      Key::BoughtBoosterPopup, CloseType::Back,
      [pack = *PackOf(*icon)](BoughtBoosterPopup& receipt) { receipt.InitPopup(pack, {}); });
  icon->UpdateDisplay(true, true);
  // Lets the wait in `SellBooster` end, which clears `mBoosterPopupShowing`; the animation wait
  // below then keeps the buttons blocked.
  seller->Close();
  // A booster just bought is chosen at once, without another tap, provided that the stock really
  // holds it.
  Select(*icon, IsInStock(*icon));
  co_await CheckBoosterAnimationWait();
}

void StagePlayPopup::UpdateDisplayBoosterIcons(bool anime) {
  for (const Ref<BoosterIcon>& icon : mBoosters) icon->UpdateDisplay(anime, false);
}

// Looks once a frame and ends at once when no icon is playing. The flag is not a count, so the
// first of two overlapping waits to finish would clear it for both.
Task<> StagePlayPopup::CheckBoosterAnimationWait() {
  mShowingBoosterAnimation = true;
  while (std::ranges::any_of(mBoosters, [](const auto& icon) { return icon->IsAnimePlaying; })) co_await NextFrame();
  mShowingBoosterAnimation = false;
}

void StagePlayPopup::PlayBoosterIconTimerEffect() {
  float delay = 0;
  for (const Ref<BoosterIcon>& icon : mBoosters) {
    // Only an icon that really starts moves the delay on, so there are no gaps: if the first and
    // third start, they do so at 0 and 0.125 seconds; if all three do, at 0, 0.125 and 0.25.
    if (icon->StartTimerBirthAnimation(delay)) delay += kTimerStagger;
  }
}

}  // namespace jorvel
