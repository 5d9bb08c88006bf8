// Put on an animator state of a partner: the ears show while the state plays, and go back to how they were after.
#pragma once

#include "engine/animation/state_behaviour.h"

namespace jorvel {

class GrumboAnimator : public StateBehaviour {
 public:
  static constexpr std::string_view kEarEnable = "EarEnable";

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& info) override;

  bool isEar = false;
};

}  // namespace jorvel
