// The share of `PuzzlePresenter` that serves loading, boosters, bonuses and tutorials. Like the rest, it shows nothing
// and answers at once unless it is overridden.
#pragma once

#include <optional>
#include <span>

#include "game/ads/ad_kinds.h"
#include "game/puzzle/flow/tutorial_overlay.h"
#include "game/puzzle/puzzle_define.h"
#include "game/shop/item_ids.h"

namespace jorvel {

enum class CachePriority : int32_t;
struct SaleItem;

// The praise for a large chain.
enum class Compliment { NONE, AWESOME, FANTASTIC };

class FlowPresenter {
 public:
  using Done = Callback<>;
  using TutorialPage = Define::Puzzle::TutorialData::TutorialPageData;

  virtual ~FlowPresenter() = default;

  // The scene's start-up, in this order.
  // The scene loader's list, and the digits of both kinds of score.
  virtual void LoadSceneAssets(Done done) { done(); }
  // See `MeasureBoardRoom`.
  virtual void LayOutBoardArea() {}
  // Makes that many idle piece views, and one idle effect for each entry.
  virtual void FillPools(int /*pieceViews*/, std::span<const AddressableKeyEnum> /*effects*/) {}
  // Ends when neither the HUD nor the backdrop is loading.
  virtual void WaitUntilLoaded(Done done) { done(); }
  // Puts an asset of any kind into the cache. It ends also when that fails.
  virtual void Preload(AddressableKeyEnum, CachePriority, Done done) { done(); }

  // Each stage.
  virtual void ChangeBg(int /*bgId*/, Done done) { done(); }
  // Replaces the board's background grid with a fresh, inactive one.
  virtual void LoadBoardGrid(Done done) { done(); }
  // Says "PUZZLE_LOAD_FAILED_TITLE" and "PUZZLE_LOAD_FAILED_BODY".
  virtual void OpenLoadFailedPopup(Done ok) { ok(); }
  // At full volume, with no fade.
  virtual void PlayBGM(const std::string& /*address*/) {}
  // Moves the pieces and the background that far, easing out on a sine.
  virtual void SlideBoard(Vector3 /*by*/, float /*seconds*/, Done done) { done(); }
  // The app has gone to the background.
  virtual void OpenResumePopup() {}
  // Lets go of the assets of the HUD, the backdrop and the scene loader.
  virtual void Unload() {}

  // Boosters in play.
  // The cell under a point of the screen, which may lie off the board.
  virtual std::optional<Vector2Int> CellAt(Vector2 /*screenPosition*/) const { return std::nullopt; }
  virtual void CloseNowBoosterUI(bool /*use*/) {}
  virtual void BoosterUISetTutorialFlag(bool /*locked*/) {}
  virtual void PartnerItemUseAnime() {}
  // Upright and at scale 1, until its animation ends. The sound has priority 128.
  virtual void PlayBoosterEffect(AddressableKeyEnum /*effect*/, Vector3 /*position*/, AddressableKeyEnum /*sound*/) {}
  // `blast` is the clip's first event.
  virtual void PlayBoosterAllCrushEffect(Done blast) { blast(); }

  // Bonuses. `gain` is the moment at which moves reach the counter.
  virtual void OpenSaleItemPopup(std::shared_ptr<SaleItem>, Callback<bool> closed) { closed(false); }
  virtual void PlayPreBoosterAnimeEffect(bool /*doubleUp*/, std::vector<Define::Item::Id>, Done done) { done(); }
  virtual void PlayBoostRushAnimeEffect(Done done) { done(); }
  virtual void PlayMoviewBonusAnimeEffect(Define::Ad::PUZZLE_PRE_MOVIE_BONUSKIND, Done done) { done(); }
  virtual void PlayMovePlusAnimeEffect(Done gain) { gain(); }
  virtual void GetMoveNumEffect(int /*moves*/, Done gain, Done done) {
    gain();
    done();
  }
  virtual void GetBoostersEffect(std::vector<Define::Item::Id>, std::vector<int> /*counts*/, Done done) { done(); }
  virtual void PlayComplimentEffect(Compliment, Done done) { done(); }

  // Tutorials. The pages cannot be skipped.
  virtual void OpenTutorialImagePopup(std::vector<TutorialPage>, Done ok) { ok(); }
  virtual TutorialOverlay& Overlay() { return mNoOverlay; }

 private:
  TutorialOverlay mNoOverlay;
};

}  // namespace jorvel
