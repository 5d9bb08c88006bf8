/*
 * Moves a property by blending its channels between a start and an end value and writing the
 * result back through its `ChannelAccess`. Each `Tween...` function at the end builds one of the
 * timelines and hands it to `StartTimeline`. `Begin` reads the start value and lets `Plan` settle
 * the end value; after that `Show` asks `ValueAt` for the value at a given progress and sets it.
 * The derived timelines change just `Plan` and `ValueAt`, so they share the rules for relative
 * values, swapped ends and repeats.
 */
#include "engine/tween/value_tween.h"

#include "engine/scene/random.h"
#include "engine/tween/timeline.h"

namespace jorvel {
namespace {

// Takes a property from its start value straight to an end value.
class ValueTimeline : public Timeline {
 public:
  ValueTimeline(Object* target, ChannelAccess access, Vector4 to, float duration, Ease ease = Ease::OutQuad)
      : Timeline(target, duration, ease), mAccess(std::move(access)), mTo(to) {}

  // Counts only before `Begin` has run, since the flag is read there and in the `Plan` it calls.
  void SetRelative(bool relative) override { mRelative = relative; }

  void SwapEnds() override {
    // The start value must be known before the swap. With the property at 3 and an end of 10, it
    // jumps to 10 and plays back to 3; the later `Begin` returns early and leaves the swapped ends
    // alone.
    Begin();
    std::swap(mFrom, mTo);
    mAccess.set(mFrom);
  }

 protected:
  // Once the start value is known.
  virtual void Plan() {}
  // Progress 1 gives `mTo` itself, free of rounding. An ease may overshoot: progress 1.1 from 0 to
  // 10 gives 11.
  virtual Vector4 ValueAt(float progress) const { return progress == 1 ? mTo : LerpUnclamped(mFrom, mTo, progress); }

  ChannelAccess mAccess;
  Vector4 mFrom{0};
  // Holds an offset until `Begin` if the tween is relative, and the final value from then on.
  Vector4 mTo;
  bool mRelative = false;

 private:
  void Begin() final {
    // Runs once, so that a restart keeps the first start value and a relative offset is not added
    // twice.
    if (std::exchange(mPlanned, true)) return;
    mFrom = mAccess.get();
    if (mRelative) mTo += mFrom;
    Plan();
  }

  void Show(float progress, int repeats) final {
    // Each repeat shifts the value by the whole distance. From 2 to 5, progress 0.5 with 2 repeats
    // gives 3.5 + 6 = 9.5.
    mAccess.set(ValueAt(progress) + (mTo - mFrom) * static_cast<float>(repeats));
  }

  bool mPlanned = false;
};

class AngleTimeline : public ValueTimeline {
 public:
  using ValueTimeline::ValueTimeline;

 private:
  void Plan() override {
    if (mRelative) return;
    // The remainder lies within -180 to 180. From 350 to 10 the difference of -340 becomes 20, so
    // the end is 370. Relative angles skip this and may turn further than half way round.
    for (int axis = 0; axis < 3; ++axis) mTo[axis] = mFrom[axis] + std::remainder(mTo[axis] - mFrom[axis], 360.0f);
  }
};

class JumpTimeline : public ValueTimeline {
 public:
  JumpTimeline(Object* target, ChannelAccess access, Vector3 to, float height, int jumps, float duration)
      : ValueTimeline(target, std::move(access), ToChannels(to), duration, Ease::Linear),
        mHeight(height),
        mJumps(static_cast<float>(std::max(jumps, 1))) {}

 private:
  Vector4 ValueAt(float progress) const override {
    // `hop` is the progress within the present hop, and the parabola is 0 at its ends and
    // `mHeight` in its middle. With 2 jumps, progress 0.25 gives hop 0.5, the first peak. Clamping
    // keeps an overshooting ease from beginning another hop.
    const float hop = Repeat(Clamp01(progress) * mJumps, 1);
    return ValueTimeline::ValueAt(progress) + Vector4(0, 4 * mHeight * hop * (1 - hop), 0, 0);
  }

  float mHeight;
  float mJumps;
};

class PathTimeline : public ValueTimeline {
 public:
  PathTimeline(Object* target, ChannelAccess access, std::vector<Vector3> points, float duration, PathType type,
               int resolution)
      : ValueTimeline(target, std::move(access), {}, duration),
        mPoints(std::move(points)),
        mType(type),
        mResolution(resolution) {}

 private:
  void Plan() override {
    const Vector3 start(mFrom);
    if (mRelative) {
      for (Vector3& point : mPoints) point += start;
    }
    // The route has to begin where the property is, but a first point equal to that is not
    // doubled. An empty list becomes the start point alone.
    if (mPoints.empty() || mPoints.front() != start) mPoints.insert(mPoints.begin(), start);
    // The end passed to the constructor was just a filler. The last point replaces it, so that
    // `Show` shifts repeats by the distance from start to finish.
    mTo = ToChannels(mPoints.back());
    mPath.emplace(std::move(mPoints), mType, mResolution);
  }

  // `mPath` is empty until `Plan` has filled it, so `Begin` must come first.
  Vector4 ValueAt(float progress) const override { return ToChannels(mPath->PointAt(progress)); }

  std::vector<Vector3> mPoints;
  PathType mType;
  int mResolution;
  std::optional<Route> mPath;
};

// Swings through offsets from the start value, and ends on it.
class SwingTimeline : public ValueTimeline {
 public:
  SwingTimeline(Object* target, ChannelAccess access, Curve<Vector3> offsets, float duration)
      : ValueTimeline(target, std::move(access), {}, duration, Ease::Linear), mOffsets(std::move(offsets)) {}

 private:
  // Equal ends make the shift for repeats zero, so incremental loops do not drift.
  void Plan() override { mTo = mFrom; }
  Vector4 ValueAt(float progress) const override { return mFrom + ToChannels(mOffsets.Evaluate(progress)); }

  Curve<Vector3> mOffsets;
};

// `offsetOf(swing, strength)` gives each turning point; the strength falls from 1 towards 0.
template <class OffsetOf>
Curve<Vector3> Swings(float duration, int vibrato, OffsetOf offsetOf) {
  // At least 2, so that there is one turning point between the start and the end. One second at a
  // vibrato of 10 gives 9 turning points, the first at 0.5 / 9.5 and the last at 8.5 / 9.5 of the
  // time.
  const int count = std::max(static_cast<int>(duration * static_cast<float>(vibrato)), 2);
  std::vector<Curve<Vector3>::Key> keys{{0, Vector3(0)}};
  for (int swing = 0; swing < count - 1; ++swing) {
    // The way out is half a swing long, and so takes half the time.
    const float time = (static_cast<float>(swing) + 0.5f) / (static_cast<float>(count) - 0.5f);
    // With a count of 10 the strengths run 1, 0.9, 0.8 and so on down to 0.2; the key at time 1
    // then brings the offset to 0.
    const float strength = 1 - static_cast<float>(swing) / static_cast<float>(count);
    keys.push_back({time, offsetOf(swing, strength), swing == 0 ? Ease::OutSine : Ease::InOutSine});
  }
  keys.push_back({1, Vector3(0), Ease::InOutSine});
  return Curve<Vector3>(std::move(keys));
}

}  // namespace

Tween TweenChannels(Object* target, ChannelAccess access, Vector4 to, float duration) {
  return StartTimeline(std::make_shared<ValueTimeline>(target, std::move(access), to, duration));
}

Tween TweenAngles(Object* target, ChannelAccess access, Vector3 to, float duration) {
  return StartTimeline(std::make_shared<AngleTimeline>(target, std::move(access), ToChannels(to), duration));
}

Tween TweenJump(Object* target, ChannelAccess access, Vector3 to, float height, int jumps, float duration) {
  return StartTimeline(std::make_shared<JumpTimeline>(target, std::move(access), to, height, jumps, duration));
}

Tween TweenPath(Object* target, ChannelAccess access, std::vector<Vector3> points, float duration, PathType type,
                int resolution) {
  return StartTimeline(
      std::make_shared<PathTimeline>(target, std::move(access), std::move(points), duration, type, resolution));
}

Tween TweenPunch(Object* target, ChannelAccess access, Vector3 punch, float duration, int vibrato, float elasticity) {
  // Even swings go out along `punch`, odd ones to the other side. A punch of 10 with elasticity
  // 0.5 and 10 swings gives 10, -4.5, 8 and so on; elasticity 0 makes the odd swings return just
  // to the start.
  Curve<Vector3> offsets = Swings(duration, vibrato, [&](int swing, float strength) {
    return punch * strength * (swing % 2 == 0 ? 1 : -Clamp01(elasticity));
  });
  return StartTimeline(std::make_shared<SwingTimeline>(target, std::move(access), std::move(offsets), duration));
}

Tween TweenShake(Object* target, ChannelAccess access, Vector3 strength, float duration, int vibrato, float randomness,
                 bool fadeOut) {
  float heading = EngineRandom::Range(0.0f, 360.0f);
  Curve<Vector3> offsets = Swings(duration, vibrato, [&](int swing, float fading) {
    // `heading` carries over from one swing to the next, so this relies on `Swings` calling once
    // for each swing, in order. The jolts are drawn here, when the tween is made, and loops and
    // restarts repeat them.
    heading += 180 + EngineRandom::Range(-randomness, randomness);
    const Vector3 direction(std::cos(glm::radians(heading)), std::sin(glm::radians(heading)), swing % 2 == 0 ? 1 : -1);
    return direction * strength * (fadeOut ? fading : 1);
  });
  return StartTimeline(std::make_shared<SwingTimeline>(target, std::move(access), std::move(offsets), duration));
}

}  // namespace jorvel
