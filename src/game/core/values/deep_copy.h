// Copies a record so that the copy shares nothing with it, not even the records that it holds through `shared_ptr`.
#pragma once

#include "engine/codec/record.h"

namespace jorvel::Types {

// Only described members are copied, and the record's hooks run. A record of plain values needs no more than `=`.
template <class Record>
Record DeepCopy(const Record& source) {
  return FromMessagePack<Record>(ToMessagePack(source));
}

}  // namespace jorvel::Types
