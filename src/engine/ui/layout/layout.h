// Automatic layout. Elements say how much room they want; controllers (groups and fitters) size and place rectangles.
// Widths are settled before heights, so that a text can wrap. Stale layouts are rebuilt in Phase::Layout.
#pragma once

#include <cstdint>

#include "engine/scene/scene_object.h"

namespace jorvel {

enum class Axis { Horizontal, Vertical };

inline float& Along(Vector2& vector, Axis axis) { return vector[static_cast<int>(axis)]; }
inline float Along(const Vector2& vector, Axis axis) { return vector[static_cast<int>(axis)]; }

// A negative size means "no opinion".
struct LayoutSizes {
  float min = -1;
  float preferred = -1;
  // The element's share of the room that is left over.
  float flexible = -1;
  // The most that the element asks for, whatever the others on its object would ask; its least still wins.
  float max = -1;
};

// Implemented by components that have a size of their own: images, texts, groups.
// Call `Layout::MarkDirty` when the answer changes.
class ILayoutElement {
 public:
  // When the height is asked for, the width of the rectangle is already final.
  virtual LayoutSizes GetLayoutSizes(Axis axis) = 0;
  // Among the elements of one object the highest priority wins, then the largest size.
  virtual int layoutPriority() const { return 0; }

 protected:
  ~ILayoutElement() = default;
};

// A digest of the sizes that a layout was made from.
class LayoutStamp {
 public:
  void Add(uint64_t value) { mHash = (mHash ^ value) * 0x100000001b3 + (mHash >> 29); }
  void Add(Vector2 value);
  bool operator==(const LayoutStamp&) const = default;

 private:
  uint64_t mHash = 1;
};

// The base of groups and fitters. Subclasses that override OnEnable or OnDisable must call these.
class LayoutController : public Component {
 public:
  // Runs from the leaves to the root.
  virtual void CalculateLayoutInput(Axis) {}
  // Runs from the root to the leaves.
  virtual void SetLayout(Axis axis) = 0;

  void SetDirty() { mDirty = true; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Adds what the layout depends on; it is rebuilt when that changes. The rectangle's own size is always watched.
  virtual void Watch(LayoutStamp&) {}

  template <class T>
  void SetProperty(T& property, const T& value) {
    if (property == value) return;
    property = value;
    SetDirty();
  }

 private:
  friend class LayoutSystem;

  LayoutStamp TakeStamp();

  LayoutStamp mStamp;
  bool mDirty = true;
};

namespace Layout {

// What the elements on an object ask for together; never negative, `preferred` is at least `min`, and no more than the
// smallest `max` unless `min` is.
LayoutSizes SizesOf(Transform& rect, Axis axis);

// Tells the controllers on the object and on its parent that its wishes have changed.
void MarkDirty(Transform& rect);

// Lays out the object and everything active below it now, for code that needs the sizes in this frame.
void ForceRebuild(Transform& rect);

// Rebuilds every stale layout now.
void Flush();

// Sets the size that the rectangle ends up with, whatever its anchors.
void SetSize(Transform& rect, Axis axis, float size);

}  // namespace Layout
}  // namespace jorvel
