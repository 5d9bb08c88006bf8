#include "game/core/not_built_yet.h"
#include "tools/bake/convert/converters.h"

namespace jorvel {

void ConvertTables(Baking& baking, std::string_view folder) {
  baking.ForEachFile(folder, ".yaml", [](const SourceFile&) { NotBuiltYet("baking master tables"); });
}

}  // namespace jorvel
