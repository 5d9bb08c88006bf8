// When the engine next has work. Each system that does work on its own (components that update, waits, tweens,
// clips, sounds, requests) tells it how soon; what comes from outside (input, the window) it cannot foresee. A loop
// on the real clock asks after its frames, and sleeps while a frame would change nothing.
#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "engine/scene/engine.h"

namespace jorvel {

class Agenda : public System {
 public:
  // Nothing is due until something comes from outside.
  static constexpr double kNothing = std::numeric_limits<double>::infinity();

  static Agenda& Get() { return Engine::Get<Agenda>(); }

  // `secondsToWork` answers in seconds of real time: 0 when its next frame has work, kNothing when it has none. The
  // system that adds it lives as long as the engine, and so does this.
  void Add(std::function<double()> secondsToWork) { mSources.push_back(std::move(secondsToWork)); }

  // The soonest of all; 0 when the next frame has work.
  double SecondsToWork() const;

 private:
  std::vector<std::function<double()>> mSources;
};

}  // namespace jorvel
