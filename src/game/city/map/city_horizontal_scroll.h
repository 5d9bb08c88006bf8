// The input strip of the city map: a screen-space strip that turns the player's drags, flicks and taps into a scroll
// position counted in stages (0 is the first stage of the ring) and into tapped-cell offsets. The drag physics are
// the `ScrollPositionController`'s and the cells the `CellController`'s, both on the strip's object; the strip sets
// them up, filters and republishes their events, and decides which cell a tap hit. The wheel (and a touchpad's two
// fingers) turns the map as a drag does. The special mode's map does not scroll: there a drag spins the background
// instead.
#pragma once

#include <map>

#include "engine/ui/events/pointer_event.h"
#include "game/city/map/city_object.h"
#include "game/ui/scroll/scroll_position_controller.h"

namespace jorvel {

class CellController;
class CityCommonSetting;

class CityHorizontalScroll : public CityObject,
                             public IPointerDownHandler,
                             public IPointerUpHandler,
                             public IPointerClickHandler,
                             public IBeginDragHandler,
                             public IDragHandler,
                             public IEndDragHandler,
                             public IScrollHandler {
 public:
  using MovementType = ScrollPositionController::MovementType;

  // Position and velocity.
  Observable<std::pair<float, float>> OnUpdateScroll() const { return m_OnUpdateScroll; }
  Observable<int> OnFirstCreateCell() const { return m_OnFirstCreateCell; }
  // The tapped cell, counted from the selected one.
  Observable<int> OnClickCell() const { return m_OnClickCell; }
  // Where a scroll came to rest; held back while a finger drags.
  Observable<float> OnArrivalScroll() const { return m_OnArrivalScroll; }

  float ScrollVelocity() const;
  int ScrollCount() const;
  float CurrentScrollPosition() const { return m_CurrentScrollPosition; }
  bool IsStartedScroll() const { return m_IsStartedScroll; }

  // These write straight into the position controller.
  void SetSensitivity(float value);
  void SetDecelerationRate(float value);
  void SetMovement(MovementType movement);
  void SetCanSnap(bool value);
  void RevertScrollSetting();

  // Runs once.
  void StartScrollSystem(int create_count, int start_index, int city_id);
  // An absent value leaves its switch alone.
  void SetGestureEvent(std::optional<bool> can_touch, std::optional<bool> can_click, std::optional<bool> can_scroll);
  void PauseScrollSystem();
  void ResumeScrollSystem();
  // Throws the strip at so many stages a second.
  void Scroll(float velocity);
  // A duration of 0 jumps.
  void Scroll(float index, float duration, Ease ease);
  float GetOffsetPage(float value) const;

  // Which cell a tap at this point of the cell container hit, as an offset from the selected one.
  std::optional<int> ResolveTapOffset(Vector2 local) const;

  std::vector<Ref<Camera>> IgnoreCommonSettingCamera() override;
  void OnAutoStalkMoveStage_Exit(StateMode /*next*/) {}

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  void OnPointerClick(const PointerEventData& event) override;
  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;
  void OnScroll(const PointerEventData& event) override;

  static void Describe(ComponentFields<CityHorizontalScroll>& f);

  bool CanTouchEvent = false;
  bool CanClickEvent = true;
  bool CanScrollEvent = true;
  float EffectStageCount = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

  Task<> OnCity_Enter() override;
  Task<> OnPhotogram_Enter() override;
  Task<> OnAutoStalkMoveStage_Enter() override;
  Task<> OnStoryDemo_Enter() override;
  Task<> OnInspectionReward_Enter() override;
  Task<> OnInspectionShowStageButtonStep_Enter() override;

 private:
  static constexpr int kNoPointer = -999;

  Task<> Initialize();
  Task<> EndEnter();
  bool ForwardsPositions() const;
  void ForwardArrival(float position);
  void StopTimedScrollIfRunning();
  void FinishRelease(int pointerId);
  void StartSpin();
  bool IsSpinCity() const;

  // Where taps count; the values are the fallbacks when the prefab sets none.
  float m_ClickDirectionWidth = 150;
  float m_ClickDirectionWidthOffset = -5;
  float m_ClickDirectionSpacing = 142.5f;
  float m_ClickDirectionSpacingOffset = -10;
  Vector2 m_ClickDirectionTB{-295, -165};
  Vector2 m_ClickOutStageTB{-295, -45};
  // Stages that one notch of the wheel turns.
  float m_WheelStages = 1;
  Ref<CellController> m_CellController;
  Ref<ScrollPositionController> m_ScrollPosition;
  // The cells' container, in whose local space taps are resolved.
  Ref<Transform> m_TapArea;

  bool m_IsStartedScroll = false;
  std::map<int, Vector2> m_Touches;
  bool m_Pressed = false;
  std::optional<bool> m_PreStartScroll;
  Subject<std::pair<float, float>> m_OnUpdateScroll;
  Subject<int> m_OnFirstCreateCell;
  Subject<int> m_OnClickCell;
  Subject<float> m_OnArrivalScroll;
  Ref<Camera> m_UICamera;
  std::optional<float> m_ArrivalPosition;
  Subscription m_ArrivalDisposable;
  bool m_DefaultScrollSnap = true;
  float m_DefaultScrollSensitivity = 3;
  float m_DefaultScrollDecelerationRate = 0.1f;
  MovementType m_DefaultScrollMovement = MovementType::Unrestricted;
  float m_CurrentScrollPosition = 0;
  bool m_CanScrollCancel = false;
  int m_CityID = 0;
  // Whose stage point section spaces the taps beyond the ring's ends; set once loaded.
  std::shared_ptr<const CityCommonSetting> m_CommonStageSetting;

  // Lives from the entry into City to the next change.
  int firstPressId = kNoPointer;
  Vector2 dragPos{0};
  float dragVelocity = 0;
  Subscription mSpin;
  Subscription mReleaseWait;
};

}  // namespace jorvel
