#include "game/save/backup/save_server.h"

#include "game/core/lifetime/game_static.h"
#include "game/core/not_built_yet.h"

namespace jorvel {
namespace {

using namespace Jorvel_App_API;

class ApiSaveServer : public SaveServer {
  void PutGamedataBackup(const SaveGameDataRequest&, Options, Done done) override {
    NotBuiltYet("ApiRequest::PutGamedataBackup");
    done(false);
  }

  void PostGamedataTransactionStart(Options, Callback<std::string> done) override {
    NotBuiltYet("ApiRequest::PostGamedataTransactionStart");
    done("");
  }

  void PutGamedataTransactionBackup(const TransactionSaveGameDataRequest&, Options, Done done) override {
    NotBuiltYet("ApiRequest::PutGamedataTransactionBackup");
    done(false);
  }

  void PostGamedataTransactionFinish(const FinishGameDataTransactionRequest&, Options, Done done) override {
    NotBuiltYet("ApiRequest::PostGamedataTransactionFinish");
    done(false);
  }

  void PutStagesScoresMe(const PutStageScoreRequest&, Done done) override {
    NotBuiltYet("ApiRequest::PutStagesScoresMe");
    done(false);
  }
};

struct Installed {
  std::shared_ptr<SaveServer> server = std::make_shared<ApiSaveServer>();
};

}  // namespace

SaveServer& SaveServer::Current() { return *GameStatic<Installed>().server; }

void SaveServer::Install(std::shared_ptr<SaveServer> server) { GameStatic<Installed>().server = std::move(server); }

}  // namespace jorvel
