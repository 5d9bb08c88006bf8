// The stage of a story: a background, the layer of the characters, and the balloon ("fukidashi") with its name plate,
// its typewriter and the marker that asks for a tap. The story's commands drive it.
#pragma once

#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "game/core/define/story.h"

namespace jorvel {

class Image;
class Text;
class TypeText;

class TalkArea : public Component {
 public:
  using FUKIDASHI_KIND = Define::Story::FUKIDASHI_KIND;

  // The height of the text when the balloon has the size that its prefab gives it.
  static constexpr float MAX_TEXT_HEIGHT = 133;

  // False when there is no such picture.
  Task<bool> ChangeBg(int id);
  void BgEnable(bool shown);
  // The backdrop hides the whole screen: once it has faded in, `BgCover` stills what lies beneath it, and a fade lets
  // that go on again as soon as it starts.
  Tween BgFade(float from, float to, float seconds);
  void BgCover();

  // The size that a line will take in the balloon.
  Task<Vector2> Measure(std::string line);
  // The balloon pops up only if it was hidden.
  void FukidasiActive(FUKIDASHI_KIND kind, Vector2 textSize);
  void FukidasiDeactive();
  // Points the tail at a speaker who stands there.
  void FukidashiSetPos(float x);
  bool IsBalloonAnimePlaying() const { return mOpening.isPlaying(); }
  void NameChange(const std::string& name);

  void TextArrowStart();
  void TextArrowFinish();

  static void Describe(ComponentFields<TalkArea>& f);

  Ref<Transform> mCharaParent;
  Ref<TypeText> typeText;

 private:
  void Awake() override;
  Task<> TextArrow();

  Ref<Image> mBg;
  Ref<Transform> BalloonParent;
  Ref<Transform> BalloonArrow_Voice;
  Ref<Transform> BalloonArrow_Think;
  Ref<Transform> mNameParent;
  Ref<Text> mName;
  Ref<Text> mDummyText;
  Ref<Transform> WaitingMarker;

  Routine mTextArrowCoroutine;
  Tween mOpening;
  Vector2 balloonMaxSize{};
  Vector2 markerbasePos{};
  FUKIDASHI_KIND mFukidashiKind = FUKIDASHI_KIND::NONE;
};

}  // namespace jorvel
