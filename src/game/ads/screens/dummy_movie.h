// A placeholder for a video, for trying a screen out: it stops the game's time, counts down, and then lets itself be
// closed. Holding a touch hurries the count.
#pragma once

#include "engine/scene/component.h"

namespace jorvel {

class Text;

class DummyMovie : public Component {
 public:
  // While it is playing, this only replaces the callback.
  void Play(Callback<> closed);
  void OnClick_Close();
  // Makes the images hop at each count, for ever.
  Task<> RandomMoveCoroutine();

  static void Describe(ComponentFields<DummyMovie>& f);

  // In seconds.
  float WaitTime = 30;

 private:
  Task<> PlayCoroutine();
  void ShowEnded(bool ended);

  Ref<Text> mTextPlay;
  Ref<Text> mTextEnd;
  std::vector<Ref<Transform>> mImages;
  Ref<Text> mRemainTime;
  Ref<SceneObject> mCloseButton;

  Callback<> mCloseCb;
  bool mPlaying = false;
  float mSaveTimeScale = 1;
  bool mTimeChangeTrg = false;
};

}  // namespace jorvel
