// Ornaments that move by themselves once they are placed, with all their settings in the prefab.
#pragma once

#include "engine/tween/curve.h"
#include "engine/tween/tween.h"
#include "engine/ui/widgets/track.h"
#include "game/core/scene/component_ex.h"
#include "game/core/values/random.h"

namespace jorvel {

// Hops on the spot for ever: a jump, ever lower bounces with a squash at each landing, and a rest.
// Speeds are per thirtieth of a second.
class Bounder : public Component {
 public:
  static void Describe(ComponentFields<Bounder>& f);

  float mJumpingVeclocity = 20;
  float mFallVeclocity = 2;
  // A bounce no faster than this is not made.
  float mBoundStopVeclocity = 3;
  // The share of the landing speed that a bounce keeps.
  float mBoundPer = 0.5f;
  // How hard it squashes, how fast it recovers, and how much it widens meanwhile.
  float mBoundScalePer = 0;
  float mScaleReturnVeclocity = 0.1f;
  float mBoundScaleXPer = 1;
  // Seconds of rest.
  float mSpantime = 0;

 private:
  void Start() override;
  void OnEnable() override;
  Task<> Hop();
  // Gives the speed of the landing.
  Task<float> Fly(float speed);
  Task<> Squash(float landingSpeed);

  std::optional<Vector3> mGroundPos;
};

// Sends an object across this one's rectangle on a wavy path, again and again, facing the way it goes.
// A pair of numbers is a range to draw from.
class CrossMoveObjectEffect : public Types::ComponentEx {
 public:
  static constexpr int LOOP_INFINITY = -1;
  static constexpr std::string_view PLAY_LOOP_CT_KEY = "CrossMoveObjectEffectCancellationTokenKey";

  // Ends the run before it.
  void Play();
  // One crossing. `random` must outlive it.
  Task<> PlayImmediate(Types::Random* random);
  void Pause() const { m_Tween.Pause(); }
  void Resume() const { m_Tween.Play(); }

  static void Describe(ComponentFields<CrossMoveObjectEffect>& f);

  Ref<Transform> m_TargetObject;
  bool m_HasAutoPlay = true;
  Vector2 m_FirstPlayDelay{0, 0};
  // Only the two horizontal ones cross.
  TrackDirection m_AngleDirection = TrackDirection::LeftToRight;
  // Waypoints, as shares of the way from the side where it enters.
  std::vector<float> m_Pathes;
  Vector2 m_Duration{3, 6};
  // It is mirrored where its path turns back.
  bool m_CanPathReverseMoveScaleX = true;
  bool m_UseEasePriset = true;
  Ease m_EasePriset = Ease::Linear;
  AnimationCurve m_EaseCustomize;
  // The band round the base line from which heights are drawn, and how far a waypoint goes towards such a height.
  Vector2 m_TopDownInterval{0, 0};
  float m_IntervalRatio = 0.125f;
  bool m_IsCurveMove = true;
  // The chance that a crossing runs the other way, and whether the object is then mirrored.
  float m_MoveReverseRatio = 0;
  bool m_CanReverseMoveScaleX = true;
  Vector2 m_LoopInterval{5, 10};
  // Crossings after the first.
  int m_LoopCount = LOOP_INFINITY;
  int m_Resolution = 5;

 private:
  void Start() override;
  Task<> Run();
  // From left to right.
  std::vector<Vector3> DrawPath(Types::Random& random) const;
  void Face(bool mirrored) const;

  Tween m_Tween;
  float m_DefaultTargetScaleX = 1;
};

// Holds the tweens of its object's transform still while the object is hidden, and plays them on once it shows again:
// an endless swing on a popup that is put away for reuse would otherwise be stepped in every frame, though nothing
// shows it.
class TweensRestWhileHidden : public Component {
 public:
  static void Describe(ComponentFields<TweensRestWhileHidden>&) {}

  // Gives the tween back, once the transform's object has the component.
  static Tween On(Transform& target, Tween tween);

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace jorvel
