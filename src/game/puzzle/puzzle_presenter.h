// Everything that the puzzle shows, plays or asks of the player. The rules tell it what happens, and it decides how
// that looks. This base shows nothing and answers every wait at once, declining what it is offered: tests and the bot
// play on it. The puzzle screen overrides it.
//
// A callback may come before the call returns. Positions are in board units.
#pragma once

#include <optional>

#include "engine/async/callback.h"
#include "game/core/define/jorvel_enums.h"
#include "game/master/shop/shop_item_datas.h"
#include "game/puzzle/board/gravity_lines.h"
#include "game/puzzle/flow/flow_presenter.h"
#include "game/puzzle/win_paramter.h"

namespace jorvel {

class PuzzleObjectView;

class PuzzlePresenter : public FlowPresenter {
 public:
  // A piece's score, which joins the number that its `key` is showing already.
  struct LinkScore {
    int score = 0;
    int key = 0;
    Vector3 position{};
    const PuzzleObject* piece = nullptr;
    // The number waits for these pieces; it may be null.
    std::shared_ptr<const PieceList> together;
    bool textEffect = false;
  };

  struct WinDialog {
    WinParamter result;
    // Only the way back to the map is offered.
    bool gotoMap = false;
    int nextStageNumber = 0;
    int nextStageStar = 0;
    bool skipOpening = false;
    bool tutorial = false;
    bool chance = false;
    Done retry;
    Done next;
    // The boost bought: with the carnival points that it makes of the win's, over those of the boxes.
    Callback<int> doubleUp;
    Done cancel;
  };

  // The strip that shows the step to the next stage: of 15 stages by day, and of the whole road otherwise.
  struct Progress {
    int stageId = 0;
    Define::City::TimeZone timeZone{};
    bool jorvelMode = false;
    int jorvelClearCount = 0;
  };

  enum class Destination { City, Title };

  // Sound.
  virtual void PlaySound(AddressableKeyEnum, std::optional<Define::Jorvel::Port> = {}) {}
  virtual void StopBGM(float /*fadeSeconds*/) {}

  // Building a stage, in this order.
  // Takes the old board off the screen, with all its views and effects.
  virtual void ClearBoard() {}
  // The background is known, and pieces are about to come: tiles, fall points, warps and their masks.
  virtual void DrawBoard() {}
  // The board is filled: HUD, backdrop and partner for this stage, and the progress strip put away.
  virtual void PrepareStage(Done done) { done(); }
  // Slides the board in, or zooms it in for a retry.
  virtual void ShowBoard(const BoardExtent&, bool /*retry*/, Done done) { done(); }
  // Ends when the screen's own fade has.
  virtual void WaitFade(Done done) { done(); }
  virtual void OpenStagePlayPopup(Done play, Done /*cancel*/) { play(); }
  virtual void InitialEventPoint() {}

  // Pieces. Gives the new piece a view with `SetGO`, if it is to have one.
  virtual void CreatePuzzleObjectGO(PuzzleObject&) {}
  virtual void DestroyPuzzleObjectGO(PuzzleObjectView&) {}
  // An effect that plays once where it is put.
  virtual void PlayEffect(AddressableKeyEnum, Vector3 /*position*/, float /*degrees*/ = 0) {}
  // In these a copy of the piece's picture flies. Those to a goal do nothing when the stage has no such goal.
  virtual void FlyMaterial(const PuzzleObject&, Vector3 /*target*/, float /*seconds*/) {}
  virtual void FlyCrushedToGoal(const PuzzleObject&) {}
  virtual void FlyCollectedToGoal(const PuzzleObject&) {}
  virtual void FlyBubble(const PuzzleObject& /*maker*/, std::string_view /*sprite*/, Vector3 /*target*/) {}
  virtual void FlySeedToGoal(const PuzzleObject& /*dandelion*/) {}
  // A bouquet of that many flowers, with its sound.
  virtual void MakeFlowerCollectEffect(int /*flowers*/, Vector3 /*position*/) {}
  virtual void OpenPresentBox(const PuzzleObject&) {}
  // False when there is no counter to fly to.
  virtual bool FlyEventPoints(const PuzzleObject& /*box*/, int /*points*/) { return false; }
  virtual void MakeMirrorBallLinkEffect(Vector3 /*from*/, Vector3 /*to*/, float /*delay*/, float /*seconds*/) {}
  // A spark from the bird gauge to a piece that is about to take the bird form.
  virtual void FlyFennickPower(Vector3 /*to*/, float /*seconds*/) {}
  virtual void FlyFennick(Vector3 /*from*/, Vector3 /*to*/, float /*seconds*/, bool /*facesLeft*/) {}
  // A spark from the move counter to a piece that is about to become a stripe.
  virtual void FlyMoveBonus(Vector3 /*to*/, float /*seconds*/, bool /*countEffect*/) {}
  // The spark of a bought special: it rises for `wait`, and then flies.
  virtual void MakeFlySPPOPaticle(Vector3 /*from*/, Vector2Int /*cell*/, float /*wait*/, float /*seconds*/, Done hit) {
    hit();
  }
  virtual void SendGravityLight(const GravityLine&, Done done) { done(); }
  // Pulses both ends.
  virtual void PlayWarpingAnimation(int /*warpIndex*/) {}
  virtual void MakeScoreDisplay(int /*score*/, Vector3 /*position*/) {}
  virtual void MakeLinkScoreDisplay(const LinkScore&) {}
  virtual void ClearScoreDisplays() {}

  // The HUD. It reads the numbers from the game itself.
  virtual void HudUpdateEnable(bool) {}
  // It is loading or shows a popup, so the board takes no taps.
  virtual bool IsBusyHud() const { return false; }
  virtual void UpdateDisplayBoosterIcons(bool /*animate*/) {}
  virtual void SpringDisplay(bool /*shown*/) {}
  virtual void EventPointSpringDisplay(bool /*shown*/) {}
  virtual void NoticeRemainMove() {}
  // Every goal is met, but the score is still short of the first star, which a win needs too.
  virtual void NoticeScoreShort() {}
  virtual void NoticeShuffle() {}
  virtual void MoveNumBonusAnimStart() {}
  virtual void MoveNumBonusAnimStop() {}
  // While `tapped` is set, a button covers the whole screen.
  virtual void SetScreenButton(Done /*tapped*/) {}
  virtual void PlayStartEffect(Done done) { done(); }
  virtual void PlayWinEffect(Done done) { done(); }
  // Lifts the popups' dimming too.
  // `gain` is the moment at which the moves and items come.
  virtual void PlayContinueEffect(Done gain, Done done) {
    gain();
    done();
  }
  virtual void PlayProgressEffect(const Progress&, Done done) { done(); }

  // The bird gauge and the partner.
  virtual void FennickGaugeEnable(bool) {}
  virtual void FennickPowerStart() {}
  virtual void FennickGaugeWinAnime() {}
  virtual void FennickGaugeNormalAnime() {}
  virtual void PartnerWaitAnime(bool /*force*/, bool /*forceNormal*/) {}
  virtual void PartnerCrushAnime() {}
  virtual void PartnerWinAnime() {}
  virtual void PartnerLoseAnime() {}

  // Dialogs.
  virtual void OpenCantShufflePopup(Done ok) { ok(); }
  virtual void OpenMaintenancePopup(Done ok) { ok(); }
  virtual void OpenContinuePopup(int /*continuesSoFar*/, bool /*tutorial*/,
                                 Callback<std::vector<ShopItemDatas::Item>> /*bought*/, Done cancel) {
    cancel();
  }
  virtual void OpenWinPopup(const WinDialog& dialog) { dialog.cancel(); }
  // A loss that offers the choice between a retry and the map. The stage's own loss goes straight to a retry.
  virtual void OpenLosePopup(Done /*retry*/, Done cancel) { cancel(); }

  // Fades out behind a tip, and changes the game state.
  virtual void LeaveFor(Destination) {}
};

}  // namespace jorvel
