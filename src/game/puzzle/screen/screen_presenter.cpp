/*
 * Carries out the game's requests for loading, backdrop, board and sound by passing them to the
 * scene's components and the global managers. PuzzleScreen builds the presenter on Awake and hands
 * it to the PuzzleGame. Steps that take time report through a Done callback, either passed along
 * to the component that does the work or called by a routine that runs on the screen.
 */
#include "game/puzzle/screen/screen_presenter.h"

#include "engine/prefab/fields.h"
#include "game/assets/res_manager.h"
#include "game/core/define/jorvel.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/scene_loader.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/screen/puzzle_game_screen.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {

REGISTER_COMPONENT(PuzzleGame);
REGISTER_COMPONENT(PuzzleScreen);

void PuzzleScreen::Describe(ComponentFields<PuzzleScreen>& f) {
  f("mPG", &PuzzleScreen::mPG);
  f("mSceneLoader", &PuzzleScreen::mSceneLoader);
  f("mPuzzleBoard", &PuzzleScreen::mPuzzleBoard);
  f("mGameScreen", &PuzzleScreen::mGameScreen);
  f("mHudCanvas", &PuzzleScreen::mHudCanvas);
}

// The constructor dereferences the game, the game screen, the HUD canvas and the board, so those
// references must be filled before Awake runs.
void PuzzleScreen::Awake() { mPG->SetPresenter(std::make_shared<ScreenPresenter>(*this)); }

ScreenPresenter::ScreenPresenter(PuzzleScreen& screen)
    : HudPresenter(*screen.mPG, *screen.mGameScreen, *screen.mHudCanvas), mScreen(screen), mBoard(screen.mPuzzleBoard) {
  // Goal icons belong to the HUD, so the board asks for them through this callback. It holds a
  // plain `this` and is good only while the presenter lives.
  mBoard->mFindGoal = [this](PO_KIND kind) { return GetConditionIconGO(kind); };
}

void ScreenPresenter::When(std::function<bool()> condition, Done done) {
  // Both callables are captured by value, since the routine goes on after this call has returned
  // and the caller's arguments are gone.
  mScreen->StartRoutine([condition, done]() -> Task<> {
    co_await WaitUntil(condition);
    done();
  });
}

void ScreenPresenter::PlaySound(AddressableKeyEnum sound, std::optional<Define::Jorvel::Port> port) {
  SoundManager::Instance().Play(sound, {.port = port});
}

void ScreenPresenter::PlayBGM(const std::string& address) { SoundManager::Instance().PlayBGM(address); }
void ScreenPresenter::StopBGM(float fadeSeconds) { SoundManager::Instance().StopBGM(fadeSeconds); }

void ScreenPresenter::LoadSceneAssets(Done done) {
  // The load starts before the wait, so that the condition is asked about a load already under
  // way.
  mScreen->mSceneLoader->StartLoad();
  When([this] { return mScreen->mSceneLoader->IsLoadFinished(); }, done);
}

// The board is fitted to the HUD canvas, whose size must be settled by now.
void ScreenPresenter::LayOutBoardArea() { mBoard->LayOut(mHudCanvas->rect().size()); }

void ScreenPresenter::FillPools(int pieceViews, std::span<const AddressableKeyEnum> effects) {
  mBoard->FillPools(pieceViews, effects);
}

void ScreenPresenter::WaitUntilLoaded(Done done) {
  When([this] { return !mGameScreen->IsLoading(); }, done);
}

void ScreenPresenter::Preload(AddressableKeyEnum key, CachePriority priority, Done done) {
  // The asset itself is ignored, even if null: the call is made for the cache, and done only tells
  // that the load has ended.
  ResManager::Instance().AddressableLoadAsset<Asset>(key, [done](std::shared_ptr<Asset>) { done(); }, priority);
}

void ScreenPresenter::ChangeBg(int bgId, Done done) { mGameScreen->ChangeBg(bgId, done); }

void ScreenPresenter::LoadBoardGrid(Done done) {
  Preload(AddressableKeyEnum::DefaultBgGridForGame, CachePriority::Scene, done);
}

void ScreenPresenter::OpenLoadFailedPopup(Done ok) {
  mScreen->StartRoutine([ok]() -> Task<> {
    co_await CommonPopup::Tell(AddressableKeyEnum::CommonPopup, "PUZZLE_LOAD_FAILED_TITLE", "PUZZLE_LOAD_FAILED_BODY");
    ok();
  });
}

void ScreenPresenter::WaitFade(Done done) {
  When([] { return GameStateManager::Instance().IsScreenRevealed(); }, done);
}

void ScreenPresenter::LeaveFor(Destination destination) {
  using States = GameStateManager;
  States& states = States::Instance();
  // The fade is set before the state change is requested, so that the change finds it in place.
  states.SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, States::kFadeSeconds, States::Mask::NONE,
                      States::FadeType::TIPS);
  // Whatever is not City leads to Title, so a new Destination would land there until it gets a
  // case of its own.
  states.SetNextGameState(destination == Destination::City ? States::GameStateType::City
                                                           : States::GameStateType::Title);
}

void ScreenPresenter::Unload() {
  mGameScreen->Unload();
  mScreen->mSceneLoader->RemoveAddressableCacheAll();
}

void ScreenPresenter::ClearBoard() {
  // The map refers to number objects on the board. A key kept past the clear would make
  // MakeLinkScoreDisplay add to a number of the old board.
  mLinkScoreDicts.clear();
  mBoard->Clear();
}

void ScreenPresenter::DrawBoard() { mBoard->Draw(mPG->Board()); }

void ScreenPresenter::PrepareStage(Done done) {
  mHud->PrepareStage();
  mGameScreen->Init();
  // The caller's done goes through two waits: first the backdrop changes, then
  // ReturnProgressEffect receives it.
  mGameScreen->ChangeBg(PuzzleGameScreen::StageBgId(), Bind(&*mHud, [this, done] { ReturnProgressEffect(done); }));
}

void ScreenPresenter::DestroyPuzzleObjectGO(PuzzleObjectView& view) {
  // The cast is unchecked: only views that really are PuzzleObjectGO may be passed.
  mBoard->DestroyPuzzleObjectGO(static_cast<PuzzleObjectGO&>(view));
}

void ScreenPresenter::PlayEffect(AddressableKeyEnum effect, Vector3 position, float degrees) {
  // When the pool gives no object the effect is left out and play goes on.
  if (const auto made = mBoard->CreatePuzzlePoolObject(effect, position)) {
    made->transform().SetLocalEulerAngles({0, 0, degrees});
    // Set at each play, replacing the handler a pooled object may have from its last use.
    made->mOnAnimationEvent1 = Bind(&*mBoard, [this] { mBoard->Jolt(); });
  }
}

void ScreenPresenter::PlayBoosterEffect(AddressableKeyEnum effect, Vector3 position, AddressableKeyEnum sound) {
  PlayEffect(effect, position);
  // The sound does not depend on the effect: it plays even when no object could be made.
  SoundManager::Instance().Play(sound, {.priority = 128});
}

void ScreenPresenter::PartnerWaitAnime(bool force, bool forceNormal) {
  mGameScreen->PartnerWaitAnime(force, forceNormal);
}

void ScreenPresenter::PartnerCrushAnime() { mGameScreen->PartnerCrushAnime(); }
void ScreenPresenter::PartnerItemUseAnime() { mGameScreen->PartnerItemUseAnime(); }
void ScreenPresenter::PartnerWinAnime() { mGameScreen->PartnerWinAnime(); }
void ScreenPresenter::PartnerLoseAnime() { mGameScreen->PartnerLoseAnime(); }

}  // namespace jorvel
