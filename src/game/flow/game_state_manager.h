// Runs one game state at a time, and everything between two of them: start-up, the fades with their loading pictures,
// and the master tables that must be there first. docs/flow.md has the whole picture.
//
//   GameStateManager& states = GameStateManager::Instance();
//   states.SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, 0.5f, Mask::NONE, FadeType::TIPS, TipsDisplay::PuzzleEntry);
//   states.SetNextGameState(GameStateType::Puzzle);
//
// Only the manager of the main scene runs the game. One that `Instance()` had to make, as in a test, records what it
// is asked for, and its fades end at once.
#pragma once

#include "engine/async/observable.h"
#include "engine/base/date_time.h"
#include "game/core/containers/enum_comparer.h"
#include "game/core/lifetime/singleton_component.h"
#include "game/core/time/status_manager.h"

namespace jorvel {

class Canvas;
class CanvasGroup;
class Fade;
class FadeImage;
class GameState;
class Image;
class Scene;
class Texture;
struct AssetAddress;

inline constexpr std::string_view kMainScene = "GameStateMain";
// Where the popup layer goes: within a state, between two, and in front of the fade.
inline constexpr std::string_view kStateCanvas = "DefaultCanvas";
inline constexpr std::string_view kNormalCanvas = "UI Root/NormalCanvas";
inline constexpr std::string_view kFrontCanvas = "UI Root/FrontCanvas";

class GameStateManager : public SingletonComponent<GameStateManager> {
 public:
  enum class GameStateType {
    Logo,
    Title,
    City,
    Puzzle,
    Collection,
    Item,
    Friend,
    Reboot,
    Transition,
    Download,
    ARMenu,
    ARSnapShot,
    Debug,
  };
  using GameStateTypeComparer = EnumComparer<GameStateType>;
  enum class StateStep { init, Wait, Load, FadeIn, Main, PrepareNext, FadeOut, UnLoadSceneData, UnLoadScene };

  // What is shown on the covered screen: nothing, the loading character, a tip, or one of three pictures.
  enum class FadeType { NORMAL, LOADING, TIPS, DAYTONIGHT, NIGHTTODAY, JORVEL };
  enum class Mask { NONE };
  enum class FadeExecType { FadeIn, FadeOut };
  enum class TipsDisplay { PuzzleEntry = 1, PuzzleOther = 2 };
  enum class TipsCondition { NONE, STAGE90UPPER, STAGE105UPPER, OPEN_PHOTO, OPEN_NIGHTMODE };

  struct TipsData {
    std::string_view addresskey;
    // Of `TipsDisplay`.
    int64_t displayflags = 0;
    TipsCondition condition = TipsCondition::NONE;
  };

  enum class PERMISSION { CAMERA, EX_STRAGE, NUM };
  // After NG the system may ask again; after OPEN_SETTING only its settings can help.
  enum class PERMISSION_RESULT { OK, NG, OPEN_SETTING };

  // The splash's texts in one language.
  struct SplashInfo {
    Ref<SceneObject> m_Title;
    Ref<SceneObject> m_SubTitle;
    Ref<SceneObject> m_Description;

    void SetActive(bool value) const;
    static void Describe(ComponentFields<SplashInfo>& f);
  };

  struct StaticData {
    // A developer began in this state's scene.
    bool developSingleScene = false;
    GameStateType developState = GameStateType::Title;
    // Takes the place of the first state that start-up chooses. The game itself never sets it.
    std::optional<GameStateType> hookState;
  };

  static constexpr float kFadeSeconds = 0.5f;

  static StaticData& Statics() { return GameStatic<StaticData>(); }
  static void Describe(ComponentFields<GameStateManager>& f);

  // ---- States (game_state_manager.cpp)

  // Leaves with the fade that was set last. While a state is being left, this only changes where to; and a way to
  // the Transition state, which may be a reboot, is kept. `useFadeMask` has no effect.
  void SetNextGameState(GameStateType nextState, bool useFadeMask = false, bool immediate = true);
  // True during start-up and while the state changes.
  bool IsBusy() const { return state.GetStatus() != StateStep::Main; }
  bool EnableBackgroundProcess() const { return CurrentState == GameStateType::Title; }
  // For tools: ends start-up or the state, and leaves the managers at rest before an empty screen.
  void StandAside();

  // Empty before the first state.
  Ref<jorvel::GameState> GameState;
  GameStateType CurrentState = GameStateType::Logo;
  GameStateType NextGameState = GameStateType::Logo;
  // The state that asked for the last change. Start-up names the first state here.
  GameStateType PrevState = GameStateType::Logo;
  StatusManager<StateStep> state{StateStep::init};
  // The next fade of a change is left out.
  bool FadeSkip = false;
  std::map<GameStateType, DateTime> LastLoadTime;

  // ---- Fades (fade/)

  // Holds for both fades of every change until it is set again. The defaults are the usual fade.
  void SetFadeParam(Color color, float seconds = kFadeSeconds, Mask mask = Mask::NONE, FadeType type = FadeType::NORMAL,
                    TipsDisplay tips = TipsDisplay::PuzzleOther);
  void SetFadeParam(FadeType type) { fadeType = type; }
  void SetFadeOutParam(Color color, float seconds, Mask mask = Mask::NONE);
  void SetFadeInParam(Color color, float seconds, Mask mask = Mask::NONE);
  FadeType CurrentFadeType() const { return fadeType; }

  // Cover and uncover the screen. A fade takes over from one that is running, which then reports no end.
  void FadeOut() { FadeOut(fadeOutColor, fadeOutTime, fadeOutMaskID); }
  void FadeIn() { FadeIn(fadeInColor, fadeInTime, fadeInMaskID); }
  void FadeOut(Color color, float seconds, Mask mask = Mask::NONE);
  void FadeIn(Color color, float seconds, Mask mask = Mask::NONE);
  Observable<FadeExecType> OnFadeFinish() const { return mOnFadeFinish; }
  // The fade-in is over.
  bool IsScreenRevealed() const { return IsFadeFinished && !IsFadeout; }

  // The loading pictures. Each `finished` is called even when the picture cannot be loaded.
  void CreateTips(TipsDisplay display, Callback<> finished);
  void CreateDayNight(bool toNight, Callback<> finished);
  void CreateJorvel(Callback<> finished);
  void StartDayNightAnime(Callback<> finished);
  void DeleteTips();
  void DeleteDayNight() { DeletePicture(); }
  void DeleteJorvel() { DeletePicture(); }
  // Those that suit the occasion and how far the player has come.
  static std::vector<TipsData> EligibleTips(TipsDisplay display);

  // The three dots that run at the foot of a covered screen; a scene may show them over a loading picture of its own.
  Ref<CanvasGroup> LoadingText() const { return mLoadingText; }

  // The last fade that ended covered the screen.
  bool IsFadeout = false;
  // No fade is running. False until start-up hands over.
  bool IsFadeFinished = false;

  // ---- Start-up (start_up/)

  // Begins again if it is running. `finished` gets true when the first state has been chosen.
  void StartInitialCoroutine(Callback<bool> finished = {});
  // Loads, or loads again, the downloaded wording and master tables.
  void StartLoadRemoteMasterDatas(Callback<> finished = {});
  Task<> LoadRemoteMasterDatas(Callback<> finished = {});
  void ClearRemoteMaster();

  // Country, language and wording are settled. Other managers wait for this before their own start-up.
  bool IsInitilized = false;
  // The downloaded master tables are loaded.
  bool IsRemoteDataLoaded = false;

  // ---- Permissions (permissions/)

  // Asks for whichever of camera and storage is missing, and calls back once.
  void CheckARPermissions(Callback<PERMISSION_RESULT> checked);
  void OnRequestPermissionResult(const std::string& result);

 private:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  std::optional<StateStep> RunStep();
  bool IsLeavingState() const;
  void UnloadStateScene();
  void EnterState(GameStateType newState);
  Ref<jorvel::GameState> CreateGameState(GameStateType newState);

  Task<> FadeOutScreen(Color color, float seconds, Mask mask);
  Task<> FadeInScreen(Color color, float seconds, Mask mask);
  void BeginFade(Color color, Mask mask);
  void FinishFade(FadeExecType ended);
  std::vector<Ref<CanvasGroup>> Overlays() const;
  void HideOverlays();
  static void ShowOverlay(CanvasGroup& overlay, bool shown);
  void CreatePicture(const AssetAddress& address, Callback<> finished);
  void DeletePicture();

  Task<> InitialCoroutine(Callback<bool> finished);
  Task<> Prepare();
  void ShowSplash();
  void ShowGauge(int steps);
  Task<> SettleCountryAndLanguage();
  Task<GameStateType> ChooseFirstStateOnline();
  Task<GameStateType> OfferDownload(std::vector<std::string> labels, int64_t bytes);
  void HandOver(GameStateType firstState);

  Task<> CheckARPermissionsCoroutine(Callback<PERMISSION_RESULT> checked);

  bool mRunsGame = false;
  Ref<SceneObject> mInitialCamera;
  // The old state's scene, until it has gone.
  Ref<Scene> unloadSceneAsync;

  Color fadeOutColor = Color::Black();
  float fadeOutTime = kFadeSeconds;
  Mask fadeOutMaskID = Mask::NONE;
  Color fadeInColor = Color::Black();
  float fadeInTime = kFadeSeconds;
  Mask fadeInMaskID = Mask::NONE;
  FadeType fadeType = FadeType::NORMAL;
  TipsDisplay tipsDisplay = TipsDisplay::PuzzleOther;
  std::vector<std::shared_ptr<Texture>> fadeMask;
  Subject<FadeExecType> mOnFadeFinish;
  Routine mFadeRoutine;
  Ref<Fade> mFade;
  Ref<FadeImage> mFadeImage;
  Ref<CanvasGroup> mFadeLoadingObject;
  Ref<CanvasGroup> mLoadingText;
  Ref<CanvasGroup> mPictureParentCG;
  Ref<SceneObject> mPictureGO;
  Routine mPictureLoad;

  Routine mInitialCoroutine;
  Ref<Canvas> m_SplashArea;
  SplashInfo m_SplashDataJP;
  SplashInfo m_SplashDataEN;
  Ref<SceneObject> mFirstLoadingGaugeGO;
  Ref<Image> mFirstLoadingGauge;

  bool mPermissionCheckFinished = false;
};

}  // namespace jorvel
