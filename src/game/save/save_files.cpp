#include "game/save/save_files.h"

#include "game/core/define/jorvel.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/connection_saves.h"
#include "game/save/player/option.h"
#include "game/save/player/orvo_engine_saves.h"
#include "game/save/player/player.h"

namespace jorvel::Data {
namespace {

using namespace Define::Jorvel;
using enum UserData::IMPORTANTSAVES;
using enum SaveFile::Worth;

template <auto member>
constexpr SaveFile Row(UserData::IMPORTANTSAVES id, std::string_view name, SaveFile::Worth worth) {
  using Record = std::remove_reference_t<decltype(*(std::declval<UserData>().*member))>;
  return {
      .id = id,
      .name = name,
      .worth = worth,
      .makeFresh = [](UserData& save) { save.*member = std::make_shared<Record>(); },
      .serialize = [](UserData& save) { return Record::Serialize(*(save.*member)); },
      .deserialize = [](UserData& save,
                        ByteSpan body) { save.*member = std::make_shared<Record>(Record::Deserialize(body)); },
  };
}

constexpr SaveFile kFiles[] = {
    Row<&UserData::mPlayer>(PLAYER, PLAYER_SAVE_FILE, Progress),
    Row<&UserData::mActionLogSaves>(ACTIONLOG, ACTIONLOG_SAVE_FILE, Replaceable),
    Row<&UserData::mOption>(OPTION, OPTION_SAVE_FILE, Replaceable),
    Row<&UserData::mConnectionSaves>(CONNECTION, CONNECTION_SAVE_FILE, Replaceable),
    Row<&UserData::mOrvoEngineSaves>(ORVOENGINE, ORVOENGINE_SAVE_FILE, Replaceable),
};

}  // namespace

std::filesystem::path SaveFile::Path() const { return InDataFolder(name); }

std::span<const SaveFile> SaveFile::All() { return kFiles; }

const SaveFile& SaveFile::Of(UserData::IMPORTANTSAVES id) {
  const auto file = std::ranges::find(kFiles, id, &SaveFile::id);
  return file == std::end(kFiles) ? kFiles[0] : *file;
}

}  // namespace jorvel::Data
