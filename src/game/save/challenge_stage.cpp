/*
 * Finds a night stage for the special mode by trying the reached cities, and the eligible stages
 * of each, in random order until one has a record that arrives and parses. Tables and records are
 * awaited one at a time, so nothing more is fetched after the first success.
 * `EnsureChallengeStage` draws only when the save holds no stage, and stores the result in the
 * live save.
 */
#include "game/save/challenge_stage.h"

#include "engine/async/completion.h"
#include "engine/text/format.h"
#include "game/core/values/stage_id_helper.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/puzzle_util.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"

namespace jorvel {
namespace {

using Data::UserData;

// The first city, which teaches the game, is left out.
std::vector<int> EligibleCities() {
  std::vector<int> cities;
  // Without the city table there are no candidates, and the draw ends with 0.
  if (!Masters().mCityDatas) return cities;
  for (const auto& [key, city] : Masters().mCityDatas->datas) {
    const bool reached = city.cityid <= UserData::Instance().mPlayer->mMaxCityIDNight;
    if (reached && city.cityid != 1 && city.cityid != StageIDHelper::kSpecialCityID) cities.push_back(city.cityid);
  }
  return cities;
}

std::vector<int> EligibleStages(const StageDatas& table) {
  const auto& recent = UserData::Instance().mJorvelModeSaves->mLastStages;
  std::vector<int> stages;
  for (const auto& [stageId, stage] : table.stages) {
    const bool playedLately = std::ranges::count(recent, stageId) > 0;
    // The night puzzle must exist, because the draw reads its `stagedataid` without checking for
    // null.
    if (!playedLately && stage->GetPuzzleStage(Define::City::TimeZone::Night)) stages.push_back(stageId);
  }
  return stages;
}

Completion<std::shared_ptr<StageDatas>> LoadStageTable(int cityId) {
  const Completion<std::shared_ptr<StageDatas>> table;
  // Success and failure both complete the same object, so the waiting draw always resumes; null
  // stands for failure, and that city is skipped.
  StageDatas::Load(cityId, table, [table] { table.Set(nullptr); });
  return table;
}

// Decrypts and parses the whole record only to see whether it can be done. A damaged file is thus
// passed over like a missing one.
bool IsStageRecord(ByteSpan file) {
  try {
    FromLz4MessagePack<PuzzleStageData>(QTXAssetEncryptDataReader::Decrypt(file));
    return true;
  } catch (const ValueError&) {
    return false;
  }
}

}  // namespace

Task<int> DrawChallengeStage(FetchDataBytes fetch) {
  if (!fetch) fetch = FetchMasterBytes;
  for (const int cityId : PuzzleUtil::Shuffle(EligibleCities())) {
    const std::shared_ptr<StageDatas> table = co_await LoadStageTable(cityId);
    if (!table) continue;
    for (const int stageId : PuzzleUtil::Shuffle(EligibleStages(*table))) {
      const int dataId = table->GetPuzzleStage(stageId, Define::City::TimeZone::Night)->stagedataid;
      const Completion<bool> playable;
      // The number is padded to six digits: 1234 asks for StageData001234.
      fetch(Format("StageData{0:D6}", dataId),
            [playable](std::optional<ByteSpan> file) { playable.Set(file && IsStageRecord(*file)); });
      if (co_await playable) co_return stageId;
    }
  }
  co_return 0;
}

Task<int> EnsureChallengeStage(FetchDataBytes fetch) {
  if (const int saved = UserData::Instance().mJorvelModeSaves->mChallengeStage; saved != 0) co_return saved;
  const int drawn = co_await DrawChallengeStage(std::move(fetch));
  // Nothing is stored after a failed draw, so the next call tries again.
  if (drawn == 0) co_return 0;
  // The record is fetched again: the save may have been replaced while the draw ran.
  Data::User::JorvelModeSaves& mode = *UserData::Instance().mJorvelModeSaves;
  mode.mChallengeStage = drawn;
  mode.EnqueLastStages(drawn);
  UserDataManager::Instance().Save(false);
  co_return drawn;
}

}  // namespace jorvel
