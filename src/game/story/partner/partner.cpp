/*
 * Plays a partner's animations by request and reports when clips end. `ChangeAnime` writes the
 * wanted number, and `PartnerSMB` moves it to the current one when a state is entered. The end
 * events that `Start` adds to the clips come back through `OnFinishAnimationTrigger` to the latest
 * callback.
 */
#include "game/story/partner/partner.h"

#include "engine/animation/animator_controller.h"
#include "engine/animation/quiet_behaviour.h"
#include "engine/prefab/fields.h"
#include "game/core/extensions.h"
#include "game/core/lifetime/game_static.h"

namespace jorvel {
namespace {

using Define::Anime::VARNAME_ANIMIDX;
using Define::Anime::VARNAME_ANIMREQUEST;

constexpr char kClipEndHandler[] = "OnFinishAnimationTrigger";

// Partners share their clips, and each clip needs its end event once.
struct ClipsWithEndEvent {
  std::set<std::shared_ptr<AnimationClip>> AnimationClipEventSetHS;
};

class PartnerSMB : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
    animator.SetInteger(VARNAME_ANIMIDX, animator.GetInteger(VARNAME_ANIMREQUEST));
    // Clearing the request means that a state entered without a new one publishes 0.
    animator.SetInteger(VARNAME_ANIMREQUEST, 0);
  }
};

}  // namespace

REGISTER_QUIET_STATE_BEHAVIOUR(PartnerSMB);
REGISTER_COMPONENT(Partner);

void Partner::Describe(ComponentFields<Partner>& f) {
  f.Base<PartnerBase>();
  f("mCharacterID", &Partner::mCharacterID);
}

void PartnerBase::Describe(ComponentFields<PartnerBase>& f) {
  f("mAnimator", &PartnerBase::mAnimator);
  f.Handler(kClipEndHandler, &PartnerBase::OnFinishAnimationTrigger);
}

void PartnerBase::Start() {
  for (const std::shared_ptr<AnimationClip>& clip : mAnimator->controller()->clips()) {
    if (!GameStatic<ClipsWithEndEvent>().AnimationClipEventSetHS.insert(clip).second) continue;
    const AnimationEvent end{clip->length(), kClipEndHandler, clip->name()};
    // After the set is cleared, a clip may still carry its event from before; a second one would
    // report each end twice.
    if (std::ranges::count(clip->events(), end) == 0) clip->AddEvent(end);
  }
}

void PartnerBase::ClearAnimationClipEventSetHS() { GameStatic<ClipsWithEndEvent>().AnimationClipEventSetHS.clear(); }

PartnerBase::Anime PartnerBase::GetNowAnime() const {
  return static_cast<Anime>(mAnimator->GetInteger(VARNAME_ANIMIDX));
}

void PartnerBase::ChangeAnime(Anime anime, Callback<const std::string&> onClipEnd, bool force) {
  // Returning here also keeps the earlier callback; `onClipEnd` is dropped.
  if (!force && GetNowAnime() == anime) return;
  mAnimator->SetInteger(VARNAME_ANIMREQUEST, static_cast<int>(anime));
  OnFinishAnimation = std::move(onClipEnd);
}

void PartnerBase::PauseAnime() {
  // The stored speed doubles as the paused flag, so a second pause mustn't overwrite it.
  if (mPrePauseAnimSpeed >= 0) return;
  mPrePauseAnimSpeed = mAnimator->speed();
  Extensions::Pause(mAnimator);
}

void PartnerBase::ResumeAnime() {
  if (std::exchange(mPrePauseAnimSpeed, kNotPaused) >= 0) Extensions::Resume(mAnimator);
}

std::optional<PartnerBase::AnimatorInfo> PartnerBase::GetAnimatorInfo(int layer) const {
  if (!mAnimator) return std::nullopt;
  const AnimatorStateInfo state = mAnimator->GetCurrentStateInfo(layer);
  return AnimatorInfo{state.shortNameHash, layer, state.normalizedTime};
}

// The animator gets one frame between `Play` and the pause to take up the pose.
// `mPrePauseAnimSpeed` isn't touched, so `ResumeAnime` alone doesn't undo this.
Task<> PartnerBase::StepAnimeAsync(int32_t hash, int layer, float normalizedTime) {
  const Ref<Animator> animator = mAnimator;
  Extensions::Resume(animator, 0);
  co_await WaitForPhase(Phase::PreUpdate);
  animator->Play(hash, layer, normalizedTime);
  co_await NextFrame(Phase::PreUpdate);
  Extensions::Pause(animator);
  co_await WaitForPhase(Phase::Update);
}

}  // namespace jorvel
