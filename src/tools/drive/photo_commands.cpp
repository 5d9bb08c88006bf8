/*
 * Fills the album with bare records and waits for the game to share pictures. Records go straight
 * to the data folder, after which the photograph manager is set up again; the wait runs the game
 * through the driver and then checks the shared file on disk.
 */
#include "tools/drive/photo_commands.h"

#include <fmt/format.h>

#include <filesystem>

#include "game/city/map/city_transform_data.h"
#include "game/core/time/date_time_util.h"
#include "game/photo/photograph_data.h"
#include "game/photo/photograph_manager.h"
#include "game/photo/photograph_names.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "platform/device/local_device.h"

namespace jorvel {

void AddPhotographs(Driver& driver, const std::string& argument, Value&) {
  const int count = static_cast<int>(Driver::Numbers(argument, 1)[0]);
  // Refused before the loop, so a bad count writes no record.
  if (count < 1 || count > 100) throw DriveError("say how many photographs, from 1 to 100");
  const Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  // A second earlier for each, going back past the names that are taken.
  DateTime taken = DateTimeUtil::Now();
  for (int added = 0; added < count;) {
    taken = taken - TimeSpan::FromSeconds(1);
    const std::string name = Define::City::GeneratePhotographPath(
        fmt::format("{}_{}", player.FriendCode, taken.Format("yyyyMMddHHmmss")), "");
    const std::string path =
        fmt::format("{}/{}{}", PhotographData::kRecordFolder, name, PhotographData::kRecordExtension);
    // A taken second does not count: if the names 1 and 2 seconds back exist, `photos 2` writes
    // those 3 and 4 back.
    if (std::filesystem::exists(InDataFolder(path))) continue;
    CityTransformData record;
    record.CityID = player.mCurrentCityID;
    record.CreateTime = static_cast<double>(taken.ToUnixSeconds());
    QTXEncryptDataWriter(path).WriteAll(CityTransformData::Serialize(record));
    ++added;
  }
  PhotographManager::Instance().Setup();
  driver.PlayInput();
}

void UntilShared(Driver& driver, const std::string& argument, Value& answer) {
  const size_t count = static_cast<size_t>(Driver::Numbers(argument, 1)[0]);
  // A reference, so that the condition below sees shares added while it waits.
  const std::vector<Share>& shares = LocalDevice::Current().shares;
  driver.Until([&] { return shares.size() >= count; }, fmt::format("{} shares", count));
  // The Nth share, not the newest: for N = 2 with three shares, index 1.
  const std::filesystem::path& picture = shares[count - 1].picture;
  std::error_code error;
  if (picture.empty() || !std::filesystem::is_regular_file(picture, error)) {
    throw DriveError("the last share has no picture");
  }
  answer.Set("picture_bytes", static_cast<int64_t>(std::filesystem::file_size(picture, error)));
}

}  // namespace jorvel
