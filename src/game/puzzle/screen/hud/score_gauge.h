// The HUD's score: the number, a bar that trails it, and three stars that light as the bar reaches them.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class Image;
class ParticleSystem;
class Sprite;
class Text;
struct PuzzleStageData;

class ScoreGauge : public Component {
 public:
  void InitialScore(const PuzzleStageData& stage, bool jorvelMode);
  // In each frame that the HUD updates; the fill catches up over several.
  void UpdateScore(int score);
  // The fill shows the last score given, and needs no more updates until the score changes.
  bool IsCaughtUp() const { return mDispScoreGauge == static_cast<float>(mOldScore); }
  // Draws the eye to the first star's mark, when the score is all that a win still lacks.
  void PointAtFirstStar();

  static void Describe(ComponentFields<ScoreGauge>& f);

 private:
  struct Star {
    Ref<Transform> mark;
    Ref<Image> lit;
    Ref<ParticleSystem> burst;
    int threshold = 0;

    static void Describe(ComponentFields<Star>& f);
  };

  void Light(size_t index);

  Ref<Text> mScore;
  Ref<Image> mFill;
  std::array<Star, 3> mStars;
  std::shared_ptr<Sprite> mStarSprite;
  std::shared_ptr<Sprite> mJorvelStarSprite;

  int mOldScore = -1;
  float mDispScoreGauge = 0;
};

}  // namespace jorvel
