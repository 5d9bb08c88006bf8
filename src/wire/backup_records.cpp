/*
 * Names the JSON fields of the records that back up a save and move it to another device. The save
 * travels as a list of GameData blocks, the same type on the way up and on the way down. A backup
 * goes either in one SaveGameDataRequest or under a transaction: the start reply gives a
 * TransactionID, which the saves and the finish request then carry. A move is framed alike, with a
 * TransactionID in its start reply and again in its finish request.
 */
#include "wire/backup_records.h"

namespace jorvel::Jorvel_App_API {

void GameData::Describe(MapFields<GameData>& f) {
  f("DataTag", &GameData::DataTag);
  f("DataBody", &GameData::DataBody);
}

void ProgressParam::Describe(MapFields<ProgressParam>& f) {
  f("LatestClearStageID", &ProgressParam::LatestClearStageID);
  f("JorvelClearNum", &ProgressParam::JorvelClearNum);
  f("LatestNightModeStageID", &ProgressParam::LatestNightModeStageID);
  f("StarNum", &ProgressParam::StarNum);
  f("PartnerNum", &ProgressParam::PartnerNum);
  f("PhotoNum", &ProgressParam::PhotoNum);
  f("LastCityID", &ProgressParam::LastCityID);
  f("LastPlayMode", &ProgressParam::LastPlayMode);
}

// StarNum, JorvelClearNum and PartnerNum are keys of ProgressParam too. They do not clash, as the
// two records sit under separate keys of a request, but each copy has to be filled in by itself.
void GameDataVerifyParam::Describe(MapFields<GameDataVerifyParam>& f) {
  f("StarNum", &GameDataVerifyParam::StarNum);
  f("JorvelClearNum", &GameDataVerifyParam::JorvelClearNum);
  f("PartnerNum", &GameDataVerifyParam::PartnerNum);
  f("TodoClearNum", &GameDataVerifyParam::TodoClearNum);
  f("TotalStageClearNum", &GameDataVerifyParam::TotalStageClearNum);
}

void SaveGameDataRequest::Describe(MapFields<SaveGameDataRequest>& f) {
  f("Data", &SaveGameDataRequest::Data);
  f("Progress", &SaveGameDataRequest::Progress);
  f("VerifyParam", &SaveGameDataRequest::VerifyParam);
}

void TransactionSaveGameDataRequest::Describe(MapFields<TransactionSaveGameDataRequest>& f) {
  f("Data", &TransactionSaveGameDataRequest::Data);
  f("TransactionID", &TransactionSaveGameDataRequest::TransactionID);
  f("Progress", &TransactionSaveGameDataRequest::Progress);
  // Optional here, though a plain member of SaveGameDataRequest, so a save within a transaction
  // can go without the counts.
  f("VerifyParam", &TransactionSaveGameDataRequest::VerifyParam);
}

void FinishGameDataTransactionRequest::Describe(MapFields<FinishGameDataTransactionRequest>& f) {
  f("TransactionID", &FinishGameDataTransactionRequest::TransactionID);
  // One string, so the tags a and b go as "a,b" and a tag must hold no comma. RestoreStartResponse
  // uses the same key for a list of strings.
  f("DataTags", &FinishGameDataTransactionRequest::DataTags);
}

void DebugSaveGameDataRequest::Describe(MapFields<DebugSaveGameDataRequest>& f) {
  f("Data", &DebugSaveGameDataRequest::Data);
}

void VerifyGameDataResponse::Describe(MapFields<VerifyGameDataResponse>& f) {
  f.Inherit<ResponseBase>();
  f("IsVerify", &VerifyGameDataResponse::IsVerify);
}

void LoadGameDataResponse::Describe(MapFields<LoadGameDataResponse>& f) {
  f.Inherit<ResponseBase>();
  f("Data", &LoadGameDataResponse::Data);
}

void StartGameDataTransactionResponse::Describe(MapFields<StartGameDataTransactionResponse>& f) {
  f.Inherit<ResponseBase>();
  f("TransactionID", &StartGameDataTransactionResponse::TransactionID);
}

void BackupCodeResponse::Describe(MapFields<BackupCodeResponse>& f) {
  f.Inherit<ResponseBase>();
  f("BackupCode", &BackupCodeResponse::BackupCode);
}

void RestoreStartRequest::Describe(MapFields<RestoreStartRequest>& f) {
  f("SupportID", &RestoreStartRequest::SupportID);
  f("BackupCode", &RestoreStartRequest::BackupCode);
}

void RestoreStartResponse::Describe(MapFields<RestoreStartResponse>& f) {
  f.Inherit<ResponseBase>();
  f("TransactionID", &RestoreStartResponse::TransactionID);
  f("DataTags", &RestoreStartResponse::DataTags);
}

void RestoreFinishRequest::Describe(MapFields<RestoreFinishRequest>& f) {
  f("TransactionID", &RestoreFinishRequest::TransactionID);
  f("SupportID", &RestoreFinishRequest::SupportID);
  f("BackupCode", &RestoreFinishRequest::BackupCode);
}

}  // namespace jorvel::Jorvel_App_API
