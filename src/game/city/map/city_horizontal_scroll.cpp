/*
 * Turns drags, wheel steps and taps on the strip over the map into streams of positions, arrivals
 * and tap offsets. Awake leaves scroller and cells switched off and starts loading the settings;
 * StartScrollSystem later switches them on, connects the scroller and jumps to the first stage.
 * The mode decides which positions are forwarded, and the touch handlers act in City mode only. On
 * the CITY_ID_JORVEL map a drag sends its speed instead and runs on as a spin. Taps are measured
 * from the last forwarded position, m_CurrentScrollPosition.
 */
#include "game/city/map/city_horizontal_scroll.h"

#include <cmath>

#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_utility.h"
#include "game/assets/res_manager.h"
#include "game/city/city_constants.h"
#include "game/city/map/settings/city_common_setting.h"
#include "game/master/master_tables.h"
#include "game/master/story_datas.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/user_data.h"
#include "game/ui/scroll/cell_controller.h"

namespace jorvel {
namespace {

// A flick of the special mode's map ends below this speed, in pixels a frame.
constexpr float kSpinRestingSpeed = 0.01f;
// The share of the out-of-stage gap that a tap beyond the ring's ends is given.
constexpr float kOutOfStageTapGapShare = 0.7f;

}  // namespace

void CityHorizontalScroll::Describe(ComponentFields<CityHorizontalScroll>& f) {
  f("m_ClickDirectionWidth", &CityHorizontalScroll::m_ClickDirectionWidth);
  f("m_ClickDirectionWidthOffset", &CityHorizontalScroll::m_ClickDirectionWidthOffset);
  f("m_ClickDirectionSpacing", &CityHorizontalScroll::m_ClickDirectionSpacing);
  f("m_ClickDirectionSpacingOffset", &CityHorizontalScroll::m_ClickDirectionSpacingOffset);
  f("m_ClickDirectionTB", &CityHorizontalScroll::m_ClickDirectionTB);
  f("m_ClickOutStageTB", &CityHorizontalScroll::m_ClickOutStageTB);
  f("m_WheelStages", &CityHorizontalScroll::m_WheelStages);
  // These three references may be left empty, as Awake looks for them itself.
  f("m_CellController", &CityHorizontalScroll::m_CellController).Optional();
  f("m_ScrollPosition", &CityHorizontalScroll::m_ScrollPosition).Optional();
  f("m_TapArea", &CityHorizontalScroll::m_TapArea).Optional();
}

void CityHorizontalScroll::Awake() {
  CityObject::Awake();
  m_UICamera = GetComponentInParent<Camera>(true);
  if (!m_CellController) m_CellController = GetComponent<CellController>();
  if (!m_ScrollPosition) m_ScrollPosition = GetComponent<ScrollPositionController>();
  // Taps are measured in the cell container where there is one, otherwise in the strip's own
  // rectangle, so the area is set in any case.
  if (!m_TapArea && m_CellController) m_TapArea = m_CellController->CellContainer();
  if (!m_TapArea) m_TapArea = &transform();
  if (m_ScrollPosition) {
    // It runs only once the strip is started or scrolled.
    m_ScrollPosition->SetEnabled(false);
    // Set before Initialize reads the defaults, so RevertScrollSetting comes back to elastic
    // movement.
    m_ScrollPosition->SetMovement(MovementType::Elastic);
  }
  if (m_CellController) m_CellController->SetEnabled(false);
  StartTask(Initialize());
}

// The frame subscriptions are dropped before the references are cleared, so no held arrival or
// spin can run on a strip that is being taken down.
void CityHorizontalScroll::OnDestroy() {
  m_OnUpdateScroll.OnCompleted();
  m_OnFirstCreateCell.OnCompleted();
  m_OnClickCell.OnCompleted();
  mSpin.Dispose();
  mReleaseWait.Dispose();
  m_ArrivalDisposable.Dispose();
  m_CellController = nullptr;
  m_ScrollPosition = nullptr;
  CityObject::OnDestroy();
}

// Remembers the scroller's settings as they are before anyone changes them, for
// RevertScrollSetting to bring back.
Task<> CityHorizontalScroll::Initialize() {
  if (m_ScrollPosition) {
    m_DefaultScrollSnap = m_ScrollPosition->CanSnap();
    m_DefaultScrollSensitivity = m_ScrollPosition->Sensitivity();
    m_DefaultScrollDecelerationRate = m_ScrollPosition->DecelerationRate();
    m_DefaultScrollMovement = m_ScrollPosition->Movement();
  } else {
    // Without a scroller, these stand in; the deceleration rate among them is what StartSpin falls
    // back on.
    m_DefaultScrollSnap = true;
    m_DefaultScrollSensitivity = 1;
    m_DefaultScrollDecelerationRate = 0.02f;
    m_DefaultScrollMovement = MovementType::Unrestricted;
  }
  if (const Ref<Canvas> canvas = GetComponent<Canvas>(); canvas && m_UICamera) {
    canvas->SetRenderMode(RenderMode::Camera);
    canvas->SetWorldCamera(m_UICamera);
  }
  // The flag is shared because the callback and this task both hold it, and either may end first.
  const auto loaded = std::make_shared<bool>(false);
  ResManager::Instance().AddressableLoadAsset<CityCommonSetting>(
      AddressableKeyEnum::City_CommonSetting, Bind(this, [this, loaded](std::shared_ptr<CityCommonSetting> setting) {
        // Without the asset its defaults hold.
        m_CommonStageSetting = setting ? std::move(setting) : std::make_shared<CityCommonSetting>();
        *loaded = true;
      }));
  // City mode is entered only after the setting has arrived. Until then the touch handlers ignore
  // input and ForwardsPositions lets nothing through.
  co_await WaitUntil([loaded] { return *loaded; });
  SetCanChangeMode(true);
  ChangeMode(StateMode::City, false);
  co_return;
}

// ---- Settings

float CityHorizontalScroll::ScrollVelocity() const { return m_ScrollPosition ? m_ScrollPosition->Velocity() : 0; }

// The number given to the cells takes precedence; the scroller's own count is used while that is
// not set.
int CityHorizontalScroll::ScrollCount() const {
  if (m_CellController && m_CellController->CreateCount) return *m_CellController->CreateCount;
  return m_ScrollPosition ? m_ScrollPosition->DataCount() : 0;
}

void CityHorizontalScroll::SetSensitivity(float value) {
  if (m_ScrollPosition) m_ScrollPosition->SetSensitivity(value);
}

void CityHorizontalScroll::SetDecelerationRate(float value) {
  if (m_ScrollPosition) m_ScrollPosition->SetDecelerationRate(value);
}

void CityHorizontalScroll::SetMovement(MovementType movement) {
  if (m_ScrollPosition) m_ScrollPosition->SetMovement(movement);
}

void CityHorizontalScroll::SetCanSnap(bool value) {
  if (m_ScrollPosition) m_ScrollPosition->SetSnap(value);
}

// Restores what Initialize remembered, but does not touch whether the strip may be dragged; that
// belongs to pause and resume.
void CityHorizontalScroll::RevertScrollSetting() {
  if (!m_ScrollPosition) return;
  m_ScrollPosition->SetSensitivity(m_DefaultScrollSensitivity);
  m_ScrollPosition->SetDecelerationRate(m_DefaultScrollDecelerationRate);
  m_ScrollPosition->SetSnap(m_DefaultScrollSnap);
  m_ScrollPosition->SetMovement(m_DefaultScrollMovement);
}

float CityHorizontalScroll::GetOffsetPage(float value) const {
  return m_CellController ? m_CellController->GetOffsetPage(value) : 0;
}

std::vector<Ref<Camera>> CityHorizontalScroll::IgnoreCommonSettingCamera() { return {m_UICamera}; }

// ---- Start, pause and resume

bool CityHorizontalScroll::IsSpinCity() const { return m_CityID == Define::City::CITY_ID_JORVEL; }

void CityHorizontalScroll::StartScrollSystem(int create_count, int start_index, int city_id) {
  // Only the first call counts. A later one is ignored even if it names another city or number of
  // stages, and the streams are not connected twice.
  if (std::exchange(m_IsStartedScroll, true)) return;
  m_CityID = city_id;
  if (m_CellController) {
    m_CellController->SetEnabled(true);
    m_CellController->CreateCount = create_count;
    m_CellController->OnCreateCell().First().Subscribe(this, [this](int index) { m_OnFirstCreateCell.OnNext(index); });
  }
  if (!m_ScrollPosition) return;
  // A pause asked for before the start has left m_PreStartScroll at false, so the strip starts
  // undraggable. If it is empty, the city decides.
  m_ScrollPosition->SetEnabled(true);
  // The special mode's map never scrolls by dragging.
  m_ScrollPosition->SetOperate(m_PreStartScroll.value_or(!IsSpinCity()));
  // The count and the two subscriptions come before the opening jump, so that the jump has a range
  // to land in and its reports are heard.
  m_ScrollPosition->SetDataCount(create_count);
  m_ScrollPosition->OnUpdatePosition().Subscribe(this, [this](float position) {
    // A position that is held back does not update m_CurrentScrollPosition either, so that field
    // keeps the last place the map was told about.
    if (!ForwardsPositions()) return;
    m_CurrentScrollPosition = position;
    m_OnUpdateScroll.OnNext({position, m_ScrollPosition->Velocity()});
  });
  m_ScrollPosition->OnArrivalPlace().Subscribe(this, [this](float position) { ForwardArrival(position); });
  // Touches are turned on while the click and scroll flags are passed back as they are, so
  // restrictions set before the start survive it.
  SetGestureEvent(true, CanClickEvent, CanScrollEvent);
  Scroll(static_cast<float>(start_index), 0, Ease::InOutCubic);
}

// Filters positions only; arrivals are sent whatever the mode, and their listeners have to decide
// for themselves.
bool CityHorizontalScroll::ForwardsPositions() const {
  switch (Mode()) {
    case StateMode::City:
    case StateMode::AutoStalkMoveStage:
    case StateMode::StoryDemo:
    case StateMode::InspectionReward:
    case StateMode::InspectionShowStageButtonStep: return true;
    default: return false;
  }
}

void CityHorizontalScroll::ForwardArrival(float position) {
  // A newer arrival cancels the wait for an older one, so at most one is held.
  m_ArrivalDisposable.Dispose();
  m_ArrivalPosition.reset();
  if (!m_ScrollPosition->IsDragging()) return m_OnArrivalScroll.OnNext(position);
  // Held until the finger lets go; a newer arrival takes its place.
  m_ArrivalPosition = position;
  m_ArrivalDisposable = EveryFrameOf(this).Subscribe(this, [this] {
    if (m_ScrollPosition && m_ScrollPosition->IsDragging()) return;
    // The value is taken out and the wait ended before the listener is called, because the
    // listener may scroll again and cause a new arrival.
    const float held = *std::exchange(m_ArrivalPosition, std::nullopt);
    m_ArrivalDisposable.Dispose();
    m_OnArrivalScroll.OnNext(held);
  });
}

// An empty argument leaves its flag unchanged, so a caller can switch one gesture without knowing
// the state of the others.
void CityHorizontalScroll::SetGestureEvent(std::optional<bool> can_touch, std::optional<bool> can_click,
                                           std::optional<bool> can_scroll) {
  if (can_touch) CanTouchEvent = *can_touch;
  if (can_click) CanClickEvent = *can_click;
  if (can_scroll) CanScrollEvent = *can_scroll;
}

void CityHorizontalScroll::PauseScrollSystem() {
  // The comparison is true only when the field holds false, which means already paused; an empty
  // field means no pause and lets the call through.
  if (!m_ScrollPosition || m_PreStartScroll == false) return;
  m_PreStartScroll = false;
  m_ScrollPosition->SetOperate(false);
}

// Before the start this only withdraws the pause, and StartScrollSystem then decides. After it,
// dragging comes back except on the CITY_ID_JORVEL map.
void CityHorizontalScroll::ResumeScrollSystem() {
  if (!m_ScrollPosition) return;
  m_PreStartScroll.reset();
  if (m_IsStartedScroll) m_ScrollPosition->SetOperate(!IsSpinCity());
}

void CityHorizontalScroll::Scroll(float velocity) {
  if (velocity == 0 || !m_ScrollPosition) return;
  m_ScrollPosition->SetEnabled(true);
  m_ScrollPosition->Scroll(velocity);
}

// A duration of 0 or less jumps, and the ease is then unused. The scroller is switched on first,
// since Awake leaves it off.
void CityHorizontalScroll::Scroll(float index, float duration, Ease ease) {
  if (!m_ScrollPosition) return;
  m_ScrollPosition->SetEnabled(true);
  if (duration > 0) {
    m_ScrollPosition->ScrollTo(index, duration, ease);
  } else {
    m_ScrollPosition->JumpTo(index);
  }
}

// ---- Modes

Task<> CityHorizontalScroll::EndEnter() {
  SetCanChangeMode(true);
  SetStability();
  co_await NextFrame();
}

// The memory of the last drag is cleared, so that a speed left from before the mode change cannot
// start a spin.
Task<> CityHorizontalScroll::OnCity_Enter() {
  firstPressId = kNoPointer;
  dragPos = Vector2(0);
  dragVelocity = 0;
  mSpin.Dispose();
  // The touch handlers below listen only in this mode.
  StateDisposable() += Subscription::OnDispose([this] { mSpin.Dispose(); });
  co_await EndEnter();
}

// Photo mode has a strip of its own, drawn through its camera: this one, over the whole screen in front of every
// camera, would take its touches.
Task<> CityHorizontalScroll::OnPhotogram_Enter() {
  if (const Ref<GraphicRaycaster> raycaster = GetComponentInParent<GraphicRaycaster>()) {
    raycaster->SetEnabled(false);
    StateDisposable() += Subscription::OnDispose([raycaster] {
      // The raycaster may be gone by the time the mode is left, hence the test.
      if (raycaster) raycaster->SetEnabled(true);
    });
  }
  co_await EndEnter();
}

Task<> CityHorizontalScroll::OnAutoStalkMoveStage_Enter() {
  // Dragging is stopped, but ForwardsPositions includes this mode, so a scroll made by code still
  // turns the map.
  PauseScrollSystem();
  co_await EndEnter();
}

Task<> CityHorizontalScroll::OnStoryDemo_Enter() {
  const Data::User::StoryDemoSaves& stories = *Data::UserData::Instance().mStoryDemos;
  if (stories.CanNextStoryBeforeMove() && Masters().mStoryDemoDatas) {
    const int story = stories.GetNextStoryID();
    for (const auto& [id, data] : Masters().mStoryDemoDatas->datas) {
      // The first entry for the story decides. Stage orders count from 1 and pages from 0, so
      // order 4 scrolls to page 3. Without a matching entry the strip stays where it is.
      if (data.storyid != story) continue;
      // The arrival of this jump walks the partner to the story's stage.
      Scroll(static_cast<float>(data.stageorderid - 1), 0, Ease::InOutCubic);
      break;
    }
  }
  co_await EndEnter();
}

Task<> CityHorizontalScroll::OnInspectionReward_Enter() {
  PauseScrollSystem();
  co_await EndEnter();
}

Task<> CityHorizontalScroll::OnInspectionShowStageButtonStep_Enter() {
  PauseScrollSystem();
  co_await EndEnter();
}

// ---- Touches

void CityHorizontalScroll::StopTimedScrollIfRunning() {
  if (m_ScrollPosition && m_ScrollPosition->IsAutoScroll() && m_ScrollPosition->CanOperate()) {
    m_ScrollPosition->ScrollTo(m_CurrentScrollPosition, 0, Ease::InOutCubic);
  }
}

void CityHorizontalScroll::OnPointerDown(const PointerEventData& event) {
  if (Mode() != StateMode::City || !CanTouchEvent) return;
  m_Touches[event.pointerId] = event.position;
  // The first finger down leads: its id decides later which drag moves the special map.
  if (m_Touches.size() == 1) firstPressId = event.pointerId;
  // A snap is also an automatic scroll but is left out here, since it is already settling on a
  // stage. Catching any other timed scroll is remembered, so that FinishRelease can settle the
  // strip.
  const bool timed = m_ScrollPosition && m_ScrollPosition->IsAutoScroll() && !m_ScrollPosition->IsSnapping();
  if (timed && CanScrollEvent && m_ScrollPosition->CanOperate()) {
    StopTimedScrollIfRunning();
    m_CanScrollCancel = true;
  } else {
    m_CanScrollCancel = false;
  }
  m_Pressed = true;
}

void CityHorizontalScroll::OnPointerUp(const PointerEventData& event) {
  if (Mode() != StateMode::City) return;
  if (!event.dragging) return FinishRelease(event.pointerId);
  // Finished once the drag has let go, so that the drag's own end comes first.
  mReleaseWait.Dispose();
  // Only the pointer's id is captured, as the event itself need not outlive this call.
  mReleaseWait = EveryFrameOf(this).Subscribe(this, [this, pointer = event.pointerId] {
    if (m_ScrollPosition && m_ScrollPosition->IsDragging()) return;
    mReleaseWait.Dispose();
    FinishRelease(pointer);
  });
}

void CityHorizontalScroll::FinishRelease(int pointerId) {
  if (firstPressId == pointerId) firstPressId = kNoPointer;
  m_Touches.erase(pointerId);
  // A timed scroll that was caught may have left the strip between two stages. Once the last
  // finger is up, snapping is switched on so that it settles on one.
  if (m_Touches.empty() && m_CanScrollCancel && CanTouchEvent && m_ScrollPosition) m_ScrollPosition->SetSnap(true);
  m_Pressed = false;
}

void CityHorizontalScroll::OnBeginDrag(const PointerEventData& event) {
  // A drag counts only if its press was accepted by OnPointerDown; one that began while touches
  // were off is ignored.
  if (Mode() != StateMode::City || !m_Pressed) return;
  if (event.pointerId == firstPressId) {
    dragPos = event.position;
    mSpin.Dispose();
  }
  m_Touches[event.pointerId] = event.position;
  StopTimedScrollIfRunning();
}

void CityHorizontalScroll::OnDrag(const PointerEventData& event) {
  if (Mode() != StateMode::City || !CanTouchEvent || !m_Pressed) return;
  if (event.pointerId == firstPressId) {
    mSpin.Dispose();
    if (IsSpinCity() && Mode() != StateMode::AutoStalkMoveStage) {
      // The speed is the sideways distance since the last event: from x 300 to 312 it is 12, which
      // the controller turns into -0.3 degrees. The position sent along is just 0, as this map has
      // no page under the finger.
      dragVelocity = event.position.x - dragPos.x;
      m_OnUpdateScroll.OnNext({0, dragVelocity});
    }
    dragPos = event.position;
  }
  m_Touches[event.pointerId] = event.position;
  StopTimedScrollIfRunning();
}

void CityHorizontalScroll::OnEndDrag(const PointerEventData& event) {
  if (Mode() != StateMode::City || !CanTouchEvent || !m_Pressed) return;
  // The spin goes on from the speed of the last drag event, so it must not be cleared before this
  // point.
  if (event.pointerId == firstPressId && IsSpinCity() && Mode() != StateMode::AutoStalkMoveStage) StartSpin();
  m_Touches[event.pointerId] = event.position;
  StopTimedScrollIfRunning();
}

void CityHorizontalScroll::OnScroll(const PointerEventData& event) {
  if (Mode() != StateMode::City || !CanTouchEvent || !m_ScrollPosition) return;
  // Down is forwards, as on any sideways list, and so is rightwards; a touchpad's fingers may move both ways at once.
  const Vector2 notches = event.scrollDelta;
  // The larger axis wins, and a tie goes to the vertical one. Notches of (2, -1) give 2 forwards,
  // and (0, -1) gives 1, as a downward turn is negative.
  const float forwards = std::abs(notches.x) > std::abs(notches.y) ? notches.x : -notches.y;
  m_ScrollPosition->Wheel(forwards * m_WheelStages);
}

// Repeats the last drag speed frame after frame while it fades. The fading is by elapsed time, so
// the frame rate does not change how long it lasts. At a rate of 0.02, a speed of 50 is down to 1
// after a second and comes to rest after a little over two.
void CityHorizontalScroll::StartSpin() {
  mSpin.Dispose();
  mSpin = EveryFrameOf(this).Subscribe(this, [this] {
    if (dragVelocity == 0) return mSpin.Dispose();
    m_OnUpdateScroll.OnNext({0, dragVelocity});
    // Read anew in each frame, so a change of the deceleration rate also affects a spin under way.
    const float rate = m_ScrollPosition ? m_ScrollPosition->DecelerationRate() : m_DefaultScrollDecelerationRate;
    dragVelocity *= std::pow(rate, Time::unscaledDeltaTime());
    if (std::abs(dragVelocity) < kSpinRestingSpeed) {
      dragVelocity = 0;
      mSpin.Dispose();
    }
  });
}

void CityHorizontalScroll::OnPointerClick(const PointerEventData& event) {
  // A swipe ends on the strip that it dragged, and the events send it a click there: that is no tap on a stage.
  if (Mode() != StateMode::City || !CanClickEvent || !m_TapArea || event.dragging) return;
  const std::optional<Vector2> local =
      RectUtility::ScreenPointToLocalPoint(*m_TapArea, event.position, m_UICamera.get());
  // No local point means that the tap cannot be placed on the strip, so nothing is sent.
  if (!local) return;
  if (const std::optional<int> offset = ResolveTapOffset(*local)) m_OnClickCell.OnNext(*offset);
}

// Finds which stage was tapped, as an offset from the middle page, by walking outwards over
// alternating gaps and tap bands. With a width of 100, a spacing of 20 and no change per step, the
// middle reaches to 50, the gap to 70 and the first band to 170. So x = 130 gives 1, x = -130
// gives -1, and x = 60 falls in a gap and gives nothing.
std::optional<int> CityHorizontalScroll::ResolveTapOffset(Vector2 local) const {
  const float x = local.x;
  const float half = m_ClickDirectionWidth / 2;
  // The position is rounded to the nearest page, so a strip resting a little off a stage is still
  // measured from that stage.
  const int page = static_cast<int>(std::nearbyint(m_CurrentScrollPosition));
  const auto onRing = [this](int index) { return index >= 0 && static_cast<float>(index) < EffectStageCount; };
  std::optional<int> offset;
  if (-half < x && x < half) {
    offset = 0;
  } else {
    const int side = x < 0 ? -1 : 1;
    const float distance = std::abs(x);
    float edge = half;
    float spacing = m_ClickDirectionSpacing;
    float width = m_ClickDirectionWidth;
    // Used while no setting is loaded. It is a named object because the reference below has to
    // stay valid through the loop.
    const CityCommonSetting::StagePointSetting defaults;
    const CityCommonSetting::StagePointSetting& points =
        m_CommonStageSetting ? m_CommonStageSetting->m_StagePoint : defaults;
    // Sizes change with each step to match stages that look narrower towards the sides. The walk
    // stops in a gap, in a band, or when the width drops below 0.
    for (int k = 1; width >= 0; ++k) {
      // Beyond the ring's ends the gap is computed differently. On page 0 that already applies to
      // the first step to the left, which leads to index -1.
      const float gap =
          onRing(page + side * k) ? spacing : points.ConvertOutofStageInterval(spacing) * kOutOfStageTapGapShare;
      const float start = edge + gap;
      if (edge < distance && distance <= start) return std::nullopt;
      const float end = start + width;
      if (start < distance && distance <= end) {
        offset = side * k;
        break;
      }
      // The spacing is kept from going below 0, so that neighbouring bands never overlap.
      spacing = std::max(spacing + m_ClickDirectionSpacingOffset, 0.0f);
      width += m_ClickDirectionWidthOffset;
      edge = end;
    }
  }
  if (!offset) return std::nullopt;
  // Here x is the lower and y the upper limit of the height in which a tap counts. A tap beyond
  // the ring's ends, such as offset -1 on page 0, is held to a pair of limits of its own.
  const Vector2 band = onRing(page + *offset) ? m_ClickDirectionTB : m_ClickOutStageTB;
  if (local.y < band.x || local.y > band.y) return std::nullopt;
  return offset;
}

REGISTER_COMPONENT(CityHorizontalScroll);

}  // namespace jorvel
