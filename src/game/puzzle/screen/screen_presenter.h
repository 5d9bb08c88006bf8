// The presenter that the player sees. This is the share of the board, the backdrop and the sound; the HUD's is in its
// base. What flies over the board is in screen_presenter_flights.cpp.
#pragma once

#include "game/puzzle/screen/board/puzzle_board_view.h"
#include "game/puzzle/screen/hud/hud_presenter.h"

namespace jorvel {

class PuzzleGravityEffect;
class PuzzleLinkScoreNums;
class SceneLoader;

// Beside the `PuzzleGame`, to which it gives its presenter.
class PuzzleScreen : public Component {
 public:
  static void Describe(ComponentFields<PuzzleScreen>& f);

  // Public because ScreenPresenter reads them directly. Describe lists each one by name, so a new
  // reference needs its line there as well.
  Ref<PuzzleGame> mPG;
  Ref<SceneLoader> mSceneLoader;
  Ref<PuzzleBoardView> mPuzzleBoard;
  Ref<PuzzleGameScreen> mGameScreen;
  Ref<Transform> mHudCanvas;

 private:
  void Awake() override;
};

// Many calls take a Done and return before their work is over. Some run it before returning, as
// SendGravityLight does when no light can be made, so a caller must have its own state in order
// before it calls.
class ScreenPresenter final : public HudPresenter {
 public:
  explicit ScreenPresenter(PuzzleScreen& screen);

  // Without a port the choice is left to the SoundManager, which receives the empty optional.
  void PlaySound(AddressableKeyEnum sound, std::optional<Define::Jorvel::Port> port = {}) override;
  void PlayBGM(const std::string& address) override;
  void StopBGM(float fadeSeconds) override;

  void LoadSceneAssets(Done done) override;
  void LayOutBoardArea() override;
  // The flights and effects below draw their objects from the board's pools.
  void FillPools(int pieceViews, std::span<const AddressableKeyEnum> effects) override;
  void WaitUntilLoaded(Done done) override;
  void Preload(AddressableKeyEnum key, CachePriority priority, Done done) override;
  void ChangeBg(int bgId, Done done) override;
  void LoadBoardGrid(Done done) override;
  void OpenLoadFailedPopup(Done ok) override;
  void WaitFade(Done done) override;
  void LeaveFor(Destination destination) override;
  void Unload() override;

  // Also forgets the link scores that were still growing, so their keys can be used anew.
  void ClearBoard() override;
  void DrawBoard() override;
  void PrepareStage(Done done) override;
  void ShowBoard(const BoardExtent& extent, bool retry, Done done) override { mBoard->Show(extent, retry, done); }
  void SlideBoard(Vector3 by, float seconds, Done done) override { mBoard->Slide(by, seconds, done); }
  // Takes a screen position, not a board one, and may return nothing, which the caller has to
  // handle.
  std::optional<Vector2Int> CellAt(Vector2 screenPosition) const override { return mBoard->CellAt(screenPosition); }
  void PlayWarpingAnimation(int warpIndex) override { mBoard->PlayWarpingAnimation(warpIndex); }

  void CreatePuzzleObjectGO(PuzzleObject& piece) override { mBoard->CreatePuzzleObjectGO(piece); }
  void DestroyPuzzleObjectGO(PuzzleObjectView& view) override;
  void PlayEffect(AddressableKeyEnum effect, Vector3 position, float degrees = 0) override;
  void PlayBoosterEffect(AddressableKeyEnum effect, Vector3 position, AddressableKeyEnum sound) override;

  // What flies is a pool object. The tweens of these flights capture that object and not the
  // piece, but the piece must still have its view when the call is made.
  void FlyMaterial(const PuzzleObject& piece, Vector3 target, float seconds) override;
  void FlyCrushedToGoal(const PuzzleObject& piece) override;
  void FlyCollectedToGoal(const PuzzleObject& piece) override;
  void FlyBubble(const PuzzleObject& maker, std::string_view sprite, Vector3 target) override;
  void FlySeedToGoal(const PuzzleObject& dandelion) override;
  void MakeFlowerCollectEffect(int flowers, Vector3 position) override;
  void OpenPresentBox(const PuzzleObject& box) override;
  // False when the counter has no position or a point could not be made. Points sent before such a
  // failure still fly on.
  bool FlyEventPoints(const PuzzleObject& box, int points) override;
  void MakeMirrorBallLinkEffect(Vector3 from, Vector3 to, float delay, float seconds) override;
  void FlyFennickPower(Vector3 to, float seconds) override;
  void FlyFennick(Vector3 from, Vector3 to, float seconds, bool facesLeft) override;
  void FlyMoveBonus(Vector3 to, float seconds, bool countEffect) override;
  // `hit` runs when the spark arrives, or at once if there is no spark, so the caller can wait for
  // it in either case.
  void MakeFlySPPOPaticle(Vector3 from, Vector2Int cell, float wait, float seconds, Done hit) override;
  void SendGravityLight(const GravityLine& line, Done done) override;
  void MakeScoreDisplay(int score, Vector3 position) override;
  // Calls with the same key add to one number for as long as that key is kept in mLinkScoreDicts.
  void MakeLinkScoreDisplay(const LinkScore& link) override;
  void ClearScoreDisplays() override;

  void PartnerWaitAnime(bool force, bool forceNormal) override;
  void PartnerCrushAnime() override;
  void PartnerItemUseAnime() override;
  void PartnerWinAnime() override;
  void PartnerLoseAnime() override;

 private:
  // Calls back in the first frame in which the condition holds.
  void When(std::function<bool()> condition, Done done);
  // Null when the pool gives no object, which each caller checks before it animates.
  Ref<PuzzleObjectGOEffect> MakeShadow(const PuzzleObject& piece, int orderOffset);

  Ref<PuzzleScreen> mScreen;
  // The same board as the screen's mPuzzleBoard, kept here as nearly every override uses it.
  Ref<PuzzleBoardView> mBoard;
  // The numbers that are still growing, by their key.
  std::map<int, Ref<PuzzleLinkScoreNums>> mLinkScoreDicts;
  // Every light made for the gravity lines, shining or dark.
  std::vector<Ref<PuzzleGravityEffect>> mGravityLights;
};

}  // namespace jorvel
