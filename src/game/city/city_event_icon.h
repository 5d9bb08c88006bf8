// What an event puts on a stage: a balloon, the event's mark in it, and, for a first play, the bonus ratio.
#pragma once

#include <map>
#include <memory>
#include <optional>

namespace jorvel {

class Sprite;

struct CityEventIcon {
  std::shared_ptr<Sprite> balloon;
  std::shared_ptr<Sprite> decoration;
  std::optional<float> ratio;
};

// By stage order id.
using CityEventIcons = std::map<int, CityEventIcon>;

}  // namespace jorvel
