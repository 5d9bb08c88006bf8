/*
 * Forces one animator flag on while a state plays, saving its value on entry and writing it back
 * on exit.
 */
#include "game/city/map/billboard/grumbo_animator.h"

#include "engine/animation/animator.h"
#include "engine/animation/quiet_behaviour.h"

namespace jorvel {

void GrumboAnimator::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*info*/) {
  // Must be read before the write below, or the exit would restore true.
  isEar = animator.GetBool(kEarEnable);
  animator.SetBool(kEarEnable, true);
}

void GrumboAnimator::OnStateExit(Animator& animator, const AnimatorStateInfo& /*info*/) {
  animator.SetBool(kEarEnable, isEar);
}

REGISTER_QUIET_STATE_BEHAVIOUR(GrumboAnimator);

}  // namespace jorvel
