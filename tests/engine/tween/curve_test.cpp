/*
 * Samples eases, keyed curves, a gradient and routes, and compares them with values worked out
 * beforehand. CurveOf reads curves from YAML text, so one comparison covers both the reading of
 * the keys and the evaluation between them. A route is asked for a share of its length, from 0 to
 * 1.
 */
#include "engine/tween/curve.h"

#include <gmock/gmock.h>

#include "engine/base/enum_names.h"
#include "engine/tween/route.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

AnimationCurve CurveOf(const std::string& yaml) { return AnimationCurve::FromValue(ParseYaml(yaml)); }

TEST(Ease, EveryCurveRunsFromZeroToOneWithoutAJump) {
  for (const auto& [value, name] : EnumMembers<Ease>()) {
    const auto ease = static_cast<Ease>(value);
    EXPECT_EQ(EvaluateEase(ease, -1), 0) << name;
    EXPECT_EQ(EvaluateEase(ease, 1), 1) << name;
    // Step stays at 0 until time 1, so it would fail the check for jumps.
    if (ease == Ease::Step) continue;
    for (float t = 0; t < 1; t += 0.001f) {
      ASSERT_NEAR(EvaluateEase(ease, t), EvaluateEase(ease, t + 0.001f), 0.05f) << name << " at " << t;
    }
  }
}

TEST(Ease, MatchesTheStandardEquations) {
  const std::tuple<Ease, float, float> cases[] = {
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::OutSine, 1 / 3.0f, 0.5f},    {Ease::OutBack, 0.5f, 1.0877f},
      {Ease::InOutBack, 0.25f, -0.0997f}, {Ease::OutBounce, 0.5f, 0.7656f},
      {Ease::OutElastic, 0.15f, 1.3536f}, {Ease::InExpo, 0.9f, 0.5f},
      {Ease::InCirc, 0.6f, 0.2f},         {Ease::Step, 0.99f, 0}};
  for (const auto& [ease, time, expected] : cases) {
    EXPECT_NEAR(EvaluateEase(ease, time), expected, 1e-4f) << EnumName(ease);
  }
}

TEST(Curve, ReadsEveryWrittenForm) {
  // An ease named on a key shapes the stretch that leads to it: 30f is 0.5, so 0.25 is halfway,
  // where OutQuad gives 0.75, and 0.75 of 4 is 3.
  const std::tuple<const char*, float, float> cases[] = {
      {"{0: 2, 0.5: 4, 1: 0}", 0.75f, 2},        {"{0.5: 2, 1: 4}", 0, 2}, {"{0: 2, 1: 4}", 7, 4},
      {"{0: 0, 30f OutQuad: 4}", 0.25f, 3},      {"[0, 10, 0]", 0.25f, 5}, {"3", 0.4f, 3},
      {"{ease: InQuad, 0: 0, end: 4}", 0.5f, 1}, {"OutQuad", 0.5f, 0.75f}};
  for (const auto& [yaml, time, expected] : cases) EXPECT_FLOAT_EQ(CurveOf(yaml).Evaluate(time), expected) << yaml;
  EXPECT_EQ(Gradient::FromValue(ParseYaml("['#FFF', '#FFFFFF00']")).Evaluate(0.5f), Color::White().WithAlpha(0.5f));
}

TEST(Curve, RejectsBadKeys) {
  for (const char* yaml : {"{1: 0, 0.5: 1}", "{0 Wobble: 1}", "{soon: 1}", "{1s: 1}", "{-1: 0}"}) {
    EXPECT_THROW(CurveOf(yaml), ValueError) << yaml;
  }
}

TEST(Route, IsWalkedAtAnEvenPaceThroughItsPoints) {
  const Route corner({{0, 0, 0}, {30, 0, 0}, {30, 10, 0}}, PathType::Linear);
  // The way is 30 + 10 = 40 long, so half of it lies 20 along the first leg; halfway by points
  // would be the corner at 30.
  EXPECT_NEAR(corner.PointAt(0.5f).x, 20, 1e-4f);

  const Route arc({{0, 0, 0}, {50, 80, 0}, {100, 0, 0}}, PathType::CatmullRom);
  EXPECT_NEAR(glm::distance(arc.PointAt(0.5f), Vector3(50, 80, 0)), 0, 1e-2f);
  EXPECT_EQ(arc.PointAt(1), Vector3(100, 0, 0));
  EXPECT_GT(arc.length(), 2 * std::hypot(50, 80));
  for (float share = 0; share < 0.9f; share += 0.05f) {
    EXPECT_NEAR(glm::distance(arc.PointAt(share), arc.PointAt(share + 0.05f)) / arc.length(), 0.05f, 0.005f);
  }
  EXPECT_EQ(Route({{1, 2, 3}}, PathType::CatmullRom).PointAt(0.5f), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace jorvel
