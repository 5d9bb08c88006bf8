// Ways into a game state by its name: from a button, and from the scene that the program opens first.
#pragma once

#include <string_view>

namespace jorvel {

namespace StateNavigator {
// Behind the loading character; for "Transition" the fade stays as it was set. Any other text does nothing.
void LoadState(std::string_view stateName);
}  // namespace StateNavigator

namespace RuntimeInitializer {
// Opens the first scene. A developer may name a state's own, which brings the main scene in beside it.
void OpenFirstScene(std::string_view sceneName);
void InitializeBeforeSceneLoad(std::string_view sceneName);
void InitializeAfterSceneLoad(std::string_view sceneName);
}  // namespace RuntimeInitializer

}  // namespace jorvel
