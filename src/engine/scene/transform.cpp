/*
 * Keeps the tree of transforms and works out where each one lies in the world. Setters store local
 * values and call `Invalidate`, which counts the change up to the root with `NoteChange` and flags
 * the cached matrix and rectangle of the whole subtree with `MarkStale`. Nothing is recomputed
 * until `localToWorld`, `rect` or `version` is read; `Refresh` then brings the ancestors up to
 * date first. A move in the tree is an `Unlink` followed by a `Link`, and the components' hooks
 * run once the links are in place.
 */
#include "engine/scene/transform.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace jorvel {
namespace {

// Makes a scale fit to divide by: (2, 0, 4) becomes (2, 1, 4).
Vector3 ZeroToOne(Vector3 scale) {
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(scale[axis]) < 1e-12f) scale[axis] = 1;
  }
  return scale;
}

}  // namespace

Transform& Transform::root() { return mParent ? mParent->root() : *this; }

bool Transform::IsChildOf(const Transform& ancestor) const {
  return this == &ancestor || (mParent && mParent->IsChildOf(ancestor));
}

void Transform::SetParent(Ref<Transform> parent, bool keepWorldPlacement) {
  if (parent.get() == mParent) return;
  if (parent && parent->IsChildOf(*this)) throw std::logic_error("An object cannot be put under itself: " + Path());

  // Read before the links change, since all of these are derived through the old parent.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  const Vector2 size = rect().size();
  Transform* oldParent = mParent;
  Scene& scene = sceneObject().scene();
  // `Link` counts the change along the new chain of parents, so the old chain has to be told here.
  if (mParent) mParent->NoteChange();
  Unlink();
  Link(parent.get(), scene);
  if (keepWorldPlacement) {
    // Stretched anchors would take the new parent's size: going from a parent 100 wide to one 300
    // wide, a full stretch keeps its width of 100 by a `sizeDelta` of -200.
    if (isRect()) SetSize(size);
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    SetLocalScale(mParent ? worldScale / ZeroToOne(mParent->lossyScale()) : worldScale);
  }

  // Activity settles before the notifications, which skip components that are not active and
  // enabled.
  sceneObject().FollowParentActivity();
  NotifyParentChanged();
  if (oldParent) oldParent->NotifyChildrenChanged();
  if (mParent) mParent->NotifyChildrenChanged();
}

// Needs a parent or a scene; a root that is set aside has neither.
std::vector<Transform*>& Transform::Siblings() const { return mParent ? mParent->mChildren : mScene->mRoots; }

// Appends as the last sibling. The transform must be out of its former list already, and `mParent`
// and `mScene` must be set before `Siblings` picks the new one.
void Transform::Link(Transform* parent, Scene& scene) {
  mParent = parent;
  mScene = parent ? nullptr : &scene;
  Siblings().push_back(this);
  Invalidate();
}

// Leaves `mParent` and `mScene` as they were, so `Siblings` still names the same list afterwards;
// `SetSiblingIndex` relies on that.
void Transform::Unlink() {
  // A root that is set aside is in no list.
  if (mParent || mScene) std::erase(Siblings(), this);
}

void Transform::NotifyChildrenChanged() {
  // By index, with the size read anew each time, because a hook may add a component and so move
  // the vector's storage.
  for (size_t i = 0; i < sceneObject().components().size(); ++i) {
    Component& component = *sceneObject().components()[i];
    if (component.isActiveAndEnabled()) Guarded(this, [&] { component.OnChildrenChanged(); });
  }
}

void Transform::NotifyParentChanged() {
  for (const Ref<Component>& component : GetComponentsInChildren<Component>()) {
    // Asked again here, as an earlier hook may have switched this one off.
    if (component->isActiveAndEnabled()) Guarded(this, [&] { component->OnParentChanged(); });
  }
}

Ref<Transform> Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? mChildren[index] : nullptr;
}

Ref<Transform> Transform::Find(std::string_view path) {
  if (path.empty()) return this;
  const size_t slash = path.find('/');
  const std::string_view step = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  if (step == ".") return Find(rest);
  if (step == "..") return mParent ? mParent->Find(rest) : nullptr;
  for (Transform* child : mChildren) {
    if (child->name() != step) continue;
    // Siblings may share a name: if the first "A" has no "B", "A/B" is still sought under the next
    // "A".
    if (Ref<Transform> found = child->Find(rest)) return found;
  }
  return nullptr;
}

int Transform::siblingIndex() const {
  return static_cast<int>(std::ranges::find(Siblings(), this) - Siblings().begin());
}

// The index counts after the removal: in A, B, C, D, moving A to 2 gives B, C, A, D. Clamping
// turns the INT32_MAX of `SetAsLastSibling` into the last place.
void Transform::SetSiblingIndex(int index) {
  index = std::clamp(index, 0, static_cast<int>(Siblings().size()) - 1);
  if (index == siblingIndex()) return;
  Unlink();
  Siblings().insert(Siblings().begin() + index, this);
  NoteChange();
  if (mParent) mParent->NotifyChildrenChanged();
}

Vector2 Transform::AnchorPoint() const {
  if (!isRect() || !mParent) return {};
  const Rect& area = mParent->rect();
  // With both anchors at (0, 1) in a parent of 200 by 100 whose pivot is its centre, this is
  // (-100, 50), the upper left corner.
  return area.min() + area.size() * glm::mix(anchorMin(), anchorMax(), pivot());
}

Vector3 Transform::localPosition() const { return mPlacement.position + Vector3(AnchorPoint(), 0); }

void Transform::SetLocalPosition(Vector3 position) {
  if (isRect()) position -= Vector3(AnchorPoint(), 0);
  if (std::exchange(mPlacement.position, position) != position) Invalidate();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  if (rotation == mPlacement.rotation) return;
  mPlacement.rotation = glm::normalize(rotation);
  // Kept in step with the rotation, as `localEulerAngles` reads the stored angles and not the
  // quaternion.
  mPlacement.eulerAngles = ToEuler(rotation);
  Invalidate();
}

Vector3 Transform::localEulerAngles() const {
  const Vector3& angles = mPlacement.eulerAngles;
  return {Repeat(angles.x, 360), Repeat(angles.y, 360), Repeat(angles.z, 360)};
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  if (std::exchange(mPlacement.eulerAngles, degrees) == degrees) return;
  mPlacement.rotation = FromEuler(degrees);
  Invalidate();
}

void Transform::SetLocalScale(Vector3 scale) {
  if (std::exchange(mPlacement.scale, scale) != scale) Invalidate();
}

void Transform::SetPosition(Vector3 position) {
  SetLocalPosition(mParent ? mParent->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const { return mParent ? mParent->rotation() * localRotation() : localRotation(); }

void Transform::SetRotation(Quaternion rotation) {
  // The conjugate of a unit quaternion is its inverse.
  SetLocalRotation(mParent ? glm::conjugate(mParent->rotation()) * rotation : rotation);
}

Vector3 Transform::lossyScale() const { return mParent ? mParent->lossyScale() * localScale() : localScale(); }

const Matrix4& Transform::localToWorld() const {
  if (mStale) Refresh();
  return mLocalToWorld;
}

Matrix4 Transform::worldToLocal() const {
  // Undoes scale, rotation and translation in the reverse of the order in which `Refresh` applies
  // them. Not cached: each call walks up to the root.
  Matrix4 inverse = glm::scale(Matrix4(1), 1.0f / ZeroToOne(localScale()));
  inverse = glm::translate(inverse * glm::mat4_cast(glm::conjugate(localRotation())), -localPosition());
  return mParent ? inverse * mParent->worldToLocal() : inverse;
}

uint32_t Transform::version() const {
  // Several changes between two reads count as one, since the number rises in `Refresh`.
  if (mStale) Refresh();
  return mVersion;
}

void Transform::MakeRect() {
  if (!std::exchange(mPlacement.isRect, true)) Invalidate();
}

void Transform::SetRectValue(Vector2& field, Vector2 value) {
  MakeRect();
  if (std::exchange(field, value) != value) Invalidate();
}

void Transform::SetAnchors(Vector2 min, Vector2 max) {
  SetAnchorMin(min);
  SetAnchorMax(max);
}

void Transform::SetAnchoredPosition(Vector2 position) {
  MakeRect();
  if (position == anchoredPosition()) return;
  mPlacement.position = Vector3(position, mPlacement.position.z);
  Invalidate();
}

void Transform::SetOffsets(Vector2 min, Vector2 max) {
  // Size first, because the position is derived from it: offsets (10, 20) and (-10, -20) give a
  // `sizeDelta` of (-20, -40) and, with a centred pivot, an anchored position of (0, 0).
  SetSizeDelta(max - min);
  SetAnchoredPosition(min + sizeDelta() * pivot());
}

const Rect& Transform::rect() const {
  if (mStale) Refresh();
  return mRect;
}

std::array<Vector3, 4> Transform::WorldCorners() const {
  const Vector2 low = rect().min();
  const Vector2 high = rect().max();
  return {TransformPoint({low, 0}), TransformPoint({low.x, high.y, 0}), TransformPoint({high, 0}),
          TransformPoint({high.x, low.y, 0})};
}

void Transform::CopyPlacement(const Transform& other) {
  mPlacement = other.mPlacement;
  Invalidate();
}

void Transform::NoteChange() {
  for (Transform* at = this; at; at = at->mParent) ++at->mTreeVersion;
}

void Transform::Invalidate() {
  NoteChange();
  MarkStale();
}

void Transform::MarkStale() {
  // Everything below is stale already, so repeated changes between reads stop here at once.
  if (std::exchange(mStale, true)) return;
  for (Transform* child : mChildren) child->MarkStale();
}

void Transform::Refresh() const {
  if (isRect()) {
    const Vector2 parentSize = mParent ? mParent->rect().size() : Vector2();
    // Anchors from 0 to 1 in a parent 200 wide with a `sizeDelta` of -20 give 180; a centred pivot
    // then puts the left edge at -90.
    const Vector2 size = parentSize * (anchorMax() - anchorMin()) + sizeDelta();
    mRect = {-size.x * pivot().x, -size.y * pivot().y, size.x, size.y};
  } else {
    mRect = {};
  }
  // Most objects are not turned, and the rotation's matrix would be the identity.
  Matrix4 local = localRotation() == Quaternion(1, 0, 0, 0) ? Matrix4(1) : glm::mat4_cast(localRotation());
  for (int axis = 0; axis < 3; ++axis) local[axis] *= mPlacement.scale[axis];
  local[3] = Vector4(localPosition(), 1);
  // Reading the parent's matrix refreshes the parent too, so a transform never becomes fresh under
  // a stale one, which `MarkStale` counts on.
  mLocalToWorld = mParent ? mParent->localToWorld() * local : local;
  ++mVersion;
  mStale = false;
}

}  // namespace jorvel
