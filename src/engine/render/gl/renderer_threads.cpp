/*
 * Settles the thread count in two steps: the constructor reads or writes the environment, and
 * `Settle` later logs the outcome or removes what the constructor wrote.
 */
#include "engine/render/gl/renderer_threads.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/base/log.h"
#include "engine/render/gl/gl_surface.h"

namespace jorvel {

int RendererThreads::CoresToRunOn() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  // Process 0 means the calling thread. A failed call counts as one core, which leads to the value
  // 0 below.
  if (sched_getaffinity(0, sizeof(cores), &cores) != 0) return 1;
  return std::max(CPU_COUNT(&cores), 1);
}

RendererThreads::RendererThreads(int cores) : mCores(cores) {
  const char* const asked = std::getenv(kVariable);
  mPlayers = asked && *asked;
  if (mPlayers) {
    mValue = asked;
    return;
  }
  // On one core it rasterizes on the thread that draws, as it would by itself.
  mValue = std::to_string(cores > 1 ? std::min(cores, kMostThreads) : 0);
  // 2 cores give 2 and 16 give 4. Overwriting matters where the variable exists but is empty,
  // which counts as unset.
  setenv(kVariable, mValue.c_str(), 1);
}

void RendererThreads::Settle(std::string_view renderer) const {
  if (!GlSurface::IsSoftwareRenderer(renderer)) {
    if (!mPlayers) unsetenv(kVariable);
    return;
  }
  if (mPlayers) {
    Log::Info("GL draws on the processor ({}) on the threads that {}={} asks for", renderer, kVariable, mValue);
    return;
  }
  Log::Info(
      "GL draws on the processor ({}) on {} threads, the game's choice on {} cores ({} sets another): each "
      "rasterization wakes them all, however small the repaint",
      renderer, mValue, mCores, kVariable);
}

}  // namespace jorvel
