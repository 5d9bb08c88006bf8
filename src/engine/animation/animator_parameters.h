// The present values of one animator's parameters, and the tests that transitions make on them.
#pragma once

#include "engine/animation/animator_controller.h"

namespace jorvel {

class AnimatorParameters {
 public:
  // Gives each its initial value.
  void Reset(std::span<const AnimatorParameterInfo> infos);

  // None, or false, when there is no such parameter.
  std::optional<double> Get(int32_t hash) const;
  bool Set(int32_t hash, double value);

  bool AllHold(const AnimatorTransition& transition) const;
  // Since `ForgetChanges`.
  bool AnyChanged(const AnimatorTransition& transition) const;
  void ForgetChanges();
  void ConsumeTriggers(const AnimatorTransition& transition);

 private:
  struct Parameter {
    int32_t hash = 0;
    double value = 0;
    bool isTrigger = false;
    bool changed = false;
  };

  std::vector<Parameter> mParameters;
};

}  // namespace jorvel
