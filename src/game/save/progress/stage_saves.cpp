/*
 * Keeps the score, play count and a byte of flags for each stage by day and by night, and totals
 * the clears and stars. SetPuzzleStagePlay and SetPuzzleStageClear fetch or make the entry and
 * change it through setters, which raise its backup mark when score, stars or status change. The
 * mark lies in the saved flags, so it outlasts a restart until ClearServerSaveFlag lowers it.
 */
#include "game/save/progress/stage_saves.h"

#include "game/core/define/jorvel.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/save/player/player.h"
#include "game/save/record_helpers.h"
#include "game/save/user_data.h"

namespace jorvel::Data::User {
namespace {

using enum PuzzleStageSave::FlagBit;

constexpr uint8_t Mask(auto... bits) { return (static_cast<uint8_t>(bits) | ...); }

constexpr int kStarShift = 4;
constexpr uint8_t kStarBits = Mask(StarBit0, StarBit1);
constexpr uint8_t kStatusBits = Mask(StatusPlayed, StatusClear);

struct StarCheck {
  bool requested = false;
};

int SumOverEntries(const StageSaves::StageSaveDict& stages, auto measure) {
  int sum = 0;
  for (const auto& [stageId, stage] : stages) {
    // IsClear yields 0 or 1 here, so a stage cleared by day and by night counts twice.
    for (const auto& entry : stage->mPuzzleStages) sum += std::invoke(measure, *entry);
  }
  return sum;
}

}  // namespace

void PuzzleStageSave::SetScore(int score) {
  if (std::exchange(_mScore, score) != score) _mFlags |= Mask(NeedServerSaves);
}

// A freshly read entry has no cached count and takes it from the bits: flags of 38 give (38 & 48)
// >> 4 = 2.
int PuzzleStageSave::Star() const { return _mCacheStar != kNotSet ? _mCacheStar : (_mFlags & kStarBits) >> kStarShift; }

void PuzzleStageSave::SetStar(int stars) {
  stars = std::clamp(stars, 0, kMaxStars);
  // The cache starts unset, so the first call on an entry gets past this line even with the count
  // its bits already hold.
  if (std::exchange(_mCacheStar, stars) == stars) return;
  // The old stars must go first, or 1 after 3 would stay 3. Two stars becoming three on a cleared
  // stage take the flags from 38 to 6, then to 6 | 48 | 1 = 55.
  _mFlags = (_mFlags & ~kStarBits) | stars << kStarShift | Mask(NeedServerSaves);
}

void PuzzleStageSave::SetFlags(uint8_t flags) {
  // A change raises the mark even when the given flags lack it, so the mark cannot be lowered this
  // way; ClearServerSaveFlag writes the field directly.
  if (flags != _mFlags) _mFlags = flags | Mask(NeedServerSaves);
}

void PuzzleStageSave::SetStatus(PUZZLESTAGESTATUS status) {
  uint8_t flags = _mFlags & ~kStatusBits;
  if (status == PUZZLESTAGESTATUS::PLAYED) flags |= Mask(StatusPlayed);
  if (status == PUZZLESTAGESTATUS::CLEAR) flags |= kStatusBits;
  SetFlags(flags);
}

void PuzzleStageSave::ClearServerSaveFlag() { _mFlags &= ~Mask(NeedServerSaves); }

void PuzzleStageSave::Describe(ArrayFields<PuzzleStageSave>& f) {
  f("_mScore", &PuzzleStageSave::_mScore);
  f("_mPlayNum", &PuzzleStageSave::_mPlayNum);
  f("_mFlags", &PuzzleStageSave::_mFlags);
}

void StageSave::FillEntries() {
  // Runs after reading as well as in the constructor, in case the record held a null.
  for (auto& entry : mPuzzleStages) {
    if (!entry) entry = std::make_shared<PuzzleStageSave>();
  }
}

bool StageSave::NeedServerSave() const { return std::ranges::any_of(mPuzzleStages, &PuzzleStageSave::NeedServerSave); }

void StageSave::ClearServerSaveFlag() { std::ranges::for_each(mPuzzleStages, &PuzzleStageSave::ClearServerSaveFlag); }

void StageSave::Describe(ArrayFields<StageSave>& f) {
  f("mPuzzleStages", &StageSave::mPuzzleStages);
  f.AfterRead(&StageSave::FillEntries);
}

Bytes StageSaves::Serialize(StageSaves& stages) {
  stages.version = Define::Jorvel::Ver;
  stages.mSaveTimeStamp = DateTimeUtil::Now();
  return ToLz4MessagePack(stages);
}

StageSaves StageSaves::Deserialize(ByteSpan bytes) { return FromLz4MessagePack<StageSaves>(bytes); }

void StageSaves::Describe(ArrayFields<StageSaves>& f) {
  f.NeverBlank();
  f("version", &StageSaves::version);
  f("mSaveTimeStamp", &StageSaves::mSaveTimeStamp);
  f("mStageSaveDict", &StageSaves::mStageSaveDict);
  f.AfterRead(&StageSaves::FinishReading);
}

void StageSaves::FinishReading() {
  DropNulls(mStageSaveDict);
  // Version 1011 asks for the repair and 1012 does not. A newer record leaves an earlier request
  // standing.
  if (version < kStarRepairVersion) StageStarCheckRequest() = true;
}

bool& StageSaves::StageStarCheckRequest() { return GameStatic<StarCheck>().requested; }

std::shared_ptr<StageSave> StageSaves::GetStageSave(int stageId) { return GetOrMake(mStageSaveDict, stageId); }

std::shared_ptr<PuzzleStageSave> StageSaves::GetPuzzleStageSave(int stageId, TimeZone timeZone) {
  return GetStageSave(stageId)->mPuzzleStages.at(IndexOf(timeZone));
}

void StageSaves::SetStageSave(int stageId, std::shared_ptr<StageSave> save) {
  // The save must not be null: the totals and the backup dereference it.
  mStageSaveDict[stageId] = std::move(save);
}

void StageSaves::SetPuzzleStageSave(int stageId, TimeZone timeZone, std::shared_ptr<PuzzleStageSave> save) {
  GetStageSave(stageId)->mPuzzleStages.at(IndexOf(timeZone)) = std::move(save);
}

std::vector<std::shared_ptr<StageSave>> StageSaves::GetExistCityStageSaves(int cityId) const {
  std::vector<std::shared_ptr<StageSave>> saves;
  for (const auto& [stageId, stage] : mStageSaveDict) {
    if (StageIDHelper::IsCityStageID(stageId, cityId)) saves.push_back(stage);
  }
  return saves;
}

int StageSaves::GetTotalStageClearNum() const { return SumOverEntries(mStageSaveDict, &PuzzleStageSave::IsClear); }

int StageSaves::GetTotalStarNum() const { return SumOverEntries(mStageSaveDict, &PuzzleStageSave::Star); }

void StageSaves::SetPuzzleStagePlay(int stageId, TimeZone timeZone) {
  const auto entry = GetPuzzleStageSave(stageId, timeZone);
  entry->IncPlayNum();
  ++UserData::Instance().mPlayer->mTotalPlayNum;
  // Setting PLAYED on a cleared stage would take its clear bit away.
  if (!entry->IsClear()) entry->SetStatus(PuzzleStageSave::PUZZLESTAGESTATUS::PLAYED);
}

bool StageSaves::SetPuzzleStageClear(int stageId, TimeZone timeZone, int score, int stars) {
  const auto entry = GetPuzzleStageSave(stageId, timeZone);
  // Compared before the score is stored. An equal score is no new best, nor is a first win with 0.
  const bool best = score > entry->Score();
  if (best) entry->SetScore(score);
  // Stars are judged apart from the score: 900 with 1 star over 800 with 3 leaves 900 and 3.
  if (stars > entry->Star()) entry->SetStar(stars);
  if (!entry->IsClear()) entry->SetStatus(PuzzleStageSave::PUZZLESTAGESTATUS::CLEAR);
  return best;
}

}  // namespace jorvel::Data::User
