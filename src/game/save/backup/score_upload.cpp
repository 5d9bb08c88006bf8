// The connection record's upload of best scores.
#include "game/flow/game_main.h"
#include "game/save/backup/save_server.h"
#include "game/save/player/connection_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"

namespace jorvel::Data::User {
namespace {

using Jorvel_App_API::PutStageScoreRequest;

int BestScore(int stageId, int stageMode) {
  return UserData::Instance()
      .mStages->GetPuzzleStageSave(stageId, static_cast<Define::City::TimeZone>(stageMode))
      ->Score();
}

}  // namespace

// Only one upload runs at a time, and a call made meanwhile fails at once. Being offline or having
// nothing to send counts as finished, without a request.
void CoonectionSaves::ScoreUpload(Callback<> finished, Callback<> failed) {
  if (scoreuploading) return failed();
  if (GameMain::Instance().OfflineMode || mNeedScoreSaves.empty()) return finished();

  scoreuploading = true;
  const PutStageScoreRequest request = CollectScores();
  // The callback holds the record itself, which keeps it alive until the answer comes, and a copy
  // of the request, so that `Unmark` knows which scores were sent.
  SaveServer::Current().PutStagesScoresMe(request, [self = shared_from_this(), request, finished, failed](bool stored) {
    if (stored) {
      self->Unmark(request);
      UserData::Instance().SaveConnection();
    }
    Guarded(nullptr, stored ? finished : failed);
    self->scoreuploading = false;
  });
}

// Collects at most ten scores; the others stay marked for a later upload. Modes count from 1 and
// flags from 0, so the flag at index 1 belongs to mode 2.
PutStageScoreRequest CoonectionSaves::CollectScores() const {
  PutStageScoreRequest request;
  for (const auto& [stageId, waiting] : mNeedScoreSaves) {
    for (int stageMode = 1; stageMode <= std::ssize(waiting); ++stageMode) {
      if (request.StageScores.size() == SaveServer::PUTSCOREDATA_MAX_NUM) return request;
      if (waiting[stageMode - 1]) request.StageScores.push_back({stageId, stageMode, BestScore(stageId, stageMode)});
    }
  }
  return request;
}

void CoonectionSaves::Unmark(const PutStageScoreRequest& sent) {
  for (const auto& [stageId, stageMode, score] : sent.StageScores) {
    auto* waiting = mNeedScoreSaves.Find(stageId);
    // A score that was beaten while the request was under way has yet to be sent.
    if (!waiting || BestScore(stageId, stageMode) != score) continue;
    (*waiting)[stageMode - 1] = false;
    // A stage without a raised flag is removed, so that an empty map means that no score is
    // waiting.
    if (std::ranges::count(*waiting, true) == 0) mNeedScoreSaves.erase(stageId);
  }
}

}  // namespace jorvel::Data::User
