// Tweens of any number, vector or colour. The functions given are called only while `target` lives, so they may
// capture it plainly; a null target ties the tween to nothing.
#pragma once

#include "engine/tween/channels.h"
#include "engine/tween/route.h"
#include "engine/tween/tween.h"

namespace jorvel {

// From the value that the property has when the tween starts.
Tween TweenChannels(Object* target, ChannelAccess access, Vector4 to, float duration);

//   TweenProperty(*this, &Image::fillAmount, &Image::SetFillAmount, 1.0f, 0.3f)
template <class Owner, class Getter, class Setter, class T>
Tween TweenProperty(Owner& target, Getter get, Setter set, T to, float duration) {
  return TweenChannels(&target, ChannelAccess::Of(target, get, set), ToChannels(to), duration);
}

//   TweenValue(this, 0.0f, 10.0f, 0.5f, [this](float x) { MoveArrows(x); })
template <class T, class Setter>
Tween TweenValue(Object* target, T from, std::type_identity_t<T> to, float duration, Setter set) {
  return TweenChannels(target, ChannelAccess::Of([from] { return from; }, std::move(set)), ToChannels(to), duration);
}

// For the channels as angles in degrees, each by the shorter way round.
Tween TweenAngles(Object* target, ChannelAccess access, Vector3 to, float duration);
// Hops `jumps` times on the way, `height` above the straight line.
Tween TweenJump(Object* target, ChannelAccess access, Vector3 to, float height, int jumps, float duration);
// From where it is through all the points, at an even pace before easing.
Tween TweenPath(Object* target, ChannelAccess access, std::vector<Vector3> points, float duration, PathType type,
                int resolution);
// Springs out by `punch` and settles back. `vibrato` is swings a second; `elasticity` (0 to 1) is how far it swings to
// the other side.
Tween TweenPunch(Object* target, ChannelAccess access, Vector3 punch, float duration, int vibrato, float elasticity);
// Jolts to and fro, up to `strength` on each axis. `randomness` is the degrees by which a jolt may stray from
// straight back.
Tween TweenShake(Object* target, ChannelAccess access, Vector3 strength, float duration, int vibrato, float randomness,
                 bool fadeOut);

}  // namespace jorvel
