/*
 * Drives the change from one state to the next as a row of steps, at most one a frame. Start-up
 * enters at init, builds the state named in `PrevState` and goes through Wait, Load and FadeIn to
 * Main. `SetNextGameState` jumps to PrepareNext, from where the fade-out, the state's unload and
 * the removal of its scene lead back to Load with the new state. The steps poll flags instead of
 * blocking.
 */
#include "game/flow/game_state_manager.h"

#include "engine/base/enum_names.h"
#include "engine/prefab/fields.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/updates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/core/time/date_time_util.h"
#include "game/core/util/util.h"
#include "game/flow/fade/fade.h"
#include "game/flow/game_main.h"
#include "game/flow/states/screen_states.h"
#include "game/net/api_request.h"
#include "game/photo/photograph_manager.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {

REGISTER_COMPONENT(GameStateManager);

void GameStateManager::Describe(ComponentFields<GameStateManager>& f) {
  f("mInitialCamera", &GameStateManager::mInitialCamera);
  f("fadeMask", &GameStateManager::fadeMask);
  f("mFade", &GameStateManager::mFade);
  f("mFadeImage", &GameStateManager::mFadeImage);
  f("mFadeLoadingObject", &GameStateManager::mFadeLoadingObject);
  f("mLoadingText", &GameStateManager::mLoadingText);
  f("mPictureParentCG", &GameStateManager::mPictureParentCG);
  f("m_SplashArea", &GameStateManager::m_SplashArea);
  f("m_SplashDataJP", &GameStateManager::m_SplashDataJP);
  f("m_SplashDataEN", &GameStateManager::m_SplashDataEN);
  f("mFirstLoadingGaugeGO", &GameStateManager::mFirstLoadingGaugeGO);
  f("mFirstLoadingGauge", &GameStateManager::mFirstLoadingGauge);
  f.Handler("OnRequestPermissionResult", &GameStateManager::OnRequestPermissionResult);
}

void GameStateManager::SplashInfo::Describe(ComponentFields<SplashInfo>& f) {
  f("m_Title", &SplashInfo::m_Title);
  f("m_SubTitle", &SplashInfo::m_SubTitle);
  f("m_Description", &SplashInfo::m_Description);
}

void GameStateManager::Start() {
  // `mFade` comes from the main scene, so a manager that `Instance()` had to make has none.
  mRunsGame = static_cast<bool>(mFade);
  if (mRunsGame) StartInitialCoroutine();
}

void GameStateManager::OnDestroy() {
  mOnFadeFinish.OnCompleted();
  SingletonComponent::OnDestroy();
}

// Between changes of state, in Main, it rests; asking for the next state wakes it.
void GameStateManager::Update() {
  if (!mRunsGame) return RestUpdates(*this);
  if (const std::optional<StateStep> next = RunStep()) state.Change(*next);
  state.Update();
  if (state.GetStatus() == StateStep::Main && state.GetNextStatus() == StateStep::Main && !state.IsChanged()) {
    RestUpdates(*this);
  }
}

// Does the step's work and names the next, unless there is still something to wait for.
std::optional<GameStateManager::StateStep> GameStateManager::RunStep() {
  switch (state.GetStatus()) {
    case StateStep::init:
      if (!IsFadeFinished) return {};
      EnterState(PrevState);
      PopupManager::Instance().ChangeCanvas(kStateCanvas);
      return StateStep::Wait;
    case StateStep::Wait:
      if (!GameMain::Statics().InitGameFinished) return {};
      m_SplashArea->sceneObject().SetActive(false);
      return StateStep::Load;
    case StateStep::Load:
      if (!GameState->IsReady()) return {};
      // The skip counts for one fade only. Without a fade `IsFadeFinished` keeps its value, so the
      // FadeIn step passes at once if it was true.
      if (!std::exchange(FadeSkip, false)) FadeIn();
      return StateStep::FadeIn;
    case StateStep::FadeIn:
      if (!IsFadeFinished) return {};
      return StateStep::Main;
    case StateStep::Main: return {};
    case StateStep::PrepareNext:
      if (!std::exchange(FadeSkip, false)) FadeOut();
      return StateStep::FadeOut;
    case StateStep::FadeOut:
      if (!IsFadeFinished) return {};
      // Null when a change is asked for before start-up has built a state; the next two steps
      // allow for that too.
      if (GameState) GameState->Unload();
      return StateStep::UnLoadSceneData;
    case StateStep::UnLoadSceneData:
      if (GameState && !GameState->IsFinish()) return {};
      // The next call deletes every popup, so open requests and their error dialog must be settled
      // first.
      if (ApiRequest::ConnectionCount() > 0 || PopupManager::Instance().IsDisplayConnectionErrorPopup()) return {};
      UnloadStateScene();
      return StateStep::UnLoadScene;
    case StateStep::UnLoadScene:
      if (unloadSceneAsync) return {};
      m_SplashArea->sceneObject().SetActive(false);
      if (PhotographManager::HasInstance()) PhotographManager::Instance().UnloadOtherUserPhotoTexture();
      // The target is read only now, so a request made during the fade-out or the unload still
      // decides which state is built.
      EnterState(NextGameState);
      return StateStep::Load;
  }
  return {};
}

void GameStateManager::SetNextGameState(GameStateType nextState, bool /*useFadeMask*/, bool immediate) {
  // A change under way is not begun again: on the way from City to Puzzle, a call for Title during
  // FadeOut only swaps the target.
  const bool leaving = mRunsGame && IsLeavingState();
  if (leaving && NextGameState == GameStateType::Transition) return;
  NextGameState = nextState;
  PrevState = CurrentState;
  if (GameState) GameState->mNextGameStateKey = EnumName(nextState);
  if (!immediate || leaving) return;
  // A failure dialog can send the player away before start-up has ended.
  mInitialCoroutine.Stop();
  state.Reset(StateStep::PrepareNext, true);
  WakeUpdates(*this);
}

// Relies on the order of `StateStep`: the leaving steps come after Main. In Load or FadeIn this is
// false, so a new request cuts in there and starts at PrepareNext.
bool GameStateManager::IsLeavingState() const { return state.GetStatus() > StateStep::Main; }

void GameStateManager::UnloadStateScene() {
  PopupManager::Instance().DeleteAll();
  // The state's canvas goes with its scene, so the popup layer must hang elsewhere by then.
  PopupManager::Instance().ChangeCanvas(kNormalCanvas);
  if (!GameState) return;
  // A state that is left early may still be loading.
  GameState->StopAllRoutines();
  unloadSceneAsync = Scene::Find(GameState->SceneName());
  if (unloadSceneAsync) unloadSceneAsync->Unload();
}

void GameStateManager::EnterState(GameStateType newState) {
  mInitialCamera->SetActive(false);
  if (GameState) {
    GameState->SetEnabled(false);
    GameState->sceneObject().Destroy();
  }
  GameState = CreateGameState(newState);
}

// For Puzzle the object and the class are named "GameStatePuzzle" and the scene "PuzzleScene". The
// class must derive from `GameState`, since the component is fetched by that base.
Ref<GameState> GameStateManager::CreateGameState(GameStateType newState) {
  const std::string key(EnumName(newState));
  const Ref<SceneObject> object = Util::CreateGameObject("GameState" + key, this);
  if (const ComponentType* type = ComponentType::Named(object->name())) {
    object->AddComponent(type->make);
  } else {
    Log::Error("No class is registered as {}: the bare state stands in", object->name());
    object->AddComponent<GameStateDebug>();
  }
  const Ref<jorvel::GameState> created = object->GetComponent<jorvel::GameState>();
  // `GameState::Load` builds the scene's name from this key, so it must be set before the
  // component starts.
  created->GameStateKey = key;
  CurrentState = newState;
  LastLoadTime[newState] = DateTimeUtil::Now();
  return created;
}

// Tears down at once, without the state's `Unload` or a wait for requests. A second call does
// nothing, and `Update` only rests from then on.
void GameStateManager::StandAside() {
  if (!std::exchange(mRunsGame, false)) return;
  StopAllRoutines();
  UnloadStateScene();
  if (GameState) std::exchange(GameState, nullptr)->sceneObject().Destroy();
  mInitialCamera->SetActive(true);
  m_SplashArea->sceneObject().SetActive(false);
  mFirstLoadingGaugeGO->SetActive(false);
  HideOverlays();
  mFade->FadeIn(0);
  // The routines were stopped above, so the flags are set by hand to what `IsScreenRevealed` takes
  // for a finished fade-in.
  IsFadeout = false;
  IsFadeFinished = true;
  state.Reset(StateStep::Main);
}

}  // namespace jorvel
