// When the engine next has work. Each system that does work on its own (components that update, waits, tweens,
// clips, sounds, requests) tells it how soon; what comes from outside (input, the window) it cannot foresee. A loop
// on the real clock asks after its frames, and sleeps while a frame would change nothing.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/engine.h"

namespace jorvel {

class Agenda : public System {
 public:
  // Nothing is due until something comes from outside.
  static constexpr double kNothing = std::numeric_limits<double>::infinity();

  static Agenda& Get() { return Engine::Get<Agenda>(); }

  // Adds to a list of what keeps the next frame busy, as "what (details)".
  using Lister = std::function<void(std::vector<std::string>&)>;

  // `secondsToWork` answers in seconds of real time: 0 when its next frame has work, kNothing when it has none. The
  // system that adds it lives as long as the engine, and so does this. `what` names it in `ListWork`, and `details`,
  // when given, says there what keeps it busy.
  void Add(std::string what, std::function<double()> secondsToWork, Lister details = {});

  // The soonest of all; 0 when the next frame has work.
  double SecondsToWork() const;
  // Each source that has work in the next frame, with its details: what keeps a game from resting.
  std::vector<std::string> ListWork() const;

 private:
  struct Source {
    std::string what;
    std::function<double()> secondsToWork;
    Lister details;
  };

  std::vector<Source> mSources;
};

}  // namespace jorvel
