/*
 * Ties each save id to a file name, a worth and three functions that make, encode and decode its
 * record inside a given UserData. Callers walk the whole table or pick one row by id, then call
 * its functions on their save. The table is constant, so the records themselves live only in
 * UserData.
 */
#include "game/save/save_files.h"

#include "game/core/define/jorvel.h"
#include "game/save/all_records.h"
#include "game/save/files/encrypted_files.h"

namespace jorvel::Data {
namespace {

using namespace Define::Jorvel;
using enum UserData::IMPORTANTSAVES;
using enum SaveFile::Worth;

// The member is a template argument, so the lambdas capture nothing and convert to the plain
// function pointers of SaveFile.
template <auto member>
constexpr SaveFile Row(UserData::IMPORTANTSAVES id, std::string_view name, SaveFile::Worth worth) {
  using Record = std::remove_reference_t<decltype(*(std::declval<UserData>().*member))>;
  // Serializing dereferences the record, which must not be null. Deserialize finishes before the
  // pointer is assigned, so a throw keeps the old record.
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
    Row<&UserData::mItem>(ITEM, ITEM_SAVE_FILE, Progress),
    Row<&UserData::mMissions>(MISSION, MISSION_SAVE_FILE, Progress),
    Row<&UserData::mCitys>(CITY, CITY_SAVE_FILE, Progress),
    Row<&UserData::mStages>(STAGE, STAGE_SAVE_FILE, Progress),
    Row<&UserData::mStoryDemos>(STORYDEMO, STORY_DEMO_SAVE_FILE, Progress),
    Row<&UserData::mPhotograph>(PHOTO, PHOTOGRAPH_SAVE_FILE, Progress),
    Row<&UserData::mShop>(SHOP, SHOP_SAVE_FILE, Progress),
    Row<&UserData::mJorvelModeSaves>(JORVELMODE, JORVELMODE_SAVE_FILE, Progress),
    Row<&UserData::mEventSaves>(EVENT, EVENT_SAVE_FILE, Progress),
    Row<&UserData::mActRecord>(ACTRECORD, ACTRECORD_SAVE_FILE, Progress),
    Row<&UserData::mActionLogSaves>(ACTIONLOG, ACTIONLOG_SAVE_FILE, Replaceable),
    Row<&UserData::mOption>(OPTION, OPTION_SAVE_FILE, Replaceable),
    Row<&UserData::mConnectionSaves>(CONNECTION, CONNECTION_SAVE_FILE, Replaceable),
    Row<&UserData::mAd>(AD, AD_SAVE_FILE, Replaceable),
    Row<&UserData::mOrvoEngineSaves>(ORVOENGINE, ORVOENGINE_SAVE_FILE, Replaceable),
};
// Lookup by id relies on this: an id added without its row, or two rows swapped, stops the build.
static_assert(std::size(kFiles) == static_cast<size_t>(LENGTH) && std::ranges::is_sorted(kFiles, {}, &SaveFile::id));

}  // namespace

std::filesystem::path SaveFile::Path() const { return InDataFolder(name); }

std::span<const SaveFile> SaveFile::All() { return kFiles; }

// The id is the index, unchecked: STAGE is 4 and gets the fifth row, while LENGTH would read past
// the end.
const SaveFile& SaveFile::Of(UserData::IMPORTANTSAVES id) { return kFiles[static_cast<size_t>(id)]; }

}  // namespace jorvel::Data
