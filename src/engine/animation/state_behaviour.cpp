/*
 * Maps names to factory functions, through which a behaviour is made from its settings, and
 * matches state names by hash.
 */
#include "engine/animation/state_behaviour.h"

#include <map>

#include "engine/animation/animator_controller.h"

namespace jorvel {
namespace {

// A local static, since registrations run during static initialisation, in no set order between
// source files.
auto& Factories() {
  static std::map<std::string_view, std::unique_ptr<StateBehaviour> (*)(const Value&)> factories;
  return factories;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
  const int32_t hash = AnimatorHash(name);
  return hash == shortNameHash || hash == fullPathHash;
}

std::unique_ptr<StateBehaviour> StateBehaviour::Create(std::string_view name, const Value& settings) {
  const auto factory = Factories().find(name);
  return factory == Factories().end() ? nullptr : factory->second(settings);
}

// A name already taken keeps its first factory, and the result is false.
bool StateBehaviour::Register(std::string_view name, std::unique_ptr<StateBehaviour> (*create)(const Value&)) {
  return Factories().emplace(name, create).second;
}

}  // namespace jorvel
