// One run of the game on the current settings: the data folder, the engine, and the game's first scene.
// It has no window and no clock of its own; `jorvel` and `jorvel-drive` each step it in their way.
#pragma once

#include "engine/scene/engine.h"
#include "game/save/files/data_folder_lock.h"

namespace jorvel {

class Application {
 public:
  // Throws, with one line for the player, when the data folder cannot be used. Without a server in the settings it
  // begins the built-in one, which goes on starting meanwhile.
  explicit Application(EngineOptions options);
  ~Application();

  Engine& engine() { return *mEngine; }
  // Waits for the built-in server to be ready, throwing with one line when it cannot start, and opens the first scene.
  void StartGame();

 private:
  std::optional<DataFolderLock> mLock;
  std::unique_ptr<Engine> mEngine;
};

}  // namespace jorvel
