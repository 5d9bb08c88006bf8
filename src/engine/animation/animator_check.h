// Finds at bake time what would otherwise be a motion that silently fails to show, or a wait that never ends.
#pragma once

#include <string>
#include <vector>

namespace jorvel {

class SceneObject;

// One line for each track in the tree that finds no object or property, each event that finds no handler, and each
// event that a component waits for (`ComponentFields::ClipEvent`) and no clip sends. The tree may be dormant.
std::vector<std::string> FindAnimatorFaults(SceneObject& root);

}  // namespace jorvel
