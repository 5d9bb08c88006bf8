/*
 * Builds the tables that lead from a state's hash back to its full path. Table looks the
 * animator's present state up in them, so what is listed here decides which states getCurrentState
 * recognises.
 */
#include "game/ui/animation/animator_parameter.h"

#include "engine/animation/quiet_behaviour.h"

namespace jorvel {

REGISTER_QUIET_STATE_BEHAVIOUR(Ef_ClearGOSMB);
REGISTER_QUIET_STATE_BEHAVIOUR(PuzzleObjectGOSMB);

namespace AnimatorParameter {

std::string Base::getName(const StateNames& names, int32_t hash) {
  const auto found = names.find(hash);
  return found == names.end() ? "" : found->second;
}

Base::StateNames Base::InBaseLayer(std::initializer_list<std::string_view> states) {
  StateNames names;
  for (const std::string_view state : states) {
    // The enums in the header hash the path with its layer, so the key must be made from the same
    // text. The hash of the bare state name would not match.
    const std::string path = "Base Layer." + std::string(state);
    names[AnimatorHash(path)] = path;
  }
  return names;
}

EF_Clear::EF_Clear() {
  // Keep this list in step with ClearState. A state that is in the enum alone can be played, but
  // getCurrentState gives nothing for it and GetFullStateName an empty string.
  stateNameList =
      InBaseLayer({"EF_Clear", "EF_Clear2", "EF_ClearWait_Clear", "EF_ClearWait_NotClear", "EF_Open", "EF_Hide"});
}

PuzzleObjectGOAnimator::PuzzleObjectGOAnimator() {
  // Mirrors PieceState in the same way.
  stateNameList =
      InBaseLayer({"PuzzleObjectWait", "PuzzleObjectTap", "PuzzleObjectCrush", "PuzzleObjectFloatAC",
                   "PuzzleObjectFloatEndAC", "PuzzleObjectOffAC", "PuzzleObjectShake", "PuzzleObjectAppealAC"});
}

}  // namespace AnimatorParameter
}  // namespace jorvel
