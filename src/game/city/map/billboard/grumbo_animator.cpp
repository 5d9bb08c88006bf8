#include "game/city/map/billboard/grumbo_animator.h"

#include "engine/animation/animator.h"

namespace jorvel {

void GrumboAnimator::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*info*/) {
  isEar = animator.GetBool(kEarEnable);
  animator.SetBool(kEarEnable, true);
}

void GrumboAnimator::OnStateExit(Animator& animator, const AnimatorStateInfo& /*info*/) {
  animator.SetBool(kEarEnable, isEar);
}

REGISTER_STATE_BEHAVIOUR(GrumboAnimator);

}  // namespace jorvel
