// Turns drags on its object into a scroll position that counts items, from 0 to `DataCount` - 1, and carries it on
// afterwards: by inertia, back from beyond an end, onto a whole item, or where a caller sends it. The owner may also
// turn it by the wheel. It draws nothing; a `ScrollCanvas` listens to it. It runs on unscaled time.
#pragma once

#include <optional>

#include "engine/async/observable.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/updates.h"
#include "engine/ui/events/pointer_event.h"

namespace jorvel {

class ScrollPositionController : public Component,
                                 public IBeginDragHandler,
                                 public IDragHandler,
                                 public IEndDragHandler {
 public:
  enum class ScrollDirection { Vertical, Horizontal };
  // `Unrestricted` has no ends, for a list that loops.
  enum class MovementType { Unrestricted, Elastic, Clamped };

  struct Snap {
    bool Enable = true;
    // In items a second.
    float VelocityThreshold = 0.5f;
    float Duration = 0.3f;

    static void Describe(ComponentFields<Snap>& f);
  };

  Observable<float> OnUpdatePosition() const { return m_OnUpdatePosition; }
  // The item that a movement is heading for.
  Observable<int> OnItemSelected() const { return m_OnItemSelected; }
  // A movement has come to rest on an item.
  Observable<float> OnArrivalPlace() const { return m_OnArrivalPlace; }
  Observable<> OnBeginDrag() const { return m_OnBeginDrag; }
  Observable<> OnEndDrag() const { return m_OnEndDrag; }

  // A looping list takes the shorter way.
  void ScrollTo(float index, float duration, Ease ease = Ease::InOutCubic);
  void JumpTo(float index);
  // Throws the list, at so many items a second.
  void Scroll(float velocity);
  // Switched on at rest, it settles the list at once.
  void SetSnap(bool value);
  // Refusing drags also ends the one under way.
  void SetOperate(bool canOperate);
  // Turns the list by so many items, as a drag would, but never beyond an end. The position eases after the wheel;
  // once the wheel has been still for a moment it lets go as a finger does, settling on an item when snapping. A
  // finger that drags has the list to itself.
  void Wheel(float items);

  int DataCount() const { return m_DataCount; }
  void SetDataCount(int count) {
    m_DataCount = count;
    WakeUpdates(*this);
  }
  // Items for each viewport's length of drag.
  float Sensitivity() const { return m_ScrollSensitivity; }
  void SetSensitivity(float sensitivity) {
    m_ScrollSensitivity = sensitivity;
    WakeUpdates(*this);
  }
  // The share of the velocity that is left after a second.
  float DecelerationRate() const { return m_DecelerationRate; }
  void SetDecelerationRate(float rate) {
    m_DecelerationRate = rate;
    WakeUpdates(*this);
  }
  MovementType Movement() const { return m_MovementType; }
  void SetMovement(MovementType type) {
    m_MovementType = type;
    WakeUpdates(*this);
  }

  float Position() const { return m_CurrentScrollPosition; }
  float Velocity() const { return mVelocity; }
  bool CanOperate() const { return m_CanOperate; }
  bool CanSnap() const { return m_Snap.Enable; }
  bool IsAutoScroll() const { return m_AutoScrollState.Enable; }
  // Also while the wheel turns it.
  bool IsDragging() const { return mIsDragging; }
  bool IsSnapping() const { return mIsSnapping; }

  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;

  static void Describe(ComponentFields<ScrollPositionController>& f);

 private:
  struct AutoScrollState {
    bool Enable = false;
    // The pull back from beyond an end, which has no duration or target of its own.
    bool Elastic = false;
    float Duration = 0;
    double StartTime = 0;
    float EndScrollPosition = 0;
    jorvel::Ease Ease = jorvel::Ease::InOutCubic;

    void Reset() { *this = {}; }
  };

  // What the wheel has asked for, until it lets go.
  struct WheelTurn {
    float target = 0;
    float stillSeconds = 0;
  };

  // At rest, with nothing to carry on, it rests until a drag, the wheel or a call moves it.
  void Update() override;
  bool IsStill() const;
  void OnDisable() override { StopDragging(); }

  void StopDragging();
  void FollowWheel(float deltaTime);
  bool BeginPullBackIfOverrun();
  void PullBack(float deltaTime);
  void ScrollOn();
  void Coast(float deltaTime);
  void UpdatePosition(float position);
  void Arrive(float position, float place);

  std::optional<Vector2> PointerInViewport(const PointerEventData& event) const;
  float LastIndex() const { return static_cast<float>(std::max(m_DataCount - 1, 0)); }
  float NearestItem(float position) const;
  // What brings the position back to the nearest end.
  float CalculateOffset(float position) const;
  float CalculateDestinationIndex(float index) const;
  float CalculateClosestPosition(float index) const;
  float GetCircularPosition(float position) const { return Repeat(position, LastIndex() + 1); }

  Ref<Transform> m_Viewport;
  ScrollDirection m_DirectionOfRecognize = ScrollDirection::Vertical;
  MovementType m_MovementType = MovementType::Elastic;
  float m_Elasticity = 0.1f;
  float m_ScrollSensitivity = 1;
  bool m_Inertia = true;
  float m_DecelerationRate = 0.02f;
  Snap m_Snap;
  int m_DataCount = 3;
  bool m_CanOperate = true;

  Subject<float> m_OnUpdatePosition;
  Subject<int> m_OnItemSelected;
  Subject<float> m_OnArrivalPlace;
  Subject<> m_OnBeginDrag;
  Subject<> m_OnEndDrag;

  AutoScrollState m_AutoScrollState;
  Vector2 m_PointerStartLocalPosition{0};
  // Also where a timed scroll began.
  float m_DragStartScrollPosition = 0;
  float m_CurrentScrollPosition = 0;
  float m_PrevScrollPosition = 0;
  float mVelocity = 0;
  bool mIsDragging = false;
  bool mIsSnapping = false;
  std::optional<WheelTurn> mWheel;
};

}  // namespace jorvel
