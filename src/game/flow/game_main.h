// The application's main object, and the state that the whole game shares. The master tables are in `Masters()`.
//
// The one in the main scene prepares the process, relays pauses and runs the quit. One that `Instance()` had to make,
// as in a test, only holds the state and samples input.
#pragma once

#include <any>
#include <optional>
#include <string_view>

#include "engine/async/observable.h"
#include "engine/base/date_time.h"
#include "engine/base/ordered_map.h"
#include "game/city/time_zone.h"
#include "game/core/lifetime/singleton_component.h"
#include "game/core/time/status_manager.h"
#include "game/master/stages/puzzle_object_datas.h"
#include "game/social/sns.h"

namespace jorvel {

class CustomCurves;
class GameStateManager;
class QTXSNS;
struct QTXSNSResponse;
struct PuzzleObjectExchangeDatas;
struct PresentCarnivalData;
struct PuzzleStage;
struct PuzzleStageData;
struct SettingManifest;
struct Stage;
struct StageDatas;
struct Touch;

namespace Jorvel_App_API {
struct GetLoginBonusResponse;
struct Schedule;
}  // namespace Jorvel_App_API

namespace Define::Ad {
enum class PUZZLE_PRE_MOVIE_BONUSKIND : int32_t;
}
namespace Define::Item {
enum class BoosterId : int32_t;
enum class Id : int32_t;
}  // namespace Define::Item
namespace Define::Puzzle {
enum class TIMESCALE : int32_t;
}

// The device's advertising id, and whether the player allows tracking by it.
struct AdInfo {
  bool Enabled = false;
  std::string Id;
};

class GameMain : public SingletonComponent<GameMain> {
 public:
  enum class CONNECT_STATE { Init, Login, Wait, Finish };
  enum class LOCALIZE { JP, EN };
  enum class SNS_FLAG {
    None = 0,
    Startup = 1 << 0,
    Auto = 1 << 1,
    Option = 1 << 2,
    Invite = 1 << 3,
    Post = 1 << 4,
    Screenshot = 1 << 5,
    MyPage = 1 << 6,
    FriendSearch = 1 << 7,
    Nickname = 1 << 8,
    MyIcon = 1 << 9,
    Achievement = 1 << 10,
    All = 0xFFFF,
  };

  struct NetWorkErrorTargetSetting {
    int responsecode = 403;
    int code = 0;
  };

  // What outlives this object in a soft reboot. Each pointer is null until it has been loaded or chosen.
  struct StaticData {
    bool IsLoaded = false;
    bool InitGameFinished = false;
    // What is done once for each process has been.
    bool InitStepsFinished = false;
    Subscription mReminders;
    bool SocialPluginInitialized = false;
    bool IsQuitting = false;
    bool IsWaitForQuit = false;
    bool IsTerminated = false;

    // The server says that this build is under review.
    bool IsReview = false;
    jorvel::AdInfo AdInfo;
    std::string UseCultureInfo = "ja-JP";

    std::shared_ptr<CustomCurves> mCustomCurves;
    std::shared_ptr<PuzzleObjectDatas> mPuzzleObjectDatas;
    // Its rows by kind; null for a kind without one.
    std::array<const PuzzleObjectDatas::PuzzleObjectData*, static_cast<size_t>(Define::Puzzle::PO_KIND::NUM)>
        mPuzzleObjectDataArray{};
    std::shared_ptr<PuzzleObjectExchangeDatas> mPuzzleObjectExchangeDatas;
    std::shared_ptr<PresentCarnivalData> mPresentCarnivalData;
    std::shared_ptr<SettingManifest> mSettingManifest;
    std::shared_ptr<StageDatas> mCurrentCityStageDatas;

    // The stage that is being entered or played.
    std::shared_ptr<Stage> mStage;
    std::shared_ptr<PuzzleStage> mPuzzleStage;
    std::shared_ptr<PuzzleStageData> mPuzzleStageParData;
    Define::City::TimeZone mPuzzleTimeZone{};

    std::shared_ptr<Jorvel_App_API::GetLoginBonusResponse> mGetLoginBonusResponse;
    DateTime mLastLoginBonusConnectionTime;

    // For trying a stage out. The game itself never sets them.
    bool StageEditorTestPlay = false;
    bool StageEditorPresentCarnivalTestPlay = false;
    bool StageEditorTestParameterSeted = false;
  };

  // After how many seconds away each reminder comes: 1, 2, 3, 5, 7 and 10 days.
  static constexpr std::array DailyNotDayTbl{86400, 172800, 259200, 432000, 604800, 864000};

  // Defined in the .cpp: made inline, it would compile the making and ending of all this in each file that asks.
  static StaticData& Statics();

  static void Describe(ComponentFields<GameMain>& f);

  static GameStateManager& StateManager();
  static void SetPuzzleObjectDatas(std::shared_ptr<PuzzleObjectDatas> pieces);
  void InitGame() { Statics().InitGameFinished = true; }
  // Asks the device for `AdInfo` again. `finished` gets true once it is there.
  void StartGetAdInfoWait(Callback<bool> finished = {});

  // Ends the play session, gives its log half a second to leave, opens the page if there is one, and quits.
  static void ApplicationQuit(const std::string& openURL = "");
  // The system's pages for this game.
  static void ApplicationSetting();
  static void ApplicationNotificationSetting();

  // The reminders that are scheduled when the game is left (services/game_main_reminders.cpp).
  static constexpr int NOTIFCATIONID_LIFE = 1000;
  static constexpr int NOTIFCATIONID_BOOSTERLIMIT = 2000;
  static constexpr int NOTIFCATIONID_SBOX = 3000;
  static constexpr int NOTIFCATIONID_DAILY = 4000;
  static void LifeRecoveryTimeNotify();
  static void BoosterLimitTimeNotify();
  static void SouvenirBoxOpenTimeNotify();
  static void DailyNotify();

  // The game services (services/game_main_game_services.cpp).
  // Once for each process. It signs in on a device's first run, and later if the player has signed in before.
  void InitSocialPlugin();
  // Each is false, and does nothing, during start-up and on a service that does not offer it.
  static bool GPGSUnlockAchievement(std::string_view id);
  static bool UnlockAchievement(QTXSNS& service, std::string_view id);
  static bool IncrementAchievement(QTXSNS& service, std::string_view id, int step);
  static bool ShowAchievements(QTXSNS& service, Callback<const QTXSNSResponse&, const std::any&> handler = {},
                               std::any userdata = {});
  // No feature is switched off in this build.
  static constexpr bool IsSNSFunctionEnabled(SNS_FLAG, std::optional<SNS> = {}) { return true; }

  // Whether the player is in the special mode's city.
  bool PuzzleJorvelMode() const;

  Observable<bool> OnApplicationPauseAsObservable() const { return m_OnAppPause; }
  Observable<bool> OnApplicationFocusAsObservable() const { return m_OnAppFocus; }

  // This frame's length in thirtieths of a second, for motion that is stated per frame.
  static float FrameDeltaMul();

  // The back key went down. While the state changes, only a connection-error popup hears of it.
  bool BackKeyTrg() const;
  bool BackKeyTrgStoryDemo() const { return mBackKeyTrg; }

  // The first finger and the back key, sampled once a frame (game_main_input.cpp). A "Trg" holds for one frame.
  bool mInputEnable = false;
  // Nothing is sampled for this many more seconds.
  float mTouchDisableTimer = 0;
  bool mTouchCnd = false;
  bool mTouchDownTrg = false;
  bool mTouchUpTrg = false;
  bool mTouchWasDrag = false;
  // How long the finger has rested.
  float mTouchTimeSec = 0;
  Vector2 mTouchPos{0};
  Vector2 mTouchPosOld{0};
  // Opposite to the finger's motion.
  Vector2 mTouchDragDeltaPos{0};
  bool BackKeyCnd = false;
  bool mBackKeyTrg = false;

  // The game runs without a server session.
  bool OfflineMode = false;
  bool IsSupportVersion = true;
  DateTime LastVersionCheckTime;
  // What the title must show next.
  bool RequestAppUpdatePopup = false;
  bool RequestMaintenancePopup = false;
  // One text for each language, with vertical bars between them.
  std::string MaintenanceMessage;

  // The puzzle's pace. While it skips, pieces play no effects.
  bool PuzzleSkip = false;
  float PuzzleDeltaTime = 0;
  float PuzzleFrameDeltaMul = 1;
  Define::Puzzle::TIMESCALE PuzzleTimeScale{};

  // What the player takes into the next stage.
  bool PuzzleNextShowOpenStagePlayPopup = false;
  // Each booster chosen, with the item that is spent for it.
  OrderedMap<Define::Item::BoosterId, Define::Item::Id> mUsePuzzlePreBoosters;
  bool mWatchedPuzzlePreMovie = false;
  Define::Ad::PUZZLE_PRE_MOVIE_BONUSKIND mPuzzlePreMovieBonusKind{};
  std::shared_ptr<Jorvel_App_API::Schedule> mBoostRushSchedule;
  bool mPuzzleBoostRushValidStage = false;
  int mPuzzleBoostRushWinCount = 0;
  bool mPuzzlePresentCarnivalValidStage = false;
  bool mPuzzlePresentCarnivalFirstBonus = false;

  // Finish once the process is prepared.
  StatusManager<CONNECT_STATE> mConnectState{CONNECT_STATE::Init};

 private:
  void LateAwake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  Task<> PrepareProcess();
  void QTXNative_callback();
  void TookScreenShotCallback() {}
  void SampleTouch(const Touch* touch);

  bool mRunsGame = false;
  Routine mGetAdInfoWait;
  Subject<bool> m_OnAppFocus;
  Subject<bool> m_OnAppPause;
};

}  // namespace jorvel
