// The two ways in which the JSON text of a schedule is read. Both throw ValueError.
#pragma once

#include "engine/codec/json.h"
#include "engine/codec/record.h"
#include "game/core/text/text_extensions.h"
#include "wire/schedule_records.h"

namespace jorvel {

// For notices, campaigns and sales.
template <class Manifest>
Manifest ReadPackedManifest(const Jorvel_App_API::Schedule& schedule) {
  return FromMessagePack<Manifest>(JsonToMessagePack(schedule.Manifest));
}

// For settings and events. Null when the text holds no record.
template <class Manifest>
std::shared_ptr<Manifest> ReadManifest(const Jorvel_App_API::Schedule& schedule) {
  return IsNullOrWhitespace(schedule.Manifest) ? nullptr : FromJson<std::shared_ptr<Manifest>>(schedule.Manifest);
}

}  // namespace jorvel
