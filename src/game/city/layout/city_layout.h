// The overlay of the city screen: the time-zone, photograph and map buttons, the stage button with its number, stars
// and balloons, the progress arrows, the column of event banners, the souvenir box and the slot of the video-ad bird.
// The city scene makes one from the prefab "City_Layout" and keeps it for the scene's life.
//
// The overlay decides nothing. Each control has a click stream that passes only while the overlay's buttons are on;
// the scene subscribes to them and calls the show, hide and slide operations from its states. The overlay is busy
// until the HUD atlas has come, and then stays Idle.
#pragma once

#include <map>
#include <optional>
#include <string_view>

#include "engine/async/observable.h"
#include "engine/base/alignment.h"
#include "engine/base/date_time.h"
#include "engine/tween/curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/city/time_zone.h"
#include "game/core/containers/serializable_dictionary.h"
#include "game/core/define/jorvel_enums.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

enum class AddressableKeyEnum : int32_t;
class Animator;
class Badge;
class CanvasGroup;
class CityWatchingFennick;
class Image;
class Sprite;
class Text;
class Variables;

namespace JORVEL {
class Button;
}

// An ease and its length, and a curve and its length, as the overlay's prefab gives them. (Outside the class, so
// that an optional of them can be default-made inside it.)
struct CityLayoutEasingInfo {
  Ease m_Ease = Ease::Linear;
  float m_Duration = 1;

  Ease Easing() const { return m_Ease; }
  float Duration() const { return m_Duration; }
  static void Describe(ComponentFields<CityLayoutEasingInfo>& f);
};

struct CityLayoutCurveInfo {
  AnimationCurve m_Curve;
  float m_Duration = 1;

  const AnimationCurve& Curve() const { return m_Curve; }
  float Duration() const { return m_Duration; }
  static void Describe(ComponentFields<CityLayoutCurveInfo>& f);
};

class CityLayout : public Types::ComponentEx {
 public:
  static constexpr std::string_view SOUVENIRBOX_CT_KEY = "SouvenirBoxRemainTextCancellationTokenKey";
  static constexpr std::string_view BANNER_CT_KEY = "BannerRemainTextCancellationTokenKey_";
  static constexpr std::string_view JORVEL_REMAIN_COUNTDOWN_TIME_CT_KEY =
      "JorvelRemainTextCountDownTimeCancellationTokenKey";
  static constexpr std::string_view APPEAR_LAYOUT_CT_KEY = "AppearLayoutCancellationTokenKey";
  static constexpr std::string_view STAGE_BUTTON_LAYOUT_CT_KEY = "StageButtonLayoutCancellationTokenKey";
  static constexpr int BANNER_ID_NONE = -1;

  using Zone = Define::City::TimeZone;
  using Direction2 = Define::Jorvel::Direction2;
  using YesNo = Define::Jorvel::YesNo;

  // 0 until the first state is entered. Moving is never entered.
  enum class State : int32_t { Initialize = 1, Idle = 2, Moving = 3 };
  // One load flag each; only the atlas is waited for.
  enum class LoadType : int32_t { Animator_PotionBalloonL, Animator_PotionBalloonR, Prefab_PotionBalloon, Atlas_Hud };
  // 0 until the first show or hide.
  enum class SwitchEaseMode : int32_t { On = 1, Off = 2 };
  // The axis along which a part slides out, from where it sits against the overlay's centre.
  enum class AppearType : int32_t { Horizontal, Vertical, Vector, Longer };

  using EasingInfo = CityLayoutEasingInfo;
  using CurveInfo = CityLayoutCurveInfo;

  // The ease of one slide.
  struct StorageEffectInfo {
    Ease m_Ease = Ease::Linear;
    float m_Duration = 0.5f;

    // Places `trans` at `elapsed` seconds into its slide; a negative time is the whole slide. True once it has
    // arrived, and for a part that is gone.
    bool Effect(Ref<Transform> trans, Vector2 start, Vector2 end, float elapsed) const;
    static void Describe(ComponentFields<StorageEffectInfo>& f);
  };

  struct AppearObjectInfo {
    float m_Distance = 350;
    // Registered when the overlay starts; the bird's slot is not.
    bool m_AutoEnabled = true;

    float Distance() const { return m_Distance; }
    bool IsAutoEnabled() const { return m_AutoEnabled; }
    static void Describe(ComponentFields<AppearObjectInfo>& f);
  };

  // A button that can count down to a moment, and say when it has come: the souvenir box, and each event banner.
  class RemainButtonInfo {
   public:
    Observable<> OnClick() const;
    Observable<> OnLimitTime() const { return m_OnLimitTime; }
    Ref<Transform> ButtonTransform() const;
    // The parts of a banner whose content is a prefab of its own.
    Ref<Variables> Variable;
    // Its place in the column: lower comes higher.
    int Priority = 0;

    // A copy of this one under `parent`, shown. Without a root, only the button is copied.
    RemainButtonInfo Clone(Ref<Transform> parent, bool show_remain_text, bool hide_on_limit_time, int priority) const;
    // Destroys its objects.
    void Dispose();
    // True for its root, or, without a root, for its button.
    bool Equals(Ref<Transform> obj) const;
    // The button takes the sprite's size, and the root the button's.
    void SetSprite(std::shared_ptr<Sprite> sprite) const;
    // Puts `v`'s object on the button; with `sync_size` the button and the root take its size.
    void SetChild(Ref<Variables> v, bool sync_size);
    void SetSibling(int sibling) const;
    // The mark on the button's corner, made on the first call and the same on every later one. The plain one is an
    // exclamation mark; the other shows a number.
    Ref<Badge> SetBadge(Define::Jorvel::BadgeType type, Alignment alignment, Vector2 pos);
    Ref<Badge> SetNumBadge(Define::Jorvel::BadgeType type, Alignment alignment, Vector2 pos);

    void Show() const;
    void Hide() const;
    void Deactive() const;
    void ResetButtonSize() const;
    // A nudge every four seconds, for as long as it is not stopped.
    void PlayShakeTween();
    void StopShakeTween();
    // Counts down once a second, says when the time is up, and then hides the button or shows `finishText`. Runs
    // until then or until it is cancelled.
    Task<> RemainTimeAsync(TimeSpan span, std::string finishText);
    // "1 day" from a day on, "5:07" below.
    static std::string RemainText(TimeSpan span);

    static void Describe(ComponentFields<RemainButtonInfo>& f);

    Ref<Transform> m_Root;
    Ref<JORVEL::Button> m_Button;
    Ref<Image> m_Image;
    Ref<Text> m_RemainText;
    bool m_HideOnLimitTime = true;

   private:
    Ref<Badge> MakeBadge(Define::Jorvel::BadgeType type, Alignment alignment, Vector2 pos, bool numbered);

    Subject<> m_OnLimitTime;
    Tween m_ShakeTween;
    Ref<Badge> m_Badge;
  };

  using TimeZoneString = SerializableDictionary<Zone, std::string>;
  using YesnoImageDict = SerializableDictionary<YesNo, Ref<Image>>;
  using Direction2ButtonDict = SerializableDictionary<Direction2, Ref<JORVEL::Button>>;
  using Direction2CanvasGroupDict = SerializableDictionary<Direction2, Ref<CanvasGroup>>;
  using RectTransformAppearDict = SerializableDictionary<Ref<Transform>, AppearObjectInfo>;
  // The previous state, the next one, and the transition's token.
  using StateChange = std::tuple<State, State, CancellationToken>;

  // State and visibility.
  bool IsBusy() const { return m_CurrentState != State::Idle; }
  State CurrentState() const { return m_CurrentState; }
  void Show();
  void Hide();
  // Locks or frees every button of the overlay. The scene's lock of its children comes here.
  void SetButtonColliderEnable(bool flag);

  // Each passes a click only while the overlay's buttons are on. An empty stream for a control that is missing.
  Observable<> OnClickSouvenirBoxButton() const;
  Observable<> OnClickWatchButton() const;
  Observable<> OnClickTimeZoneButton() const;
  // Also passes while the photograph's tap tutorial shows.
  Observable<> OnClickPhotographButton() const;
  Observable<> OnClickMapButton() const;
  Observable<> OnClickArrow() const;
  Observable<> OnClickStageButton() const;
  // The special mode has run out.
  Observable<> OnEndJorvelMode() const { return m_OnEndJorvelMode; }

  // Slides every registered part in, or out. A second call in the same direction does nothing; a call in the other
  // direction stops the running slide where it is.
  Task<> AppearAsync();
  Task<> DisappearAsync();

  // The stage button (city_layout_stage_button.cpp). A negative duration takes the prefab's ease, if it has one.
  void ShowStageButton(std::shared_ptr<Sprite> event_balloon_sprite = nullptr,
                       std::shared_ptr<Sprite> event_deco_sprite = nullptr,
                       std::optional<float> new_ratio = std::nullopt);
  void ShowStageButton(float duration, std::optional<Ease> ease, std::shared_ptr<Sprite> event_balloon_sprite,
                       std::shared_ptr<Sprite> event_deco_sprite, std::optional<float> new_ratio = std::nullopt);
  void HideStageButton();
  void HideStageButton(float duration, std::optional<Ease> ease);
  // The player's current stage on the button: its number, stars and event balloon.
  void ShowStageOnButton(std::shared_ptr<Sprite> event_balloon_sprite, std::shared_ptr<Sprite> event_deco_sprite,
                         std::optional<float> new_ratio);
  void SetStageEventBalloon(std::shared_ptr<Sprite> event_balloon_sprite, std::shared_ptr<Sprite> event_deco_sprite,
                            std::optional<float> new_ratio = std::nullopt);
  void HideStageEventBalloon();
  void HideStageBalloon();
  void ShowMapJorvelImage();
  void HideMapJorvelImage();
  // Counts the special mode's time down on the stage button, and closes the mode in the save when it runs out.
  void CountOfRemainJorvelModeAsync();

  // The progress arrows. `stage_order_id` is where the view is, as a fractional stage order id.
  bool CanShowArrow(float stage_order_id, Direction2 dir) const;
  void UpdateArrow(float detail_stage_order_id);
  void HideArrow();

  // The time-zone and photograph buttons, the city-name curtain and the overlay's tutorials
  // (city_layout_buttons.cpp).
  void ShowTimeZoneButton();
  void HideTimeZoneButton();
  bool IsShowTimeZoneButton() const;
  // Waits until the overlay is idle. The button shows the icon of the other zone.
  Task<> SetTimeZoneAsync(Zone timezone, CancellationToken ct);
  Task<> SwapTimeZoneImageAsync(CancellationToken ct);
  Task<> PlayOpenTimeZoneAnimationAsync(CancellationToken ct);
  Task<> ShowPhotographButtonAsync(bool locked, CancellationToken ct);
  void HidePhotographButton();
  Task<> PlayOpenPhotographAnimationAsync(CancellationToken ct);
  // Shows the names over the overlay for one pass of the curtain's clip, then removes it.
  Task<> ShowCityNameCurtainAsync(std::string country_name, std::string city_name, CancellationToken ct);
  void ShowPhotoIconTutorialSuggestion();
  Task<> ShowPhotoIconTutorialCircle(CancellationToken ct);
  Task<> HidePhotoIconTutorial(CancellationToken ct);
  // Steps 1 to 3; any other does nothing.
  void ShowPhotoModeTutorial(int step);
  // Steps 1 and 2; any other does nothing.
  void ShowDailySaleTutorial(int step, Callback<> _finishcb);

  // The column of event banners (city_layout_banners.cpp). Each creation gives the banner's id, or BANNER_ID_NONE.
  // A banner's click passes whatever the overlay's buttons are: its subscriber checks what it needs.
  int CreateBanner(std::shared_ptr<Sprite> graphic, int priority);
  // Counts `span` down on the banner, which hides at the end or shows `finish_text`.
  int CreateBanner(std::shared_ptr<Sprite> graphic, TimeSpan span, bool hide_on_limit_time, int priority);
  int CreateBanner(std::shared_ptr<Sprite> graphic, TimeSpan span, std::string finish_text, int priority);
  // A banner whose content is an instance of the prefab at `address`, made active or not.
  Task<int> CreateBanner(AddressableKeyEnum address, int priority, CancellationToken ct, bool _initial_active);
  void SetBannerPriority(int id, int priority);
  // Null for an unknown id.
  Ref<Badge> AddBannerBadge(int id, Define::Jorvel::BadgeType type, Alignment alignment, float x, float y);
  Ref<Badge> AddNumBannerBadge(int id, Define::Jorvel::BadgeType type, Alignment alignment, float x, float y);
  bool RemoveBanner(int id);
  void ClearBanner();
  bool IsExistBanner(int id) const { return m_BannerDict.contains(id); }
  // Both fail at once for an unknown id.
  Observable<> OnClickBanner(int id) const;
  Observable<> OnBannerLimitTime(int id) const;
  // The banner's button, or null.
  Ref<Transform> GetBanner(int id) const;
  Ref<Variables> GetBannerVariables(int id) const;
  // Every banner is a copy of one template, and so of one name, until it is given its own.
  void SetBannerName(int id, std::string name);
  Observable<> SetSouvenirBoxRemainTime(TimeSpan span);
  void HideSouvenirBox();

  // The video-ad bird's slot.
  void ShowVideoAdButtonAsync(CancellationToken ct);
  void HideVideoAdButton();
  void SetCanPressVideoAdButton(bool flag);
  void EnableWatchingButtonAnimation();

  // The zone that the time-zone button was last set to; only the overlay sets it.
  Zone TimeZone = Zone::Day;
  // Set by the scene; read here.
  int ProgressStageOrderId = 1;
  bool CanClickArrow = true;
  int CityID = -1;

  static void Describe(ComponentFields<CityLayout>& f);

 private:
  friend class CityLayoutTest;

  void Awake() override;

  // city_layout.cpp
  Task<bool> TransitionAsync(State state, CancellationToken ct);
  Task<> OnInitialize_Enter(State prev, CancellationToken ct);
  void SubscribeArrowClicks();
  void LoadHudAtlas(const std::shared_ptr<std::vector<bool>>& loaded);
  void TintPhotographUntilOpened();
  bool RegisterAppearPosition(Ref<Transform> rt);
  Vector2 SlideOutTarget(Vector2 out, Vector2 start) const;
  Task<> Slide(SwitchEaseMode mode);
  // Eases the bird's slot in from wherever it is, until a new slide takes over.
  Task<> SlideWatchingIn(Vector2 in);
  bool PassesGuard() const { return m_HasButtonCollider; }
  Observable<> Guarded(Observable<> clicks) const;
  static Observable<> ClicksOf(const Ref<JORVEL::Button>& button);

  // city_layout_stage_button.cpp
  // A positive duration with the ease given, a negative one with the prefab's, none at once.
  void StartStageButtonScale(const CancellationToken& token, float duration, std::optional<Ease> ease, bool grow);
  Task<> ScaleStageButton(float duration, Ease ease, bool grow);
  Task<> CountDownJorvelMode(CancellationToken ct);
  void FadeInArrows();
  void StartArrowBob();
  void StopArrowTweens();

  // city_layout_banners.cpp
  int AddBanner(const RemainButtonInfo& banner, std::shared_ptr<Sprite> graphic);
  void OptimizeBannerSibling();
  void StartBannerCountdown(int id, TimeSpan span, std::string finish_text);

  // city_layout_buttons.cpp
  Task<> FreezeAnimatorAsync(Ref<Animator> animator, AnimatorStateNameEnum state, int frame, CancellationToken ct);
  Task<> PlayUnlockAnimationAsync(Ref<Animator> animator, AnimatorStateNameEnum state, CancellationToken ct);

  State m_CurrentState{};
  bool m_CanChangeState = false;
  bool m_CanEnterState = true;
  Ref<CanvasGroup> m_CanvasGroup;
  Ref<Transform> m_TimeZoneRoot;
  Ref<JORVEL::Button> m_TimeZoneButton;
  Ref<Image> m_TimeZoneImage;
  TimeZoneString m_TimeZoneAddress;
  Ref<Animator> m_TimeZoneMecanim;
  int m_TimeZoneLockedFrame = 0;
  int m_TimeZoneOpenedFrame = 130;
  Ref<Transform> m_BannerParent;
  RemainButtonInfo m_BannerBaseInfo;
  RemainButtonInfo m_SouvenirBoxInfo;
  Ref<SceneObject> m_PhotographRoot;
  Ref<JORVEL::Button> m_PhotographButton;
  Ref<Animator> m_PhotographMecanim;
  int m_PhotographLockedFrame = 0;
  int m_PhotographOpenedFrame = 130;
  Ref<JORVEL::Button> m_MapButton;
  Ref<Image> m_MapJorvelImage;
  Ref<Transform> m_StageButtonRoot;
  Ref<JORVEL::Button> m_StageButtonData;
  Ref<Text> m_StageButtonNumText;
  std::vector<YesnoImageDict> m_StageButtonStar;
  Ref<CanvasGroup> m_StageButtonStarAreaCGroup;
  Ref<CanvasGroup> m_StageButtonRemainBalloonGroup;
  Ref<Text> m_StageButtonRemainBalloonTimeText;
  std::optional<EasingInfo> m_StageButtonShowEase;
  std::optional<EasingInfo> m_StageButtonHideEase;
  Ref<CanvasGroup> m_StageButtonEventBalloonCGroup;
  Ref<Image> m_StageButtonEventBalloon;
  Ref<Image> m_StageButtonEventIcon;
  Ref<Text> m_StageButtonEventNew;
  Direction2ButtonDict m_ArrowImage;
  Direction2CanvasGroupDict m_ArrowRoot;
  std::optional<EasingInfo> m_ArrowShowEase = EasingInfo{};
  std::optional<CurveInfo> m_ArrowShowingCurve = CurveInfo{};
  // None by default: the prefab gives the fade-out.
  std::optional<EasingInfo> m_ArrowAfterHideEase;
  int m_ShowArrowStageDifference = 2;
  Ref<Transform> m_WatchingRoot;
  Ref<CityWatchingFennick> m_WatchingFennick;
  RectTransformAppearDict m_AppearDict;
  float m_AppearBannerRange = 350;
  StorageEffectInfo m_FrameInEffect;
  StorageEffectInfo m_FrameOutEffect;
  AppearType m_AppearType = AppearType::Longer;

  Subject<StateChange> m_OnStateEnter;
  Subject<StateChange> m_OnStateExit;
  Subject<> m_OnClickArrow;
  Subject<> m_OnEndJorvelMode;
  Subscriptions m_StateDisp;
  std::vector<State> m_StateHistory;
  std::map<int, RemainButtonInfo> m_BannerDict;
  bool m_IsInit = false;
  std::map<Zone, std::shared_ptr<Sprite>> m_TimeZoneSprite;
  int m_ArrowTween = -999;
  int m_ArrowNestTween = -999;
  int m_ArrowHideTween = -999;
  SwitchEaseMode m_StageButtonEasing{};
  SwitchEaseMode m_AppearEasing{};
  std::map<Direction2, bool> m_IsShowArrow;
  OrderedMap<Ref<Transform>, std::pair<Vector2, Vector2>> m_AppearPosition;
  bool m_HasButtonCollider = true;
  bool m_HasPhotographTapTutorial = false;
};

}  // namespace jorvel
