// The overlay's own states, its visibility, its click streams and the slides of its parts.
#include "game/city/layout/city_layout.h"

#include <fmt/format.h>

#include "engine/async/timeless_wait.h"
#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/city/layout/city_watching_fennick.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/ease_util.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Define::OtherFlag::Id;

// Half grey for the photograph button while its mode is still closed; TintPhotographUntilOpened
// swaps it for white once the save's flag is on.
constexpr Color kLockedPhotographTint{0.5f, 0.5f, 0.5f, 1};
// A clicked arrow jumps to 1.3 times its size and bounces back to 1 in 0.4 seconds.
constexpr float kArrowClickScale = 1.3f;
constexpr float kArrowClickSeconds = 0.4f;
// The countdown buttons' nudge: a wait, then a swing that dies away.
constexpr float kShakeDelaySeconds = 2;
// Together with the delay above, one loop of the nudge lasts 2 + 2 = 4 seconds.
constexpr float kShakeSeconds = 2;
constexpr float kShakeDegrees = 12.5f;
constexpr int kShakeVibrato = 5;
constexpr std::string_view kVideoAdSprite = "IconSabMenuVideoadP1";

// Reads the save afresh on every call, so it can serve as a condition polled frame by frame.
bool IsPhotoModeOpen() { return Data::UserData::Instance().mPlayer->OtherFlag.IsOn(Id::OpenPhotoMode); }

// Keeps both values, one of them, or neither, as the appear type says.
Vector2 ReduceOffset(Vector2 offset, CityLayout::AppearType type) {
  // An offset of (300, 100) becomes (300, 0) for Horizontal and (0, 100) for Vertical, and stays
  // whole for Vector. For Longer, two equal values are both kept, which gives a diagonal.
  switch (type) {
    case CityLayout::AppearType::Horizontal: return {offset.x, 0};
    case CityLayout::AppearType::Vertical: return {0, offset.y};
    case CityLayout::AppearType::Longer:
      // The signed values are compared, so a part low on the left slides sideways.
      if (offset.x == offset.y) return offset;
      return offset.y < offset.x ? Vector2{offset.x, 0} : Vector2{0, offset.y};
    case CityLayout::AppearType::Vector: break;
  }
  return offset;
}

using Slides = std::vector<std::tuple<Ref<Transform>, Vector2, Vector2>>;

// Each part from its start to its end, until all have arrived.
Task<> Play(CityLayout::StorageEffectInfo effect, Slides slides) {
  // The first pass runs at time 0, before any wait, so an empty list, or an effect with no
  // duration, finishes within the same frame.
  for (float elapsed = 0;; elapsed += Time::deltaTime()) {
    bool finished = true;
    // Effect stands to the left of && so that it runs for every part in every frame. The other way
    // round, the first unfinished part would keep the ones after it from moving.
    for (const auto& [part, start, end] : slides) finished = effect.Effect(part, start, end, elapsed) && finished;
    if (finished) co_return;
    co_await NextFrame();
  }
}

}  // namespace

REGISTER_COMPONENT(CityLayout);

// The strings are the names under which the prefab holds the values, so renaming a member must not
// change its string unless the prefab changes too.
void CityLayoutEasingInfo::Describe(ComponentFields<CityLayoutEasingInfo>& f) {
  f("m_Ease", &CityLayoutEasingInfo::m_Ease);
  f("m_Duration", &CityLayoutEasingInfo::m_Duration);
}

void CityLayoutCurveInfo::Describe(ComponentFields<CityLayoutCurveInfo>& f) {
  f("m_Curve", &CityLayoutCurveInfo::m_Curve);
  f("m_Duration", &CityLayoutCurveInfo::m_Duration);
}

void CityLayout::StorageEffectInfo::Describe(ComponentFields<StorageEffectInfo>& f) {
  f("m_Ease", &StorageEffectInfo::m_Ease);
  f("m_Duration", &StorageEffectInfo::m_Duration);
}

void CityLayout::AppearObjectInfo::Describe(ComponentFields<AppearObjectInfo>& f) {
  f("m_Distance", &AppearObjectInfo::m_Distance);
  f("m_AutoEnabled", &AppearObjectInfo::m_AutoEnabled);
}

void CityLayout::Describe(ComponentFields<CityLayout>& f) {
  f("m_CanvasGroup", &CityLayout::m_CanvasGroup).Optional();
  f("m_TimeZoneRoot", &CityLayout::m_TimeZoneRoot).Optional();
  f("m_TimeZoneButton", &CityLayout::m_TimeZoneButton).Optional();
  f("m_TimeZoneImage", &CityLayout::m_TimeZoneImage).Optional();
  f("m_TimeZoneAddress", &CityLayout::m_TimeZoneAddress);
  f("m_TimeZoneMecanim", &CityLayout::m_TimeZoneMecanim).Optional();
  f("m_TimeZoneLockedFrame", &CityLayout::m_TimeZoneLockedFrame);
  f("m_TimeZoneOpenedFrame", &CityLayout::m_TimeZoneOpenedFrame);
  f("m_BannerParent", &CityLayout::m_BannerParent).Optional();
  f("m_BannerBaseInfo", &CityLayout::m_BannerBaseInfo);
  f("m_SouvenirBoxInfo", &CityLayout::m_SouvenirBoxInfo);
  f("m_PhotographRoot", &CityLayout::m_PhotographRoot).Optional();
  f("m_PhotographButton", &CityLayout::m_PhotographButton).Optional();
  f("m_PhotographMecanim", &CityLayout::m_PhotographMecanim).Optional();
  f("m_PhotographLockedFrame", &CityLayout::m_PhotographLockedFrame);
  f("m_PhotographOpenedFrame", &CityLayout::m_PhotographOpenedFrame);
  f("m_MapButton", &CityLayout::m_MapButton).Optional();
  f("m_MapJorvelImage", &CityLayout::m_MapJorvelImage).Optional();
  f("m_StageButtonRoot", &CityLayout::m_StageButtonRoot).Optional();
  f("m_StageButtonData", &CityLayout::m_StageButtonData).Optional();
  f("m_StageButtonNumText", &CityLayout::m_StageButtonNumText).Optional();
  f("m_StageButtonStar", &CityLayout::m_StageButtonStar);
  f("m_StageButtonStarAreaCGroup", &CityLayout::m_StageButtonStarAreaCGroup).Optional();
  f("m_StageButtonRemainBalloonGroup", &CityLayout::m_StageButtonRemainBalloonGroup).Optional();
  f("m_StageButtonRemainBalloonTimeText", &CityLayout::m_StageButtonRemainBalloonTimeText).Optional();
  f("m_StageButtonShowEase", &CityLayout::m_StageButtonShowEase);
  f("m_StageButtonHideEase", &CityLayout::m_StageButtonHideEase);
  f("m_StageButtonEventBalloonCGroup", &CityLayout::m_StageButtonEventBalloonCGroup).Optional();
  f("m_StageButtonEventBalloon", &CityLayout::m_StageButtonEventBalloon).Optional();
  f("m_StageButtonEventIcon", &CityLayout::m_StageButtonEventIcon).Optional();
  f("m_StageButtonEventNew", &CityLayout::m_StageButtonEventNew).Optional();
  f("m_ArrowImage", &CityLayout::m_ArrowImage);
  f("m_ArrowRoot", &CityLayout::m_ArrowRoot);
  f("m_ArrowShowEase", &CityLayout::m_ArrowShowEase);
  f("m_ArrowShowingCurve", &CityLayout::m_ArrowShowingCurve);
  f("m_ArrowAfterHideEase", &CityLayout::m_ArrowAfterHideEase);
  f("m_ShowArrowStageDifference", &CityLayout::m_ShowArrowStageDifference);
  f("m_WatchingRoot", &CityLayout::m_WatchingRoot).Optional();
  f("m_WatchingFennick", &CityLayout::m_WatchingFennick).Optional();
  f("m_AppearDict", &CityLayout::m_AppearDict);
  f("m_AppearBannerRange", &CityLayout::m_AppearBannerRange);
  f("m_FrameInEffect", &CityLayout::m_FrameInEffect);
  f("m_FrameOutEffect", &CityLayout::m_FrameOutEffect);
  f("m_AppearType", &CityLayout::m_AppearType);
}

// Sets up the two sides of the state machine, then starts the first transition. The subscriptions
// have to come before that transition, because TransitionAsync waits for what the exit handler
// sets, and OnInitialize_Enter runs only from the enter handler.
void CityLayout::Awake() {
  m_CurrentState = {};
  m_CanChangeState = false;
  m_CanEnterState = true;
  if (m_BannerBaseInfo.m_Root) m_BannerBaseInfo.m_Root->sceneObject().SetActive(false);
  RxDisposable() += m_SouvenirBoxInfo.OnLimitTime().Subscribe(this, [this] { m_SouvenirBoxInfo.PlayShakeTween(); });
  RxDisposable() += m_OnStateEnter.Subscribe(this, [this](const StateChange& change) {
    const auto& [entered, previous, token] = change;
    // Initialize keeps transitions locked until OnInitialize_Enter has finished its loading and
    // unlocks them itself; another state unlocks them as soon as it is entered.
    if (entered == State::Initialize) {
      StartTask(token, OnInitialize_Enter(previous, token));
    } else {
      m_CanChangeState = true;
    }
  });
  // This is the answer that TransitionAsync waits for: it lowers the flag, announces the exit, and
  // goes on once the flag is up again.
  RxDisposable() += m_OnStateExit.Subscribe(this, [this] { m_CanEnterState = true; });
  destroyed().Add([this] { m_TimeZoneSprite.clear(); });

  m_CanChangeState = true;
  const CancellationToken token = GetCancellationToken().second;
  StartTask(token, [this, token]() -> Task<> { co_await TransitionAsync(State::Initialize, token); });
}

// Leaves the current state and enters `state`, or returns false and changes nothing when a
// transition is under way, when the state is 0, or when Initialize is asked for again after it has
// completed.
Task<bool> CityLayout::TransitionAsync(State state, CancellationToken ct) {
  if (!m_CanChangeState || state == State{} || (m_IsInit && state == State::Initialize)) co_return false;
  // Lowered before the wait below, so a second call made meanwhile is refused instead of
  // interleaving with this one.
  m_CanChangeState = false;
  m_CanEnterState = false;
  // The exit message leads with the state being left and then gives the next one; the enter
  // message below leads with the state entered and then gives the previous one. A subscriber has
  // to read the pair accordingly.
  m_OnStateExit.OnNext({m_CurrentState, state, ct});
  co_await WaitUntil([this] { return m_CanEnterState; });
  m_StateDisp.Clear();
  // The newest state goes to the front. The first entry made is the 0 that stood before
  // Initialize.
  m_StateHistory.insert(m_StateHistory.begin(), m_CurrentState);
  const State previous = std::exchange(m_CurrentState, state);
  m_OnStateEnter.OnNext({state, previous, ct});
  co_return true;
}

Task<> CityLayout::OnInitialize_Enter(State /*prev*/, CancellationToken ct) {
  // Four flags, one for each LoadType, since Atlas_Hud is the last with value 3. They start as
  // true, so a load that is not begun holds nothing up. The vector is shared because the atlas
  // callback keeps it too.
  const auto loaded = std::make_shared<std::vector<bool>>(static_cast<size_t>(LoadType::Atlas_Hud) + 1, true);
  SubscribeArrowClicks();
  LoadHudAtlas(loaded);
  // The place where a part sits now is recorded as its resting place, so this has to happen before
  // the first slide moves it.
  for (const auto& [part, info] : m_AppearDict) {
    if (part && info.IsAutoEnabled()) RegisterAppearPosition(part);
  }
  TintPhotographUntilOpened();
  co_await WaitUntil([loaded] { return std::ranges::all_of(*loaded, std::identity()); });
  m_IsInit = true;
  // TransitionAsync refuses to run while this is false, so it must be set before the step to Idle
  // is started.
  m_CanChangeState = true;
  StartTask(ct, [this, ct]() -> Task<> { co_await TransitionAsync(State::Idle, ct); });
}

void CityLayout::SubscribeArrowClicks() {
  for (const auto& [direction, arrow] : m_ArrowImage) {
    if (!arrow) continue;
    // The condition is read at the moment of the click, so the scene can switch CanClickArrow at
    // any time without subscribing again.
    RxDisposable() += ClicksOf(arrow).Where([this] { return CanClickArrow; }).Subscribe(this, [this, arrow] {
      m_OnClickArrow.OnNext();
      Transform& button = arrow->transform();
      // Set outright before the tween, so a second click during the bounce starts again from 1.3.
      button.SetLocalScale(Vector3(kArrowClickScale));
      button.TweenScale(1, kArrowClickSeconds).Ease(Ease::OutBounce).Unscaled();
    });
  }
}

void CityLayout::LoadHudAtlas(const std::shared_ptr<std::vector<bool>>& loaded) {
  const auto atlasIndex = static_cast<size_t>(LoadType::Atlas_Hud);
  // A null atlas leaves the zone sprites unset but still raises the flag, so a failed load does
  // not keep the overlay busy for good.
  const auto arrived = Bind(this, [this, loaded](std::shared_ptr<SpriteAtlas> atlas) {
    if (atlas && !m_TimeZoneAddress.empty()) {
      for (const auto& [zone, name] : m_TimeZoneAddress) m_TimeZoneSprite[zone] = atlas->GetSprite(name);
    }
    loaded->at(atlasIndex) = true;
  });
  // Lowered before the request, so that a callback arriving during the call is not overwritten.
  // The wait in OnInitialize_Enter ends with the callback or with a true result below, whichever
  // comes first.
  loaded->at(atlasIndex) = false;
  if (ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(AddressableKeyEnum::HudAtlas, arrived,
                                                               CachePriority::Scene)) {
    loaded->at(atlasIndex) = true;
  }
}

void CityLayout::TintPhotographUntilOpened() {
  if (!m_PhotographButton || IsPhotoModeOpen()) return;
  const Ref<Graphic> graphic = m_PhotographButton->targetGraphic();
  if (!graphic) return;
  graphic->SetColor(kLockedPhotographTint);
  // Polls the save each frame until the mode opens, and First ends the polling after one hit. The
  // graphic is tested again because it may be gone by then.
  RxDisposable() += EveryFrameOfWhere(this, &IsPhotoModeOpen).First().Subscribe(this, [graphic] {
    if (graphic) graphic->SetColor(Color::White());
  });
}

// With a canvas group the object's active flag is left alone, and only opacity and raycasts
// change. Without one the whole object is switched, and Hide mirrors this.
void CityLayout::Show() {
  if (!m_CanvasGroup) return sceneObject().SetActive(true);
  m_CanvasGroup->SetAlpha(1);
  m_CanvasGroup->SetBlocksRaycasts(true);
}

void CityLayout::Hide() {
  if (!m_CanvasGroup) return sceneObject().SetActive(false);
  m_CanvasGroup->SetAlpha(0);
  m_CanvasGroup->SetBlocksRaycasts(false);
}

void CityLayout::SetButtonColliderEnable(bool flag) {
  for (const Ref<JORVEL::Button>& button : GetComponentsInChildren<JORVEL::Button>(false)) {
    button->CanClickAction = flag;
    if (const Ref<Graphic> graphic = button->targetGraphic()) graphic->SetRaycastTarget(flag);
  }
  // PassesGuard reads this at each click, so streams that were subscribed to earlier follow the
  // change as well.
  m_HasButtonCollider = flag;
}

Observable<> CityLayout::ClicksOf(const Ref<JORVEL::Button>& button) {
  if (!button) return {};
  // The listener is added when someone subscribes, not when the stream is made, so the button is
  // tested a second time for having gone in between.
  return Observable<>([button](Observer<Unit> out) {
    if (button) button->onClick.Add([out] { out.Next({}); }, out.subscription);
  });
}

Observable<> CityLayout::Guarded(Observable<> clicks) const {
  return clicks.Where([this] { return PassesGuard(); });
}

Observable<> CityLayout::OnClickSouvenirBoxButton() const {
  return m_SouvenirBoxInfo.m_Button ? Guarded(m_SouvenirBoxInfo.OnClick()) : Observable<>();
}

Observable<> CityLayout::OnClickWatchButton() const {
  return m_WatchingFennick ? Guarded(m_WatchingFennick->OnClickButton()) : Observable<>();
}

Observable<> CityLayout::OnClickTimeZoneButton() const { return Guarded(ClicksOf(m_TimeZoneButton)); }

Observable<> CityLayout::OnClickPhotographButton() const {
  // Not passed through Guarded, whose condition would drop the tutorial's tap while the buttons
  // are locked.
  return ClicksOf(m_PhotographButton).Where([this] { return m_HasButtonCollider || m_HasPhotographTapTutorial; });
}

Observable<> CityLayout::OnClickMapButton() const { return Guarded(ClicksOf(m_MapButton)); }

// The arrows of all directions feed this one subject, so a subscriber learns that an arrow was
// clicked but not which.
Observable<> CityLayout::OnClickArrow() const { return Guarded(m_OnClickArrow); }

Observable<> CityLayout::OnClickStageButton() const { return Guarded(ClicksOf(m_StageButtonData)); }

// Records where a part rests and a second place, m_Distance away from the overlay's centre. It
// must be called while the part is at rest. False means that nothing was recorded: the part is
// null, already registered, or not in m_AppearDict.
bool CityLayout::RegisterAppearPosition(Ref<Transform> rt) {
  if (!rt || m_AppearPosition.contains(rt) || !m_AppearDict.contains(rt)) return false;
  const Vector3 offset = rt->position() - transform().position();
  const Vector2 reduced = ReduceOffset({offset.x, offset.y}, m_AppearType);
  const float length = glm::length(reduced);
  // A part exactly at the centre has no direction to leave by, and dividing by its zero length is
  // avoided; both of its places are then the same.
  const Vector2 direction = length > 0 ? reduced / length : Vector2(0);
  const Vector2 in = rt->anchoredPosition();
  // With Longer, a part offset by (300, 100) gets the direction (1, 0). Resting at (50, 20) with a
  // distance of 350, it is stored as (50, 20) and (400, 20).
  m_AppearPosition.insert_or_assign(rt, std::pair{in, in + direction * m_AppearDict.at(rt).Distance()});
  return true;
}

bool CityLayout::StorageEffectInfo::Effect(Ref<Transform> trans, Vector2 start, Vector2 end, float elapsed) const {
  if (!trans) return true;
  if (elapsed < 0) elapsed = m_Duration;
  // At 0.125 seconds of a 0.5 second slide t is 0.25, and a linear ease from 0 to 350 gives 87.5.
  // A duration of zero counts as arrived instead of being divided by.
  const float t = m_Duration > 0 ? elapsed / m_Duration : 1;
  trans->SetAnchoredPosition(
      {EaseUtil::Easing(m_Ease, start.x, end.x, t), EaseUtil::Easing(m_Ease, start.y, end.y, t)});
  return elapsed >= m_Duration;
}

Vector2 CityLayout::SlideOutTarget(Vector2 out, Vector2 start) const {
  switch (m_AppearType) {
    case AppearType::Horizontal: return {out.x, 0};
    case AppearType::Vertical: return {0, out.y};
    case AppearType::Longer:
      return std::abs(out.x - start.x) > std::abs(out.y - start.y) ? Vector2{0, out.y} : Vector2{out.x, 0};
    case AppearType::Vector: break;
  }
  return out;
}

Task<> CityLayout::AppearAsync() { return Slide(SwitchEaseMode::On); }

Task<> CityLayout::DisappearAsync() { return Slide(SwitchEaseMode::Off); }

Task<> CityLayout::Slide(SwitchEaseMode mode) {
  // The mode is noted when a slide starts, not when it ends, so a repeated call returns at once
  // even while the first is still moving. The initial 0 matches neither mode, so the first call
  // goes through in either direction.
  if (m_AppearEasing == mode) co_return;
  m_AppearEasing = mode;
  // A fresh token under the shared key ends the slide that is running, so two slides do not pull
  // at the same part.
  const CancellationToken token = GetCancellationToken(std::string(APPEAR_LAYOUT_CT_KEY), true);
  const bool in = mode == SwitchEaseMode::On;
  if (in) {
    m_SouvenirBoxInfo.ResetButtonSize();
    if (m_WatchingFennick) m_WatchingFennick->ResetButtonSize();
    for (const auto& [id, banner] : m_BannerDict) banner.ResetButtonSize();
  }

  Slides slides;
  for (const auto& [part, positions] : m_AppearPosition) {
    if (!part) continue;
    // Starting from the present place rather than the recorded one lets a slide be reversed
    // halfway without a jump. It still takes the full duration.
    const Vector2 start = part->anchoredPosition();
    slides.emplace_back(part, start, in ? positions.first : SlideOutTarget(positions.second, start));
  }
  const StorageEffectInfo& effect = in ? m_FrameInEffect : m_FrameOutEffect;
  // Play takes the effect and the list by value, so parts registered or erased during the slide do
  // not disturb it. A part registered later has to be moved separately, as the bird's slot is.
  co_await WithCancellation(token, Play(effect, std::move(slides)));
}

void CityLayout::ShowVideoAdButtonAsync(CancellationToken /*ct*/) {
  // Registration succeeds when the slot is not yet in m_AppearPosition, so calling this again
  // while the bird is shown does not throw the slot back out; it only plays the bird again.
  if (m_WatchingRoot && RegisterAppearPosition(m_WatchingRoot)) {
    const auto& [in, out] = m_AppearPosition.at(m_WatchingRoot);
    m_WatchingRoot->SetAnchoredPosition(out);
    if (m_WatchingFennick) m_WatchingFennick->Show();
    // If the overlay is slid out, or has not yet slid in, the slot waits at its outer place and
    // comes in with the next AppearAsync. The slide uses the same key as Slide, so the next slide
    // in either direction ends it.
    if (m_AppearEasing == SwitchEaseMode::On) {
      StartTask(GetCancellationToken(std::string(APPEAR_LAYOUT_CT_KEY)), SlideWatchingIn(in));
    }
  }
  if (m_WatchingFennick) {
    StartTask(m_WatchingFennick->Play(AddressableKeyEnum::HudAtlas, std::string(kVideoAdSprite), {}));
  }
}

Task<> CityLayout::SlideWatchingIn(Vector2 in) {
  for (float elapsed = 0;; elapsed += Time::deltaTime()) {
    // The start is read anew in each frame, so the ease applies to the distance still left, and
    // the slot reaches `in` when the duration is up.
    if (m_FrameInEffect.Effect(m_WatchingRoot, m_WatchingRoot->anchoredPosition(), in, elapsed)) co_return;
    co_await NextFrame();
  }
}

void CityLayout::HideVideoAdButton() {
  // Later slides then pass over the slot, and the next ShowVideoAdButtonAsync can register it
  // again.
  if (m_WatchingRoot) m_AppearPosition.erase(m_WatchingRoot);
  if (!m_WatchingFennick) return;
  m_WatchingFennick->Stop();
  m_WatchingFennick->Hide();
}

void CityLayout::SetCanPressVideoAdButton(bool flag) {
  if (m_WatchingFennick) m_WatchingFennick->IsCanPress = flag;
}

void CityLayout::EnableWatchingButtonAnimation() {
  if (m_WatchingFennick) m_WatchingFennick->ResetBusyMode();
}

// The countdown buttons: the souvenir box, and the template of the banners.

void CityLayout::RemainButtonInfo::Describe(ComponentFields<RemainButtonInfo>& f) {
  f("m_Root", &RemainButtonInfo::m_Root).Optional();
  f("m_Button", &RemainButtonInfo::m_Button).Optional();
  f("m_Image", &RemainButtonInfo::m_Image).Optional();
  f("m_RemainText", &RemainButtonInfo::m_RemainText).Optional();
  f("m_HideOnLimitTime", &RemainButtonInfo::m_HideOnLimitTime);
}

Observable<> CityLayout::RemainButtonInfo::OnClick() const { return ClicksOf(m_Button); }

Ref<Transform> CityLayout::RemainButtonInfo::ButtonTransform() const {
  return m_Button ? &m_Button->transform() : nullptr;
}

// Show and Hide switch the button's object, while Deactive switches the root's, so Show does not
// undo Deactive.
void CityLayout::RemainButtonInfo::Show() const {
  if (m_Button) m_Button->sceneObject().SetActive(true);
}

void CityLayout::RemainButtonInfo::Hide() const {
  if (m_Button) m_Button->sceneObject().SetActive(false);
}

void CityLayout::RemainButtonInfo::Deactive() const {
  if (m_Root) m_Root->sceneObject().SetActive(false);
}

void CityLayout::RemainButtonInfo::ResetButtonSize() const {
  if (m_Button) m_Button->transform().SetLocalScale(Vector3(1));
}

void CityLayout::RemainButtonInfo::PlayShakeTween() {
  // A nudge already running is left alone, so repeated calls do not restart its wait.
  if (m_ShakeTween.isPlaying() || !m_Image) return;
  StopShakeTween();
  Transform& image = m_Image->transform();
  const Ref<Transform> target = &image;
  // The swing may be stopped at an angle, so OnKill sets the image upright. It holds its own
  // reference and tests it, since the image may be gone by then.
  m_ShakeTween = Sequence(&image)
                     .AppendInterval(kShakeDelaySeconds)
                     .Append(image.TweenPunchRotation({0, 0, kShakeDegrees}, kShakeSeconds, kShakeVibrato, 1))
                     .Loops(Tween::kForever)
                     .OnKill([target] {
                       if (target) target->SetLocalEulerAngles({0, 0, 0});
                     });
}

void CityLayout::RemainButtonInfo::StopShakeTween() {
  m_ShakeTween.Kill(true);
  m_ShakeTween = {};
}

std::string CityLayout::RemainButtonInfo::RemainText(TimeSpan span) {
  // Whole units are shown and the rest is dropped: 47 hours give 1 day, 5 hours 7 minutes 59
  // seconds give "5:07", and the last minute reads "0:00".
  if (span.totalHours() >= 24) return Format(LocalizeManager::GetWording("CITY_LAYOUT_REMAIN_DAY"), span.days());
  return fmt::format("{}:{:02}", span.hours(), span.minutes());
}

// Without a button it ends without announcing the limit. A span of zero or less skips the loop, so
// the limit is announced straight away.
Task<> CityLayout::RemainButtonInfo::RemainTimeAsync(TimeSpan span, std::string finishText) {
  if (!m_Button) co_return;
  SceneObject& object = m_Button->sceneObject();
  Ref<CanvasGroup> group = object.GetComponent<CanvasGroup>();
  if (!group) group = object.AddComponent<CanvasGroup>();
  const auto showGroup = [&group](bool shown) {
    group->SetAlpha(shown ? 1 : 0);
    group->SetBlocksRaycasts(shown);
  };
  // An earlier countdown may have left the group transparent, so a new one with time to run has to
  // bring it back.
  if (span > TimeSpan()) showGroup(true);
  // Read against the clock at each tick, so that a game paused or asleep for hours does not fall behind.
  const DateTime end = DateTimeUtil::Now() + span;
  if (m_RemainText) {
    for (span = end - DateTimeUtil::Now(); span > TimeSpan(); span = end - DateTimeUtil::Now()) {
      m_RemainText->SetText(RemainText(span));
      co_await WaitRealSeconds(1);
    }
  }
  m_OnLimitTime.OnNext();
  // The button is hidden through its group, not by deactivating it, so Show alone does not bring
  // it back; a new countdown with time left does. A blank `finishText` leaves the last time
  // standing.
  if (m_HideOnLimitTime) {
    showGroup(false);
  } else if (!IsNullOrWhitespace(finishText) && m_RemainText) {
    m_RemainText->SetText(finishText);
  }
}

Observable<> CityLayout::SetSouvenirBoxRemainTime(TimeSpan span) {
  // A fresh token under this key ends the countdown before it, so two of them do not write to the
  // same text.
  const CancellationToken token = GetCancellationToken(std::string(SOUVENIRBOX_CT_KEY), true);
  if (span <= TimeSpan()) m_SouvenirBoxInfo.StopShakeTween();
  m_SouvenirBoxInfo.Show();
  StartTask(token,
            m_SouvenirBoxInfo.RemainTimeAsync(span, LocalizeManager::GetWording("CITY_LAYOUT_SOURVENIR_BOX_OPEN")));
  return m_SouvenirBoxInfo.OnLimitTime();
}

void CityLayout::HideSouvenirBox() { m_SouvenirBoxInfo.Hide(); }

}  // namespace jorvel
