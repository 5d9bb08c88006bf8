// A scroll view: content that is dragged, thrown and wheeled behind a viewport. It moves in LateUpdate, on unscaled
// time. At rest it keeps no frame busy, and follows in each frame that runs what may have moved or resized its content.
// It does not clip; put a `RectMask` on the viewport.
#pragma once

#include "engine/prefab/listeners.h"
#include "engine/scene/updates.h"
#include "engine/ui/events/pointer_event.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/widgets/scrollbar.h"

namespace jorvel {

// How far content follows a finger that has pulled it `stretch` past its end: less and less, and never a whole view.
float GetRubberDelta(float stretch, float viewSize);

// Subclasses that override Awake, OnDisable or LateUpdate must call these.
class ScrollRect : public Component,
                   public IPotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  // Carries the normalised position, in each frame in which the content moved or changed size.
  Listeners<Vector2> onValueChanged;

  Ref<Transform> content() const { return mContent; }
  void SetContent(Ref<Transform> content) {
    mContent = content;
    WakeUpdates(*this);
  }
  // By default the view's own rectangle.
  Transform& viewport() { return mViewport ? *mViewport : transform(); }
  bool horizontal() const { return mHorizontal; }
  void SetHorizontal(bool on) { mHorizontal = on; }
  bool vertical() const { return mVertical; }
  void SetVertical(bool on) { mVertical = on; }
  MovementType movementType() const { return mMovementType; }
  void SetMovementType(MovementType type) { mMovementType = type; }
  bool inertia() const { return mInertia; }
  void SetInertia(bool on) { mInertia = on; }
  Ref<Scrollbar> horizontalScrollbar() const { return mHorizontalScrollbar; }
  Ref<Scrollbar> verticalScrollbar() const { return mVerticalScrollbar; }

  // (0, 0) shows the content's lower left corner and (1, 1) its upper right.
  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float position) { ScrollTo(Axis::Horizontal, position); }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float position) { ScrollTo(Axis::Vertical, position); }

  // Of the content, in units a second.
  Vector2 velocity() const { return mVelocity; }
  void SetVelocity(Vector2 velocity) {
    mVelocity = velocity;
    WakeUpdates(*this);
  }
  void StopMovement() { mVelocity = {0, 0}; }

  void OnPotentialDrag(const PointerEventData& event) override;
  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;
  void OnScroll(const PointerEventData& event) override;

  static void Describe(ComponentFields<ScrollRect>& f);

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  // Whether the next frame moves the content, as this frame's LateUpdate left it. A subclass that moves it too adds
  // its own reasons.
  virtual bool IsMoving();

 private:
  friend class Scrollbar;

  // Both in the viewport's units. Content that is smaller than the view is padded to its size.
  struct Extent {
    Rect view;
    Rect content;

    Vector2 hidden() const { return content.size() - view.size(); }
    Vector2 Normalized() const;
    bool operator==(const Extent&) const = default;
  };

  bool Scrolls(Axis axis) const { return axis == Axis::Horizontal ? mHorizontal : mVertical; }
  Extent Measure();
  // The move that would bring the content back within its ends after it had moved by `move`.
  Vector2 Overrun(const Extent& extent, Vector2 move = {0, 0}) const;
  void MoveContent(Vector2 move);
  void ScrollTo(Axis axis, float position);
  void FollowScrollbar(const Scrollbar& bar);
  void Coast(float deltaTime);
  void ShowOn(const Ref<Scrollbar>& bar, Axis axis, const Extent& extent) const;

  Ref<Transform> mContent;
  Ref<Transform> mViewport;
  bool mHorizontal = false;
  bool mVertical = true;
  MovementType mMovementType = MovementType::Elastic;
  float mElasticity = 0.1f;
  bool mInertia = true;
  float mDecelerationRate = 0.135f;
  float mWheelStep = 90;
  Ref<Scrollbar> mHorizontalScrollbar;
  Ref<Scrollbar> mVerticalScrollbar;
  bool mAutoHideScrollbars = true;

  bool mDragging = false;
  Vector2 mPointerStart{0};
  Vector2 mContentStart{0};
  Vector2 mVelocity{0};
  Vector2 mLastPosition{0};
  Extent mLastExtent;
};

}  // namespace jorvel
