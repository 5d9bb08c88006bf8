/*
 * Forwards the save's server calls to `ApiRequest` and reduces each answer to what the caller
 * needs: success or failure, or a transaction's id. All but the start of a transaction run as
 * detached coroutines that await the outcome and then report it. The server in use sits in a
 * `GameStatic` holder, which begins with the real one until `Install` replaces it.
 */
#include "game/save/backup/save_server.h"

#include "game/core/lifetime/game_static.h"
#include "game/net/api_request.h"

namespace jorvel {
namespace {

using namespace Jorvel_App_API;

// A call that is refused counts as failed, so that no upload waits for ever.
Task<> Tell(SaveServer::Done done, ApiRequest::Plain call) { done(static_cast<bool>(co_await call)); }

class ApiSaveServer : public SaveServer {
  void PutGamedataBackup(const SaveGameDataRequest& request, Options options, Done done) override {
    Detach(Tell(done, ApiRequest::PutGamedataBackup(request, {}, {}, options.mute, options.showConnect)));
  }

  // This goes without `Tell`, which passes on only success, because the caller needs the id from
  // the answer.
  void PostGamedataTransactionStart(Options options, Callback<std::string> done) override {
    const auto started = [done](const StartGameDataTransactionResponse& answer) { done(answer.TransactionID); };
    const auto failed = [done](const ErrorResponse&) { done(""); };
    // A request turned down at once is reported here, or the upload awaiting the id would never
    // resume.
    if (!ApiRequest::PostGamedataTransactionStart(started, failed, options.mute, options.showConnect)) done("");
  }

  void PutGamedataTransactionBackup(const TransactionSaveGameDataRequest& request, Options options,
                                    Done done) override {
    Detach(Tell(done, ApiRequest::PutGamedataTransactionBackup(request, {}, {}, options.mute, options.showConnect)));
  }

  void PostGamedataTransactionFinish(const FinishGameDataTransactionRequest& request, Options options,
                                     Done done) override {
    Detach(Tell(done, ApiRequest::PostGamedataTransactionFinish(request, {}, {}, options.mute, options.showConnect)));
  }

  void PutStagesScoresMe(const PutStageScoreRequest& request, Done done) override {
    Detach(Tell(done, ApiRequest::PutStagesScoresMe(request, {}, {}, false)));
  }
};

struct Installed {
  std::shared_ptr<SaveServer> server = std::make_shared<ApiSaveServer>();
};

}  // namespace

// Ask for the server anew at each call: `Install` gives up the holder's share of the previous one,
// so a kept reference may dangle.
SaveServer& SaveServer::Current() { return *GameStatic<Installed>().server; }

void SaveServer::Install(std::shared_ptr<SaveServer> server) { GameStatic<Installed>().server = std::move(server); }

}  // namespace jorvel
