/*
 * Shows the score of a stage and animates the bar and stars that go with it. InitialScore has to
 * come first, as it gives the stars their thresholds and empties the bar. UpdateScore then moves
 * the bar a step per call, and the bar's own value, not the score, decides when Light plays a
 * star's sound and animation.
 */
#include "game/puzzle/screen/hud/score_gauge.h"

#include "engine/prefab/fields.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/holders/custom_curves.h"
#include "game/core/text/text_extensions.h"
#include "game/flow/game_main.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

constexpr std::array kStarSounds{AddressableKeyEnum::JV_SE_074, AddressableKeyEnum::JV_SE_075,
                                 AddressableKeyEnum::JV_SE_076};
// The bar closes this share of the gap each frame, and snaps when it is this near.
constexpr float kCatchUp = 0.25f;
constexpr float kSnapPoints = 10;
constexpr float kHopSeconds = 0.25f;

// A full value below 1 is raised to 1 to avoid a division by zero, and the result stops at 1. 1500
// of 3000 gives 0.5, and 4000 of 3000 gives 1.
float Share(float points, int full) { return std::min(points / static_cast<float>(std::max(full, 1)), 1.0f); }

Tween ThereAndBack(Tween tween) {
  // Without the curves, or without this entry, the tween keeps its default easing and still goes
  // out and back.
  if (const auto& curves = GameMain::Statics().mCustomCurves) {
    const auto found = curves->mCurvesDict.find(CustomCurves::KIND::PUZZLE_SCORE_STAR_GET);
    if (found != curves->mCurvesDict.end()) tween.Ease(found->second.Curve);
  }
  return tween.Loops(2, LoopType::Yoyo);
}

}  // namespace

REGISTER_COMPONENT(ScoreGauge);

void ScoreGauge::Describe(ComponentFields<ScoreGauge>& f) {
  f("mScore", &ScoreGauge::mScore);
  f("mFill", &ScoreGauge::mFill);
  f("mStars", &ScoreGauge::mStars);
  f("mStarSprite", &ScoreGauge::mStarSprite);
  f("mJorvelStarSprite", &ScoreGauge::mJorvelStarSprite);
}

void ScoreGauge::Star::Describe(ComponentFields<Star>& f) {
  f("mark", &Star::mark);
  f("lit", &Star::lit);
  f("burst", &Star::burst);
}

void ScoreGauge::InitialScore(const PuzzleStageData& stage, bool jorvelMode) {
  const std::array thresholds{stage.mScoreThrStar1, stage.mScoreThrStar2, stage.mScoreThrStar3};
  const float length = mFill->transform().rect().size().x;
  for (size_t i = 0; i < mStars.size(); ++i) {
    Star& star = mStars[i];
    star.threshold = thresholds[i];
    // Marks are placed relative to the third threshold, the same scale that the fill uses. With
    // thresholds 1000, 2000 and 4000 on a bar 400 wide, they stand at 100, 200 and 400.
    star.mark->SetAnchoredPosition({length * Share(static_cast<float>(star.threshold), thresholds.back()), 0});
    star.lit->SetSprite(jorvelMode ? mJorvelStarSprite : mStarSprite);
    star.lit->sceneObject().SetActive(false);
  }
  mDispScoreGauge = 0;
  mFill->SetFillAmount(0);
}

void ScoreGauge::PointAtFirstStar() {
  constexpr int kBeats = 3;
  // Moves the mark, because the lit picture is inactive until the star is earned.
  mStars.front().mark->TweenPunchScale(Vector3(0.6f), 0.6f, 4).Loops(kBeats);
}

void ScoreGauge::UpdateScore(int score) {
  // The text is rewritten only on a change. mOldScore starts at -1, so a first score of 0 is
  // written too.
  if (std::exchange(mOldScore, score) != score) mScore->SetText(ToDigitSeparator(score));
  const float gap = static_cast<float>(score) - mDispScoreGauge;
  if (gap == 0) return;
  // From 0 towards 40 the bar goes to 10, 17.5, 23.1, 27.3 and 30.5; the gap is then under 10 and
  // the sixth step lands on 40. Without the snap it would only creep closer, and IsCaughtUp, which
  // compares exactly, would stay false for long.
  mDispScoreGauge = std::abs(gap) > kSnapPoints ? mDispScoreGauge + gap * kCatchUp : static_cast<float>(score);
  mFill->SetFillAmount(Share(mDispScoreGauge, mStars.back().threshold));
  for (size_t i = 0; i < mStars.size(); ++i) {
    // The active picture doubles as the record that a star was lit, so each plays once. A big step
    // may light several in one call, and a falling score puts none out.
    if (mDispScoreGauge >= static_cast<float>(mStars[i].threshold) && !mStars[i].lit->sceneObject().activeSelf())
      Light(i);
  }
}

void ScoreGauge::Light(size_t index) {
  const Star& star = mStars[index];
  star.lit->sceneObject().SetActive(true);
  SoundManager::Instance().Play(kStarSounds[index]);
  Transform& picture = star.lit->transform();
  ThereAndBack(picture.TweenScale(1.5f, kHopSeconds));
  ThereAndBack(picture.TweenLocalMoveY(20, kHopSeconds)).OnComplete(Bind(this, [burst = star.burst] {
    burst->Restart();
  }));
  // Two relative half turns make a full one, so the star ends upright. They take 0.5 seconds, as
  // long as the hop up and down, after which the burst starts.
  picture.TweenLocalRotate({0, 0, 180}, kHopSeconds).Relative().Loops(2, LoopType::Incremental);
}

}  // namespace jorvel
