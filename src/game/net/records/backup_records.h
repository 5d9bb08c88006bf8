// What the save sends to the game server: backups and best scores.
#pragma once

#include "engine/codec/record.h"

namespace jorvel::Jorvel_App_API {

// One block of a backup.
struct GameData {
  std::string DataTag;
  std::string DataBody;

  static void Describe(MapFields<GameData>& f);
};

// What the server shows of the player to others.
struct ProgressParam {
  int32_t LatestClearStageID = 0;
  int32_t JorvelClearNum = 0;
  int32_t LatestNightModeStageID = 0;
  int32_t StarNum = 0;
  int32_t PartnerNum = 0;
  int32_t PhotoNum = 0;
  int32_t LastCityID = 0;
  int32_t LastPlayMode = 0;

  static void Describe(MapFields<ProgressParam>& f);
};

// Counts by which the server can tell whether a save matches its backup.
struct GameDataVerifyParam {
  int32_t StarNum = 0;
  int32_t JorvelClearNum = 0;
  int32_t PartnerNum = 0;
  int32_t TodoClearNum = 0;
  int32_t TotalStageClearNum = 0;

  static void Describe(MapFields<GameDataVerifyParam>& f);
};

struct SaveGameDataRequest {
  std::vector<GameData> Data;
  ProgressParam Progress;
  GameDataVerifyParam VerifyParam;

  static void Describe(MapFields<SaveGameDataRequest>& f);
};

struct TransactionSaveGameDataRequest {
  std::vector<GameData> Data;
  std::string TransactionID;
  ProgressParam Progress;
  std::optional<GameDataVerifyParam> VerifyParam;

  static void Describe(MapFields<TransactionSaveGameDataRequest>& f);
};

struct FinishGameDataTransactionRequest {
  std::string TransactionID;
  // Joined by commas.
  std::string DataTags;

  static void Describe(MapFields<FinishGameDataTransactionRequest>& f);
};

struct StageScore {
  int32_t StageID = 0;
  // The time zone.
  int32_t StageMode = 0;
  int32_t Score = 0;

  static void Describe(MapFields<StageScore>& f);
};

struct PutStageScoreRequest {
  std::vector<StageScore> StageScores;

  static void Describe(MapFields<PutStageScoreRequest>& f);
};

}  // namespace jorvel::Jorvel_App_API
