/*
 * Turns touches and the wheel into a scroll position with its velocity, a pinch value from 0 to 1,
 * and a gesture vector. Awake starts SetUp, which readies the canvas, hides it and goes to Sleep;
 * StartScrollSystem switches the cells and the scrolling on. The press, drag and release handlers
 * only keep m_Touches up to date. A check made once a frame passes a changed finger count to
 * ChangeTouchMode, which picks pinch tracking, move tracking or neither. Positions and zooms asked
 * for during Sleep are stored, and applied when Focus is entered from there.
 */
#include "game/photo/views/photogram_horizontal_scroll.h"

#include <algorithm>

#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "game/assets/res_manager.h"
#include "game/city/map/settings/city_common_setting.h"
#include "game/ui/scroll/cell_controller.h"
#include "game/ui/scroll/scroll_position_controller.h"

namespace jorvel {

REGISTER_COMPONENT(PhotogramHorizontalScroll);

namespace {

constexpr float kReferenceHeight = 1383;

float ScreenAspect() { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

}  // namespace

void PhotogramHorizontalScroll::Describe(ComponentFields<PhotogramHorizontalScroll>& f) {
  f("m_FovScrollSensitivity", &PhotogramHorizontalScroll::m_FovScrollSensitivity);
  f("m_PinchSensitivity", &PhotogramHorizontalScroll::m_PinchSensitivity);
  f("m_DefaultZoom", &PhotogramHorizontalScroll::m_DefaultZoom);
  f("m_CellController", &PhotogramHorizontalScroll::m_CellController).Optional();
  f("m_ScrollPosition", &PhotogramHorizontalScroll::m_ScrollPosition).Optional();
  f("m_Canvas", &PhotogramHorizontalScroll::m_Canvas).Optional();
  f("m_Scaler", &PhotogramHorizontalScroll::m_Scaler).Optional();
  f("m_Raycaster", &PhotogramHorizontalScroll::m_Raycaster).Optional();
}

void PhotogramHorizontalScroll::Awake() {
  PhotogramObject::Awake();
  if (!m_CellController) m_CellController = GetComponentInChildren<CellController>(true);
  if (!m_ScrollPosition) m_ScrollPosition = GetComponentInChildren<ScrollPositionController>(true);
  // Both parts stay switched off until StartScrollSystem has given them their counts; a Scroll
  // call before that switches the position controller on as well.
  if (m_CellController) m_CellController->SetEnabled(false);
  if (m_ScrollPosition) m_ScrollPosition->SetEnabled(false);
  StartTask(SetUp());
}

void PhotogramHorizontalScroll::OnDestroy() {
  m_Touches.clear();
  m_OnUpdatePinchValue.OnCompleted();
  m_OnUpdateGesture.OnCompleted();
  m_ModeUpdateDisposable.Dispose();
  m_UICamera = nullptr;
  m_CellController = nullptr;
  m_ScrollPosition = nullptr;
  PhotogramObject::OnDestroy();
}

Task<> PhotogramHorizontalScroll::SetUp() {
  co_await NextFrame(Phase::PreUpdate);
  std::shared_ptr<CityCommonSetting> common =
      co_await ResManager::Instance().Load<CityCommonSetting>(AddressableKeyEnum::City_CommonSetting);
  // Default settings stand in when the load gives nothing, since SetupCanvas below is reached
  // through the pointer unchecked.
  if (!common) common = std::make_shared<CityCommonSetting>();
  if (!m_Canvas) m_Canvas = GetComponentInParent<Canvas>();
  if (!m_Scaler) m_Scaler = GetComponentInParent<CanvasScaler>();
  if (!m_Raycaster) m_Raycaster = GetComponentInParent<GraphicRaycaster>();
  common->Setting().SetupCanvas(m_Canvas, m_Scaler, m_Raycaster);
  // Only a canvas in camera mode gets a UI camera. In the other modes m_UICamera stays null, and
  // RecordTouch puts each finger at the origin.
  if (m_Canvas && m_Canvas->renderMode() == RenderMode::Camera) {
    m_UICamera = GetComponentInParent<Camera>();
    if (m_UICamera) m_Canvas->SetWorldCamera(m_UICamera);
  }
  if (m_Canvas) m_Canvas->SetEnabled(false);
  // The reference width comes to 3 / 4 * 1383 = 1037.25.
  if (m_Scaler)
    m_Scaler->SetReferenceResolution({BASE_RESOLUTION.x / BASE_RESOLUTION.y * kReferenceHeight, kReferenceHeight});
  if (m_Raycaster) m_Raycaster->SetEnabled(false);
  SetCanChangeMode(true);
  ChangeMode(StateMode::Sleep);
}

Observable<std::pair<float, float>> PhotogramHorizontalScroll::OnUpdateScroll() const {
  if (!m_ScrollPosition) return {};
  // The stream holds its own reference and checks it at each position, so a controller that has
  // gone in the meantime gives velocity 0.
  const Ref<ScrollPositionController> controller = m_ScrollPosition;
  return controller->OnUpdatePosition().Select(
      [controller](float position) { return std::pair(position, controller ? controller->Velocity() : 0.0f); });
}

// ---- Starting, moving, pausing

void PhotogramHorizontalScroll::StartScrollSystem(int create_count, float start_index) {
  if (std::exchange(m_IsStartedScroll, true)) return;
  if (m_CellController) {
    m_CellController->SetEnabled(true);
    m_CellController->CreateCount = create_count;
    // Wider than 3:4, the cells stand further apart, so that one still spans a stage.
    m_CellController->SetScrollIntervalRatio((BASE_RESOLUTION.x / BASE_RESOLUTION.y / ScreenAspect() - 1) * 300);
  }
  if (!m_ScrollPosition) return;
  m_ScrollPosition->SetEnabled(true);
  m_ScrollPosition->SetDataCount(create_count);
  m_ScrollPosition->OnUpdatePosition().Subscribe(this, [this](float position) { m_CurrentScrollPosition = position; });
  Scroll(start_index, 0, Ease::InOutCubic);
  // Fingers are counted once a frame and not in the handlers, so several events in one frame lead
  // to one mode change at most. ChangeTouchMode stores the count in m_PrevTouchCount, which keeps
  // the condition false until the count changes again.
  const auto touchCount = [this] { return static_cast<int>(m_Touches.size()); };
  const auto countChanged = [this, touchCount] { return touchCount() != m_PrevTouchCount; };
  EveryFrameOfWhere(this, countChanged).Subscribe(this, [this, touchCount] { ChangeTouchMode(touchCount()); });
}

void PhotogramHorizontalScroll::Scroll(float index, float duration, Ease ease) {
  if (!m_ScrollPosition) return;
  m_ScrollPosition->SetEnabled(true);
  duration > 0 ? m_ScrollPosition->ScrollTo(index, duration, ease) : m_ScrollPosition->JumpTo(index);
  // OnFocus_Enter jumps to m_BootScrollPos, or to 1 without it, so a position set in Sleep would
  // be lost if it were not kept here.
  if (Mode() == StateMode::Sleep) m_BootScrollPos = index;
}

// A filled m_PrePauseScroll means paused, and its value is what CanOperate gave before. A second
// pause must return early: it would store the false set by the first, and the resume would then
// leave the strip locked.
void PhotogramHorizontalScroll::PauseScrollSystem() {
  if (!m_ScrollPosition || m_PrePauseScroll) return;
  if (!m_IsStartedScroll) {
    m_PreStartedScroll = true;
    return;
  }
  m_PrePauseScroll = m_ScrollPosition->CanOperate();
  m_ScrollPosition->SetOperate(false);
}

void PhotogramHorizontalScroll::ResumeScrollSystem() {
  if (!m_ScrollPosition || !m_PrePauseScroll) return;
  // A pause asked for before the start is undone by the first resume of a later pause, which then holds on.
  if (m_PreStartedScroll) {
    m_PreStartedScroll.reset();
    return;
  }
  // Reads the stored answer and empties the field in one step. A strip that could not be operated
  // before the pause stays that way, and a further resume does nothing.
  m_ScrollPosition->SetOperate(*std::exchange(m_PrePauseScroll, std::nullopt));
}

Rect PhotogramHorizontalScroll::GetContainerRect() const {
  const Ref<Transform> container = m_CellController ? m_CellController->CellContainer() : nullptr;
  if (!container || !container->isRect()) return {0, 0, 1, 1};
  // The size that the container spans, also when it stretches with its parent.
  const Vector2 at = container->anchoredPosition();
  const Vector2 size = container->rect().size();
  return {at.x, at.y, size.x, size.y};
}

// ---- Fingers

void PhotogramHorizontalScroll::RecordTouch(const PointerEventData& event) {
  const Vector3 world = m_UICamera ? m_UICamera->ScreenToWorldPoint({event.position, 0}) : Vector3(0);
  // A pointer overwrites its own earlier point, so the size of the map is the number of fingers.
  m_Touches.insert_or_assign(event.pointerId, Vector2(world));
}

void PhotogramHorizontalScroll::OnPointerDown(const PointerEventData& event) {
  if (!m_IsStartedScroll) return;
  RecordTouch(event);
  m_Pressed = true;
}

void PhotogramHorizontalScroll::OnPointerUp(const PointerEventData& event) {
  if (!m_IsStartedScroll) return;
  m_Pressed = false;
  const int pointer = event.pointerId;
  if (!event.dragging || !m_ScrollPosition) {
    m_Touches.erase(pointer);
    return;
  }
  // A finger still dragging counts until its drag has ended.
  auto release = std::make_shared<Subscription>();
  *release = EveryFrameOf(this).Subscribe(this, [this, pointer, release] {
    // Checked each frame until the controller has let go. The handle is shared so that the
    // callback can end its own subscription after OnPointerUp has returned.
    if (m_ScrollPosition && m_ScrollPosition->IsDragging()) return;
    m_Touches.erase(pointer);
    release->Dispose();
  });
}

void PhotogramHorizontalScroll::OnBeginDrag(const PointerEventData& event) {
  if (m_Pressed && m_IsStartedScroll) RecordTouch(event);
}

void PhotogramHorizontalScroll::OnDrag(const PointerEventData& event) {
  if (m_Pressed && m_IsStartedScroll) RecordTouch(event);
}

void PhotogramHorizontalScroll::OnEndDrag(const PointerEventData& event) {
  if (m_Pressed && m_IsStartedScroll) RecordTouch(event);
}

// Without two fingers the wheel pinches: up spreads, down closes.
void PhotogramHorizontalScroll::OnScroll(const PointerEventData& event) {
  if (!m_IsStartedScroll || Mode() != StateMode::Focus) return;
  SetPinchValue(m_CurrentPinchValue + event.scrollDelta.y * kWheelPinchStep);
}

void PhotogramHorizontalScroll::ChangeTouchMode(int count) {
  m_ModeUpdateDisposable.Dispose();
  std::vector<Vector2> points;
  for (const auto& [pointer, point] : m_Touches) points.push_back(point);
  // The cap keeps the count within the enum's single byte. Three fingers store 3, which neither
  // TrackPinch nor TrackMove accepts.
  m_TouchMode = static_cast<TouchMode>(std::min(count, 255));
  if (count == 2) {
    if (m_ScrollPosition) m_ScrollPosition->JumpTo(m_CurrentScrollPosition);
    PauseScrollSystem();
    m_PinchRange = glm::distance(points[0], points[1]);
    SetPinchValue(m_CurrentPinchValue);
    m_ModeUpdateDisposable = EveryFrameOf(this).Subscribe(this, [this] { TrackPinch(); });
  } else if (count == 1) {
    m_MovePosition = points[0];
    m_OnUpdateGesture.OnNext(Vector2(0));
    m_ModeUpdateDisposable = EveryFrameOf(this).Subscribe(this, [this] { TrackMove(); });
  } else {
    // Reached with no finger or with three or more. Going from two fingers to one does not pass
    // here, so the scrolling stays paused after a pinch while one finger is still down.
    ResumeScrollSystem();
  }
  m_PrevTouchCount = count;
}

void PhotogramHorizontalScroll::TrackPinch() {
  if (m_TouchMode != TouchMode::Pinch || m_Touches.size() != 2) return;
  const float distance = glm::distance(m_Touches.begin()->second, std::next(m_Touches.begin())->second);
  if (distance == m_PinchRange) return;
  // At the default sensitivity, fingers going from 300 to 340 units apart turn 0.5 into 0.5 - (300
  // - 340) * 0.005 = 0.7.
  SetPinchValue(m_CurrentPinchValue - (m_PinchRange - distance) * m_PinchSensitivity);
  // The base moves along even when the value was clamped, so closing the fingers after spreading
  // them too far acts at once.
  m_PinchRange = distance;
}

void PhotogramHorizontalScroll::TrackMove() {
  // m_PrePauseScroll is still set when a pinch has left one finger down, and that finger must not
  // give gestures.
  if (m_TouchMode != TouchMode::Move || m_Touches.size() != 1 || m_PrePauseScroll) return;
  const Vector2 point = m_Touches.begin()->second;
  if (point == m_MovePosition) return;
  // Sends only the step since the last report: 10 units at a sensitivity of 0.045 give 0.45.
  m_OnUpdateGesture.OnNext((point - m_MovePosition) * m_CurrentScrollSensitivity.y);
  m_MovePosition = point;
}

void PhotogramHorizontalScroll::ForceSetPinchValue(float value01) {
  const float pinch = 1 - std::clamp(value01, 0.0f, 1.0f);
  if (Mode() == StateMode::Sleep || Mode() == StateMode{}) {
    m_BootPinchValue = pinch;
    return;
  }
  // Stops the finger tracking, so that a pinch in progress does not overwrite the given value.
  // Tracking comes back with the next change of the finger count.
  m_ModeUpdateDisposable.Dispose();
  SetPinchValue(pinch);
}

void PhotogramHorizontalScroll::SetPinchValue(float value) {
  m_CurrentPinchValue = std::clamp(value, 0.0f, 1.0f);
  m_OnUpdatePinchValue.OnNext(m_CurrentPinchValue);
  SyncScrollSpeed();
}

void PhotogramHorizontalScroll::SyncScrollSpeed() {
  // Pinch 1 takes x and z of m_FovScrollSensitivity, pinch 0 takes y and w. At 0.8, t is 0.2, a
  // fifth of the way from the first to the second.
  const float t = 1 - m_CurrentPinchValue;
  m_CurrentScrollSensitivity = {std::lerp(m_FovScrollSensitivity.x, m_FovScrollSensitivity.y, t),
                                std::lerp(m_FovScrollSensitivity.z, m_FovScrollSensitivity.w, t)};
  if (m_ScrollPosition) m_ScrollPosition->SetSensitivity(m_CurrentScrollSensitivity.x);
}

// ---- Modes

Task<> PhotogramHorizontalScroll::OnFocus_Enter() {
  // Coming back from another mode, such as Photographing, keeps position and zoom. m_DefaultZoom
  // is already a pinch value, so it is not turned round as in ForceSetPinchValue.
  if (PrevMode() == StateMode::Sleep || PrevMode() == StateMode{}) {
    Scroll(m_BootScrollPos.value_or(1), 0, Ease::InOutCubic);
    m_BootScrollPos.reset();
    SetPinchValue(std::exchange(m_BootPinchValue, std::nullopt).value_or(m_DefaultZoom));
  }
  co_await SetStateEnterEnableAsync(true);
}

Task<> PhotogramHorizontalScroll::SetStateEnterEnableAsync(bool flag) {
  if (m_Canvas) m_Canvas->SetEnabled(flag);
  if (m_Raycaster) m_Raycaster->SetEnabled(flag);
  SetCanChangeMode(true);
  SetStability();
  co_await NextFrame();
}

}  // namespace jorvel
