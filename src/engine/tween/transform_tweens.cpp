/*
 * Offers the tweens of a transform's position, angles, scale and size. Each method pairs a getter
 * and setter of Transform into a ChannelAccess bound to `this`, then passes it with the end value
 * to a general tween function. The same `this` goes along as the target, which ties the tween to
 * the transform whose bare pointer the access holds.
 */
#include "engine/scene/transform.h"
#include "engine/tween/value_tween.h"

namespace jorvel {
namespace {

// The values serve as indices into a Vector4, so kX must stay 0 and kY 1.
enum Axis { kX, kY };

// The members are template arguments so that thousands of tweens call them directly.
template <auto Get, auto Set>
ChannelAccess Access(Transform* transform) {
  // The getter's return type decides how the channels are turned back: a Vector2 such as (3, 4)
  // travels as (3, 4, 0, 0) and reaches the setter as a Vector2 again. The captured pointer is not
  // owned, so neither function may run once the transform is gone.
  return ChannelAccess::Of([transform] { return (transform->*Get)(); },
                           [transform](auto value) { (transform->*Set)(value); });
}

// The spelled-out type selects the setter that takes a Vector3; an `auto` template argument could
// not choose among overloads.
constexpr void (Transform::*kSetScale)(Vector3) = &Transform::SetLocalScale;
// This and the next ones are pointers to functions: Position(this) builds the access for one
// transform.
constexpr auto Position = Access<&Transform::position, &Transform::SetPosition>;
constexpr auto LocalPosition = Access<&Transform::localPosition, &Transform::SetLocalPosition>;
constexpr auto AnchoredPosition = Access<&Transform::anchoredPosition, &Transform::SetAnchoredPosition>;
constexpr auto SizeDelta = Access<&Transform::sizeDelta, &Transform::SetSizeDelta>;
constexpr auto Scale = Access<&Transform::localScale, kSetScale>;
constexpr auto LocalAngles = Access<&Transform::localEulerAngles, &Transform::SetLocalEulerAngles>;

// Leaves the other axes to whoever else moves them.
Tween TweenAxis(Transform* target, const ChannelAccess& whole, Axis axis, float to, float duration) {
  // Reads the whole value afresh on each write and replaces one number: (3, 4, 5) with kY and 9
  // becomes (3, 9, 5). A value remembered from the start would undo what a tween of another axis
  // has done since. Both lambdas hold copies of `whole`, since they outlive this call.
  const auto set = [whole, axis](float number) {
    Vector4 value = whole.get();
    value[axis] = number;
    whole.set(value);
  };
  // The tween sees a single number in the first channel, even for kY, so `to` goes into the first
  // channel as well.
  return TweenChannels(target, ChannelAccess::Of([whole, axis] { return whole.get()[axis]; }, set), ToChannels(to),
                       duration);
}

Tween TweenRotation(Transform* target, ChannelAccess angles, Vector3 to, float duration, RotateMode mode) {
  // Only Shortest goes through TweenAngles. Other modes pass the degrees on as plain numbers, so
  // 370 is not reduced to 10 here.
  if (mode == RotateMode::Shortest) return TweenAngles(target, std::move(angles), to, duration);
  return TweenChannels(target, std::move(angles), ToChannels(to), duration);
}

}  // namespace

Tween Transform::TweenMove(Vector3 to, float duration) {
  return TweenChannels(this, Position(this), ToChannels(to), duration);
}

Tween Transform::TweenLocalMove(Vector3 to, float duration) {
  return TweenChannels(this, LocalPosition(this), ToChannels(to), duration);
}

Tween Transform::TweenLocalMoveX(float to, float duration) {
  return TweenAxis(this, LocalPosition(this), kX, to, duration);
}

Tween Transform::TweenLocalMoveY(float to, float duration) {
  return TweenAxis(this, LocalPosition(this), kY, to, duration);
}

Tween Transform::TweenAnchoredPosition(Vector2 to, float duration) {
  return TweenChannels(this, AnchoredPosition(this), ToChannels(to), duration);
}

// The anchored position is a pair like its tween above, and the axis write puts x back as it has
// just been read.
Tween Transform::TweenAnchoredPositionY(float to, float duration) {
  return TweenAxis(this, AnchoredPosition(this), kY, to, duration);
}

Tween Transform::TweenSizeDelta(Vector2 to, float duration) {
  return TweenChannels(this, SizeDelta(this), ToChannels(to), duration);
}

Tween Transform::TweenScale(Vector3 to, float duration) {
  return TweenChannels(this, Scale(this), ToChannels(to), duration);
}

Tween Transform::TweenScaleY(float to, float duration) { return TweenAxis(this, Scale(this), kY, to, duration); }

Tween Transform::TweenLocalRotate(Vector3 degrees, float duration, RotateMode mode) {
  return TweenRotation(this, LocalAngles(this), degrees, duration, mode);
}

Tween Transform::TweenJump(Vector3 to, float height, int jumps, float duration) {
  // Qualified, since the plain name would find this member and not the free function. The same
  // goes for the three methods that follow.
  return jorvel::TweenJump(this, Position(this), to, height, jumps, duration);
}

Tween Transform::TweenLocalJump(Vector3 to, float height, int jumps, float duration) {
  return jorvel::TweenJump(this, LocalPosition(this), to, height, jumps, duration);
}

Tween Transform::TweenPath(std::vector<Vector3> points, float duration, PathType type, int resolution) {
  // `points` is this call's own copy and is moved on; the path is walked in the space of Position,
  // or of LocalPosition in the local form.
  return jorvel::TweenPath(this, Position(this), std::move(points), duration, type, resolution);
}

Tween Transform::TweenLocalPath(std::vector<Vector3> points, float duration, PathType type, int resolution) {
  return jorvel::TweenPath(this, LocalPosition(this), std::move(points), duration, type, resolution);
}

Tween Transform::TweenPunchPosition(Vector3 punch, float duration, int vibrato, float elasticity) {
  // Punches and shakes of position work on the local value, so a parent that moves meanwhile still
  // carries the transform along.
  return TweenPunch(this, LocalPosition(this), punch, duration, vibrato, elasticity);
}

Tween Transform::TweenPunchRotation(Vector3 punch, float duration, int vibrato, float elasticity) {
  return TweenPunch(this, LocalAngles(this), punch, duration, vibrato, elasticity);
}

Tween Transform::TweenPunchScale(Vector3 punch, float duration, int vibrato, float elasticity) {
  return TweenPunch(this, Scale(this), punch, duration, vibrato, elasticity);
}

Tween Transform::TweenShakePosition(Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut) {
  // `strength` is given per axis, so a 0 there asks for no shake along that axis.
  return TweenShake(this, LocalPosition(this), strength, duration, vibrato, randomness, fadeOut);
}

Tween Transform::TweenShakeRotation(Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut) {
  return TweenShake(this, LocalAngles(this), strength, duration, vibrato, randomness, fadeOut);
}

}  // namespace jorvel
