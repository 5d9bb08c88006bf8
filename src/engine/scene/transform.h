// Where an object is: its place in the tree, and its position, rotation and scale relative to its parent.
//
// A transform that is a rect also has a size, and is placed by anchors in its parent's rectangle: the anchors are
// fractions of that rectangle, `sizeDelta` is added to the size that they span, and `anchoredPosition` runs from the
// anchors to the pivot. Setting any of those makes the transform a rect.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/tween/route.h"
#include "engine/tween/tween.h"

namespace jorvel {

class Scene;

class Transform final : public Component {
 public:
  Ref<Transform> parent() const { return mParent; }
  Transform& root();
  // An empty parent makes the object a root of its scene. A parent inside the object's own subtree throws.
  void SetParent(Ref<Transform> parent, bool keepWorldPlacement = true);
  // True for the transform itself too.
  bool IsChildOf(const Transform& ancestor) const;

  // Valid until the tree changes: walk `CopyChildren` when the loop may add, move or re-parent.
  std::span<Transform* const> children() const { return mChildren; }
  std::vector<Ref<Transform>> CopyChildren() const { return {mChildren.begin(), mChildren.end()}; }
  int childCount() const { return static_cast<int>(mChildren.size()); }
  Ref<Transform> GetChild(int index) const;
  // A relative path such as "Window/Title", which may hold "." and "..". Finds inactive objects too.
  Ref<Transform> Find(std::string_view path);

  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

  Vector3 localPosition() const;
  void SetLocalPosition(Vector3 position);
  Quaternion localRotation() const { return mPlacement.rotation; }
  void SetLocalRotation(Quaternion rotation);
  // Reads back the angles that were set, wrapped into [0, 360).
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(Vector3 degrees);
  Vector3 localScale() const { return mPlacement.scale; }
  void SetLocalScale(Vector3 scale);
  void SetLocalScale(float scale) { SetLocalScale(Vector3(scale)); }

  Vector3 position() const { return localToWorld()[3]; }
  void SetPosition(Vector3 position);
  Quaternion rotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 eulerAngles() const { return ToEuler(rotation()); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(FromEuler(degrees)); }
  // The product of the scales down to here.
  Vector3 lossyScale() const;
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  void Rotate(Vector3 localDegrees) { SetLocalRotation(localRotation() * FromEuler(localDegrees)); }
  void LookAt(Vector3 target, Vector3 up = {0, 1, 0}) { SetRotation(LookRotation(target - position(), up)); }

  const Matrix4& localToWorld() const;
  // An axis of scale 0 counts as scale 1 here, so that a flattened object can still be hit.
  Matrix4 worldToLocal() const;
  Vector3 TransformPoint(Vector3 local) const { return localToWorld() * Vector4(local, 1); }
  Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocal() * Vector4(world, 1); }
  // Changes whenever `localToWorld` or `rect` may have, so that users can cache what they derive from them.
  uint32_t version() const;
  // Changes whenever anything at or under the transform may have changed what it draws: a placement, the children or
  // their order, an object's activity, a component enabled or disabled, a graphic's mesh. What lies above is not
  // counted (`version` tells of that), so that users may keep what they learnt of a subtree.
  uint32_t treeVersion() const { return mTreeVersion; }
  // Tells the transform and everything above it that something at it changed.
  void NoteChange();

  bool isRect() const { return mPlacement.isRect; }
  // The local position so far becomes the anchored position.
  void MakeRect();
  Vector2 anchorMin() const { return mPlacement.anchorMin; }
  Vector2 anchorMax() const { return mPlacement.anchorMax; }
  Vector2 pivot() const { return mPlacement.pivot; }
  Vector2 sizeDelta() const { return mPlacement.sizeDelta; }
  Vector2 anchoredPosition() const { return mPlacement.position; }
  void SetAnchorMin(Vector2 anchor) { SetRectValue(mPlacement.anchorMin, anchor); }
  void SetAnchorMax(Vector2 anchor) { SetRectValue(mPlacement.anchorMax, anchor); }
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 pivot) { SetRectValue(mPlacement.pivot, pivot); }
  void SetSizeDelta(Vector2 size) { SetRectValue(mPlacement.sizeDelta, size); }
  void SetAnchoredPosition(Vector2 position);
  // From the lower left anchor to the lower left corner, and from the upper right anchor to that corner.
  Vector2 offsetMin() const { return anchoredPosition() - sizeDelta() * pivot(); }
  Vector2 offsetMax() const { return offsetMin() + sizeDelta(); }
  void SetOffsets(Vector2 min, Vector2 max);
  void SetOffsetMin(Vector2 offset) { SetOffsets(offset, offsetMax()); }
  void SetOffsetMax(Vector2 offset) { SetOffsets(offsetMin(), offset); }
  // Gives `rect` this size, whatever the anchors span.
  void SetSize(Vector2 size) { SetSizeDelta(sizeDelta() + size - rect().size()); }
  // In local space, where the pivot is the origin.
  const Rect& rect() const;
  // Lower left, upper left, upper right, lower right.
  std::array<Vector3, 4> WorldCorners() const;

  // Takes over every local value, those of the rect included.
  void CopyPlacement(const Transform& other);

  // Tweens whose target is this transform; tween/value_tween.h explains jumps, paths, punches and shakes.
  Tween TweenMove(Vector3 to, float duration);
  Tween TweenLocalMove(Vector3 to, float duration);
  Tween TweenLocalMoveX(float to, float duration);
  Tween TweenLocalMoveY(float to, float duration);
  Tween TweenAnchoredPosition(Vector2 to, float duration);
  Tween TweenAnchoredPositionY(float to, float duration);
  Tween TweenSizeDelta(Vector2 to, float duration);
  Tween TweenScale(Vector3 to, float duration);
  Tween TweenScale(float to, float duration) { return TweenScale(Vector3(to), duration); }
  Tween TweenScaleY(float to, float duration);
  Tween TweenLocalRotate(Vector3 degrees, float duration, RotateMode mode = RotateMode::Shortest);
  Tween TweenJump(Vector3 to, float height, int jumps, float duration);
  Tween TweenLocalJump(Vector3 to, float height, int jumps, float duration);
  Tween TweenPath(std::vector<Vector3> points, float duration, PathType type = PathType::CatmullRom,
                  int resolution = Route::kDefaultResolution);
  Tween TweenLocalPath(std::vector<Vector3> points, float duration, PathType type = PathType::CatmullRom,
                       int resolution = Route::kDefaultResolution);
  Tween TweenPunchPosition(Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  Tween TweenPunchRotation(Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  Tween TweenPunchScale(Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  Tween TweenShakePosition(Vector3 strength, float duration, int vibrato = 10, float randomness = 90,
                           bool fadeOut = true);
  Tween TweenShakeRotation(Vector3 strength, float duration, int vibrato = 10, float randomness = 90,
                           bool fadeOut = true);

 private:
  friend class SceneObject;
  friend class World;

  struct Placement {
    Vector3 position;  // x and y are anchored when this is a rect
    Quaternion rotation{1, 0, 0, 0};
    Vector3 eulerAngles;
    Vector3 scale{1};
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 sizeDelta;
    bool isRect = false;
  };

  std::vector<Transform*>& Siblings() const;
  void Link(Transform* parent, Scene& scene);
  void Unlink();
  void NotifyChildrenChanged();
  void NotifyParentChanged();
  Vector2 AnchorPoint() const;
  void SetRectValue(Vector2& field, Vector2 value);
  // A change of the transform's own placement: it and everything under it are stale.
  void Invalidate();
  void MarkStale();
  void Refresh() const;

  Transform* mParent = nullptr;
  Scene* mScene = nullptr;  // of a root only
  std::vector<Transform*> mChildren;
  Placement mPlacement;

  // When a transform is stale, so is everything under it.
  mutable bool mStale = true;
  mutable uint32_t mVersion = 0;
  uint32_t mTreeVersion = 0;
  mutable Matrix4 mLocalToWorld;
  mutable Rect mRect;
};

using RectTransform = Transform;

}  // namespace jorvel
