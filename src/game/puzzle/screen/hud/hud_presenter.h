// The HUD's share of the puzzle screen's presenter: counters, gauges, presentations, dialogs and tutorial overlays.
// `ScreenPresenter` derives from it, and adds the board, its effects, the backdrop and the sound.
//
// Every callback comes, also when a prefab cannot be loaded.
#pragma once

#include "engine/scene/scene_object.h"
#include "game/puzzle/puzzle_presenter.h"
#include "game/puzzle/screen/hud/hud_tutorial_overlay.h"
#include "game/puzzle/screen/hud/puzzle_hud_view.h"

namespace jorvel {

class PuzzleGame;
class PuzzleGameScreen;
class PuzzleProgress;
class PuzzleProgress15;

class HudPresenter : public PuzzlePresenter {
 public:
  // `canvas` holds the `PuzzleHudView`. It is drawn by the board's camera, so the two share their world.
  HudPresenter(PuzzleGame& game, PuzzleGameScreen& screen, Transform& canvas);

  // ---- The counters and the bar: hud_presenter.cpp

  // Where things fly to and from. Each is empty when the HUD does not show it.
  Ref<Transform> GetConditionIconGO(PO_KIND kind) const;
  Ref<Transform> GetMoveNum() const;
  Ref<Transform> GetFennickGauge() const;
  Ref<Transform> GetEventPointIconGO() const;

  void HudUpdateEnable(bool enable) override { mHud->UpdateEnable = enable; }
  bool IsBusyHud() const override { return mHud->IsBusy(); }
  void InitialEventPoint() override { mHud->InitialEventPoint(); }
  void SpringDisplay(bool shown) override { mHud->SpringDisplay(shown); }
  void EventPointSpringDisplay(bool shown) override { mHud->EventPointSpringDisplay(shown); }
  void MoveNumBonusAnimStart() override { mHud->MoveNumBonusAnimStart(); }
  void MoveNumBonusAnimStop() override { mHud->MoveNumBonusAnimStop(); }
  void SetScreenButton(Done tapped) override { mHud->SetScreenButtonCallback(tapped); }
  void UpdateDisplayBoosterIcons(bool animate) override { mHud->UpdateDisplayBoosterIcons(animate); }
  void CloseNowBoosterUI(bool use) override { mHud->CloseNowBoosterUI(use); }
  void BoosterUISetTutorialFlag(bool locked) override;
  void FennickGaugeEnable(bool enable) override;
  void FennickPowerStart() override;
  void FennickGaugeWinAnime() override;
  void FennickGaugeNormalAnime() override;
  TutorialOverlay& Overlay() override { return mOverlay; }

  // ---- Presentations: hud_presenter_effects.cpp

  void PlayStartEffect(Done done) override;
  void PlayWinEffect(Done done) override;
  void PlayContinueEffect(Done gain, Done done) override;
  void PlayBoosterAllCrushEffect(Done blast) override;
  void PlayComplimentEffect(Compliment praise, Done done) override;
  void PlayPreBoosterAnimeEffect(bool doubleUp, std::vector<Define::Item::Id> items, Done done) override;
  void PlayMoviewBonusAnimeEffect(Define::Ad::PUZZLE_PRE_MOVIE_BONUSKIND kind, Done done) override;
  void PlayBoostRushAnimeEffect(Done done) override;
  void GetMoveNumEffect(int moves, Done gain, Done done) override;
  void GetBoostersEffect(std::vector<Define::Item::Id> items, std::vector<int> counts, Done done) override;
  void PlayMovePlusAnimeEffect(Done gain) override;
  void NoticeShuffle() override;
  void NoticeRemainMove() override;
  void NoticeScoreShort() override;

  // ---- Dialogs: hud_presenter_dialogs.cpp

  void OpenResumePopup() override { mHud->OpenResumePopup(); }
  void OpenStagePlayPopup(Done play, Done cancel) override;
  void OpenContinuePopup(int continuesSoFar, bool tutorial, Callback<std::vector<ShopItemDatas::Item>> bought,
                         Done cancel) override;
  void OpenWinPopup(const WinDialog& dialog) override;
  void OpenLosePopup(Done retry, Done cancel) override;
  void PlayProgressEffect(const Progress& progress, Done done) override;
  // Takes the road away, if one is up.
  void ReturnProgressEffect(Done done);
  void OpenSaleItemPopup(std::shared_ptr<SaleItem> offer, Callback<bool> closed) override;
  void OpenTutorialImagePopup(std::vector<TutorialPage> pages, Done ok) override;
  void OpenCantShufflePopup(Done ok) override;
  void OpenMaintenancePopup(Done ok) override;

 protected:
  // A flash on the move counter, as a move is turned into a bonus.
  void MakeEfCount();

  Ref<PuzzleGame> mPG;
  Ref<PuzzleGameScreen> mGameScreen;
  Ref<Transform> mHudCanvas;
  Ref<PuzzleHudView> mHud;

 private:
  // A prefab that plays on the first effect layer until its clip's finish event.
  struct Effect {
    AddressableKeyEnum key{};
    // From then on, in seconds, a tap ends it.
    std::optional<float> skippableAfter;
    Callback<SceneObject&> setUp;
    Done firstEvent;
    Done finished;
  };

  void Play(Effect effect) { mHud->StartRoutine(PlayEffectCoroutine(std::move(effect))); }
  Task<> PlayEffectCoroutine(Effect effect);
  // Empty when it cannot be loaded.
  Task<Ref<SceneObject>> MakeOnEffectLayer(AddressableKeyEnum key, Vector3 position = {});
  Task<> MakeProgressEffect(Progress progress, Done done);
  Task<> MakeProgress15Effect(Progress progress, Done done);

  HudTutorialOverlay mOverlay;
  // At most one of the two roads is up.
  Ref<PuzzleProgress> mPuzzleProgress;
  Ref<PuzzleProgress15> mPuzzleProgress15;
};

}  // namespace jorvel
