/*
 * Drives the look of one stage point: its button, number, stars, dots, event balloon and tap
 * colliders. SetAnimator stores a controller and an effect kind, and OnUpdate then reads that kind
 * to pick the waiting animation and decide what shows, so the two are called in that order.
 * PlayAnimeIfNeed later moves the kind one step on and plays the matching animation. Star and
 * balloon fades run as coroutines over a shared frame loop, with star shows and hides taking their
 * cancellation token under one key. Tap colliders report a ring position, their own offset plus
 * the point's present stage order id.
 */
#include "game/city/map/points/city_stage_point.h"

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/time.h"
#include "engine/ui/text.h"
#include "game/city/city_constants.h"
#include "game/city/map/billboard/billboard.h"
#include "game/city/map/camera/raycast_listener.h"
#include "game/core/define/jorvel.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/values/ease_util.h"
#include "game/core/variables/variables.h"
#include "game/flow/game_main.h"
#include "game/master/stages/stage_datas.h"

namespace jorvel {

REGISTER_COMPONENT(CityStagePoint);

namespace {

// Tint for a point that is not effective, and for the dots beyond the last reached stage.
constexpr Color kGray{0.5f, 0.5f, 0.5f, 1};

// Frame by frame from the present alphas to `alpha`, as the designers' fades are meant: cancellable and awaitable.
template <class Apply>
Task<> FadeByFrames(float alpha, float duration, float delay, Apply apply) {
  // With no delay the await is skipped, so a fade with zero delay and zero duration runs through
  // without suspending. SetEventIcon and PlayAnimeIfNeed use such a fade to set an alpha outright.
  if (delay > 0) co_await WaitSeconds(static_cast<float>(Define::Jorvel::ConvertSecondToMillsecond(delay)) / 1000.0f);
  // Tested before the loop because the loop divides by the duration. The end value is applied
  // once, with ratio 1.
  if (duration <= 0 || std::abs(duration) < 1e-6f) {
    apply(alpha, 1.0f);
    co_return;
  }
  // The ratio runs from 0 to exactly 1, because the time is clamped to the duration before the
  // last apply. With a duration of 0.5 and frames of 0.2 the ratios are 0, 0.4, 0.8 and 1.
  float t = 0;
  while (true) {
    apply(alpha, t / duration);
    if (t >= duration) co_return;
    t = std::min(duration, t + Time::deltaTime());
    co_await NextFrame();
  }
}

// Relative comparison: the tolerance is a millionth of the larger magnitude, about 0.000012 for
// values near 12. The tiny floor keeps the bound above zero, so that 0 against 0 still passes the
// strict less-than. Ring positions are sums of floats, so plain equality could miss a match.
bool Approximately(float a, float b) {
  return std::abs(a - b) <
         std::max(0.000001f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
}

// A missing entry counts as offset 0.
float IndexOf(const Ref<Variables>& entry) { return entry ? entry->Get<float>("Index") : 0; }

// Null when the entry or its collision object is missing; callers skip such entries.
Ref<CityCameraRaycastEventListener> ListenerOf(const Ref<Variables>& entry) {
  if (!entry) return nullptr;
  const Ref<SceneObject> data = entry->Get<SceneObject>("CollisionData");
  return data ? data->GetComponent<CityCameraRaycastEventListener>() : nullptr;
}

Ref<BoxCollider> BoxOf(const Ref<Variables>& entry) {
  if (!entry) return nullptr;
  const Ref<SceneObject> data = entry->Get<SceneObject>("CollisionData");
  return data ? data->GetComponent<BoxCollider>() : nullptr;
}

}  // namespace

// Sprite and star records.

void CityStagePoint::SpriteInfo::Describe(ComponentFields<SpriteInfo>& f) {
  f("m_Data", &SpriteInfo::m_Data);
  f("m_SpriteName", &SpriteInfo::m_SpriteName);
  f("m_IsEffective", &SpriteInfo::m_IsEffective);
}

// The Ref is tested in this and the next methods, so a record whose renderer is missing is passed
// over quietly.
void CityStagePoint::SpriteInfo::SetSprite(std::shared_ptr<Sprite> sprite) const {
  if (m_Data) m_Data->SetSprite(std::move(sprite));
}

void CityStagePoint::SpriteInfo::Show() const {
  if (m_Data) m_Data->SetEnabled(true);
}

void CityStagePoint::SpriteInfo::Hide() const {
  if (m_Data) m_Data->SetEnabled(false);
}

void CityStagePoint::SpriteInfo::SetColor(bool effective) const {
  if (m_Data) m_Data->SetColor(effective ? Color::White() : kGray);
}

void CityStagePoint::StarInfo::Describe(ComponentFields<StarInfo>& f) {
  f("m_Image", &StarInfo::m_Image);
  f("m_AchievedSpriteName", &StarInfo::m_AchievedSpriteName);
  f("m_NotAchievedSpriteName", &StarInfo::m_NotAchievedSpriteName);
}

void CityStagePoint::StarInfo::SetSprite(std::shared_ptr<Sprite> sprite) const {
  if (m_Image) m_Image->SetSprite(std::move(sprite));
}

void CityStagePoint::StarInfo::Show() const {
  if (m_Image) m_Image->SetEnabled(true);
}

void CityStagePoint::StarInfo::Hide() const {
  if (m_Image) m_Image->SetEnabled(false);
}

void CityStagePoint::StarInfo::SetColor(bool effective) const {
  if (m_Image) m_Image->SetColor(effective ? Color::White() : kGray);
}

// The reference and the starting alpha are copied into locals first, so nothing after a suspension
// reaches through the StarInfo itself. The start is read before the delay, and the renderer is
// tested again on each frame because it can go away during the fade.
Task<> CityStagePoint::StarInfo::DOFadeAsync(float alpha, float duration, float delay, Ease ease,
                                             CancellationToken token) const {
  const Ref<SpriteRenderer> image = m_Image;
  // Already at the target means no fade at all, not even the delay. A caller that wants a visible
  // fade in must therefore set the alpha to 0 first.
  if (!image || image->alpha() == alpha) co_return;
  const float start = image->alpha();
  co_await WithCancellation(token, FadeByFrames(alpha, duration, delay, [image, start, ease](float end, float t) {
                              if (image) image->SetAlpha(EaseUtil::Easing(ease, start, end, t));
                            }));
}

// The point.

void CityStagePoint::Describe(ComponentFields<CityStagePoint>& f) {
  // References marked Optional may be left empty, and the methods below test them before use.
  f("m_IntervalAngle", &CityStagePoint::m_IntervalAngle);
  f("m_DataTarget", &CityStagePoint::m_DataTarget).Optional();
  f("m_ButtonMecanim", &CityStagePoint::m_ButtonMecanim).Optional();
  f("m_ButtonInfo", &CityStagePoint::m_ButtonInfo);
  f("m_StageNumberText", &CityStagePoint::m_StageNumberText).Optional();
  f("m_StarRoot", &CityStagePoint::m_StarRoot).Optional();
  f("m_StarVisibleDuration", &CityStagePoint::m_StarVisibleDuration);
  f("m_StarVisibleEase", &CityStagePoint::m_StarVisibleEase);
  f("m_StarInfo", &CityStagePoint::m_StarInfo);
  f("m_DotRoot", &CityStagePoint::m_DotRoot).Optional();
  f("m_DotSpriteList", &CityStagePoint::m_DotSpriteList);
  f("m_DotSpriteName", &CityStagePoint::m_DotSpriteName);
  f("m_ColliderRoot", &CityStagePoint::m_ColliderRoot).Optional();
  f("m_Collider", &CityStagePoint::m_Collider).Optional();
  f("m_ColliderClones", &CityStagePoint::m_ColliderClones);
  f("m_PressAnimDuration", &CityStagePoint::m_PressAnimDuration);
  f("m_PressAnimEase", &CityStagePoint::m_PressAnimEase);
  f("m_PressAnimScaleRate", &CityStagePoint::m_PressAnimScaleRate);
  f("m_EventBalloon", &CityStagePoint::m_EventBalloon).Optional();
  f("m_EventIcon", &CityStagePoint::m_EventIcon).Optional();
  f("m_EventNew", &CityStagePoint::m_EventNew).Optional();
  f("m_ProgressMark", &CityStagePoint::m_ProgressMark).Optional();
}

// Records the resting state that later calls fall back on: whether the stars were active to begin
// with, and the scale that a press returns to. Both must be read before an animation changes them.
// The button's animator stays off until OnUpdate has a state for it.
void CityStagePoint::Awake() {
  if (m_ButtonMecanim) m_ButtonMecanim->SetEnabled(false);
  // When this is false, ShowStar and the fading form of HideStar do nothing for the life of the
  // point.
  m_DefaultShowStar = m_StarRoot && m_StarRoot->activeSelf();
  if (!m_DataTarget && transform().childCount() > 0) m_DataTarget = transform().GetChild(0);
  if (m_DataTarget) m_DefaultDataTargetScale = m_DataTarget->localScale();

  // Joins the main collider and its clones into one list, which the tap, index and marker lookups
  // walk.
  m_RuntiumeColliders.clear();
  if (m_Collider) m_RuntiumeColliders.push_back(m_Collider);
  m_RuntiumeColliders.insert(m_RuntiumeColliders.end(), m_ColliderClones.begin(), m_ColliderClones.end());
  for (const Ref<Variables>& entry : m_RuntiumeColliders) {
    const Ref<CityCameraRaycastEventListener> listener = ListenerOf(entry);
    if (!listener) continue;
    // The offset is captured now, but StageOrderId is read at the moment of the tap, so a point
    // that was relabelled reports its new place. A collider with offset 0.25 on stage 7 sends
    // 7.25.
    const float index = IndexOf(entry);
    listener->SubscribeOption = fmt::format("{}", index);
    listener->OnExitRay().Subscribe(
        this, [this, index] { m_OnHitRaycastIndex.OnNext(index + static_cast<float>(StageOrderId)); });
  }
  // The point's sprites keep the orientation they were drawn with.
  for (const Ref<BillboardBase>& billboard : GetComponentsInChildren<BillboardBase>(true)) billboard->SetEnabled(false);
  // The balloon starts dark and is lit by SetEventIcon once both pictures are there.
  RemoveEventIcon();
}

// Icons are disposed before the list is cleared, since Dispose is what destroys the copies placed
// in the scene. Completing the subject ends the tap stream for its subscribers.
void CityStagePoint::OnDestroy() {
  m_AnimController.reset();
  for (auto& icon : m_StageIcon) icon->Dispose();
  m_StageIcon.clear();
  m_OnHitRaycastIndex.OnCompleted();
}

// Sprites are matched to slots by position, up to the shorter of the two lists, and slots beyond
// that keep what they had. An empty star list, as the controller passes for the special city,
// leaves the stars untouched.
void CityStagePoint::SetSprite(const std::vector<std::shared_ptr<Sprite>>& stage, std::shared_ptr<Sprite> dot,
                               const std::vector<std::shared_ptr<Sprite>>& star) {
  for (size_t i = 0; i < std::min(stage.size(), m_ButtonInfo.size()); ++i) m_ButtonInfo[i].SetSprite(stage[i]);
  for (const Ref<SpriteRenderer>& renderer : m_DotSpriteList) {
    if (renderer) renderer->SetSprite(dot);
  }
  for (size_t i = 0; i < std::min(star.size(), m_StarInfo.size()); ++i) m_StarInfo[i].SetSprite(star[i]);
}

// Only stores the controller and the kind; the waiting state is requested by the next OnUpdate.
// The flag makes that call act even when the displayed number has not changed.
void CityStagePoint::SetAnimator(std::shared_ptr<AnimatorController> controller, EffectFrom effectType) {
  m_AnimController = std::move(controller);
  if (m_ButtonMecanim) m_ButtonMecanim->SetController(m_AnimController);
  EffectType = effectType;
  m_IsChangeAnimator = true;
}

// Applies number, colours, stars, dots and mark for a stage. EffectType must be set beforehand.
// Without master data it returns before changing anything, so the ids and the pending animator
// flag stay for the next call.
void CityStagePoint::OnUpdate(int cityId, int stageOrderId, bool effective, bool terminateEffect) {
  const auto& master = GameMain::Statics().mCurrentCityStageDatas;
  if (!master) return;
  int display = stageOrderId;
  // The special city has no stage records to look up, so its number is the order id itself.
  // Elsewhere the number comes from the master data, and an unknown stage shows 0.
  if (cityId != Define::City::CITY_ID_JORVEL) {
    const auto stage = master->GetStage(StageIDHelper::OrderIDToStageID(cityId, stageOrderId));
    display = stage ? stage->displayid : 0;
  }
  // Entered when the number or the controller changed, so that repeated updates with the same
  // stage do not disturb an animation in progress.
  if (m_ButtonMecanim && (display != DisplayStageId || m_IsChangeAnimator)) {
    m_ButtonMecanim->SetEnabled(true);
    switch (EffectType) {
      case EffectFrom::Locked: ChangeAnime(MAPBTN_ANIMIDX::WAIT_NOTCLEAR, false); break;
      case EffectFrom::Unlocked: ChangeAnime(MAPBTN_ANIMIDX::WAIT_CLEAR, false); break;
      case EffectFrom::Hide: ChangeAnime(MAPBTN_ANIMIDX::HIDE, false); break;
    }
    // Effective button sprites stay hidden while the point waits; PlayAnimeIfNeed shows them again
    // when a step is played.
    for (const SpriteInfo& info : m_ButtonInfo) {
      if (info.IsEffective()) info.Hide();
    }
    m_IsChangeAnimator = false;
  }
  // The tint applies to buttons without an animator. Where there is one, the sprites and the
  // number are not greyed here.
  if (!m_ButtonInfo.empty() && !m_ButtonMecanim) {
    for (const SpriteInfo& info : m_ButtonInfo) info.SetColor(effective);
  }
  if (m_StageNumberText) {
    m_StageNumberText->SetText(std::to_string(display));
    m_StageNumberText->SetColor(m_ButtonMecanim || effective ? Color::White() : kGray);
  }
  for (const StarInfo& star : m_StarInfo) EffectType == EffectFrom::Hide ? star.Hide() : star.Show();
  // With stage 5 as the last unlocked, the controller passes effective for 1 to 5 and terminate
  // for 5. Dots are then white on 1 to 4 and grey from 5 on, since the line leads on to the next
  // stage, and the mark can light on 5 alone.
  UpdateDotColor(terminateEffect || !effective);
  SetProgressMark(terminateEffect && effective);
  if (EffectType == EffectFrom::Locked || EffectType == EffectFrom::Unlocked) {
    for (auto& icon : m_StageIcon) icon->ShowAnime();
  }
  // Stored last, because the test above compares the new number with the old one.
  DisplayStageId = display;
  StageOrderId = stageOrderId;
}

// Advances Hide to Locked or Locked to Unlocked and plays the matching animation. Unlocked is the
// end of the chain, so a further call changes neither the kind nor the requested state.
void CityStagePoint::PlayAnimeIfNeed() {
  if (!m_ButtonMecanim) return;
  for (const SpriteInfo& info : m_ButtonInfo) {
    if (info.IsEffective()) info.Show();
  }
  m_ButtonMecanim->SetEnabled(true);
  switch (EffectType) {
    case EffectFrom::Hide: {
      EffectType = EffectFrom::Locked;
      ChangeAnime(MAPBTN_ANIMIDX::OPEN, false);
      // OnUpdate hid the stars of a hidden point, so they are shown again here. The first fade
      // drops the alpha to 0 at once; without it a star already at 1 would count as finished and
      // pop in with no fade.
      for (const StarInfo& star : m_StarInfo) {
        star.Show();
        StartTask([star, ease = m_StarVisibleEase]() -> Task<> {
          co_await star.DOFadeAsync(0, 0, 0, ease);
          co_await star.DOFadeAsync(1, kOpenFadeDuration, kOpenFadeDelay, Ease::InOutSine);
        });
      }
      // The balloon follows the same timing as the stars, so the two appear together.
      StartTask([this]() -> Task<> {
        co_await FadeEventIcon(0, 0, 0, Ease::Linear);
        co_await FadeEventIcon(1, kOpenFadeDuration, kOpenFadeDelay, Ease::InOutSine);
      });
      for (auto& icon : m_StageIcon) icon->ShowAnime();
      break;
    }
    case EffectFrom::Locked:
      EffectType = EffectFrom::Unlocked;
      ChangeAnime(MAPBTN_ANIMIDX::CLEAR, false);
      break;
    case EffectFrom::Unlocked: break;
  }
}

// Reads the current state from one animator parameter and writes the request to another. Unless
// forced, a state that is already current is not requested again.
void CityStagePoint::ChangeAnime(MAPBTN_ANIMIDX animIdx, bool force) {
  if (!m_ButtonMecanim) return;
  const int wanted = static_cast<int>(animIdx);
  if (force || m_ButtonMecanim->GetInteger(Define::Anime::VARNAME_ANIMIDX) != wanted) {
    m_ButtonMecanim->SetInteger(Define::Anime::VARNAME_ANIMREQUEST, wanted);
  }
}

// Stars.

Task<> CityStagePoint::ShowStar() { return ShowStar(m_StarVisibleDuration, 0, m_StarVisibleEase); }

// Does nothing when a fade to full is already running, or on a hidden point. A running fade to
// zero does not stop it, as the target then differs. Target 1 means showing, 0 hiding and -1 no
// fade.
Task<> CityStagePoint::ShowStar(float duration, float delay, Ease ease) {
  if (!m_DefaultShowStar || (IsEasingStar && EasingStarTarget == 1) || EffectType == EffectFrom::Hide) co_return;
  IsEasingStar = true;
  EasingStarTarget = 1;
  const CancellationToken token = GetCancellationToken(std::string(VISIBLE_ANIM_STAR_CTKEY), true);
  // Switched on before the fades start, since a finished HideStar leaves the root inactive.
  if (m_StarRoot) m_StarRoot->SetActive(true);
  if (!m_StarInfo.empty()) {
    std::vector<Task<>> fades;
    for (const StarInfo& star : m_StarInfo) fades.push_back(star.DOFadeAsync(1, duration, delay, ease, token));
    // The balloon starts without the stars' delay.
    if (!EventIconParts().empty()) fades.push_back(FadeEventIcon(1, duration, 0, ease, token));
    for (Task<>& fade : fades) co_await std::move(fade);
  }
  EasingStarTarget = -1;
  IsEasingStar = false;
}

// The immediate form skips the guards and switches the root off without touching the alphas, so a
// later ShowStar finds the stars at the alpha they had. The other form fades first and switches
// the root off at the end.
Task<> CityStagePoint::HideStar(bool immediate) {
  if (immediate) {
    if (m_StarRoot) m_StarRoot->SetActive(false);
    IsEasingStar = false;
    EasingStarTarget = -1;
    co_return;
  }
  if (!m_DefaultShowStar || (IsEasingStar && EasingStarTarget == 0) || EffectType == EffectFrom::Hide) co_return;
  IsEasingStar = true;
  EasingStarTarget = 0;
  const CancellationToken token = GetCancellationToken(std::string(VISIBLE_ANIM_STAR_CTKEY), true);
  std::vector<Task<>> fades;
  for (const StarInfo& star : m_StarInfo) {
    fades.push_back(star.DOFadeAsync(0, m_StarVisibleDuration, 0, m_StarVisibleEase, token));
  }
  if (!EventIconParts().empty()) fades.push_back(FadeEventIcon(0, m_StarVisibleDuration, 0, m_StarVisibleEase, token));
  for (Task<>& fade : fades) co_await std::move(fade);
  // A cancelled hide stops here. Going on would switch off the root and reset the easing fields
  // that a newer call may have set.
  if (token.IsCancelled()) co_return;
  if (m_StarRoot) m_StarRoot->SetActive(false);
  IsEasingStar = false;
  EasingStarTarget = -1;
}

// The event balloon.

std::vector<Ref<SpriteRenderer>> CityStagePoint::EventIconParts() const {
  std::vector<Ref<SpriteRenderer>> parts;
  if (m_EventBalloon) parts.push_back(m_EventBalloon);
  if (m_EventIcon) parts.push_back(m_EventIcon);
  return parts;
}

// All or nothing: if either picture or either renderer is missing, the whole balloon goes dark.
// The label shows just when a ratio is given, so 1.5 reads x1.5 and an empty ratio switches it
// off.
void CityStagePoint::SetEventIcon(std::shared_ptr<Sprite> balloonImage, std::shared_ptr<Sprite> decoImage,
                                  std::optional<float> newRatio) {
  if (!balloonImage || !decoImage || !m_EventBalloon || !m_EventIcon) {
    RemoveEventIcon();
    return;
  }
  m_EventBalloon->SetEnabled(true);
  m_EventBalloon->SetSprite(std::move(balloonImage));
  m_EventIcon->SetEnabled(true);
  m_EventIcon->SetSprite(std::move(decoImage));
  if (m_EventNew) {
    m_EventNew->SetEnabled(newRatio.has_value());
    if (newRatio) m_EventNew->SetText(fmt::format("x{}", *newRatio));
  }
  // On a point not yet opened the balloon is lit but fully transparent, ready for the open step to
  // fade it in.
  if (EffectType == EffectFrom::Hide) StartTask(FadeEventIcon(0, 0, 0, Ease::Linear));
}

void CityStagePoint::RemoveEventIcon() {
  if (m_EventBalloon) m_EventBalloon->SetEnabled(false);
  if (m_EventIcon) m_EventIcon->SetEnabled(false);
  if (m_EventNew) m_EventNew->SetEnabled(false);
}

// Fades balloon, icon and label together, each from its own present alpha. With neither a part nor
// a label it ends at once.
Task<> CityStagePoint::FadeEventIcon(float alpha, float duration, float delay, Ease ease, CancellationToken token) {
  const std::vector<Ref<SpriteRenderer>> parts = EventIconParts();
  const Ref<Text> label = m_EventNew;
  if (parts.empty() && !label) co_return;
  std::vector<float> starts;
  // Kept in step with the parts by position, so each part eases from where it stood when the fade
  // began.
  for (const Ref<SpriteRenderer>& part : parts) starts.push_back(part->alpha());
  const float labelStart = label ? label->color().a : 0;
  co_await WithCancellation(token, FadeByFrames(alpha, duration, delay, [=](float end, float t) {
                              for (size_t i = 0; i < parts.size(); ++i) {
                                if (parts[i]) parts[i]->SetAlpha(EaseUtil::Easing(ease, starts[i], end, t));
                              }
                              if (label) label->SetAlpha(EaseUtil::Easing(ease, labelStart, end, t));
                            }));
}

void CityStagePoint::UpdateDotColor(bool isTerminate) {
  for (const Ref<SpriteRenderer>& dot : m_DotSpriteList) {
    if (dot) dot->SetColor(isTerminate ? kGray : Color::White());
  }
}

// The kind is read at the time of the call, so a change of EffectType needs another call to move
// the mark.
void CityStagePoint::SetProgressMark(bool isProgress) {
  if (m_ProgressMark) m_ProgressMark->SetEnabled(isProgress && EffectType == EffectFrom::Unlocked);
}

// The special mode's relabelling switches whole points off and on.

void CityStagePoint::Show() {
  if (!IsHide) return;
  for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>(false)) {
    if (renderer == m_EventBalloon || renderer == m_EventIcon) continue;
    renderer->SetEnabled(true);
  }
  IsHide = false;
}

void CityStagePoint::Hide() {
  if (IsHide) return;
  for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>(false)) {
    if (renderer == m_EventBalloon || renderer == m_EventIcon) continue;
    renderer->SetEnabled(false);
  }
  IsHide = true;
}

// Colliders.

void CityStagePoint::EnableCollider() {
  for (const Ref<Variables>& entry : m_RuntiumeColliders) {
    if (const Ref<BoxCollider> box = BoxOf(entry)) box->SetEnabled(true);
  }
}

// The second pass reaches the clones even when Awake has not yet built the joined list.
void CityStagePoint::DisableCollider() {
  for (const Ref<Variables>& entry : m_RuntiumeColliders) {
    if (const Ref<BoxCollider> box = BoxOf(entry)) box->SetEnabled(false);
  }
  for (const Ref<Variables>& entry : m_ColliderClones) {
    if (const Ref<BoxCollider> box = BoxOf(entry)) box->SetEnabled(false);
  }
}

// Takes a ring position, not a bare offset: a collider with offset 0.5 on stage 7 matches 7.5.
bool CityStagePoint::ContainsIndex(float index) const {
  return std::ranges::any_of(m_RuntiumeColliders, [&](const Ref<Variables>& entry) {
    return entry && Approximately(index, IndexOf(entry) + static_cast<float>(StageOrderId));
  });
}

// Moves the marker under the collider that holds the given ring position.
void CityStagePoint::AttachComeHereEffect(float index, Ref<Transform> marker, float y) {
  if (!marker) return;
  for (const Ref<Variables>& entry : m_RuntiumeColliders) {
    if (!entry || !Approximately(index, IndexOf(entry) + static_cast<float>(StageOrderId))) continue;
    const Ref<CityCameraRaycastEventListener> listener = ListenerOf(entry);
    if (!listener) continue;
    SafeSetParent(marker, listener);
    // The height is set after the reparenting, because a local position is relative to the new
    // parent. Only y is replaced.
    Vector3 position = marker->localPosition();
    position.y = y;
    marker->SetLocalPosition(position);
  }
}

// Jumps to the enlarged scale and eases back. Both ends come from the scale stored in Awake, not
// the present one, so quick presses do not add up. A resting scale of 1 with a rate of 1.4 goes to
// 1.4 and back to 1.
void CityStagePoint::AnimationPressButton() {
  if (!m_DataTarget) return;
  m_DataTarget->SetLocalScale(m_DefaultDataTargetScale * m_PressAnimScaleRate);
  m_DataTarget->TweenScale(m_DefaultDataTargetScale, m_PressAnimDuration).Ease(m_PressAnimEase).Unscaled();
}

void CityStagePoint::HideDot() {
  if (m_DotRoot) m_DotRoot->sceneObject().SetActive(false);
}

void CityStagePoint::ShowDow() {
  if (m_DotRoot) m_DotRoot->sceneObject().SetActive(true);
}

// The names are in slot order, so sprites loaded in the same order can go straight back into
// SetSprite.
std::vector<std::string> CityStagePoint::GetButtonSpriteName() const {
  std::vector<std::string> names;
  for (const SpriteInfo& info : m_ButtonInfo) names.push_back(info.SpriteName());
  return names;
}

std::string CityStagePoint::GetStarSpriteName(int index, bool achieved) const {
  // Tested while the index is still signed; a negative one would turn into a huge value in the
  // cast below.
  if (index < 0 || index >= StarCount()) return {};
  return m_StarInfo[static_cast<size_t>(index)].GetSpriteName(achieved);
}

}  // namespace jorvel
