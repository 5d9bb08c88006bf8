// One goal of a stage with its count: on the HUD, and in the start and pause popups.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class Image;
class ParticleSystem;
class Sprite;
class Text;

// The prefab ConditionIcon.
class ConditionIcon : public Component {
 public:
  static constexpr std::string_view STR_ALL = "ALL";

  // It swells when the count has gone down.
  void SetValue(int value);
  void SetAllStr();
  // The picture keeps its width, and takes the sprite's proportions. The sprite may be null.
  void SetSprite(const std::shared_ptr<Sprite>& sprite);

  static void Describe(ComponentFields<ConditionIcon>& f);

  Ref<Image> mIcon;
  Ref<Text> mNumText;

 private:
  int mNum = 0;
  std::optional<Vector2> mDefaultSize;
};

// The prefabs puzzle/PuzzleConditionIcon and ConditionIconL.
class PuzzleConditionIcon : public ConditionIcon {
 public:
  // A new mark is stamped on, and sparkles.
  void SetCheckMark(bool shown);
  // At once, as a popup that opens shows a goal already reached.
  void ShowCheckMark(bool shown);

  static void Describe(ComponentFields<PuzzleConditionIcon>& f);

 private:
  void Sparkle();

  Ref<SceneObject> mCheck;
  Ref<ParticleSystem> mPS;
};

}  // namespace jorvel
