/*
 * Holds a camera's view geometry and its ties to the render system. Points pass between world and
 * screen through the viewport, whose scale at a given distance comes from HalfViewAt. The
 * projection uses the same function, so that what is drawn and what is converted agree. The
 * camera's rotation and position are read anew on each call.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/prefab/fields.h"
#include "engine/render/render_system.h"

namespace jorvel {
namespace {

// Keeps a collapsed view from dividing by zero.
constexpr float kTiny = 1e-5f;

}  // namespace

// The target texture is not among these fields; it is set through SetTargetTexture alone.
void Camera::Describe(ComponentFields<Camera>& f) {
  f("orthographic", &Camera::mOrthographic);
  f("orthographicSize", &Camera::mOrthographicSize);
  f("fieldOfView", &Camera::mFieldOfView);
  f("nearClip", &Camera::mNearClip);
  f("farClip", &Camera::mFarClip);
  f("depth", &Camera::mDepth);
  f("rect", &Camera::mRect);
  f("clearMode", &Camera::mClearMode);
  f("backgroundColor", &Camera::mBackgroundColor);
  f("cullingMask", &Camera::mCullingMask);
  f("imageEffect", &Camera::mImageEffect);
}
REGISTER_COMPONENT(Camera);

Ref<Camera> Camera::Main() {
  for (Camera* camera : RenderSystem::Get().cameras() | std::views::reverse) {
    if (camera->sceneObject().tag() == kMainTag) return camera;
  }
  return nullptr;
}

void Camera::OnEnable() { RenderSystem::Get().AddCamera(*this); }

void Camera::OnDisable() { RenderSystem::Get().RemoveCamera(*this); }

void Camera::Render() {
  if (!mTargetTexture) throw std::logic_error("a camera without a target texture was asked to render");
  RenderSystem::Get().DrawToTexture(*this);
}

Rect Camera::pixelRect() const {
  const Vector2 whole = mTargetTexture ? mTargetTexture->size() : Vector2(Screen::size());
  // A rect that reaches past the edge is clipped: {0.5, 0, 1, 1} on an 800 x 600 target covers x
  // from 400 to 800, and the aspect follows from that part.
  const Rect inside = mRect.Intersection({0, 0, 1, 1});
  return Rect::FromCorners(inside.min() * whole, inside.max() * whole);
}

float Camera::aspect() const {
  const Vector2 size = glm::max(pixelRect().size(), kTiny);
  return size.x / size.y;
}

Vector2 Camera::HalfViewAt(float distance) const {
  const float height = mOrthographic ? mOrthographicSize : distance * std::tan(glm::radians(mFieldOfView) / 2);
  // WorldToViewportPoint divides by this, so a height near zero is replaced. A negative one, from
  // a point behind a perspective camera, keeps its sign.
  return Vector2(aspect(), 1) * (std::abs(height) < kTiny ? kTiny : height);
}

Matrix4 Camera::worldToView() const {
  // The inverse of the camera's pose: the position is taken off first, then the rotation undone by
  // its conjugate.
  return glm::translate(glm::mat4_cast(glm::conjugate(transform().rotation())), -transform().position());
}

Matrix4 Camera::projection() const {
  // A perspective frustum needs a near plane in front of the eye; an orthographic one may start at
  // zero or behind it.
  const float near = mOrthographic ? mNearClip : std::max(mNearClip, kTiny);
  const Vector2 half = HalfViewAt(near);
  // Left-handed for a view along +Z, with depth from -1 to 1 as Bounds::IsInView expects.
  return mOrthographic ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, near, mFarClip)
                       : glm::frustumLH_NO(-half.x, half.x, -half.y, half.y, near, mFarClip);
}

bool Camera::CanSee(const Bounds& bounds) const { return bounds.IsInView(projection() * worldToView()); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 seen = glm::conjugate(transform().rotation()) * (world - transform().position());
  // With a half height of 5, a point 2.5 above the axis gives 0.5, and so 0.75 in the viewport.
  return {Vector2(seen) / HalfViewAt(seen.z) * 0.5f + 0.5f, seen.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Vector3 seen((Vector2(viewport) * 2.0f - 1.0f) * HalfViewAt(viewport.z), viewport.z);
  return transform().position() + transform().rotation() * seen;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect area = pixelRect();
  return {(Vector2(screen) - area.min()) / glm::max(area.size(), kTiny), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect area = pixelRect();
  return {area.min() + Vector2(viewport) * area.size(), viewport.z};
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
  // Orthographic rays are parallel. Perspective ones spread by the half view at distance 1, which
  // matches the Z of 1 in the direction.
  const Vector2 spread = mOrthographic ? Vector2(0) : (viewport * 2.0f - 1.0f) * HalfViewAt(1);
  return {ViewportToWorldPoint({viewport, mNearClip}), transform().rotation() * glm::normalize(Vector3(spread, 1))};
}

}  // namespace jorvel
