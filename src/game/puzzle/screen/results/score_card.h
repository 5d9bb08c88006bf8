// A won stage as a picture for the player to share: Tolby cheering over the stage's ribbon and time of day, the stars
// held, the score and a new best, and the game's name at the foot.
#pragma once

#include "engine/base/math.h"
#include "game/city/time_zone.h"
#include "game/ui/screen/share_card.h"

namespace jorvel {

class Text;

class ScoreCard : public ShareCard {
 public:
  struct Result {
    int stageNumber = 0;
    Define::City::TimeZone zone{};
    bool specialMode = false;
    int stars = 0;
    int score = 0;
    bool newBest = false;
  };

  // Sets the card to that result.
  void Show(const Result& result);

  static void Describe(ComponentFields<ScoreCard>& f);

 private:
  using Stars = std::array<Ref<SceneObject>, 3>;

  Ref<Text> mTitle;
  Ref<SceneObject> mDay;
  Ref<SceneObject> mNight;
  Ref<SceneObject> mSpecial;
  Ref<SceneObject> mStarSheet;
  Ref<SceneObject> mSpecialStarSheet;
  Stars mStars;
  Stars mSpecialStars;
  Ref<Text> mScore;
  Ref<SceneObject> mBest;
  Color mDaySky;
  Color mNightSky;
};

}  // namespace jorvel
