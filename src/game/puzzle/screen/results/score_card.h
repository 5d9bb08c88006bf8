// A won stage as a picture for the player to share: Tolby cheering over the stage's ribbon and time of day, the stars
// held, the score and a new best, and the game's name at the foot. Nothing of it is ever on the screen: its own camera
// draws it once into a texture, the whole card and nothing else.
#pragma once

#include "engine/async/task.h"
#include "engine/base/math.h"
#include "engine/scene/scene_object.h"
#include "game/city/time_zone.h"

namespace jorvel {

class Camera;
class Canvas;
class Text;
class Texture;

class ScoreCard : public Component {
 public:
  // The picture's side, in pixels.
  static constexpr int kPixels = 512;

  struct Result {
    int stageNumber = 0;
    Define::City::TimeZone zone{};
    bool specialMode = false;
    int stars = 0;
    int score = 0;
    bool newBest = false;
  };

  // The card of that result. Throws `GraphicsError` when the picture cannot be read back.
  Task<std::shared_ptr<Texture>> Draw(Result result);

  static void Describe(ComponentFields<ScoreCard>& f);

 protected:
  void Awake() override;

 private:
  using Stars = std::array<Ref<SceneObject>, 3>;

  Ref<Camera> mCamera;
  Ref<Canvas> mCanvas;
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
