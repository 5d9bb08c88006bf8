// What saving costs the frame, and what it leaves to the worker, for a player who has won every stage of three cities;
// and how loading and saving grow with the save, from a quarter of the fullest save to four times it.

#include <array>

#include "game/city/map/city_transform_data.h"
#include "game/core/values/stage_id_helper.h"
#include "game/photo/photograph_data.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"
#include "platform/settings.h"
#include "tools/bench/benchmark.h"

namespace jorvel {
namespace {

using Data::User::ActiionLogSaves;

void PlayForLong(Data::UserData& save) {
  for (int city = 1; city <= 3; ++city) {
    for (int order = 1; order <= 60; ++order) {
      for (const auto timeZone : {Define::City::TimeZone::Day, Define::City::TimeZone::Night}) {
        save.mStages->SetPuzzleStageClear(StageIDHelper::OrderIDToStageID(city, order), timeZone, 1000 * order, 3);
      }
    }
  }
  for (size_t i = 0; i < ActiionLogSaves::MAX_STACK_COUNT; ++i) {
    const auto entry =
        save.mActionLogSaves->mActionLogList.emplace_back(std::make_shared<ActiionLogSaves::ActiionLogSave>());
    entry->log = Value::Map();
    for (size_t member = 0; member < 30; ++member) entry->log.Set(fmt::format("member_{}", member), i * member);
  }
}

void MeasureSaving(BenchReport& report) {
  constexpr int kRounds = 50;
  const ScopedSettings settings;
  settings->dataDir = FreshBenchFolder("save");
  {
    const Engine engine;
    Data::UserData& save = Data::UserData::Instance();
    save.Load(true);
    PlayForLong(save);
    save.SaveAll();
    report.Add("save_log_in_frame_ms", MedianMilliseconds(kRounds, [&] { save.SaveActionLogs(); }));
    report.Add("save_all_in_frame_ms", MedianMilliseconds(kRounds, [&] { save.SaveAll(); }));
    report.Add("save_all_to_disk_ms", MedianMilliseconds(kRounds, [&] { save.SaveAll(true); }));
  }
  std::filesystem::remove_all(settings->dataDir);
}

const Benchmark kSaving("save", "writing the save", MeasureSaving);

// The fullest save the game makes: every stage of every city cleared by day and by night, and an album of every page.
constexpr int kCities = 9;
constexpr int kStagesInCity = 60;
constexpr int kFullAlbum = 100;
constexpr std::array kShares{0.25, 1.0, 4.0};
constexpr int kGrowthRounds = 20;

// The record that the camera kept of a shot of London's stage ring by day (the playthrough photo_ring's), as it is on
// disk.
constexpr std::string_view kPhotograph = "src/tools/bench/photograph.bytes";

// As the camera keeps them: a file each, each a record like that one.
void AddPhotographs(int count) {
  const Bytes kept = QTXAssetEncryptDataReader(kPhotograph).ReadAll();
  for (int photo = 0; photo < count; ++photo) {
    const std::shared_ptr<CityTransformData> record = CityTransformData::Deserialize(kept);
    record->CityID = 1 + photo % kCities;
    record->CreateTime = 1.8e9 + photo;
    QTXEncryptDataWriter(
        fmt::format("{}/photo_{:05}{}", PhotographData::kRecordFolder, photo, PhotographData::kRecordExtension))
        .WriteAll(CityTransformData::Serialize(*record));
  }
}

// As the album reads them when the game starts.
size_t ReadPhotographs() {
  size_t read = 0;
  for (const auto& file : std::filesystem::directory_iterator(InDataFolder(PhotographData::kRecordFolder))) {
    if (file.path().extension() != PhotographData::kRecordExtension) continue;
    read += CityTransformData::Deserialize(QTXAssetEncryptDataReader(file.path()).ReadAll()) != nullptr;
  }
  return read;
}

size_t BytesInFolder(const std::filesystem::path& folder) {
  size_t bytes = 0;
  for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
    if (file.is_regular_file()) bytes += file.file_size();
  }
  return bytes;
}

struct SaveCost {
  double bytes = 0;
  double loadMs = 0;
  double saveMs = 0;
};

// Cities past the game's last one have stages of their own numbers, so that the save can outgrow the game.
SaveCost MeasureSaveOf(double share) {
  const Engine engine;
  Data::UserData& save = Data::UserData::Instance();
  save.Load(true);
  for (int city = 1; city <= std::lround(kCities * share); ++city) {
    for (int order = 1; order <= kStagesInCity; ++order) {
      for (const auto timeZone : {Define::City::TimeZone::Day, Define::City::TimeZone::Night}) {
        save.mStages->SetPuzzleStageClear(StageIDHelper::OrderIDToStageID(city, order), timeZone, 1000 * order, 3);
      }
    }
  }
  const int photographs = static_cast<int>(std::lround(kFullAlbum * share));
  AddPhotographs(photographs);
  save.SaveAll(true);
  SaveCost cost{.bytes = static_cast<double>(BytesInFolder(Settings::Current().DataFolder() / "Save"))};
  cost.loadMs = MedianMilliseconds(kGrowthRounds, [&] {
    save.Load(false);
    if (ReadPhotographs() != static_cast<size_t>(photographs)) throw std::runtime_error("the album lost photographs");
  });
  cost.saveMs = MedianMilliseconds(kGrowthRounds, [&] { save.SaveAll(true); });
  return cost;
}

void MeasureGrowth(BenchReport& report) {
  std::vector<SaveCost> costs;
  for (const double share : kShares) {
    const ScopedSettings settings;
    settings->dataDir = FreshBenchFolder("saves");
    const SaveCost& cost = costs.emplace_back(MeasureSaveOf(share));
    std::filesystem::remove_all(settings->dataDir);
    const int percent = static_cast<int>(std::lround(share * 100));
    report.Add(fmt::format("saves_{}pc_kb", percent), cost.bytes / 1024);
    report.Add(fmt::format("saves_{}pc_load_ms", percent), cost.loadMs);
    report.Add(fmt::format("saves_{}pc_save_ms", percent), cost.saveMs);
  }
  // The time of a byte in the largest save over that in the smallest: about 1, or less, when the time is linear.
  const auto growth = [&](double SaveCost::* ms) {
    return (costs.back().*ms / costs.back().bytes) / (costs.front().*ms / costs.front().bytes);
  };
  report.Add("saves_load_growth", growth(&SaveCost::loadMs));
  report.Add("saves_save_growth", growth(&SaveCost::saveMs));
}

const Benchmark kGrowth("saves",
                        "loading and saving every stage by day and night and a full album, from 1/4 to 4 times",
                        MeasureGrowth);

}  // namespace
}  // namespace jorvel
