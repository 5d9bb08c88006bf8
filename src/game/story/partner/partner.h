// A partner is an animated figure, the prefab "Cha_<id>". Code asks for an animation by writing its number to the
// animator's "AnimRequest"; the state that answers publishes it as "AnimIdx".
#pragma once

#include "engine/animation/animator.h"
#include "game/core/define/anime.h"

namespace jorvel {

class PartnerBase : public Component {
 public:
  using Anime = Define::Anime::PATNER_ANIMIDX;

  struct AnimatorInfo {
    int32_t Hash = 0;
    int Layer = 0;
    float NormalizeTime = 0;
  };

  // NONE once an animation has fallen back to another by itself.
  Anime GetNowAnime() const;
  // Does nothing when the animation already plays, unless forced. `onClipEnd` hears the name of each clip that ends.
  void ChangeAnime(Anime anime, Callback<const std::string&> onClipEnd = {}, bool force = false);
  void PauseAnime();
  void ResumeAnime();

  std::optional<AnimatorInfo> GetAnimatorInfo(int layer = 0) const;
  // Shows one frozen pose.
  Task<> StepAnimeAsync(int32_t hash, int layer, float normalizedTime);

  // Has the next partners look at their clips afresh; for when a scene is unloaded.
  static void ClearAnimationClipEventSetHS();

  static void Describe(ComponentFields<PartnerBase>& f);

  Ref<Animator> mAnimator;
  Callback<const std::string&> OnFinishAnimation;

 protected:
  void Start() override;

 private:
  static constexpr float kNotPaused = -1;

  void OnFinishAnimationTrigger(const std::string& clipName) { OnFinishAnimation(clipName); }

  float mPrePauseAnimSpeed = kNotPaused;
};

class Partner : public PartnerBase {
 public:
  static void Describe(ComponentFields<Partner>& f);

  // Which character this is; the city's scenery leaves out its own figure of it.
  int32_t mCharacterID = 0;
};

}  // namespace jorvel
