/*
 * Pairs each field of the backup and score records with the key it is mapped under. A record that
 * contains others, such as SaveGameDataRequest, names them as fields and leaves their contents to
 * their own Describe. A field added to a struct also needs a line here to get a key.
 */
#include "game/net/records/backup_records.h"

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

// StarNum, JorvelClearNum and PartnerNum also occur in ProgressParam. They are separate values, so
// whoever builds a request fills in both.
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
  // Optional here, unlike in SaveGameDataRequest, so a block can be sent in a transaction without
  // the counts.
  f("VerifyParam", &TransactionSaveGameDataRequest::VerifyParam);
}

void FinishGameDataTransactionRequest::Describe(MapFields<FinishGameDataTransactionRequest>& f) {
  f("TransactionID", &FinishGameDataTransactionRequest::TransactionID);
  // One string and not a list like Data above, so the tags must be joined before they are stored
  // here.
  f("DataTags", &FinishGameDataTransactionRequest::DataTags);
}

void StageScore::Describe(MapFields<StageScore>& f) {
  f("StageID", &StageScore::StageID);
  f("StageMode", &StageScore::StageMode);
  f("Score", &StageScore::Score);
}

void PutStageScoreRequest::Describe(MapFields<PutStageScoreRequest>& f) {
  f("StageScores", &PutStageScoreRequest::StageScores);
}

}  // namespace jorvel::Jorvel_App_API
