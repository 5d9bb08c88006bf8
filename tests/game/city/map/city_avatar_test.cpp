#include "game/city/map/avatar/city_avatar.h"

#include "game/story/partner/partner.h"
#include "support/content_test.h"

namespace jorvel {
namespace {

using Anime = Define::Anime::PATNER_ANIMIDX;
using Define::Jorvel::Direction2;

// Tolby on a ring of 4 degrees a stage, with the common settings' defaults for his pace.
class CityAvatarTest : public ContentTest {
 protected:
  CityAvatarTest() {
    mAvatar = Instantiate<CityAvatar>("city/avatar/CityAvatar");
    mAvatar->SetMoveParams(0, 60, -4, 5);
    EXPECT_TRUE(StepUntil([&] { return mAvatar->Mode() == CityObject::StateMode::City && mAvatar->CanChangeMode(); }));
    mAvatar->SetPartner(Instantiate<Partner>(AddressableKeyEnum::Cha_20001));
    mAvatar->OnDecideMoveTime().Subscribe([this](std::pair<float, float> timing) { decided.push_back(timing); });
    mAvatar->OnMoveAnimationFinished().Subscribe([this] { ++finished; });
    StepFrames();
  }

  Anime Playing() const { return mAvatar->Data()->GetNowAnime(); }
  float PivotAngle() const { return mAvatar->transform().localEulerAngles().y; }
  float Facing() const { return mAvatar->Root()->localEulerAngles().y; }

  void Move(float stage, bool dashIfNeed = false, bool forceWalk = false, bool warpForFar = false) {
    mAvatar->Move(stage, Anime::NONE, 0, dashIfNeed, forceWalk, warpForFar, false, false, false);
  }

  Ref<CityAvatar> mAvatar;
  std::vector<std::pair<float, float>> decided;
  int finished = 0;
};

TEST_F(CityAvatarTest, AShortMoveIsAWalkAtItsPaceThatEndsWithAStopFacingTheWay) {
  Move(2);
  ASSERT_EQ(decided.size(), 1u);
  EXPECT_NEAR(decided[0].second, 1.0f, 1e-5);
  EXPECT_EQ(decided[0].first, 0);
  StepSeconds(0.5);
  EXPECT_TRUE(mAvatar->IsMoving());
  EXPECT_NEAR(mAvatar->StayStageDetail(), 1, 0.1);
  EXPECT_EQ(Playing(), Anime::C_WALK);
  ASSERT_TRUE(StepUntil([&] { return finished == 1; }, 2));
  StepFrames(2);
  EXPECT_FALSE(mAvatar->IsMoving());
  EXPECT_EQ(mAvatar->StayStage(), 2);
  EXPECT_NEAR(Repeat(PivotAngle(), 360), 352, 1e-3);
  EXPECT_EQ(mAvatar->Direction(), Direction2::Next);
  EXPECT_EQ(Playing(), Anime::C_STOPW);
}

TEST_F(CityAvatarTest, AFarMoveRunsOrDashesAndATurnComesFirstWhenItGoesBack) {
  struct Case {
    bool dashIfNeed, forceWalk, warpForFar;
    float duration;
    Anime clip;
  };
  // Six stages: a run of 0.25 s a stage, a dash of 1 s, a walk of 0.5 s a stage; a warp covers the last four.
  for (const Case c : {Case{true, false, false, 1.5f, Anime::C_RUN}, Case{false, false, false, 1.0f, Anime::C_RUN},
                       Case{false, true, false, 3.0f, Anime::C_WALK}, Case{true, false, true, 1.0f, Anime::C_RUN}}) {
    decided.clear();
    mAvatar->WarpTo(0, Direction2::Next, Anime::NONE);
    Move(6, c.dashIfNeed, c.forceWalk, c.warpForFar);
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_NEAR(decided[0].second, c.duration, 1e-5) << c.dashIfNeed << c.forceWalk << c.warpForFar;
    StepFrames(2);
    EXPECT_EQ(Playing(), c.clip);
    mAvatar->StopMove();
  }

  mAvatar->WarpTo(6, Direction2::Next, Anime::NONE);
  decided.clear();
  Move(4);
  // A turn of 0.17 s comes before the walk back.
  ASSERT_EQ(decided.size(), 1u);
  EXPECT_NEAR(decided[0].first, 0.17f, 1e-5);
  ASSERT_TRUE(StepUntil([&] { return !mAvatar->IsMoving(); }, 3));
  EXPECT_EQ(mAvatar->Direction(), Direction2::Prev);
  EXPECT_NEAR(Repeat(Facing(), 360), 180, 1e-3);
  EXPECT_EQ(mAvatar->StayStage(), 4);
}

TEST_F(CityAvatarTest, AnUninterruptibleMoveDropsOthersAndAMoveToWhereItStandsOnlyReports) {
  Move(0);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(decided.empty());

  mAvatar->Move(3, Anime::NONE, 0, false, false, false, false, false, true);
  EXPECT_FALSE(mAvatar->CanMove());
  Move(10);
  mAvatar->WarpTo(20, Direction2::Prev, Anime::NONE);
  EXPECT_EQ(decided.size(), 1u);
  ASSERT_TRUE(StepUntil([&] { return !mAvatar->IsMoving(); }, 3));
  EXPECT_EQ(mAvatar->StayStage(), 3);
  EXPECT_TRUE(mAvatar->CanMove());
}

// A shot holds the partner still from the press until its record is taken, its hops too, the one under way and any that
// a new pose brings, or a picture drawn again from the record would show the partner higher or lower than the shot did.
TEST_F(CityAvatarTest, AHeldPartnerStopsInMidHopAndHopsNoMoreUntilLetGo) {
  // Photo mode raises the root to its height while the first hop begins.
  const float rest = mAvatar->Root()->localPosition().y;
  mAvatar->ChangeMode(CityObject::StateMode::Photogram, false);
  mAvatar->BeginPhotographPoseAnimation();
  StepSeconds(0.15f);
  const float height = mAvatar->Root()->localPosition().y;
  ASSERT_GT(height, rest + 0.1f) << "the hop is under way";
  const Anime pose = Playing();
  mAvatar->PauseMove();
  // Long enough for the pose loop to choose the next pose, and its hop.
  StepSeconds(12);
  EXPECT_FLOAT_EQ(mAvatar->Root()->localPosition().y, height);
  EXPECT_EQ(Playing(), pose);
  mAvatar->ResumeMove();
  StepSeconds(0.6f);
  EXPECT_NEAR(mAvatar->Root()->localPosition().y, rest, 1e-3) << "the hop ends once let go";
}

}  // namespace
}  // namespace jorvel
