/*
 * Drives three kinds of motion. Bounder runs one endless routine in which the speed of each
 * landing sets the squash and the next bounce. CrossMoveObjectEffect runs a task that draws a
 * fresh path for each crossing, hands it to a tween and waits for its end. TweensRestWhileHidden
 * has no motion of its own; it pauses and plays the tweens of its transform as the object is
 * hidden and shown.
 */
#include "game/ui/effects/looping_motions.h"

#include "engine/prefab/fields.h"

namespace jorvel {
namespace {

constexpr int kTriesForAHeight = 5;

// The frame's length in thirtieths of a second: 1 at 30 frames a second, 0.5 at 60. Speeds are
// multiplied by it to keep the pace much the same at other frame rates.
float Thirtieths() { return Time::deltaTime() * 30; }

float Draw(Types::Random& random, Vector2 range) { return random.Range(range.x, range.y); }

}  // namespace

REGISTER_COMPONENT(Bounder);
REGISTER_COMPONENT(CrossMoveObjectEffect);
REGISTER_COMPONENT(TweensRestWhileHidden);

Tween TweensRestWhileHidden::On(Transform& target, Tween tween) {
  // One component serves all the tweens of a transform, so a second is not added.
  if (!target.GetComponent<TweensRestWhileHidden>()) target.sceneObject().AddComponent<TweensRestWhileHidden>();
  return tween;
}

void TweensRestWhileHidden::OnEnable() { Tweens::Of(transform()).Play(); }

void TweensRestWhileHidden::OnDisable() { Tweens::Of(transform()).Pause(); }

void Bounder::Describe(ComponentFields<Bounder>& f) {
  f("mJumpingVeclocity", &Bounder::mJumpingVeclocity);
  f("mFallVeclocity", &Bounder::mFallVeclocity);
  f("mBoundStopVeclocity", &Bounder::mBoundStopVeclocity);
  f("mBoundPer", &Bounder::mBoundPer);
  f("mBoundScalePer", &Bounder::mBoundScalePer);
  f("mScaleReturnVeclocity", &Bounder::mScaleReturnVeclocity);
  f("mBoundScaleXPer", &Bounder::mBoundScaleXPer);
  f("mSpantime", &Bounder::mSpantime);
}

void Bounder::Start() {
  mGroundPos = transform().localPosition();
  StartRoutine(Hop());
}

// The first enabling comes before Start, when the ground is not yet known, so Start begins the
// first hop. Later ones begin anew with a full jump from wherever the object was, and Fly still
// lands it on the same ground.
void Bounder::OnEnable() {
  StopAllRoutines();
  if (mGroundPos) StartRoutine(Hop());
}

Task<> Bounder::Hop() {
  for (float speed = mJumpingVeclocity;;) {
    const float landing = co_await Fly(speed);
    if (mBoundScalePer > 0) co_await Squash(landing);
    // With the defaults at 30 frames a second, a jump at 20 lands at 18 and bounces at 9, lands at
    // 7 and bounces at 3.5, then lands at 2.5. The next bounce would be 1.25, not above 3, so it
    // rests and jumps at 20 again.
    speed = landing * mBoundPer;
    if (speed <= mBoundStopVeclocity) {
      if (mSpantime > 0) co_await WaitSeconds(mSpantime);
      speed = mJumpingVeclocity;
    }
    // Fly takes its first step at once, so without this wait it would move twice in the frame of a
    // landing, and a flight that lands on its first step could loop without ever giving up the
    // frame.
    co_await NextFrame();
  }
}

Task<float> Bounder::Fly(float speed) {
  while (true) {
    speed -= Thirtieths() * mFallVeclocity;
    Vector3 position = transform().localPosition();
    position.y = std::max(position.y + speed * Thirtieths(), mGroundPos->y);
    transform().SetLocalPosition(position);
    // The speed is tested too, because an object that is only taking off may still be at ground
    // height in a frame of no length.
    if (position.y <= mGroundPos->y && speed <= 0) co_return -speed;
    co_await NextFrame();
  }
}

// Works like a spring: the height shrinks at first, and the recovery turns it round. A landing at
// 18 with mBoundScalePer 0.02 goes through 0.74, 0.58 and 0.52, where the width is 1.48, and is
// back after seven steps of a thirtieth. mScaleReturnVeclocity must be above 0 for it to recover.
Task<> Bounder::Squash(float landingSpeed) {
  float speed = -landingSpeed * mBoundScalePer;
  for (float height = 1;; co_await NextFrame()) {
    speed += Thirtieths() * mScaleReturnVeclocity;
    height = std::max(height + speed * Thirtieths(), 0.0f);
    if (height >= 1) break;
    transform().SetLocalScale({1 + (1 - height) * mBoundScaleXPer, height, 1});
  }
  // The last step overshoots 1 and is not shown, so the scale is set to exactly 1.
  transform().SetLocalScale(1);
}

void CrossMoveObjectEffect::Describe(ComponentFields<CrossMoveObjectEffect>& f) {
  f("m_TargetObject", &CrossMoveObjectEffect::m_TargetObject);
  f("m_HasAutoPlay", &CrossMoveObjectEffect::m_HasAutoPlay);
  f("m_FirstPlayDelay", &CrossMoveObjectEffect::m_FirstPlayDelay);
  f("m_AngleDirection", &CrossMoveObjectEffect::m_AngleDirection);
  f("m_Pathes", &CrossMoveObjectEffect::m_Pathes);
  f("m_Duration", &CrossMoveObjectEffect::m_Duration);
  f("m_CanPathReverseMoveScaleX", &CrossMoveObjectEffect::m_CanPathReverseMoveScaleX);
  f("m_UseEasePriset", &CrossMoveObjectEffect::m_UseEasePriset);
  f("m_EasePriset", &CrossMoveObjectEffect::m_EasePriset);
  f("m_EaseCustomize", &CrossMoveObjectEffect::m_EaseCustomize);
  f("m_TopDownInterval", &CrossMoveObjectEffect::m_TopDownInterval);
  f("m_IntervalRatio", &CrossMoveObjectEffect::m_IntervalRatio);
  f("m_IsCurveMove", &CrossMoveObjectEffect::m_IsCurveMove);
  f("m_MoveReverseRatio", &CrossMoveObjectEffect::m_MoveReverseRatio);
  f("m_CanReverseMoveScaleX", &CrossMoveObjectEffect::m_CanReverseMoveScaleX);
  f("m_LoopInterval", &CrossMoveObjectEffect::m_LoopInterval);
  f("m_LoopCount", &CrossMoveObjectEffect::m_LoopCount);
  f("m_Resolution", &CrossMoveObjectEffect::m_Resolution);
}

void CrossMoveObjectEffect::Start() {
  // Face sets the scale from this value and does not flip the current one, so repeated calls
  // cannot add up. It has to be read before the first crossing.
  if (m_TargetObject) m_DefaultTargetScaleX = m_TargetObject->localScale().x;
  if (m_HasAutoPlay) Play();
}

void CrossMoveObjectEffect::Play() {
  m_Tween.Kill();
  if (m_TargetObject) StartTask(GetCancellationToken(std::string(PLAY_LOOP_CT_KEY), true), [this] { return Run(); });
}

Task<> CrossMoveObjectEffect::Run() {
  Types::Random random;
  if (m_FirstPlayDelay != Vector2(0)) {
    m_TargetObject->sceneObject().SetActive(false);
    co_await WaitSeconds(Draw(random, m_FirstPlayDelay));
    m_TargetObject->sceneObject().SetActive(true);
  }
  for (int loops = m_LoopCount;;) {
    co_await PlayImmediate(&random);
    // The count is tested after a crossing: 0 gives one crossing, 2 gives three.
    if (loops != LOOP_INFINITY && loops-- < 1) break;
    co_await WaitRealSeconds(Draw(random, m_LoopInterval));
  }
}

Task<> CrossMoveObjectEffect::PlayImmediate(Types::Random* random) {
  // Relies on the two horizontal directions coming first in the enum.
  if (!m_TargetObject || !random || m_AngleDirection > TrackDirection::RightToLeft) co_return;
  const bool reverse = m_MoveReverseRatio > 0 && random->Lottery(m_MoveReverseRatio);
  // The inequality acts as an exclusive or: a reversed crossing goes left if the direction is
  // LeftToRight, and right if it is RightToLeft.
  const bool leftward = reverse != (m_AngleDirection == TrackDirection::RightToLeft);
  std::vector<Vector3> path = DrawPath(*random);
  if (leftward) std::ranges::reverse(path);

  // The tween sets out from where the object is, so the first point is set here and only the rest
  // are passed on.
  m_TargetObject->SetLocalPosition(path.front());
  const bool mirrored = reverse && m_CanReverseMoveScaleX;
  Face(mirrored);
  m_Tween = m_TargetObject->TweenLocalPath({path.begin() + 1, path.end()}, Draw(*random, m_Duration),
                                           m_IsCurveMove ? PathType::CatmullRom : PathType::Linear, m_Resolution);
  m_UseEasePriset ? m_Tween.Ease(m_EasePriset) : m_Tween.Ease(m_EaseCustomize);
  if (m_CanPathReverseMoveScaleX) {
    m_Tween.OnUpdate(Bind(this, [this, leftward, mirrored, lastX = path.front().x]() mutable {
      const float x = m_TargetObject->localPosition().x;
      // Compares the step just made with the crossing's direction. On a leftward crossing that is
      // not mirrored, a step to the right mirrors the object and the next step to the left undoes
      // it. A step with no change in x keeps the facing.
      if (x != lastX) Face(mirrored != ((x < lastX) != leftward));
      lastX = x;
    }));
  }
  co_await Tween(m_Tween);
}

std::vector<Vector3> CrossMoveObjectEffect::DrawPath(Types::Random& random) const {
  const Rect area = transform().rect();
  const float width = m_TargetObject->sizeDelta().x;
  // Both ends lie just outside the area. With an area from -300 to 300 and an object 100 wide with
  // its pivot at 0.5, the path runs from -350 to 350.
  const float left = area.x - width * (1 - m_TargetObject->pivot().x);
  const float span = area.width + width;
  const float baseLine = random.Range(area.y, area.y + area.height);

  std::vector<float> shares = m_Pathes;
  // Shares count from the right here, but the path is built from the left: {0.2, 0.5} becomes
  // {0.5, 0.8}.
  if (m_AngleDirection == TrackDirection::RightToLeft) {
    std::ranges::reverse(shares);
    for (float& share : shares) share = 1 - share;
  }
  std::vector<Vector3> path{{left, baseLine, 0}};
  const auto drawHeight = [&] {
    // Goes only part of the way from the last point: from 0 towards a drawn 80, a ratio of 0.125
    // gives 10.
    return glm::mix(path.back().y, baseLine + Draw(random, m_TopDownInterval), m_IntervalRatio);
  };
  // It tries to go up and down by turns.
  bool up = random.Choice();
  for (const float share : shares) {
    float y = drawHeight();
    // After five draws the last height is taken even if it lies on the wrong side, so a band of no
    // height cannot hang the loop.
    for (int tries = 1; tries < kTriesForAHeight && (y > path.back().y) != up; ++tries) y = drawHeight();
    path.emplace_back(left + span * share, y, 0);
    up = !up;
  }
  path.emplace_back(left + span, drawHeight(), 0);
  return path;
}

void CrossMoveObjectEffect::Face(bool mirrored) const {
  Vector3 scale = m_TargetObject->localScale();
  scale.x = mirrored ? -m_DefaultTargetScaleX : m_DefaultTargetScaleX;
  m_TargetObject->SetLocalScale(scale);
}

}  // namespace jorvel
