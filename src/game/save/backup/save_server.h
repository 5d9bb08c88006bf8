// The calls that the save makes to the game server. The game's own go to `ApiRequest`; a test installs others.
#pragma once

#include "engine/async/callback.h"
#include "wire/backup_records.h"
#include "wire/ranking_records.h"

namespace jorvel {

class SaveServer {
 public:
  static constexpr size_t GAMEDATA_BACKUP_MAX_TAG = 10;
  static constexpr size_t PUTSCOREDATA_MAX_NUM = 10;

  struct Options {
    // A failure shows no dialog.
    bool mute = false;
    bool showConnect = false;
  };
  // Told whether the request succeeded.
  using Done = Callback<bool>;

  virtual ~SaveServer() = default;

  static SaveServer& Current();
  // For as long as the engine lives.
  static void Install(std::shared_ptr<SaveServer> server);

  virtual void PutGamedataBackup(const Jorvel_App_API::SaveGameDataRequest& request, Options options, Done done) = 0;
  // Hands over the transaction's id, which is empty after a failure.
  virtual void PostGamedataTransactionStart(Options options, Callback<std::string> done) = 0;
  virtual void PutGamedataTransactionBackup(const Jorvel_App_API::TransactionSaveGameDataRequest& request,
                                            Options options, Done done) = 0;
  virtual void PostGamedataTransactionFinish(const Jorvel_App_API::FinishGameDataTransactionRequest& request,
                                             Options options, Done done) = 0;
  // Without the connecting panel.
  virtual void PutStagesScoresMe(const Jorvel_App_API::PutStageScoreRequest& request, Done done) = 0;
};

}  // namespace jorvel
