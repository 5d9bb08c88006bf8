#include "tools/bench/driven_game.h"

#include <cmath>

#include "engine/render/gl/gpu.h"
#include "engine/scene/time.h"
#include "platform/device/local_device.h"

namespace jorvel {

DrivenGame::DrivenGame(std::ostream& answers, double wallClock) {
  Launch(wallClock);
  // As the game's window does; without it the first screen that draws into a texture would open the context. The game
  // warms it up behind its first picture, which the driver does not show.
  Gpu::Get().WarmUp();
  mDriver.emplace(answers);
  mDriver->SetRelaunch([this](const std::function<void()>& whileClosed) {
    const double wallClock = std::ceil(Time::wallClock());
    mApplication.reset();
    if (whileClosed) whileClosed();
    Launch(wallClock);
  });
}

void DrivenGame::Launch(double wallClock) {
  mApplication.reset();
  // As jorvel-drive does: the ids are the data folder's, not those of a game played before in this process.
  LocalDevice::Current().ForgetIds();
  mApplication.emplace(EngineOptions{.seed = 1, .deterministic = true, .wallClock = wallClock});
  mApplication->StartGame();
}

}  // namespace jorvel
