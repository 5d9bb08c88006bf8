// The player's results, for each stage by day and by night. Asking about a stage gives it an empty entry.
#pragma once

#include "engine/codec/record.h"
#include "game/city/time_zone.h"

namespace jorvel::Jorvel_App_API {
struct GameData;
}

namespace jorvel::Data::User {

// One stage in one time zone. Any change but a play count marks it for the server's backup.
class PuzzleStageSave {
 public:
  enum class PUZZLESTAGESTATUS { NOTPLAY, PLAYED, CLEAR };
  // The other bits are reserved.
  enum class FlagBit : uint8_t { NeedServerSaves = 1, StatusPlayed = 2, StatusClear = 4, StarBit0 = 16, StarBit1 = 32 };

  static constexpr int kMaxStars = 3;

  // The best.
  int Score() const { return _mScore; }
  void SetScore(int score);
  int Star() const;
  void SetStar(int stars);
  // It wraps at 256.
  int PlayNum() const { return _mPlayNum; }
  void IncPlayNum() { ++_mPlayNum; }
  uint8_t Flags() const { return _mFlags; }
  void SetFlags(uint8_t flags);

  // Never PLAYED: ask `IsPlayed`.
  PUZZLESTAGESTATUS Status() const { return IsClear() ? PUZZLESTAGESTATUS::CLEAR : PUZZLESTAGESTATUS::NOTPLAY; }
  void SetStatus(PUZZLESTAGESTATUS status);
  bool IsPlayed() const { return Has(FlagBit::StatusPlayed); }
  bool IsClear() const { return Has(FlagBit::StatusClear); }
  bool NeedServerSave() const { return Has(FlagBit::NeedServerSaves); }
  void ClearServerSaveFlag();

  static void Describe(ArrayFields<PuzzleStageSave>& f);

 private:
  static constexpr int kNotSet = -1;

  bool Has(FlagBit bit) const { return _mFlags & static_cast<uint8_t>(bit); }

  int32_t _mScore = 0;
  uint8_t _mPlayNum = 0;
  uint8_t _mFlags = 0;
  // The stars last set in this run.
  int _mCacheStar = kNotSet;
};

class StageSave {
 public:
  using PuzzleStageSave = User::PuzzleStageSave;

  StageSave() { FillEntries(); }

  bool NeedServerSave() const;
  void ClearServerSaveFlag();

  static void Describe(ArrayFields<StageSave>& f);

  // Day, then night. Neither is null.
  std::array<std::shared_ptr<PuzzleStageSave>, 2> mPuzzleStages;

 private:
  void FillEntries();
};

class StageSaves {
 public:
  using StageSave = User::StageSave;
  using TimeZone = Define::City::TimeZone;
  // By stage id. None is null.
  using StageSaveDict = OrderedMap<int32_t, std::shared_ptr<StageSave>>;
  using Blocks = std::vector<Jorvel_App_API::GameData>;

  // Records older than this may have lost stars.
  static constexpr int kStarRepairVersion = 1012;

  static Bytes Serialize(StageSaves& stages);
  static StageSaves Deserialize(ByteSpan bytes);
  static void Describe(ArrayFields<StageSaves>& f);
  // Set by reading an old record; `UserData` makes the repair and clears it.
  static bool& StageStarCheckRequest();

  // Never null.
  std::shared_ptr<StageSave> GetStageSave(int stageId);
  std::shared_ptr<PuzzleStageSave> GetPuzzleStageSave(int stageId, TimeZone timeZone);
  void SetStageSave(int stageId, std::shared_ptr<StageSave> save);
  void SetPuzzleStageSave(int stageId, TimeZone timeZone, std::shared_ptr<PuzzleStageSave> save);
  std::vector<std::shared_ptr<StageSave>> GetExistCityStageSaves(int cityId) const;

  int GetTotalStageClearNum() const;
  int GetTotalStarNum() const;

  // When a play starts. It counts for the player too.
  void SetPuzzleStagePlay(int stageId, TimeZone timeZone);
  // On a win. Neither score nor stars ever go down. True for a new best score.
  bool SetPuzzleStageClear(int stageId, TimeZone timeZone, int score, int stars);

  // The server's backup holds the stages in blocks of five cities.

  // Each block's text by its tag. Unless forced, only stages that have ever changed go in.
  static OrderedMap<std::string, std::string> MakeServerStageSaveBlocks(const StageSaves& stages, bool force);
  // The tags that cover the city table.
  static std::vector<std::string> NeedLoadServerStageSaveBlockTags();
  static bool LoadServerStageSaveBlock(std::string_view text, StageSaveDict& into);
  // Both replace ALL of the live save's stages, unless a block cannot be read.
  static std::optional<StageSaveDict> LoadServerStageSaveBlocksToSaveDatas(const Blocks& blocks);
  static bool LoadServerStageSaveBlocksToNowSaves(const Blocks& blocks);

  // The version of the game that last wrote the record.
  int32_t version = 0;
  DateTime mSaveTimeStamp;
  StageSaveDict mStageSaveDict;

 private:
  void FinishReading();
};

}  // namespace jorvel::Data::User
