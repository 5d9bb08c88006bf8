// The table of the save's files: which record each holds, and how it is turned into bytes and back.
#pragma once

#include "engine/base/bytes.h"
#include "game/save/user_data.h"

namespace jorvel::Data {

struct SaveFile {
  enum class Worth {
    Progress,
    // Settings and bookkeeping, which may start afresh without troubling the player, and are made again when they
    // cannot be read.
    Replaceable,
  };

  UserData::IMPORTANTSAVES id;
  // Relative to the data folder.
  std::string_view name;
  Worth worth;

  void (*makeFresh)(UserData&);
  Bytes (*serialize)(UserData&);
  // Throws ValueError, and then leaves the record alone.
  void (*deserialize)(UserData&, ByteSpan);

  std::filesystem::path Path() const;

  // In the order of their ids.
  static std::span<const SaveFile> All();
  static const SaveFile& Of(UserData::IMPORTANTSAVES id);
};

}  // namespace jorvel::Data
