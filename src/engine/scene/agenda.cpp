#include "engine/scene/agenda.h"

#include <fmt/format.h>

#include <ranges>

namespace jorvel {

void Agenda::Add(std::string what, std::function<double()> secondsToWork, Lister details) {
  mSources.push_back({std::move(what), std::move(secondsToWork), std::move(details)});
}

double Agenda::SecondsToWork() const {
  // The engine adds its own sources first: the waits, which ask each timeless condition of the game, and the
  // components. The systems added after tell from what they hold. Asked from the last, a frame that a clip or a tween
  // keeps busy asks no condition.
  double soonest = kNothing;
  for (const Source& source : mSources | std::views::reverse) {
    soonest = std::min(soonest, std::max(source.secondsToWork(), 0.0));
    if (soonest == 0) break;
  }
  return soonest;
}

std::vector<std::string> Agenda::ListWork() const {
  std::vector<std::string> work;
  for (const Source& source : mSources) {
    if (source.secondsToWork() > 0) continue;
    std::vector<std::string> details;
    if (source.details) source.details(details);
    work.push_back(details.empty() ? source.what : fmt::format("{} ({})", source.what, fmt::join(details, ", ")));
  }
  return work;
}

}  // namespace jorvel
