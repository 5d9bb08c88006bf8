// The ring that fills with the bird power, around a Fennick who grows keener as it does.
#pragma once

#include "engine/scene/scene_object.h"
#include "game/core/define/anime.h"

namespace jorvel {

class AnimationEvents;
class Animator;
class Image;
class PuzzleGame;

class PuzzleFennickGauge : public Component {
 public:
  void ChangeAnime(Define::Anime::FKGAUGE_ANIMIDX index, bool force);
  // The power fires: the gauge stands still while the bird cheers.
  void FennickPowerStart();

  static void Describe(ComponentFields<PuzzleFennickGauge>& f);

  Ref<PuzzleGame> mPG;
  // The bird keeps its animation; the fill still follows the power.
  bool fixAnimeMode = false;

 private:
  void Update() override;
  void OnDisable() override {
    playingCheearAnime = false;
    mFollowing = false;
  }
  void FollowWhileCaughtUp(bool caughtUp);
  void PlayGaugeFullAnime();
  Task<> FennickPowerStartCoroutine();

  Ref<Image> mInner;
  Ref<Animator> mFennickAnime;
  Ref<AnimationEvents> mFennickCheerAnime;
  Ref<AnimationEvents> mFennickGaugeFullAnime;

  float mDisplayPower = 0;
  bool playedFullAnime = false;
  bool playingCheearAnime = false;
  // The fill shows the power, and the gauge follows the game in the frames that run for other reasons.
  bool mFollowing = false;
  Routine mFennickPowerStartCoroutine;
};

}  // namespace jorvel
