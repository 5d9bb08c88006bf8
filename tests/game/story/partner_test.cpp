/*
 * Asks one partner, instantiated from a baked prefab, for animations and checks how they run. The
 * tests step frames between a request and its reading, and judge by the current animation, the
 * normalized time or the clip names passed to the callback.
 */
#include "game/story/partner/partner.h"

#include "engine/prefab/prefab.h"
#include "game/assets/catalog/baked_content.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

using Anime = Partner::Anime;

class PartnerTest : public EngineTest {
 protected:
  // Declaration order matters: the content loads the prefab, which then makes the partner.
  BakedContent mContent;
  std::shared_ptr<Prefab> mPrefab = mContent.Load<Prefab>("Cha_20001");
  Ref<Partner> mPartner = mPrefab->Instantiate<Partner>();
};

TEST_F(PartnerTest, PlaysEveryAnimationAndReportsItsEndOnce) {
  mPrefab->Instantiate();
  for (const EnumMember& member : EnumMembers<Anime>()) {
    const auto anime = static_cast<Anime>(member.value);
    if (anime == Anime::NONE || anime == Anime::NUM) continue;
    std::vector<std::string> ended;
    mPartner->ChangeAnime(anime, [&](const std::string& clip) { ended.push_back(clip); });
    StepFrames(2);
    EXPECT_EQ(mPartner->GetNowAnime(), anime) << member.name;
    ASSERT_TRUE(StepUntil([&] { return !ended.empty(); })) << member.name;
    // The list is new for each animation, so a second report by now, or one from another clip,
    // fails here.
    EXPECT_THAT(ended, testing::ElementsAre(testing::EndsWith(std::string(member.name))));
  }
}

TEST_F(PartnerTest, OnlyAForcedRequestRestartsWhatIsPlaying) {
  mPartner->ChangeAnime(Anime::IDLE2);
  StepSeconds(1);
  mPartner->ChangeAnime(Anime::IDLE2);
  StepFrames(2);
  // A restart would leave only two frames of progress here, as after the forced request below.
  EXPECT_GT(mPartner->GetAnimatorInfo()->NormalizeTime, 0.3f);
  mPartner->ChangeAnime(Anime::IDLE2, {}, true);
  StepFrames(2);
  EXPECT_LT(mPartner->GetAnimatorInfo()->NormalizeTime, 0.1f);
  mPartner->ChangeAnime(Anime::HIT1);
  StepSeconds(1);
  EXPECT_EQ(mPartner->GetNowAnime(), Anime::NONE);
}

TEST_F(PartnerTest, HoldsAStoredPose) {
  Finish(mPartner->StepAnimeAsync(AnimatorHash("MoP_WIN"), 0, 0.4f));
  StepSeconds(1);
  // A second of stepping would move the time on from 0.4 if the clip were still running.
  EXPECT_FLOAT_EQ(mPartner->GetAnimatorInfo()->NormalizeTime, 0.4f);
  EXPECT_GT(mPartner->transform().Find("Hips")->position().y, 0.6f);
}

}  // namespace
}  // namespace jorvel
