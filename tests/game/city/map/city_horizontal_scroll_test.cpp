/*
 * Checks the city's scroll strip without a map: which stage a tap means, when dragging is allowed,
 * and which positions and arrivals subscribers hear. Each test works on one object that carries
 * both the strip and its position controller, and reads the effect of calls on the strip from
 * either of them.
 */
#include "game/city/map/city_horizontal_scroll.h"

#include "game/city/city_constants.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using testing::Optional;

class CityScrollTest : public EngineTest {
 protected:
  // Members are initialised in the order of their declaration, so both components exist before
  // this first step runs.
  CityScrollTest() { StepFrames(); }

  Ref<SceneObject> mObject = SceneObject::Create("Strip");
  Ref<ScrollPositionController> mPosition = mObject->AddComponent<ScrollPositionController>();
  Ref<CityHorizontalScroll> mStrip = mObject->AddComponent<CityHorizontalScroll>();
};

struct TapCase {
  // The offset counts stages from the current one; no value means that the tap hit nothing, which
  // differs from 0, the current stage itself.
  Vector2 local;
  std::optional<int> offset;
};

TEST_F(CityScrollTest, TapsHitTheZoneOfTheirStageAndNothingBetween) {
  mStrip->EffectStageCount = 40;
  // On the first stage: to the right lie stages, to the left the previous city's sign.
  const TapCase cases[] = {
      {{0, -200}, 0},
      {{74.9f, -200}, 0},
      {{75, -200}, std::nullopt},
      {{217.5f, -200}, std::nullopt},
      {{300, -200}, 1},
      {{300, -100}, std::nullopt},
      {{550, -200}, 2},
      {{1100, -200}, 4},
      {{1200, -200}, std::nullopt},
      {{-120, -200}, std::nullopt},
      {{-200, -100}, -1},
      {{-200, -30}, std::nullopt},
  };
  for (const TapCase& tap : cases) {
    EXPECT_EQ(mStrip->ResolveTapOffset(tap.local), tap.offset) << tap.local.x << ", " << tap.local.y;
  }
}

TEST_F(CityScrollTest, APauseBeforeTheStartKeepsTheStripStillAndAResumeLetsTheCityDecide) {
  mStrip->PauseScrollSystem();
  mStrip->StartScrollSystem(40, 3, 1);
  EXPECT_FALSE(mPosition->CanOperate());
  EXPECT_EQ(mStrip->CurrentScrollPosition(), 3);
  mStrip->StartScrollSystem(40, 9, 1);
  // The first start under the pause placed the strip at 3; a second one asking for 9 does not move
  // it.
  EXPECT_EQ(mStrip->CurrentScrollPosition(), 3);
  mStrip->ResumeScrollSystem();
  EXPECT_TRUE(mPosition->CanOperate());
}

TEST_F(CityScrollTest, TheSpecialModesStripNeverScrollsByDragging) {
  mStrip->ResumeScrollSystem();
  mStrip->StartScrollSystem(10, 0, Define::City::CITY_ID_JORVEL);
  EXPECT_FALSE(mPosition->CanOperate());
  // Resuming is tried both before and after the start, and neither enables dragging here.
  mStrip->ResumeScrollSystem();
  EXPECT_FALSE(mPosition->CanOperate());
}

TEST_F(CityScrollTest, PositionsAndArrivalsAreForwardedOnlyInTheModesThatScroll) {
  std::vector<float> positions;
  std::vector<float> arrivals;
  mStrip->OnUpdateScroll().Subscribe([&](std::pair<float, float> update) { positions.push_back(update.first); });
  mStrip->OnArrivalScroll().Subscribe([&](float place) { arrivals.push_back(place); });
  // The subscriptions come first because the start itself reports position 2 and an arrival at 2.
  mStrip->StartScrollSystem(40, 2, 1);
  mStrip->ChangeMode(CityObject::StateMode::Photogram, true);
  mStrip->Scroll(5, 0, Ease::InOutCubic);
  mStrip->ChangeMode(CityObject::StateMode::City, true);
  mStrip->Scroll(6, 0.5f, Ease::Linear);
  StepSeconds(1);
  EXPECT_EQ(positions.front(), 2);
  EXPECT_EQ(positions.back(), 6);
  // The jump to 5 made in photo mode is missing from the positions, yet 5 is among the arrivals.
  EXPECT_THAT(positions, testing::Not(testing::Contains(5)));
  EXPECT_THAT(arrivals, ElementsAre(2, 5, 6));
}

}  // namespace
}  // namespace jorvel
