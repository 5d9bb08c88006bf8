/*
 * Wraps the callback-driven shop and video player in coroutines, so that a popup can await a whole
 * visit or viewing as one step. `OfferMoreCoins` asks first and goes on into `VisitShop`.
 * `WatchVideo` pairs the muting and the input block with the close of the video. The remaining
 * functions reduce the current game state to the small integers that log records carry, and keep
 * no state of their own.
 */
#include "game/puzzle/screen/popups/stage_offers.h"

#include "game/actionlog/action_log_manager.h"
#include "game/ads/video_ads_manager.h"
#include "game/core/define/jorvel_settings.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/web/web_view.h"
#include "game/net/api_request.h"
#include "game/net/connecting_panel.h"
#include "game/puzzle/puzzle_game.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/user_data.h"
#include "game/shop/popups/coin_shortage_popup.h"
#include "game/shop/popups/shop_popup.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel::StageOffers {
namespace {

using Key = AddressableKeyEnum;
using State = GameStateManager::GameStateType;

bool IsIn(State state) { return GameStateManager::Instance().CurrentState == state; }

void BlockInput(bool block) {
  if (const auto panel = Jorvel_App_API::ApiRequest::ConnectingPanel()) panel->ShowManual(block);
}

}  // namespace

Task<> VisitShop(ActionLog::ShopEntrance entrance, Callback<> opened, bool itemsPage) {
  const Completion<> closed;
  // `StartMode::COIN` is the page where coins are spent, and `PURCHASE` the one where they are
  // bought.
  ShopPopup::Show(
      itemsPage ? ShopPopup::StartMode::COIN : ShopPopup::StartMode::PURCHASE,
      [entrance, opened] {
        // `opened` is empty by default, so it is tested before the call.
        if (opened) opened();
        // Raised before it is read, so the record counts this visit too: after 4 earlier entries
        // it says 5.
        const int entries = ++Data::UserData::Instance().mActionLogSaves->mShopEntryNum;
        ActionLogManager::Send_enter({.type = entrance, .place = ShopPlace(), .total_count = entries}, true);
      },
      [closed](bool, bool) { closed.Set(); }, {},
      entrance == ActionLog::ShopEntrance::ContinuePopup ? ShopPopup::Place::CONTINUE : ShopPopup::Place::NONE);
  co_await closed;
}

Task<bool> OfferMoreCoins(ActionLog::ShopEntrance entrance, Callback<> shopOpened) {
  // Starts as false, so a popup that ends without reporting an answer counts as a refusal. It is
  // shared because the callback sets it from outside this coroutine.
  const auto accepted = std::make_shared<bool>();
  co_await PopupManager::Instance().ShowAndWait<CoinShortagePopup>(
      Key::CoinShortagePopup, PopupManager::CloseType::Back, [accepted](CoinShortagePopup& popup) {
        popup.InitPopup(CoinShortagePopup::Mode::NORMAL, [accepted](CoinShortagePopup::SelectedItem answer) {
          *accepted = answer == CoinShortagePopup::SelectedItem::OK;
        });
      });
  if (*accepted) co_await VisitShop(entrance, shopOpened);
  // Tells that the shop was visited, not that anything was bought there.
  co_return *accepted;
}

void ShowLegalNotice(const std::string& title) { WebViewDialog::Show(Define::Jorvel::SCT_URL_JP(), title); }

Task<Video> WatchVideo(VideoAdsManager::UseType use, Callback<> earned) {
  VideoAdsManager& ads = VideoAdsManager::Instance();
  // This branch returns before input is blocked or the music muted, so it has nothing to undo.
  if (GameMain::Instance().OfflineMode || !ads.CanPlay(use)) {
    ads.Request(use);
    co_await CommonPopup::Tell(Key::CommonPopupSS, "AD_FAILED", "AD_NO_STOCK");
    co_return Video::NoStock;
  }
  BlockInput(true);
  SoundManager::Instance().MuteBGM();
  const Completion<bool> rewarded;
  const Completion<> closed;
  // The reward is granted before `rewarded` is set, so whoever receives `Watched` finds it already
  // given.
  const auto result = [rewarded, earned](bool got) {
    if (got) earned();
    rewarded.Set(got);
  };
  ads.Play(use, result, [closed] {
    // Here, so that it happens even when nobody waits any longer.
    BlockInput(false);
    SoundManager::Instance().UnMuteBGM();
    closed.Set();
  });
  co_await closed;
  // The result is awaited as well as the close, so the two callbacks may come in either order.
  co_return co_await rewarded ? Video::Watched : Video::BrokenOff;
}

Task<> TellVideoFailed() { return CommonPopup::Tell(Key::CommonPopupSS, "AD_FAILED", "AD_PLAY_FAILED"); }

int VideoMedia() { return static_cast<int>(VideoAdsManager::Instance().currentAdsType); }

// Not the same numbers as `PuzzlePhase`: phase 1 gives 2 and phase 3 gives 3, while phase 2,
// during play, gives 0 like any place that is neither city nor puzzle.
int VideoPlace() {
  if (IsIn(State::City)) return 1;
  const int phase = PuzzlePhase();
  return phase == 1 ? 2 : phase == 3 ? 3 : 0;
}

int ShopPlace() { return IsIn(State::City) ? 1 : IsIn(State::Puzzle) ? 2 : 0; }

// Finds the running game by its object's name. A missing object or component gives 0, the same as
// being outside the puzzle.
int PuzzlePhase() {
  const Ref<SceneObject> object = IsIn(State::Puzzle) ? SceneObject::Find("PuzzleGame") : nullptr;
  const Ref<PuzzleGame> game = object ? object->GetComponent<PuzzleGame>() : nullptr;
  return game ? game->GetPuzzleStateForActionLog() : 0;
}

}  // namespace jorvel::StageOffers
