/*
 * Opens the puzzle screen's dialogs and joins their buttons to the callbacks that the game passes
 * in. Most open in a routine on the HUD, which waits for the popup to end and answers for it if it
 * cannot be shown. Popups that sell boosters share one helper, which keeps the booster bar up to
 * date while they are open. The progress roads are no popups: they are made on the effect layer,
 * remembered in a member, and taken away again by ReturnProgressEffect.
 */
#include "game/actionlog/action_log_manager.h"
#include "game/flow/game_main.h"
#include "game/net/popups/server_state_popups.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/screen/hud/hud_presenter.h"
#include "game/puzzle/screen/hud/stage_entry.h"
#include "game/puzzle/screen/popups/continue_popup.h"
#include "game/puzzle/screen/popups/start/stage_play_popup.h"
#include "game/puzzle/screen/puzzle_game_screen.h"
#include "game/puzzle/screen/results/lose_popups.h"
#include "game/puzzle/screen/results/puzzle_progress.h"
#include "game/puzzle/screen/results/puzzle_win_popup.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/shop/popups/offer_popup.h"
#include "game/shop/sales/sale_item.h"
#include "game/story/tutorial/tutorial_image_popup.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Done = Callback<>;

constexpr int kOfferedInPuzzle = 1;
constexpr Color kWinFilterColor{0, 0, 0, 0.75f};
constexpr float kWinOpenDelay = 0.3f;

// Shows a popup in which boosters may be bought, and keeps the bar current meanwhile.
template <class Popup>
Task<> ShowSelling(Ref<PuzzleHudView> hud, Key key, Callback<Popup&> init, Done failed) {
  // The subscription has to last as long as the popup, so it is held across the wait and disposed
  // of right after it.
  const Subscription following = hud->FollowPurchases();
  const PopupResult result =
      co_await PopupManager::Instance().ShowAndWait<Popup>(key, PopupManager::CloseType::Close, init);
  following.Dispose();
  // A popup that did open has answered through its own buttons by now. Calling this for other
  // results too would answer twice.
  if (result == PopupResult::Failed) failed();
}

// Unlike ShowSelling, this does not look at the result. The callback comes once the wait is over,
// whether the popup was closed or could not be shown, so it suits dialogs with a single way on.
template <class Popup>
Task<> ShowThen(Key key, Callback<Popup&> init, Done closed) {
  co_await PopupManager::Instance().ShowAndWait<Popup>(key, PopupManager::CloseType::Back, init);
  closed();
}

}  // namespace

void HudPresenter::OpenStagePlayPopup(Done play, Done cancel) {
  // Done on opening, before the player has chosen, so a play that is then declined has had its ID
  // updated too.
  ActionLogManager::Instance().UpdatePuzzlePlayID();
  const auto init = [hud = mHud, play, cancel](StagePlayPopup& popup) {
    // The popup is held by reference, which is good for as long as it is open. Its buttons are the
    // ones to call this, and play comes last, after the entry is paid and the popup told to close.
    const auto start = [hud, play, &popup](const StagePlayChoice& choice) {
      if (choice.itemlost) hud->UpdateDisplayBoosterIcons(false);
      StageEntry::Pay(choice);
      popup.Close();
      play();
    };
    const auto decline = [cancel] {
      cancel();
      StageEntry::Decline();
    };
    const GameMain::StaticData& current = GameMain::Statics();
    popup.InitPopup(current.mStage, current.mPuzzleStage, current.mPuzzleStageParData, current.mPuzzleTimeZone, true,
                    start, decline);
  };
  // If the popup cannot be shown, cancel is called by itself, without StageEntry::Decline.
  mHud->StartRoutine(ShowSelling<StagePlayPopup>(mHud, Key::StagePlayPopup, init, cancel));
}

void HudPresenter::OpenContinuePopup(int continuesSoFar, bool tutorial,
                                     Callback<std::vector<ShopItemDatas::Item>> bought, Done cancel) {
  const auto init = [=, game = mPG](ContinuePopup& popup) {
    SoundManager::Instance().Play(Key::JV_SE_104, {.port = Define::Jorvel::Port::SE4});
    // The purchase is handed over before the popup closes, so the game already has the items when
    // the wait in ShowSelling ends.
    const auto goOn = [bought, &popup](std::vector<ShopItemDatas::Item> items) {
      bought(std::move(items));
      popup.Close();
    };
    popup.InitPopup(continuesSoFar, game, goOn, cancel, tutorial);
  };
  mHud->StartRoutine(ShowSelling<ContinuePopup>(mHud, Key::ContinuePopup, init, cancel));
}

void HudPresenter::OpenWinPopup(const WinDialog& dialog) {
  // Serves both the popup's cancel button and a failed load, so the first play is logged either
  // way.
  const auto leave = [cancel = dialog.cancel] {
    cancel();
    StageEntry::LogFirstPlay(ActionLog::FunnelPlace::Puzzle);
  };
  const auto init = [hud = mHud, dialog, leave](PuzzleWinPopup& popup) {
    // Wraps an answer so that the popup closes after it. Cancel is not wrapped, and gets leave
    // instead.
    const auto thenClose = [&popup](Done done) -> Done {
      return [done, &popup] {
        done();
        popup.Close();
      };
    };
    // A captured value is const inside the lambda, so the callbacks are replaced in a copy.
    WinDialog wired = dialog;
    wired.retry = thenClose(dialog.retry);
    wired.next = thenClose(dialog.next);
    wired.cancel = leave;
    PopupManager::Instance().SetBlackFilterColor(kWinFilterColor);
    popup.InitPopup(wired);
    popup.SetOpenDelay(kWinOpenDelay);
    // The popup's own header drops in where the stage's name stands, which would show through around it.
    hud->ShowStageName(false);
    // The filter colour belongs to the popup manager and outlasts this popup, so it is put back on
    // closing, together with the stage name. The HUD is tested because it may be gone by then.
    popup.OnClose.Add(&popup, [hud] {
      PopupManager::Instance().SetBlackFilterColorDefault();
      if (hud) hud->ShowStageName(true);
    });
  };
  mHud->StartRoutine(ShowSelling<PuzzleWinPopup>(mHud, Key::PuzzleWinPopup, init, leave));
}

void HudPresenter::OpenLosePopup(Done retry, Done cancel) {
  SoundManager::Instance().PlayJingle(Key::JV_SE_072, Define::Jorvel::Port::SE4);
  const auto init = [retry, cancel](PuzzleLosePopup& popup) {
    const auto again = [retry, &popup] {
      retry();
      popup.Close();
    };
    const auto leave = [cancel] {
      cancel();
      StageEntry::LogFirstPlay(ActionLog::FunnelPlace::Title);
    };
    popup.InitPopup(again, leave);
  };
  PopupManager::Instance().Show<PuzzleLosePopup>(Key::PuzzleLosePopup, PopupManager::CloseType::Close, init);
}

void HudPresenter::PlayProgressEffect(const Progress& progress, Done done) {
  SoundManager::Instance().PlayBGM(Key::JV_BGM_017, 50, 3);
  // Jorvel mode takes the strip at any time of day, and so does a night stage. The other stages
  // get the road of Progress15.
  if (progress.jorvelMode || progress.timeZone == Define::City::TimeZone::Night) {
    mHud->StartRoutine(MakeProgressEffect(progress, done));
  } else {
    mHud->StartRoutine(MakeProgress15Effect(progress, done));
  }
}

// Takes the progress by value: the caller's reference may be dead once the load has suspended the
// coroutine. MakeProgress15Effect does the same.
Task<> HudPresenter::MakeProgressEffect(Progress progress, Done done) {
  const Ref<SceneObject> strip = co_await MakeOnEffectLayer(Key::PuzzleProgress);
  if (!strip) co_return done();
  mPuzzleProgress = strip->GetComponent<PuzzleProgress>();
  mPuzzleProgress->Init(mGameScreen->mPartnerBg, mGameScreen->mPartner,
                        progress.jorvelMode ? StageStrip::OfJorvelMode(progress.jorvelClearCount)
                                            : StageStrip::Around(progress.stageId, progress.timeZone),
                        done);
}

Task<> HudPresenter::MakeProgress15Effect(Progress progress, Done done) {
  const StageBlock block = StageBlock::Around(progress.stageId, progress.timeZone);
  // On the last slot there is nothing ahead to move to: with 15 slots that is nowIndex 14. No road
  // is loaded, the member stays empty, and ReturnProgressEffect then has nothing to take away.
  if (block.nowIndex + 1 == block.slots.size()) co_return done();
  const Ref<SceneObject> road = co_await MakeOnEffectLayer(Key::PuzzleProgress15);
  if (!road) co_return done();
  mPuzzleProgress15 = road->GetComponent<PuzzleProgress15>();
  mPuzzleProgress15->Init(Data::UserData::Instance().mPlayer->mUsePartnerID, block, done);
}

void HudPresenter::ReturnProgressEffect(Done done) {
  // Takes either kind of road, as both have ReturnStart. The object is destroyed after its way out
  // has ended, and before the caller goes on.
  const auto giveBack = [done](auto road) {
    road->ReturnStart([road, done] {
      road->sceneObject().Destroy();
      done();
    });
  };
  // The member is emptied before the way out begins, so a second call meanwhile does not send the
  // same road back twice. With neither road up, done comes at once.
  if (const Ref<PuzzleProgress> strip = std::exchange(mPuzzleProgress, nullptr)) return giveBack(strip);
  if (const Ref<PuzzleProgress15> road = std::exchange(mPuzzleProgress15, nullptr)) return giveBack(road);
  done();
}

void HudPresenter::OpenSaleItemPopup(std::shared_ptr<SaleItem> offer, Callback<bool> closed) {
  // The game gets its answer first, then the log. The offer may be null, which is logged as ID 0.
  const auto answer = [offer, closed](bool bought) {
    closed(bought);
    ActionLogManager::Send_offer_dialog(
        {.offer_id = offer ? offer->mSaleSetting.offerid : 0, .result = bought, .place = kOfferedInPuzzle}, true);
  };
  OfferPopup::Show(offer, nullptr, [answer](bool bought, bool /*partnerChanged*/) { answer(bought); });
}

void HudPresenter::OpenTutorialImagePopup(std::vector<TutorialPage> pages, Done ok) {
  std::vector<TutorialImagePopup::Page> shown;
  std::ranges::transform(pages, std::back_inserter(shown), TutorialImagePopup::Page::From);
  const auto init = [shown](TutorialImagePopup& popup) { popup.InitPopup(shown, false); };
  mHud->StartRoutine(ShowThen<TutorialImagePopup>(Key::TutorialImagePopup, init, ok));
}

void HudPresenter::OpenCantShufflePopup(Done ok) {
  mHud->StartRoutine([ok]() -> Task<> {
    co_await CommonPopup::Tell(Key::CommonPopupSS, "PUZZLE_CANT_SHUFFLE_TITLE", "PUZZLE_CANT_SHUFFLE_BODY");
    ok();
  });
}

void HudPresenter::OpenMaintenancePopup(Done ok) {
  // MaintenancePopup has no choice to report, so ok also follows when it could not be shown.
  mHud->StartRoutine(ShowThen<MaintenancePopup>(
      Key::GotoTitleMaintenancePopup, [](MaintenancePopup& popup) { popup.InitPopup({}); }, ok));
}

}  // namespace jorvel
