/*
 * Checks the arithmetic and the fallbacks of the city's settings: the nearest photo point, icon
 * heights, weighted motion draws, move times, effect controllers, camera framing and canvas modes.
 * Most expected numbers rest on the settings' default values, so a changed default fails here as a
 * changed formula does. Tests that need an engine, for seeds, transforms or frames, use a fixture;
 * the others call the settings directly.
 */
#include "engine/animation/animator_controller.h"
#include "engine/ui/canvas.h"
#include "game/city/map/points/city_stage_point_setting.h"
#include "game/city/map/settings/city_common_setting.h"
#include "game/city/map/settings/city_setting.h"
#include "game/core/values/random.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

using Anime = Define::Anime::PATNER_ANIMIDX;
using Partner = CityCommonSetting::PartnerSetting;

TEST(CitySettingsTest, ThePhotoPointNearestToAPlaceIsAnEnabledOneAndTiesKeepTheEarlier) {
  CitySetting::StagePointSetting points;
  points.m_PhotographPointPosition = {0, 10, 20};
  points.m_PhotographPointEnable = {true, false, true};
  // Point 10 is disabled, so 9 goes to 0, which is 9 away, and not to 20, which is 11 away. From
  // 10 both are 10 away and the earlier wins.
  EXPECT_EQ(points.GetNearPhotographPoint(9), 0);
  EXPECT_EQ(points.GetNearPhotographPoint(10), 0);
  EXPECT_EQ(points.GetNearPhotographPoint(16), 20);
  points.m_PhotographPointEnable = {false, false, false};
  // With no point enabled the place itself comes back.
  EXPECT_EQ(points.GetNearPhotographPoint(9), 9);
}

TEST(CitySettingsTest, AnIconRisesOverThePartnerOnlyWhenItIsTallerAndNear) {
  const CityCommonSetting::StagePointSetting icons;
  struct Case {
    bool withUser;
    float distance, partnerHeight, expected;
  };
  // Without the user the icon stands at 3 and rises towards the partner's height as the distance
  // falls from 1 to 0. For a height of 5 the rise is 2 at distance 0, and 0.7071 of that at 0.5,
  // which gives 4.4142. A height of 2 is below 3 and changes nothing.
  for (const Case c : {Case{false, 0.5f, 5, 4.4142f}, Case{false, 1, 5, 3}, Case{true, 0, 5, 7}, Case{false, 0, 2, 3},
                       Case{false, 0, 5, 5}}) {
    EXPECT_NEAR(icons.GetOffsetY(c.withUser, c.distance, c.partnerHeight), c.expected, 1e-3)
        << c.withUser << " " << c.distance << " " << c.partnerHeight;
  }
  EXPECT_EQ(icons.ConvertOutofStageInterval(12), 9);
}

TEST(CitySettingsTest, AWeightedDrawTakesTheFirstMotionWhoseShareReachesTheDraw) {
  Partner::SelectionWeight weights;
  weights[Anime::IDLE1] = 1;
  weights[Anime::IDLE2] = 3;
  struct Case {
    float draw;
    Anime expected;
  };
  // Weights 1 and 3 give running shares of 0.25 and 1. A draw of exactly 0.25 still belongs to the
  // first motion, and one past 1 reaches no share and takes the default.
  for (const Case c : {Case{0.2f, Anime::IDLE1}, Case{0.25f, Anime::IDLE1}, Case{0.26f, Anime::IDLE2},
                       Case{1.00001f, Anime::C_STOP}}) {
    EXPECT_EQ(Partner::GetLotMotionKeyOrDefault(&weights, Anime::C_STOP, c.draw), c.expected) << c.draw;
  }
  weights[Anime::IDLE1] = 0;
  weights[Anime::IDLE2] = 0;
  // With no weight at all, a share of 0 still reaches a draw of 0.
  EXPECT_EQ(Partner::GetLotMotionKeyOrDefault(&weights, Anime::C_STOP, 0), Anime::IDLE1);
  EXPECT_EQ(Partner::GetLotMotionKeyOrDefault(&weights, Anime::C_STOP, 0.5f), Anime::C_STOP);
  EXPECT_EQ(Partner::GetLotMotionKeyOrDefault(nullptr, Anime::C_STOP, 0), Anime::C_STOP);
}

// The draws take their seeds from the engine.
class CityPartnerSettingTest : public EngineTest {};

TEST_F(CityPartnerSettingTest, ThePartnersDefaultsGiveItsMovesAndPoses) {
  Partner partner;
  EXPECT_EQ(partner.GetDefaultIdleMotionKey(), Anime::NONE);
  (*partner.m_PartnerCityIdleSelectionWeight)[Anime::C_STOP] = 1;
  // The sleep draw falls back to the first idle motion when it has no motions of its own.
  EXPECT_EQ(partner.GetLotSleepMotionKey(), Anime::C_STOP);
  // The times imply speeds per second: 3 / 0.6 = 5 for a walk with the flag set, 2 for one without
  // it, 4 for a run and 12 for a dash.
  EXPECT_NEAR(partner.GetMoveDuration(Partner::MoveType::Walk, 3, true), 0.6f, 1e-6);
  EXPECT_NEAR(partner.GetMoveDuration(Partner::MoveType::Walk, 2, false), 1.0f, 1e-6);
  EXPECT_NEAR(partner.GetMoveDuration(Partner::MoveType::Run, 6, false), 1.5f, 1e-6);
  EXPECT_NEAR(partner.GetMoveDuration(Partner::MoveType::Dash, 12, false), 1.0f, 1e-6);
  // Without a random source the time is just over half of the 15 given; with one, it falls between
  // a quarter and a half of the 20.
  EXPECT_NEAR(partner.GetPhotographChangeAnimationTiming(15, nullptr), 7.501f, 1e-5);
  Types::Random random(7);
  const float drawn = partner.GetPhotographChangeAnimationTiming(20, &random);
  EXPECT_GE(drawn, 5);
  EXPECT_LE(drawn, 10.0001f);
}

TEST(CitySettingsTest, EveryKindWithAControllerGetsTheOneUnderHide) {
  CityStagePointSetting setting;
  EXPECT_EQ(setting.CloneClearEffectController(CityStagePointSetting::EffectFrom::Locked), nullptr);
  const auto controller = std::make_shared<AnimatorController>();
  setting.m_EffectController[CityStagePointSetting::EffectFrom::Hide] = controller;
  // A null entry still counts as a kind with a controller: the key's presence decides, not its
  // value.
  setting.m_EffectController[CityStagePointSetting::EffectFrom::Locked] = nullptr;
  EXPECT_EQ(setting.CloneClearEffectController(CityStagePointSetting::EffectFrom::Locked), controller);
  EXPECT_EQ(setting.CloneClearEffectController(CityStagePointSetting::EffectFrom::Unlocked), nullptr);
}

class CityLookAtTest : public EngineTest {
 protected:
  Ref<Transform> mEye = &SceneObject::Create("Eye")->transform();
  CitySetting::LookAtSetting mSetting;
};

TEST_F(CityLookAtTest, ThePhotoModeZoomSetsTheDepthAndTheDepthBoundsTheHeight) {
  mSetting.ApplyPhotogramPinch(mEye, 0.5f, 0.5f);
  // Halfway between the depths -130 and -105, whose height bounds are checked next.
  EXPECT_NEAR(mEye->localPosition().z, -117.5f, 1e-4);

  mEye->SetLocalPosition({0, 30, -130});
  mSetting.AdjustPhotogramVerticalScrollArea(mEye, 0.5f);
  EXPECT_NEAR(mEye->localPosition().y, 13, 1e-4);

  for (const float height : {0.0f, 20.0f, 50.0f}) {
    mEye->SetLocalPosition({0, height, -105});
    mSetting.AdjustPhotogramVerticalScrollArea(mEye, 0.5f);
    // At this depth the height may run from 5 to 37, while at -130 a height of 30 was brought down
    // to 13.
    EXPECT_NEAR(mEye->localPosition().y, std::clamp(height, 5.0f, 37.0f), 1e-4);
  }
}

TEST_F(CityLookAtTest, TheCityFramingIsReachedAtOnceOrOverAboutASecond) {
  mSetting.m_CityDefaultPosition = {9, 5.1f, -117};
  mEye->SetLocalPosition({2, 11, -500});
  Finish(mSetting.ApplyCityTransform(mEye, true));
  // The eye keeps its own x of 2; only y and z come from the default position.
  EXPECT_EQ(mEye->localPosition(), Vector3(2, 5.1f, -117));

  mEye->SetLocalPosition({2, 11, -500});
  Task<> move = mSetting.ApplyCityTransform(mEye, false);
  StepSeconds(0.5);
  EXPECT_GT(mEye->localPosition().z, -500);
  EXPECT_LT(mEye->localPosition().z, -117);
  EXPECT_TRUE(StepUntil([&] { return move.Ready(); }, 1.5));
  EXPECT_EQ(mEye->localPosition(), Vector3(2, 5.1f, -117));
}

TEST_F(CityLookAtTest, TheMapsCanvasesTakeTheCommonModeButThoseStandingInTheMapKeepTheirs) {
  const CityCommonSetting::ControllerSetting setting;
  const Ref<Canvas> screen = Make<Canvas>("Screen");
  const Ref<Canvas> number = Make<Canvas>("Number");
  // Set before SetupCanvas, which leaves a canvas alone when it is already in World mode.
  number->SetRenderMode(RenderMode::World);
  setting.SetupCanvas(screen, nullptr, nullptr);
  setting.SetupCanvas(number, nullptr, nullptr);
  EXPECT_EQ(screen->renderMode(), RenderMode::Camera);
  EXPECT_EQ(number->renderMode(), RenderMode::World);
}

}  // namespace
}  // namespace jorvel
