/*
 * Holds the values in the controller's order, so that a condition's index leads straight to its
 * value, while other callers search by hash. Transitions are tested against these values, and the
 * one that is followed uses up its triggers.
 */
#include "engine/animation/animator_parameters.h"

namespace jorvel {

void AnimatorParameters::Reset(std::span<const AnimatorParameterInfo> infos) {
  mParameters.clear();
  for (const AnimatorParameterInfo& info : infos) {
    mParameters.push_back({info.hash, info.initial, info.type == AnimatorParameterInfo::Type::Trigger});
  }
}

std::optional<double> AnimatorParameters::Get(int32_t hash) const {
  const auto parameter = std::ranges::find(mParameters, hash, &Parameter::hash);
  return parameter == mParameters.end() ? std::nullopt : std::optional(parameter->value);
}

bool AnimatorParameters::Set(int32_t hash, double value) {
  const auto parameter = std::ranges::find(mParameters, hash, &Parameter::hash);
  if (parameter == mParameters.end()) return false;
  // Setting a trigger again counts as a change even if it was set already, which lets an any-state
  // transition restart its own state.
  if (parameter->isTrigger || parameter->value != value) parameter->changed = true;
  parameter->value = value;
  return true;
}

bool AnimatorParameters::AllHold(const AnimatorTransition& transition) const {
  // True without conditions, as for a transition that has only an exit time.
  return std::ranges::all_of(transition.conditions, [this](const AnimatorCondition& condition) {
    return condition.HoldsFor(mParameters[condition.parameter].value);
  });
}

bool AnimatorParameters::AnyChanged(const AnimatorTransition& transition) const {
  return std::ranges::any_of(transition.conditions, [this](const AnimatorCondition& condition) {
    return mParameters[condition.parameter].changed;
  });
}

void AnimatorParameters::ForgetChanges() {
  // A trigger that is still set stays marked as changed until something uses or resets it.
  for (Parameter& parameter : mParameters) parameter.changed = parameter.isTrigger && parameter.value != 0;
}

void AnimatorParameters::ConsumeTriggers(const AnimatorTransition& transition) {
  for (const AnimatorCondition& condition : transition.conditions) {
    if (mParameters[condition.parameter].isTrigger) mParameters[condition.parameter].value = 0;
  }
}

}  // namespace jorvel
