#include "game/city/list/city_list_cells.h"

namespace jorvel {}  // namespace jorvel
