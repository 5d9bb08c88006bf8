// The kind of photograph that has just been taken in the city.
#pragma once

namespace jorvel {

enum class PhotographingResult { Normal, Happening, Story };

}  // namespace jorvel
