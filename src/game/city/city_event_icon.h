// What an event puts on the stage button: a balloon, the event's mark in it, and, for a first play, the bonus ratio.
#pragma once

#include <memory>
#include <optional>

namespace jorvel {

class Sprite;

struct CityEventIcon {
  std::shared_ptr<Sprite> balloon;
  std::shared_ptr<Sprite> decoration;
  std::optional<float> ratio;
};

}  // namespace jorvel
