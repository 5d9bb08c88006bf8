// The driver of the city scene: one lives in each city scene from its creation to its end. It runs the scene's state
// machine, holds the map, the overlay and the bars, and hands the player over to the other game states.
//
// Every state is an enter handler `On<State>_Enter`, a row of `StateTable`. While it runs, changes are shut; it ends
// only by handing over with `EndState` (or `PassTo`, which leaves the map's automatic moves as they are), or by
// leaving the city. A change runs the next state's handler inside the call when nothing holds it up; a handler that
// changes state at once is trampolined, so that a run of states never deepens the stack.
//
//   const auto [key, token] = GetCancellationToken();
//   co_await WithCancellation(token, PopupManager::Instance().ShowAndWait<CommonPopup>(key, closeType, init));
//   EndState(key, StateMode::City);
//
// The handlers live in files by topic: the machine (city_scene_controller.cpp), the hub (city_scene_hub.cpp), start-up
// (city_scene_start_up.cpp, city_scene_bindings.cpp), the map (city_scene_map_loading.cpp), the way into a stage
// (city_scene_stage_entry.cpp, city_scene_stage_choice.cpp), and the rest in files of their own. docs/city.md tells
// how to add a state or a row of the hub.
#pragma once

#include <array>
#include <bitset>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/async/observable.h"
#include "engine/base/math.h"
#include "game/city/city_event_icon.h"
#include "game/city/map/city_object.h"
#include "game/city/time_zone.h"
#include "game/core/define/flags.h"
#include "game/core/define/jorvel_enums.h"
#include "game/core/scene/component_ex.h"
#include "game/events/notices/deep_links.h"
#include "game/events/schedule_kinds.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/menus/menu_popup.h"
#include "game/shop/item_data.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {

// A mail's stage grant that cannot be carried out.
struct StageGrantError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Animator;
class Badge;
class Camera;
class Canvas;
class CityController;
class CityLayout;
class MailBoxPopup;
class CityListPopup;
class CityStoryBalloon;
class CockpitFooter;
class CockpitHeader;
class Graphic;
class SceneVariables;
class Sprite;
class SpriteAtlas;
class SpriteContainer;
struct Stage;
struct PuzzleStage;
class Variables;
struct CampaignManifest;
struct NoticeScheduleManifest;
struct PresentCarnivalData;
struct SaleNoticeItem;
struct StageDatas;
namespace Data::User {
class CitySave;
class IEventSave;
class PresentCarnivalSave;
struct UserInfoOther;
}  // namespace Data::User
struct SaleItem;
struct StagePlayChoice;
namespace Jorvel_App_API {
struct Schedule;
}

// A map that cannot be built: its stage table or template is missing, or the special mode has no stage to offer.
// The player's city and zone are as they were before the load; the caller shows an error and rebuilds a map.
class CityMapLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CitySceneController : public Types::ComponentEx {
 public:
  // The numbers are the machine's own and stay as they are; a number that is skipped names no state.
  enum class StateMode {
    None = 0,
    Initialize = 1,
    City = 2,
    Photogram = 3,
    ChangeTimeZone = 4,
    GotoPuzzle = 5,
    HeartShop = 6,
    Shop = 7,
    ToDo = 8,
    Menu = 9,
    SouvenirBox = 10,
    Map = 11,
    Mail = 12,
    MyRoom = 13,
    BuyHeart = 14,
    BuyCoin = 15,
    StarTrunk = 16,
    StoryDemo = 17,
    ZephlinIn = 18,
    ZephlinOut = 19,
    LoadNextCity = 20,
    GiveSouvenirBox = 21,
    OpenNightMode = 22,
    ShowDialogAchieveReward = 23,
    ShowRemainRewards = 24,
    ShowLostItems = 25,
    ShowDialogBeginBoostRush = 26,
    BoostRush = 27,
    ShowDialogBeginPresentCarnival = 28,
    PresentCarnival = 29,
    Tutorial = 32,
    GiveCoinHeart = 33,
    BecomeHollinFriend = 34,
    WatchVideoAd = 35,
    BeginAftermathOfJorvelMode = 36,
    ShowDialogEndOfJorvelMode = 37,
    GotoTitle = 38,
    ShowCityNameCurtain = 39,
    Notice = 40,
    OpenPhotoMode = 41,
    ShowDialogGuidanceMigrateID = 42,
    ShowDialogStartJorvelMode = 43,
    InspectionReward = 44,
    ShowDialogMigrate = 45,
    NeedUpdateGoToTitle = 46,
    MaintenanceGoToTitle = 47,
    ShowDialogOpenNewCity = 48,
    ShowAppUpdate = 49,
    NoticeSomethingPossibleEffect = 50,
    OfferCheckMode = 52,
    ShowRankingChangeEffect = 53,
    ShowDialogGoOvertimeRanking = 54,
    ShowDialogBeginRanking = 55,
    ShowDialogEndOfRanking = 56,
    JorvelRanking = 57,
    ShowDialogGuidanceNightMode = 58,
    ShowDialogOpenNewNightMode = 60,
    ShowDialogGuidanceDayMode = 61,
    ShowDialogReviewOffer = 62,
    ShowDialogShareOffer = 63,
    VerifyResourceDownload = 64,
    InspectionShowStageButtonStep = 65,
    ShowWelcomeBackPopup = 66,
    ShowCampaignPopup = 67,
    ShowDialogAugmentedRealityResource = 68,
    ShowDialogLoginBonus = 69,
    ShowDialogLoginBonusDirect = 70,
    EventStartTransition = 71,
    ForceInfinityHeartEffect = 72,
    DailySale = 73,
    ForceGotoPuzzle = 74,
  };
  // The overlay's three layers, and the two bars.
  enum class LayoutType { Forward, Middle, Backward, Header, Footer };
  enum class ResourceVerifyMode { Passed, Verifying, Failure };

  struct ReadyPhotographInfo {
    std::string MainImagePath;
    std::string ThumbnailImagePath;
    int FrameID = 0;
  };

  // After so long the special mode closes.
  static constexpr int64_t JORVEL_MODE_CLOSE_TIME_SECONDS = 72 * 3600;
  // The stories after which the city is photographed.
  static constexpr std::array FORCE_CITY_TO_PHOTOGRAPH_ON_STORY_ID{3};
  static constexpr std::string_view BEGIN_AUTO_GIFT_FROM_HOLLIN_FRIEND_CTKEY =
      "BeginAutoGiftFromHollinFriendCancellationTokenKey";
  static constexpr float EFFECT_ANIM_FRAME_PRE_UPDATE = -1.0f;
  static constexpr float BGM_FADE_DEFAULT = 0.5f;
  // Hours, minutes and seconds of a countdown.
  static constexpr std::string_view TIMEFORMAT = "{:02}:{:02}:{:02}";
  static constexpr std::string_view JORVEL_RANKING_BANNER_CT_KEY = "JorvelRankingBannerCancellationTokenKey";

  static void Describe(ComponentFields<CitySceneController>& f);

  // ---- The machine (city_scene_controller.cpp)

  StateMode Mode() const { return mMode; }
  bool CanChangeMode() const { return m_CanChangeMode; }
  // Until a state first calls `SetStability`, and whenever a state other than the idle City runs.
  bool IsBusy() const { return !m_CanChangeMode || !m_IsStability; }
  bool IsInit() const { return mIsInit; }
  void SetIsInit(bool value) { mIsInit = value; }
  Observable<StateMode> OnStateEnter() const { return m_OnStateEnter; }
  Observable<std::pair<StateMode, StateMode>> OnStateExit() const { return m_OnStateExit; }

  // Ignored, without a word, while changes are off, for `None`, and once the scene is going.
  void ChangeMode(StateMode mode);
  void SetStability() { m_IsStability = true; }
  // What the player may touch. An empty switch is left as it is; the last one covers the overlay and the bars.
  void SetChildrenControl(std::optional<bool> can_user_scroll, std::optional<bool> can_touch,
                          std::optional<bool> can_click, std::optional<bool> can_raycast,
                          std::optional<bool> can_ctrl_ui);
  // How many changes ago `state` was left: 0 for the current one when asked, -1 when never.
  int GetLastTransitionNum(StateMode state, bool contains_now_state) const;
  // Leaves the city. False, and nothing done, for the City state itself.
  bool TransitionOtherGameState(GameStateManager::GameStateType state, GameStateManager::FadeType fade,
                                GameStateManager::TipsDisplay tips);
  // Tells the game state that the scene has loaded, and waits for it to have faded in. At once when told already.
  Task<> WaitInitAsync(CancellationToken ct);

  // ---- Stage choice (city_scene_stage_choice.cpp)

  // GotoPuzzle, or StoryDemo with the stage's opening story reserved.
  StateMode GetDecideStageTransition(int stage_order_id);
  // Opens the cities that have come within reach and notes the ones to offer. True when a city is cleared both by
  // day and by night.
  bool CheckNoClearCity();

  // ---- The map (city_scene_map_loading.cpp)

  // The one way a map is built. `progress_obs` hears the load's progress from 0.1 to 1 and then completes. Throws
  // `CityMapLoadError` when the map cannot be built.
  Task<> LoadCityMapAsync(int cityId, Define::City::TimeZone timezone, bool should_move_clear_effect,
                          std::optional<Subject<float>> progress_obs, bool can_play_bgm, bool force_update_shop,
                          CancellationToken ct);

  // ---- The way into a stage (city_scene_stage_entry.cpp)

  // The records of the player's current stage, published in `GameMain` for the puzzle.
  Task<std::pair<std::shared_ptr<Stage>, std::shared_ptr<PuzzleStage>>> LoadStageAsync(CancellationToken ct);
  // The puzzle's win notes a partner reward, so that the map opens on its stage.
  static void SetEffectiveRewardItemID(int stage_order_id, int item_id);

  // ---- Story scenes (city_scene_story.cpp)

  // A story takes over the view, or gives it back.
  void SetStoryDemoMode(bool exec_story);
  // To a stage by its 1-based order; at once for a duration of 0.
  void ScrollStage(float stage, float duration);
  // Takes the map's story balloons: each shows whether its story has been read, and a tap on a read one in the idle
  // city tells that story again.
  void WatchStoryBalloons(std::vector<Ref<CityStoryBalloon>> balloons);

  // ---- Jumps between cities (city_scene_jumps.cpp)

  // `stage_order_id` 0 lets the map choose. Ends faded in unless a landing is still due.
  Task<> JumpToCityStageAsync(int city_id, int stage_order_id, Define::City::TimeZone timezone, CancellationToken ct);
  Task<> JumpToJorvelStageAsync(CancellationToken ct);
  // A sign's way to the city beside: the scene is busy until the flight has landed, and then idles in its hub.
  void JumpFromSign(int city, int stage, Define::City::TimeZone zone);
  // True only when the offline warning shown in place of the jump was answered with OK.
  Task<bool> ShowJorvelGuidanceDialogToJumpIfNeedsAsync(std::string body_txt, Define::TutorialFlag::Id tut_id,
                                                        CancellationToken ct);
  // True when the offer will be shown, and one of the two callbacks will run.
  bool ShowNextNewCityPopup(Define::City::TimeZone timezone, Callback<int> on_ok, Callback<> on_cancel);

  // ---- Progress that mails grant (city_scene_stage_grants.cpp)

  // Where the map goes once a grant has changed the city on screen.
  struct GrantedStage {
    int cityId = 0;
    Define::City::TimeZone zone = Define::City::TimeZone::Day;
    int stageOrder = 0;
  };
  // Clears every stage up to this one that is not cleared yet, as if it had been won. True when the city on screen has
  // changed. Throws StageGrantError when a stage table or a stage's rules cannot be loaded.
  Task<bool> GrantCityStageProgressAsync(Define::City::TimeZone aTimeZone, int aCityId, int aOrdrId, uint8_t aStar);
  // False when the special mode is past that stage already; otherwise whether the player is in it.
  Task<bool> GrantJorvelStageProgressAsync(int aOrdrId, uint8_t aStar);
  // Carries out the stage grants of the mails received while it lasts. A grant that changed the city on screen leaves
  // its stage in `reload`; one that failed leaves its mail listed.
  Subscription ListenForStageGrants(std::shared_ptr<std::optional<GrantedStage>> reload);
  Task<> JumpToGrantedStage(GrantedStage stage);

  // ---- Event icons, banners and the header's effects (city_scene_displays.cpp)

  void UpdateSouvenirBoxDisplay();
  void UpdateEventIconDictData(int city_id, Define::City::TimeZone timezone);
  CityEventIcon GetStageButtonEventIcon();
  // The stage button goes with the overlay, which slides out, and the map marks the chosen stage with a star instead.
  void PutAwayStageButton();
  // The stage button, with its event's balloon, takes the place of the star.
  void BringOutStageButton();
  // For the map's stage points.
  OrderedMap<int, CityEventIcon> GetConvertedEventIcon();
  void UpdateJRRankingBanner(int city_id, CancellationToken ct);
  Task<> UpdateJorvelRanking(int cityid);
  Task<> CoinHeartEffect();

  // ---- Effects (city_scene_effects.cpp)

  // Plays an animator state from one frame to another (-1: the clip's last), telling `on_update` -1 first and then
  // each frame's number.
  Task<> EffectAsync(Ref<Animator> anim, int hash, int layer, int start_frame, int end_frame, float speed,
                     Callback<float> on_update, CancellationToken ct);
  // Plays to its end the shutter that photo mode left running, if it did.
  Task<> FinishLeftShutter(CancellationToken ct);
  // The camera shutter. Gives the effect, or null when it is gone.
  Task<Ref<SceneObject>> PlayShutterEffect(Ref<SceneObject> effect, std::optional<Vector3> screen_pos, bool auto_kill,
                                           int start_frame, int end_frame, float speed, CancellationToken ct);

  // ---- Scene values. Their defaults hold unless the scene sets them.

  Ref<SceneVariables> m_SceneVariable;
  Ref<Camera> m_UICamera;
  Ref<Canvas> m_DefaultCanvas;
  Ref<Variables> m_Forward;
  Ref<Variables> m_Middle;
  Ref<Variables> m_Backward;
  float m_ChangePhotographModeEffectSpeed = 0.5f;
  float m_PhotographingEffectSpeed = 1.0f;
  // First and last frame.
  Vector2Int m_ShutterEffectStartFrame{0, 9};
  Vector2Int m_ShutterEffectFinishFrame{9, 20};
  Vector3 m_InOutEffectCityInPosition{0, -11.5f, 117};
  Vector2Int m_InOutEffectWindowStartFrame{0, 49};
  Vector2Int m_InOutEffectTolbyStartFrame{0, 19};
  int m_InOutEffectWindowEndFrame = 70;
  int m_InOutEffectPartnerHideFrame = 15;
  int m_InOutEffectPopHouseFrame = 0;
  int m_InOutEffectPopTolbyFrame = 46;
  int m_InOutEffectThumbsUpFrame = 115;
  int m_InOutEffectSilhouetteCloseFrame = 75;
  Ref<Animator> m_InOutWindowMecanim;
  Ref<Animator> m_InOutLoadingMecanim;
  float m_InOutEffectTolbyDelayTime = 0.5f;
  float m_ScrollTimeOnStepStage = 0.5f;
  float m_ScrollTimeOnLastStage = 2.0f;
  int m_SubscribeScheduleSecondInterval = 300;
  Ref<Animator> m_NextCityLoadWindowAnim;
  Ref<SceneObject> m_NextCityLoadWindowGO;
  std::vector<Ref<CityStoryBalloon>> m_StoryBalloons;

  // ---- What the states share

  bool m_CanChangeMode = false;
  Ref<CockpitHeader> m_Header;
  Ref<CockpitFooter> m_Footer;
  Ref<CityController> m_CityCtrl;
  Ref<CityLayout> m_CityLayout;
  // Invisible and inert until a state needs the screen blocked.
  Ref<Graphic> m_ScreenBlocker;
  // A shutter that photo mode left running; the next state to show the city closes it.
  Ref<SceneObject> m_FadingEffect;
  bool m_CanEnterState = true;
  // Set by the first state that settles, and never cleared.
  bool m_IsStability = false;
  // The mail box's search button has led to the friends screen; it answers once.
  bool mSearchingFriends = false;
  // The pages that the shop, the mail box and the missions open at, as those popups number them.
  int m_OpenShopMode = 0;
  int m_OpenMailMode = 0;
  int m_OpenTodoMode = 0;
  Ref<SpriteContainer> m_SpriteContainer;
  // Newest first.
  std::vector<StateMode> m_StateHistory;
  // What the current state subscribed; disposed at each change.
  Subscriptions m_StateDisp;
  bool m_CanPlayLandingEffect = true;
  // A journey whose next city could not be built does not start again by itself, lest the take-off come round for as
  // long as the network fails; the next city's sign, or the next launch, tries again.
  bool m_JourneyWentBack = false;
  Observable<> m_OnDestroy;
  std::vector<Define::TutorialFlag::Id> mTutorialRequests;
  std::vector<int> m_ReserveBecomeFriendHollin;
  bool m_HasAftermathOfJorvelMode = false;
  bool m_HasEndOfJorvelMode = false;
  bool m_AutoShowLayoutInCityMode = true;
  bool m_AutoShowStageButtonInCityMode = true;
  int m_CacheStageOrderId = -1;
  // Photogram, InspectionReward or InspectionShowStageButtonStep, for the next City run; None otherwise.
  StateMode m_AfterTheNextModePlan = StateMode::None;
  bool m_BoostRushStartPopupRequest = false;
  int m_BoostRushButtonBannerID = -1;
  int m_BoostRushNoticeID = -1;
  bool m_PresentCarnivalStartPopupRequest = false;
  int m_PresentCarnivalButtonBannerID = -1;
  int m_PresentCarnivalNoticeID = -1;
  Ref<Badge> m_PresentCarnivalBannerBadge;
  bool m_PresentCarnivalButtonBannerCreating = false;
  int m_EventMissionNoticeID = -1;
  int m_DailySaleButtonBannerID = -1;
  bool m_DailySaleCheck = true;
  // Already granted; still to be shown. Whoever grants rows records whether unlimited hearts ran before the first.
  std::vector<ItemData> m_RemainRewards;
  bool m_RemainRewardsHeartsRanBefore = false;
  // Time-limited items that ran out since they were last reported, by item id.
  std::map<int, int> m_LostItems;
  std::shared_ptr<SpriteAtlas> m_EventIconAtlas;
  std::map<int, std::string> m_EventIconSpriteRef;
  std::map<int, std::string> m_EventUIIconSpriteRef;
  std::map<int, std::string> m_EventBalloonSpriteRef;
  std::map<int, std::string> m_EventUIBalloonSpriteRef;
  std::map<std::string, std::shared_ptr<Sprite>> m_EventSpriteCache;
  // By time zone: the city that has just come within reach, 0 for none, -1 once its offer was answered.
  std::map<Define::City::TimeZone, int> m_PossibleNewCityId;
  std::shared_ptr<SaleItem> mOfferSaleItem;
  // The offers whose popup could not be shown, which the hub leaves for the next visit of the city rather than offer
  // again at once.
  std::set<int> m_OffersNotShown;
  // The same for the requests whose popup could not be shown: the review, the campaigns by id.
  bool m_ReviewOfferNotShown = false;
  std::set<int> m_CampaignsNotShown;
  // And the due tutorials, whose pages stay due for the next visit.
  bool m_TutorialsNotShown = false;
  std::shared_ptr<CampaignManifest> mCampaignManifest;
  // False only in the first city before its first story has been read.
  bool m_HasPlayBGM = false;
  int m_JumpToChangeNightModeCityID = -1;
  int m_JorvelRankingBannerID = -1;
  ResourceVerifyMode m_ActiveVerifyResource = ResourceVerifyMode::Passed;
  int64_t m_NeedDownloadResourceSize = 0;
  bool m_CanWaitFadeInCityMode = true;
  // A day or more has passed since the recorded start-up: the hub sends the player to the title.
  bool m_IsOverflowStartUpTime = false;
  int m_DefaultHollinFriendsCount = 0;
  bool m_ForceGotoPuzzleMode = false;
  bool m_ShareOfferRequest = false;

 private:
  // A state's enter handler runs as a task when it waits, and is called straight when it does not.
  using AsyncEnter = Task<> (CitySceneController::*)();
  using PlainEnter = void (CitySceneController::*)();
  struct StateRow {
    StateMode mode;
    std::variant<AsyncEnter, PlainEnter> enter;
  };
  static const std::vector<StateRow>& StateTable();

  void Awake() override;
  void DispatchExit(StateMode from, StateMode to);
  void DispatchEnter(StateMode mode);
  void EnterState(StateMode mode);
  // The one way a state hands over: changes are let through, the scene counts as settled, and `next` is entered.
  // The state has set the map's automatic moves as `next` needs them.
  void PassTo(StateMode next);
  // The common ending: cancels the token under `tokenKey` ("" for none), stops the map's automatic moves, and passes
  // to `next`.
  void EndState(const std::string& tokenKey, StateMode next);
  // The avatar neither walks to the planned stage nor snaps to the nearest one when the hub next runs.
  void ClearMapAutoMoves();

  // ---- The hub (city_scene_hub.cpp)
  Task<> OnCity_Enter();
  void OnCity_Exit(StateMode next);
  Task<> QueueDueTutorials(CancellationToken ct);
  void PrepareVideoAdButton();
  // The daily sale's banner on the overlay (city_scene_offers.cpp). `_finishcb` is handed the banner's button.
  void CreateDailySaleButtonBanner(std::shared_ptr<SaleItem> aSaleItem, Callback<Ref<Transform>> _finishcb);
  void DeleteDailySaleButtonBanner();
  // Once a scene, as soon as the daily sale may be shown.
  bool IsDailySaleDue() const;
  Task<> IntroduceDailySale(std::shared_ptr<SaleItem> saleItem, CancellationToken token);
  // Shows one of the guide's two words on it, and waits for a tap.
  Task<> TalkOfDailySale(int step, CancellationToken token);
  void OnClickDailySaleBanner(const SaleItem& saleItem);
  // The first state that is due, or none when the hub is to idle. The rows are tried in a fixed order: the city's own
  // steps, then what the game needs of the player, then the news. Each state clears its row's condition, or the hub
  // would come back to it for ever.
  Task<std::optional<StateMode>> WalkCascade(std::shared_ptr<Data::User::CitySave> citySave, CancellationToken ct);
  Task<std::optional<StateMode>> DueInTheCity(std::shared_ptr<Data::User::CitySave> citySave, CancellationToken ct);
  std::optional<StateMode> DueForTheGame();
  // Whether the take-off from the city is due: once its last stage is won, or again when a journey from it was cut
  // short before it brought the player to the next city.
  bool IsTakeOffDue(const Data::User::CitySave& citySave) const;
  Task<std::optional<StateMode>> DueNews(CancellationToken ct);
  // While the map still plans the partner's walk to a stage.
  Task<> WaitForStalkPlan(CancellationToken ct);
  // What the idle hub listens to, until the next change of state.
  void SubscribeIdle();
  void SubscribeIdleMap();
  void SubscribeIdleFooter();
  void ScrollToLastUnlockedStage();
  // A player of the compact download who is sent stages by mail needs every city's assets: the download mode turns
  // to full, and the title checks the resources.
  static bool NeedsFullDownloadForMail();
  static void ChooseFullDownload();
  void SwitchToFullDownload();

  // ---- Start-up (city_scene_start_up.cpp, city_scene_bindings.cpp)

  // What start-up shares with the handlers that it leaves behind.
  struct StartUpContext {
    std::shared_ptr<Data::User::CitySave> citySave;
    CancellationToken ct;
    // By `LayoutType`: what has yet to arrive.
    std::bitset<5> loading;
    // The local z of the back, middle and front layers.
    std::array<float, 3> depth{};
  };

  Task<> OnInitialize_Enter();
  Task<> WaitForManagers(CancellationToken ct);
  Task<> RequestLoginBonus(CancellationToken ct);
  Task<> LoadCommonCityAssets(CancellationToken ct);
  Task<> LoadFirstMap(CancellationToken ct);
  void MakeScreenBlocker();
  Task<> WatchSchedules(CancellationToken ct);
  void SettleCastFriends();
  // The last cities that the player may reach, by day and by night.
  void SettleReachableCities(bool save = true);
  void SettleSpecialMode();
  void AddSaleNotices();
  void SettleNoticeAutoShow(int clearDispID);
  Task<> PrepareLandingWindows(CancellationToken ct);
  Task<StateMode> ChooseFirstState(std::shared_ptr<Data::User::CitySave> citySave, CancellationToken ct);
  void LogMapLoaded();
  Task<> VerifyResourceAsync();
  Task<int64_t> CalcDownloadSize();

  // The overlay, the header and the footer, loaded side by side; each clears its bit of `context.loading` when placed.
  Task<> CreateScreen(std::shared_ptr<StartUpContext> context);
  void CreateOverlay(const std::shared_ptr<const Prefab>& prefab, std::shared_ptr<StartUpContext> context);
  void CreateFooter(const std::shared_ptr<const Prefab>& prefab, const StartUpContext& context);
  void CreateHeader(const std::shared_ptr<const Prefab>& prefab, const StartUpContext& context);
  Ref<Transform> BarParent() const;
  void BindOverlay();
  void BindHeader();
  // Neither the scene nor the map is busy.
  bool PassesSceneGate() const;
  bool PassesMapGate() const;
  void OnClickTimeZone();
  void OnClickPhotograph();
  // The album is full: the offer to extend it, or to make room in it (city_scene_album.cpp).
  void ShowFullAlbumPopup();
  void OpenManualAlbum();
  // My room entered from photo mode, by the album button or by the way of a popup, leads back into photo mode as the
  // player framed it. Kept as the city leaves for the room; taken up as the next city's map is wired.
  void KeepPhotoModeForTheRoom();
  void TakeUpPhotoModeFromTheRoom();
  // "Clear stage N and this will open", for a button that the stage opens.
  void ShowCantPlayDialog(int stageId, PopupManager::CloseType closeType);
  // The way on from the signs at the ends of the stages, and the offer of another city (city_scene_near_cities.cpp).
  struct AnotherCityOffer {
    int city = 0;
    Define::City::TimeZone zone = Define::City::TimeZone::Night;
    // Wording keys.
    std::string body;
    std::string button;
    // One of the two runs, once: the OK button, or any other close.
    Callback<> accepted;
    Callback<> declined;
  };
  void ShowAnotherCityPopup(AnotherCityOffer offer);
  void OfferNightOfAnotherCity(int city);
  void OfferCityToClear(int city, int stage, Define::City::TimeZone zone);
  void OnSelectNearCity(Define::Jorvel::Direction2 direction);
  void OnLockedNextCity(Define::City::TimeZone zone);
  void ShowSignDialog(std::string body);
  // Whether the map takes taps.
  void SetRaycast(bool on);
  static void PlayButtonSound(Define::Jorvel::Port port);
  void ShowMapJorvelImage(bool shown);
  void HideOverlayForLanding();
  // One refresh of the server's schedules, and then the closing of the events that have ended.
  Task<> UpdateScheduleAsync(CancellationToken ct);
  // Refreshes the schedules every so often while the player idles in the hub.
  Task<> SubscribeSchedule();
  // The handlers of the schedules' events, and the notice of a sale (city_scene_event_banners.cpp).
  void SubscribeScheduleHandlers();
  void AddSaleNotice(const SaleNoticeItem& item);
  void OnChangeValidSchedules();
  void OnFinishedUpdateSchedules();
  void OnLoadFinishedEvent(Define::Schedule::EVENTTYPE type, const std::string& id);
  void OnLoadFinishedNotice(Define::Schedule::NOTICETYPE type, std::shared_ptr<NoticeScheduleManifest> manifest,
                            const std::string& id);
  void OnLoadFinishedControl(const std::vector<int>& day, const std::vector<int>& night);
  void AddNewMapNotice(Define::City::TimeZone zone, int city_id);
  void CreateBoostRushBanner(std::shared_ptr<SpriteAtlas> atlas);
  void CreatePresentCarnivalBanner(std::shared_ptr<SpriteAtlas> atlas);
  // Pays what an event that has ended still owes, while its schedule is in its grace.
  void GrantClosingRewards(const Jorvel_App_API::Schedule& schedule, std::shared_ptr<Data::User::IEventSave> save,
                           std::shared_ptr<PresentCarnivalData> data);

  // ---- The map (city_scene_map_loading.cpp)
  // Stores where the player stood in the city that is left, and drops its settings from the cache.
  Task<> CloseLeftCity(CancellationToken ct);
  // Asks the server for its version at most every quarter of an hour, and uploads the save.
  Task<> CheckVersionAndUploadSave(CancellationToken ct);
  // Players met by chance, by the order of the stage they stand at; none before the player has come far enough.
  Task<OrderedMap<int, Data::User::UserInfoOther>> FetchStrayUsers(int cityId, Define::City::TimeZone zone,
                                                                   CancellationToken ct);
  // The carnival's friends, the cities to offer and the special mode's ranking, before the map shows them.
  Task<> RefreshEventsForMap(int cityId, CancellationToken ct);
  // The city's settings with their atlases, and the stages of `tableCity`; null when the stages did not load.
  Task<std::shared_ptr<StageDatas>> LoadSettingAndStages(int cityId, Define::City::TimeZone zone, int tableCity,
                                                         CancellationToken ct);
  // A city's map built ahead of the moment it wakes; destroyed unless it is taken, so that a load that fails or is
  // cancelled on the way leaves nothing of it.
  struct MapAhead {
    Task<Ref<SceneObject>> build;
    bool taken = false;
    ~MapAhead();
  };
  // The map, its root inactive under the controller; null when the city has no map.
  Task<Ref<SceneObject>> BuildMapAhead(int cityId, Define::City::TimeZone zone);
  // Wakes the map, in a frame after the one in which its build ends, and sets `m_CityCtrl`, or leaves it null when the
  // city has no map.
  Task<> WakeMap(MapAhead& map, CancellationToken ct);
  // The music, the logs and the saves once the map stands.
  void SettleIntoMap(int cityId, Define::City::TimeZone zone, int lastCityID, bool playMusic, bool refreshSales);
  // The city whose stages the special mode plays now; 0 when it has none to offer.
  Task<int> ChooseChallengeCity(CancellationToken ct);
  // Places the player on the new map, and gives the map what it needs to start.
  void BootMap(int cityId, Define::City::TimeZone zone, const StageDatas& table, Data::User::CitySave& save,
               bool equalsLoadingCity, bool isNewCity, bool should_move_clear_effect,
               OrderedMap<int, Data::User::UserInfoOther> userIcons);
  void WireMap();
  // The shutter over a photograph: closes as the shot is taken, and opens again once the map has done with it.
  void StartShutterSequence(Vector3 screen_pos);
  Task<> SetUpOverlayForMap(int cityId, Define::City::TimeZone zone, std::shared_ptr<Data::User::CitySave> citySave);
  void PlayCityMusic(int cityId, Define::City::TimeZone zone);
  void LogNightEntry(int lastCityID);

  // ---- The way into a stage (city_scene_stage_entry.cpp)
  Task<> OnGotoPuzzle_Enter();
  Task<> OnForceGotoPuzzle_Enter();
  void OpenStagePlayPopup(std::shared_ptr<Stage> stage, std::shared_ptr<PuzzleStage> puzzleStage);
  // Play was pressed: spends, logs, saves and leaves for the puzzle.
  void OnStagePlay(const StagePlayChoice& choice);

  // ---- Photographs and stories (city_scene_story.cpp)
  Task<> OnPhotogram_Enter();
  // One step of the first-time photo tutorial, told by the overlay; the map hears when the player has read it.
  Task<> TalkOfPhotoMode(std::pair<int, Observer<Unit>> step);
  void EndPhotoModeTutorial();
  Task<> OnPhotogram_Exit(StateMode next);
  Task<> OnStoryDemo_Enter();
  void OnStoryDemo_Exit(StateMode next);

  // ---- Changes of city and time zone (city_scene_changes.cpp)
  Task<> OnChangeTimeZone_Enter();
  Task<> OnZephlinIn_Enter();
  Task<> OnZephlinOut_Enter();
  Task<> OnLoadNextCity_Enter();
  // What the take-off leaves on the screen, for its state to clear whether the show played through or failed.
  struct TakeOffShow {
    Ref<SceneObject> effect;
    Routine clip;
  };
  // Each throws when its show cannot play; the state then goes on behind a plain cover.
  Task<> PlayTakeOff(std::shared_ptr<TakeOffShow> show, CancellationToken token);
  Task<> PlayLanding(std::shared_ptr<const Prefab> character, std::shared_ptr<Ref<SceneObject>> tolby,
                     CancellationToken token);

  // ---- Menus (city_scene_menus.cpp)
  void OnHeartShop_Enter();
  void OnShopClosed(bool partnerChanged, bool toMyRoom);
  void OnShop_Enter();
  void OnToDo_Enter();
  void OnMenu_Enter();
  void OnSouvenirBox_Enter();
  Task<> OnMap_Enter();
  void OnMail_Enter();
  void SearchFriendsFromMail(Ref<MailBoxPopup> box);
  void OnMyRoom_Enter();
  void OnBuyHeart_Enter();
  void OnBuyCoin_Enter();
  void OnStarTrunk_Enter();

  // What the menus and the dialogs that follow them share.
  void ReturnToCityFromMenu();
  // Back to photo mode when the chest or the shop was opened from there, else to the hub.
  void ReturnFromChestOrShop();
  // The map's avatar takes the partner that the player has just chosen, outside the special city.
  void SwapPartnerOnMap();
  void OnMenuChosen(MenuPopup::SelectedItem item);
  // The AR menu needs its own download first; the state stays as it is while its size is asked.
  void OpenArMenu();
  // What the player chose in the city list, which may be carried out after the list has gone.
  struct CityListChoice {
    bool clicked = false;
    int result = -1;
    bool showLayout = false;
  };
  void WatchCityList(CityListPopup& popup, std::shared_ptr<CityListChoice> choice, CancellationToken listToken);
  // True when the city or the zone changed.
  Task<bool> ChangeCityFromList(int city, Define::City::TimeZone zone);

  // ---- Guides, title, downloads, notices and introductions (the files of their states)
  void OfferNewCity(Define::City::TimeZone zone);
  Task<> GuideToZone(Define::City::TimeZone zone);
  void GoToTitle();
  void AcceptResourceDownload(const std::string& tokenKey);
  void DeclineResourceDownload(const std::string& tokenKey);
  // A screen opened from the menu goes back to the menu; any other, to the hub.
  StateMode MenuReturnState() const;
  void FollowNoticeLink(const DeepLinks::DeepLinkTarget& link, StateMode back);
  void FollowCityJump(const DeepLinks::DeepLinkTarget& link, StateMode back);
  Task<> InspectStage(CityObject::StateMode mode);
  void PlayCityMusic();
  StateMode StoryFollowUp(Define::Jorvel::Direction2 timing, bool couldStep);
  void RetellStory(int stageOrderId, Define::Jorvel::Direction2 timing);

  // ---- Rewards, dialogs, events and rankings
  Task<> OnGiveSouvenirBox_Enter();
  Task<> OnOpenNightMode_Enter();
  Task<> OnShowDialogAchieveReward_Enter();
  Task<> OnShowRemainRewards_Enter();
  Task<> OnShowLostItems_Enter();
  Task<> OnShowDialogBeginBoostRush_Enter();
  Task<> OnBoostRush_Enter();
  Task<> OnShowDialogBeginPresentCarnival_Enter();
  Task<> OnPresentCarnival_Enter();
  // The carnival's states (city_scene_carnival.cpp): the friends' points, and the carnival's main popup.
  // A failure shows its dialog unless `mute`; the points then stay as they were.
  Task<> FetchCarnivalFriendPoints(CancellationToken ct, bool mute = false);
  // A carnival runs, its record has loaded, and the player has come far enough to take part.
  static bool IsCarnivalOpenToPlayer();
  Task<> ShowCarnivalInfo(CancellationToken ct);
  Ref<Transform> CarnivalBanner() const;
  // Grants what an ended carnival still owes, for the hub to show, while the carnival is still listed.
  void SettleEndedCarnival(const Jorvel_App_API::Schedule& schedule, Data::User::PresentCarnivalSave& save,
                           const PresentCarnivalData& data);
  Task<> OnTutorial_Enter();
  Task<> OnGiveCoinHeart_Enter();
  // The new cast friends (city_scene_cast_friends.cpp).
  Task<> OnBecomeHollinFriend_Enter();
  // Makes the first reserved characters friends, and shows them until the popup closes.
  Task<> AnnounceCastFriends();
  // Null when it does not load.
  Task<std::shared_ptr<Sprite>> LoadCastPicture(AddressableKeyEnum key, std::string name, CancellationToken token);
  void PrepareCastFriendPopup(PopupBase& popup, std::vector<std::shared_ptr<Sprite>> sprites, bool showTutorial);
  void ShowCastFriendTutorial(Ref<PopupBase> castPopup);
  void CompleteCastFriendTutorial(Ref<PopupBase> castPopup);
  // To the next friends, the stage buttons' next step, or the hub.
  void LeaveCastFriends();
  Task<> OnWatchVideoAd_Enter();
  void OnBeginAftermathOfJorvelMode_Enter();
  void OnShowDialogEndOfJorvelMode_Enter();
  void OnGotoTitle_Enter();
  Task<> OnShowCityNameCurtain_Enter();
  void OnNotice_Enter();
  Task<> OnOpenPhotoMode_Enter();
  Task<> OnShowDialogGuidanceMigrateID_Enter();
  Task<> OnShowDialogStartJorvelMode_Enter();
  Task<> OnInspectionReward_Enter();
  void OnShowDialogMigrate_Enter();
  void OnNeedUpdateGoToTitle_Enter();
  void OnMaintenanceGoToTitle_Enter();
  void OnShowDialogOpenNewCity_Enter();
  Task<> OnShowAppUpdate_Enter();
  Task<> OnNoticeSomethingPossibleEffect_Enter();
  Task<> OnOfferCheckMode_Enter();
  // `notShown` tells, once the popup has gone, whether it never showed.
  Task<> OfferMembership(std::shared_ptr<SaleItem> offer, std::string key, CancellationToken token,
                         std::function<bool()> notShown);
  Task<> OnShowRankingChangeEffect_Enter();
  Task<> OnShowDialogGoOvertimeRanking_Enter();
  Task<> OnShowDialogBeginRanking_Enter();
  Task<> OnShowDialogEndOfRanking_Enter();
  Task<> OnJorvelRanking_Enter();
  Task<> OnShowDialogGuidanceNightMode_Enter();
  void OnShowDialogOpenNewNightMode_Enter();
  Task<> OnShowDialogGuidanceDayMode_Enter();
  Task<> OnShowReviewOfferPopup_Enter();
  Task<> OnShowShareOfferPopup_Enter();
  Task<> OnVerifyResourceDownload_Enter();
  Task<> OnInspectionShowStageButtonStep_Enter();
  Task<> OnShowWelcomeBackPopup_Enter();
  Task<> OnShowCampaignPopup_Enter();
  Task<> OnShowDialogAugmentedRealityResource_Enter();
  Task<> OnShowDialogLoginBonus_Enter();
  Task<> OnShowDialogLoginBonusDirect_Enter();
  // The present box that comes before each login bonus; none when it could not be loaded.
  Task<Ref<SceneObject>> PlayLoginBonusBox(CancellationToken ct);
  Task<> OnEventStartTransition_Enter();
  Task<> OnForceInfinityHeartEffect_Enter();
  Task<> PlayForcedHeartsGift(CancellationToken token);
  Task<> GrantStage(int stageId, std::shared_ptr<const StageDatas> table, Define::City::TimeZone zone, uint8_t stars);
  void FinishGrantedZone(int cityId, Define::City::TimeZone zone, Data::User::CitySave& save);
  Task<> CarryOutStageGrant(int cityId, Define::City::TimeZone zone, int stageOrder, uint8_t stars,
                            Completion<bool> done, std::shared_ptr<std::optional<GrantedStage>> reload);
  Task<> OnDailySale_Enter();

  // The boost rush (city_scene_boost_rush.cpp). The banner's way in offers the same as the start dialog, and also
  // makes the stage to play the current one before the map moves there.
  Task<> RunBoostRushInfo(bool fromBanner);
  Task<> MoveToRushStage(bool fromBanner, int stageId, Define::City::TimeZone zone, CancellationToken token);

  // The second half of the special mode's end, once its dialog has closed (city_scene_special_mode.cpp).
  Task<> ReturnFromSpecialCity();
  // The special mode's ranking (city_scene_ranking.cpp). The standings, until they close.
  Task<> ShowRankingStandings(CancellationToken token);
  // Closes the special mode, and tells the hub, when it can no longer be entered and no ranking runs. True if it did.
  bool CloseSpecialModeIfOver();
  // Makes the ranking banner, and counts its time down to the end of the ranking.
  Task<> ShowRankingBanner(CancellationToken ct, CancellationToken countdown);
  // The ranking banner's object and its named parts; null without the banner.
  Ref<SceneObject> RankingBannerObject() const;
  Ref<Variables> RankingBannerVariables() const;

  StateMode mMode = StateMode::None;
  bool mIsInit = false;
  Subject<StateMode> m_OnStateEnter;
  Subject<std::pair<StateMode, StateMode>> m_OnStateExit;
  // The trampoline: a change asked for while a handler is being entered waits for that to return.
  bool mEntering = false;
  bool mEnterAgain = false;
};

}  // namespace jorvel
