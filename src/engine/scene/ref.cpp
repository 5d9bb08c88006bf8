#include "engine/scene/ref.h"

#include <fmt/format.h>

#include <string_view>

namespace jorvel {
namespace {

struct SlotTable {
  std::vector<uint32_t> generations;
  std::vector<uint32_t> free;
  int lastInstanceId = 0;
};

// Never destroyed: static objects may outlive any other static.
SlotTable& Slots() {
  static SlotTable& table = *new SlotTable;
  return table;
}

}  // namespace

Object::Object() : mInstanceId(++Slots().lastInstanceId) {
  SlotTable& table = Slots();
  if (table.free.empty()) {
    table.free.push_back(table.generations.size());
    table.generations.push_back(1);
    ObjectId::sGenerations = table.generations.data();
  }
  mObjectId = {table.free.back(), table.generations[table.free.back()]};
  table.free.pop_back();
}

Object::~Object() {
  SlotTable& table = Slots();
  // A slot whose count has run out is retired, so that an old Ref never matches again.
  if (++table.generations[mObjectId.slot] != 0) table.free.push_back(mObjectId.slot);
}

void detail::ThrowDeadReference(bool wasSet, const char* function) {
  std::string_view type = function;
  type.remove_prefix(type.rfind("T = ") + 4);
  type.remove_suffix(1);
  throw DeadReference(fmt::format("Use of {} reference to {}", wasSet ? "a dead" : "an empty", type));
}

}  // namespace jorvel
