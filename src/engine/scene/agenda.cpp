#include "engine/scene/agenda.h"

namespace jorvel {

double Agenda::SecondsToWork() const {
  double soonest = kNothing;
  for (const auto& source : mSources) {
    soonest = std::min(soonest, std::max(source(), 0.0));
    if (soonest == 0) break;
  }
  return soonest;
}

}  // namespace jorvel
