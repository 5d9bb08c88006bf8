#include "tools/bench/driven_game.h"

#include <cmath>

#include "engine/render/gl/gpu.h"
#include "engine/scene/time.h"

namespace jorvel {
namespace {

constexpr double kFirstWallClock = 1.8e9;

}  // namespace

DrivenGame::DrivenGame(std::ostream& answers) {
  Launch(kFirstWallClock);
  // As the game's window does; without it the first screen that draws into a texture would open the context.
  Gpu::Get();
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
  mApplication.emplace(EngineOptions{.seed = 1, .deterministic = true, .wallClock = wallClock});
  mApplication->StartGame();
}

}  // namespace jorvel
