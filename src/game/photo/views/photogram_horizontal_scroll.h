// The touch layer of photo mode: the strip of cells under the viewfinder, one per stage of the city. Dragging it
// turns the city's ring, two fingers pinch the zoom, and one finger gives a gesture vector; the photo mode controller
// passes the three streams on to the city map. On the desktop the wheel stands in for the pinch.
//
// Dragging, inertia and snapping are the `ScrollPositionController`'s and the cells the `CellController`'s, both on the
// strip's object; this part configures, starts and stops them, and follows the fingers.
#pragma once

#include <optional>

#include "engine/base/ordered_map.h"
#include "engine/tween/ease.h"
#include "engine/ui/events/pointer_event.h"
#include "game/photo/photogram_object.h"

namespace jorvel {

class Camera;
class Canvas;
class CanvasScaler;
class CellController;
class GraphicRaycaster;
class ScrollPositionController;

class PhotogramHorizontalScroll : public PhotogramObject,
                                  public IPointerDownHandler,
                                  public IPointerUpHandler,
                                  public IBeginDragHandler,
                                  public IDragHandler,
                                  public IEndDragHandler,
                                  public IScrollHandler {
 public:
  // The fingers seen at the last change; above 2 means three or more.
  enum class TouchMode : uint8_t { None = 0, Move = 1, Pinch = 2 };

  // The aspect that the strip's canvas is laid out for.
  static constexpr Vector2 BASE_RESOLUTION{3, 4};
  // What one notch of the wheel does to the pinch value.
  static constexpr float kWheelPinchStep = 0.05f;

  // Position and velocity; never without a scroll position controller.
  Observable<std::pair<float, float>> OnUpdateScroll() const;
  Observable<float> OnUpdatePinchValue() const { return m_OnUpdatePinchValue; }
  Observable<Vector2> OnUpdateGesture() const { return m_OnUpdateGesture; }
  TouchMode CurrentTouchMode() const { return m_TouchMode; }
  float CurrentPinchValue() const { return m_CurrentPinchValue; }
  // The stage in view, fractional between two.
  float CurrentScrollPosition() const { return m_CurrentScrollPosition; }
  bool IsStartedScroll() const { return m_IsStartedScroll; }

  // Once; later calls do nothing.
  void StartScrollSystem(int create_count, float start_index);
  // A duration of 0 jumps.
  void Scroll(float index, float duration, Ease ease);
  // The zoom slider's value: the pinch value becomes 1 - value01. Before the strip is in view, it is the zoom that the
  // next photo mode starts at, in place of the default.
  void ForceSetPinchValue(float value01);
  void PauseScrollSystem();
  void ResumeScrollSystem();
  // The cell container's anchored position and size; (0, 0, 1, 1) without one.
  Rect GetContainerRect() const;

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;
  void OnScroll(const PointerEventData& event) override;

  static void Describe(ComponentFields<PhotogramHorizontalScroll>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;

  Task<> OnSleep_Enter() override { return SetStateEnterEnableAsync(false); }
  Task<> OnFocus_Enter() override;
  Task<> OnPhotographing_Enter() override { return SetStateEnterEnableAsync(false); }
  Task<> OnSelectFrame_Enter() override { return SetStateEnterEnableAsync(false); }
  Task<> OnStoreAlbum_Enter() override { return SetStateEnterEnableAsync(false); }
  Task<> OnDirectPhotographing_Enter() override { return SetStateEnterEnableAsync(false); }

 private:
  Task<> SetUp();
  Task<> SetStateEnterEnableAsync(bool flag);
  void RecordTouch(const PointerEventData& event);
  void ChangeTouchMode(int count);
  void TrackPinch();
  void TrackMove();
  void SetPinchValue(float value);
  void SyncScrollSpeed();

  TouchMode m_TouchMode = TouchMode::None;
  Vector4 m_FovScrollSensitivity{5, 5, 0.045f, 0.045f};
  float m_PinchSensitivity = 0.005f;
  float m_DefaultZoom = 0.8f;
  Ref<CellController> m_CellController;
  Ref<ScrollPositionController> m_ScrollPosition;
  Ref<Canvas> m_Canvas;
  Ref<CanvasScaler> m_Scaler;
  Ref<GraphicRaycaster> m_Raycaster;
  bool m_IsStartedScroll = false;
  std::optional<bool> m_PrePauseScroll;
  std::optional<bool> m_PreStartedScroll;
  Ref<Camera> m_UICamera;
  OrderedMap<int, Vector2> m_Touches;
  Vector2 m_MovePosition{0};
  float m_PinchRange = 0;
  int m_PrevTouchCount = 0;
  float m_CurrentPinchValue = 0;
  bool m_Pressed = false;
  Subject<float> m_OnUpdatePinchValue;
  float m_CurrentScrollPosition = 0;
  Subject<Vector2> m_OnUpdateGesture;
  Subscription m_ModeUpdateDisposable;
  Vector2 m_CurrentScrollSensitivity{1, 1};
  std::optional<float> m_BootScrollPos;
  std::optional<float> m_BootPinchValue;
};

}  // namespace jorvel
