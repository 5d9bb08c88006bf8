// Backups of the save, and moving one to another device.
#pragma once

#include "wire/response.h"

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

struct DebugSaveGameDataRequest {
  std::vector<GameData> Data;

  static void Describe(MapFields<DebugSaveGameDataRequest>& f);
};

struct VerifyGameDataResponse : ResponseBase {
  // Whether the counts are those that came with the last backup.
  bool IsVerify = false;

  static void Describe(MapFields<VerifyGameDataResponse>& f);
};

struct LoadGameDataResponse : ResponseBase {
  std::vector<GameData> Data;

  static void Describe(MapFields<LoadGameDataResponse>& f);
};

struct StartGameDataTransactionResponse : ResponseBase {
  std::string TransactionID;

  static void Describe(MapFields<StartGameDataTransactionResponse>& f);
};

struct BackupCodeResponse : ResponseBase {
  std::string BackupCode;

  static void Describe(MapFields<BackupCodeResponse>& f);
};

struct RestoreStartRequest {
  std::string SupportID;
  std::string BackupCode;

  static void Describe(MapFields<RestoreStartRequest>& f);
};

struct RestoreStartResponse : ResponseBase {
  std::string TransactionID;
  std::vector<std::string> DataTags;

  static void Describe(MapFields<RestoreStartResponse>& f);
};

struct RestoreFinishRequest {
  std::string TransactionID;
  std::string SupportID;
  std::string BackupCode;

  static void Describe(MapFields<RestoreFinishRequest>& f);
};

}  // namespace jorvel::Jorvel_App_API
