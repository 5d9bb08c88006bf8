// The fixture of tests that talk to the server: `ScreenTest` with the real stand-in server in the same process, the
// real rules for failures, and a player who has logged in.
//
//   const auto mails = Finish(ApiRequest::GetMails());
//   const OtherPlayer anna = AddPlayer("Anna");
//   As(anna, [&] { Finish(ApiRequest::PostFriendRequestsFromMeSend(player().FriendCode)); });
#pragma once

#include "game/net/api_request.h"
#include "server/server.h"
#include "support/screen_test.h"

namespace jorvel {

class OnlineTest : public ScreenTest {
 protected:
  struct OtherPlayer {
    std::string friendId;
    std::string supportId;
    std::string sessionId;
  };

  OnlineTest();

  static server::Server& server();
  // Maintenance, 500s, delays and so on: `Switch({.failing = true})`, and `Switch({})` to mend it.
  static void Switch(const server::Switches& switches) { server().SetSwitches(switches); }
  static void SetOnline(bool online);

  // Logs in and acknowledges that, as start-up does.
  void LogIn();
  // `RestartGame`, with the server on the same database and its clock set back by `clockBack` seconds as the
  // game's is. The player has not logged in again.
  void RestartGameAndServer(double clockBack = 0);

  // A player on another device, who has logged in.
  OtherPlayer AddPlayer(const std::string& name);
  // The calls made inside `work` are that player's.
  static void As(const OtherPlayer& other, const std::function<void()>& work);
  void Befriend(const OtherPlayer& other);

  // Runs until the call has succeeded, and gives its record. Throws when it fails.
  template <class Record>
  Record Answer(Jorvel_App_API::ApiCall<Record> call) {
    const auto result = Finish(std::move(call));
    if (!result) throw std::runtime_error("The call failed with the code " + std::to_string(result.error.Code));
    return *result.record;
  }

 private:
  void StartServer();
};

}  // namespace jorvel
