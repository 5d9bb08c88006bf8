/*
 * Builds a controller from its written source, or from a single clip. The parameters are read
 * first, then one layer after another, each by a reader of its own that adds to the same parameter
 * list. Transitions and conditions refer to states and parameters by index, so the order of both
 * lists must not change once something points into them. Names that cannot be resolved are
 * reported through `Fail` on the value where they were written.
 */
#include "engine/animation/animator_controller.h"

#include <fmt/format.h>

#include "engine/animation/state_behaviour.h"
#include "engine/animation/syntax.h"

namespace jorvel {
namespace {

using Test = AnimatorCondition::Test;
using Type = AnimatorParameterInfo::Type;

constexpr std::pair<std::string_view, Test> kTests[] = {
    {"==", Test::Equal}, {"!=", Test::NotEqual}, {"<", Test::Less}, {">", Test::Greater}};
// Every other key of a state belongs to the clip that is written into it.
constexpr std::string_view kStateKeys[] = {"clip", "speed", "keepPose", "when", "fade", "next", "to", "behaviours"};

// True becomes 1 and false 0, so parameters and the values they are compared with are all plain
// numbers.
double NumberOf(const Value& value) { return value.IsBool() ? value.AsBool() : value.AsDouble(); }

// The kind of the initial value decides the type: `true` makes a Bool, `3` an Int, `0.5` a Float.
// The word "trigger" makes a trigger, which starts at 0, that is, not set.
AnimatorParameterInfo ReadParameter(const std::string& name, const Value& initial) {
  if (initial == Value("trigger")) return {name, AnimatorHash(name), Type::Trigger};
  return {name, AnimatorHash(name),
          initial.IsBool()  ? Type::Bool
          : initial.IsInt() ? Type::Int
                            : Type::Float,
          NumberOf(initial)};
}

// A state "Run" in the layer "Arms" gets the hashes of "Run" and of "Arms.Run", and `FindState`
// accepts either.
AnimatorState MakeState(std::string_view layerName, std::string_view name) {
  AnimatorState state;
  state.name = name;
  state.shortNameHash = AnimatorHash(name);
  state.fullPathHash = AnimatorHash(fmt::format("{}.{}", layerName, name));
  return state;
}

void AddBehaviours(AnimatorState& state, const Value& list) {
  for (const Value& item : OneOrMany(list)) {
    // An item is a bare name, which gets empty settings, or a map from names to their settings.
    const Value::Map entries = item.IsMap() ? item.AsMap() : Value::Map{{item.AsString(), {}}};
    for (const auto& [name, settings] : entries) {
      // Made once here, so that a bad name or setting is found by the bake.
      if (!StateBehaviour::Create(name, settings)) item.Fail(fmt::format("unknown state behaviour '{}'", name));
      state.behaviours.push_back({name, settings});
    }
  }
}

// Keeps its arguments by reference, so it must not outlive them; `Load` makes a temporary one for
// each layer.
class LayerReader {
 public:
  LayerReader(const Value& source, std::vector<AnimatorParameterInfo>& parameters, AssetSource& assets)
      : mSource(source), mStates(source.At("states").AsMap()), mParameters(parameters), mAssets(assets) {}

  AnimatorLayer Read(std::string_view layerName) {
    // A player starts in the layer's first state, so there has to be one.
    if (mStates.empty()) mSource.Fail("a layer needs a state");
    AnimatorLayer layer;
    layer.name = layerName;
    for (const auto& [name, source] : mStates) {
      if (const Value* when = source.Find("when")) {
        for (const Value& conditions : OneOrMany(*when)) {
          // The state is appended only below, so the present size is the index it will get: 2 for
          // the third state. Each item of `when` becomes a transition of its own, so the items are
          // alternatives, while the conditions within one must all hold.
          layer.anyStateTransitions.push_back({layer.states.size(), ReadConditions(conditions), {}, FadeInto(source)});
        }
      }
      // States are added in the order of `mStates`, one for each entry; `TransitionTo` relies on
      // this when it uses a position in the map as a state's index.
      ReadState(layer.states.emplace_back(MakeState(layerName, name)), source);
    }
    return layer;
  }

 private:
  void ReadState(AnimatorState& state, const Value& source) {
    state.clip = ReadClip(state.name, source);
    if (const Value* speed = source.Find("speed")) state.speed = speed->AsFloat();
    if (const Value* keepPose = source.Find("keepPose")) state.keepPose = keepPose->AsBool();
    for (const auto& [name, way] : source["to"].AsMap()) state.transitions.push_back(ReadTransition(name, way));
    // Comes after the ways in `to`, and the player follows the first transition that is due, so
    // those win over `next`. Exit time 1 without conditions means once the clip has played
    // through.
    if (const Value* next = source.Find("next")) {
      state.transitions.push_back(TransitionTo(next->AsString(), *next));
      state.transitions.back().exitTime = 1;
    }
    // The layer's behaviours go to each of its states, ahead of the state's own. For the base
    // layer `mSource` is the whole controller, yet layers under `layers` do not inherit from it.
    AddBehaviours(state, mSource["behaviours"]);
    AddBehaviours(state, source["behaviours"]);
  }

  std::shared_ptr<AnimationClip> ReadClip(const std::string& stateName, const Value& state) {
    Value written = state;
    // What is left after the state's own keys are removed is the description of a clip.
    for (const std::string_view key : kStateKeys) written.Remove(key);
    if (const Value* name = state.Find("clip")) {
      // With a clip named, nothing may be left over, since clip settings written beside the name
      // would have no effect.
      written.AllowOnly({});
      return mAssets.Require<AnimationClip>(*name);
    }
    std::shared_ptr<AnimationClip> clip = AnimationClip::Load(written, mAssets);
    clip->SetName(stateName);
    return clip;
  }

  // `way` is the conditions alone, or a map with `when`, `after` and `fade`.
  AnimatorTransition ReadTransition(std::string_view stateName, const Value& way) {
    AnimatorTransition transition = TransitionTo(stateName, way);
    if (way.IsString()) {
      transition.conditions = ReadConditions(way);
      return transition;
    }
    way.AllowOnly({"when", "after", "fade"});
    if (const Value* when = way.Find("when")) transition.conditions = ReadConditions(*when);
    if (const Value* after = way.Find("after")) transition.exitTime = after->AsFloat();
    if (const Value* fade = way.Find("fade")) transition.fade = fade->AsFloat();
    // With neither, the transition would be due as soon as the state had been announced. An
    // `after` of 0 does count as given.
    if (transition.conditions.empty() && !transition.exitTime) way.Fail("a transition needs 'when' or 'after'");
    return transition;
  }

  AnimatorTransition TransitionTo(std::string_view stateName, const Value& where) const {
    // Searches the source rather than the layer being built, so a transition may lead to a state
    // that has not been read yet.
    const auto state = std::ranges::find(mStates, stateName, &Value::Entry::key);
    if (state == mStates.end()) where.Fail(fmt::format("unknown state '{}'", stateName));
    return {static_cast<size_t>(state - mStates.begin()), {}, {}, FadeInto(state->value)};
  }

  // The entered state's own value wins, even an explicit 0, then the layer's, then 0. With 0.2 on
  // the layer and 0 on the state, the state is entered without a fade.
  float FadeInto(const Value& state) const {
    const Value* fade = state.Find("fade") ? state.Find("fade") : mSource.Find("fade");
    return fade ? fade->AsFloat() : 0;
  }

  std::vector<AnimatorCondition> ReadConditions(const Value& source) {
    std::vector<AnimatorCondition> conditions;
    for (const std::string_view text : SplitList(source.AsString())) conditions.push_back(ReadCondition(text, source));
    return conditions;
  }

  // "NAME", "not NAME" or "NAME TEST VALUE". A bare name that was not declared is a trigger.
  AnimatorCondition ReadCondition(std::string_view text, const Value& where) {
    const auto [name, comparison] = SplitAtFirst(text, ' ');
    // Holds while the value is 0. Unlike a bare name, this form does not declare the parameter,
    // which must be known by now.
    if (name == "not") return {ParameterNamed(comparison, where), Test::Equal, 0};
    if (comparison.empty()) {
      if (std::ranges::find(mParameters, name, &AnimatorParameterInfo::name) == mParameters.end()) {
        mParameters.push_back({std::string(name), AnimatorHash(name), Type::Trigger});
      }
      // Holds while the value is not 0, so a bare name also serves for a declared Bool or number.
      return {ParameterNamed(name, where), Test::NotEqual, 0};
    }
    // For "speed > 2" the comparison is "> 2", which gives the sign ">" and the operand "2".
    const auto [sign, operand] = SplitAtFirst(comparison, ' ');
    const auto* test = std::ranges::find(kTests, sign, [](const auto& entry) { return entry.first; });
    const Value value = ReadLiteral(operand);
    if (test == std::end(kTests) || !(value.IsNumber() || value.IsBool())) {
      where.Fail(fmt::format("cannot read the condition '{}'", text));
    }
    return {ParameterNamed(name, where), test->second, NumberOf(value)};
  }

  // Gives an index, not a pointer, because the list may still grow and move its elements while
  // conditions are read.
  size_t ParameterNamed(std::string_view name, const Value& where) const {
    const auto parameter = std::ranges::find(mParameters, name, &AnimatorParameterInfo::name);
    if (parameter == mParameters.end()) where.Fail(fmt::format("unknown parameter '{}'", name));
    return static_cast<size_t>(parameter - mParameters.begin());
  }

  const Value& mSource;
  const Value::Map& mStates;
  std::vector<AnimatorParameterInfo>& mParameters;
  AssetSource& mAssets;
};

}  // namespace

// The comparison is exact: a value set as a float equals a written 0.5, but not a written 0.1,
// which rounds differently as a double.
bool AnimatorCondition::HoldsFor(double actual) const {
  switch (test) {
    case Test::Equal: return actual == value;
    case Test::NotEqual: return actual != value;
    case Test::Less: return actual < value;
    case Test::Greater: return actual > value;
  }
  return false;
}

const AnimatorState* AnimatorLayer::FindState(int32_t hash) const {
  // When two states share a hash, the first in the layer's order is found.
  const auto found = std::ranges::find_if(
      states, [hash](const AnimatorState& state) { return state.shortNameHash == hash || state.fullPathHash == hash; });
  return found == states.end() ? nullptr : &*found;
}

REGISTER_ASSET(AnimatorController);

// Parameters come before the layers because a bare name that is still unknown when a condition is
// read becomes a trigger.
std::shared_ptr<AnimatorController> AnimatorController::Load(const Value& source, AssetSource& assets) {
  source.AllowOnly({"parameters", "states", "fade", "behaviours", "layers"});
  auto controller = std::make_shared<AnimatorController>();
  for (const auto& [name, initial] : source["parameters"].AsMap()) {
    controller->mParameters.push_back(ReadParameter(name, initial));
  }
  // A source with neither key goes this way too, and the reader then asks for the states. When
  // both are present the base layer is layer 0 and the named ones follow.
  if (source.Find("states") || !source.Find("layers")) {
    controller->mLayers.push_back(LayerReader(source, controller->mParameters, assets).Read(kBaseLayerName));
  }
  for (const auto& [name, layer] : source["layers"].AsMap()) {
    layer.AllowOnly({"states", "fade", "behaviours"});
    controller->mLayers.push_back(LayerReader(layer, controller->mParameters, assets).Read(name));
  }
  return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::ForClip(std::shared_ptr<AnimationClip> clip) {
  const std::string_view name = clip->name();
  // "hero/walk" gives "walk". Without a slash `rfind` returns `npos`, which plus 1 wraps to 0, so
  // the whole name is kept.
  AnimatorState state = MakeState(kBaseLayerName, name.substr(name.rfind('/') + 1));
  state.clip = std::move(clip);
  auto controller = std::make_shared<AnimatorController>();
  controller->mLayers.push_back({std::string(kBaseLayerName), {std::move(state)}, {}});
  return controller;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::clips() const {
  std::vector<std::shared_ptr<AnimationClip>> clips;
  for (const AnimatorLayer& layer : mLayers) {
    for (const AnimatorState& state : layer.states) {
      // Clips are compared by pointer, so two that were written alike in different states are both
      // listed.
      if (std::ranges::find(clips, state.clip) == clips.end()) clips.push_back(state.clip);
    }
  }
  return clips;
}

}  // namespace jorvel
