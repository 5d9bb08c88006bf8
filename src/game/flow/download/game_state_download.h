// The state around the download screen. It keeps the device awake.
#pragma once

#include "game/flow/game_state.h"

namespace jorvel {

enum class DownloadScreenStatus { WaitForLoading, FadeInWait, Idle, Finish, Error };

class GameStateDownload : public ScreenGameState<DownloadScreenStatus, DownloadScreenStatus::Idle> {
 public:
  State CurrentState() const { return state.GetStatus(); }
  void Unload() override;

 private:
  Task<> LoadGameState() override;
};

}  // namespace jorvel
