// Choosing the kind of record for an item that is gained or used.
#include "game/actionlog/producers.h"
#include "game/core/not_built_yet.h"

namespace jorvel::ActionLog {

void Producers::Send_item_gets(ItemGain, bool) { NotBuiltYet("the classes of items"); }
void Producers::Send_item_uses(ItemUse, bool) { NotBuiltYet("the classes of items"); }

}  // namespace jorvel::ActionLog
