// The small pieces of the HUD's presentations. Each is started by one call.
#pragma once

#include "engine/scene/scene_object.h"
#include "game/ads/ad_kinds.h"
#include "game/shop/item_ids.h"

namespace jorvel {

class AnimationEvents;
class Image;
class Sprite;
class Text;

// Shows a hidden object for the length of its animation. One that is showing starts again, and forgets its last caller.
void ShowOnce(AnimationEvents& notice, Callback<> finished = {}, Callback<> firstEvent = {});

// Announces the boosters that were taken into the stage.
class NoticeUseBooster : public Component {
 public:
  // Its animation starts once the pictures are there.
  void Play(bool doubleUp, std::vector<Define::Item::Id> items);

  static void Describe(ComponentFields<NoticeUseBooster>& f);

 private:
  Task<> Show(std::vector<Define::Item::Id> items);

  Ref<SceneObject> mBase;
  Ref<SceneObject> mDoubleup;
  std::vector<Ref<Image>> mIcons;
};

// A number of moves that spins in, flies to the counter and destroys itself.
class MovesGetEffect : public Component {
 public:
  void SetData(int moves, Vector3 target, float delay, Callback<> arrived);

  static void Describe(ComponentFields<MovesGetEffect>& f);

 private:
  Task<> Fly(Vector3 target, float delay, Callback<> arrived);

  Ref<Text> mNumText;
};

// Shows which specials a watched video gave.
class MovieBonusEffect : public Component {
 public:
  void SetData(Define::Ad::PUZZLE_PRE_MOVIE_BONUSKIND kind);

  static void Describe(ComponentFields<MovieBonusEffect>& f);

 private:
  std::vector<Ref<SceneObject>> mBombImages;
  std::vector<Ref<SceneObject>> mMissileImages;
};

// Throws copies of a sprite along a bow, `width` wide. The target is local to the copy's parent.
class SpriteShoot : public Component {
 public:
  // In degrees a second.
  static constexpr float rotatePower = 540;

  // Beside the shooter, spinning.
  void Shoot(Vector3 target, float seconds, int width, Callback<> arrived = {});
  // On the front canvas, upright.
  void ShootUIRoot(Vector3 target, float seconds, int width, Callback<> arrived = {});

  static void Describe(ComponentFields<SpriteShoot>& f);

 private:
  Ref<Transform> MakeItem();

  std::shared_ptr<Sprite> mSprite;
  Vector2 Size{50, 50};
};

}  // namespace jorvel
