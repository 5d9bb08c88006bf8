/*
 * Puts a logged-in player before a server in the same process, and lets other players act through
 * the same client. The constructor starts the server and then logs in, while a restart does only
 * the former, so a test must call `LogIn` itself afterwards. `AppServer` keeps one session id for
 * its calls, and swapping that id is how one process plays several players.
 */
#include "support/online_test.h"

#include "app/local_server.h"
#include "game/master/network_error_datas.h"
#include "game/net/app_server.h"
#include "platform/device/local_device.h"

namespace jorvel {

using namespace Jorvel_App_API;

OnlineTest::OnlineTest() {
  StartServer();
  LogIn();
}

server::Server& OnlineTest::server() { return Engine::Get<LocalServer>().server(); }

void OnlineTest::SetOnline(bool online) {
  LocalDevice::Current().reachability = online ? Reachability::LocalArea : Reachability::NotReachable;
}

void OnlineTest::StartServer() {
  Engine::Get<LocalServer>();
  // The table arrives through a callback, so frames are stepped until it is there.
  LoadMasterTable<NetworkErrorDatas>(AssetAddress(Key::NetworkErrorData).text,
                                     [](auto table) { Masters().mNetworkErrorDatas = table; });
  EXPECT_TRUE(StepUntil([] { return Masters().mNetworkErrorDatas != nullptr; }));
}

void OnlineTest::LogIn() {
  const LoginDevicesResponse login = Answer(ApiRequest::PostLogin());
  // The ids from the server go into the save, where `Befriend` later finds the code by which the
  // other player accepts.
  player().FriendCode = login.FriendID;
  player().SupportID = login.SupportID;
  Answer(ApiRequest::PutLoginAck());
  // The connecting panel holds taps back a little longer.
  StepSeconds(0.15);
}

void OnlineTest::RestartGameAndServer(double clockBack) {
  RestartGame({}, clockBack);
  OpenMainScene();
  StartServer();
}

OnlineTest::OtherPlayer OnlineTest::AddPlayer(const std::string& name) {
  // Past `ApiRequest`, whose login speaks for this device and writes to its save.
  const auto post = [this](AppServer::API api, std::string body) {
    const auto handle = AppServer::Send(api, {.body = std::move(body)}, AppServer::ReadRecord<LoginDevicesResponse>);
    if (!StepUntil([&] { return handle->IsSuccess(); })) throw std::runtime_error("Another player could not log in");
    return static_cast<LoginDevicesResponse&>(*handle->ResponseObject);
  };
  // The name decides the installation: "Anna" becomes "installation-of-Anna", so players of one
  // test need different names.
  const std::string installation = "installation-of-" + name;
  const LoginDevicesResponse login = post(AppServer::API::POSTLOGIN, ToJson(LoginDevicesRequest{.Uuid = installation}));

  const OtherPlayer other{login.FriendID, login.SupportID, login.SessionID};
  // The acknowledgement and the profile must go out under the session that the login has just
  // returned. Icon and partner are borrowed from this device's player.
  As(other, [&] {
    post(AppServer::API::PUTLOGINACK, ToJson(LoginDevicesAckRequest{installation}));
    Answer(ApiRequest::PutMeProfile(
        {.Name = name, .IconID = player().mUsePlayerIconID, .PartnerID = player().mUsePartnerID}));
  });
  return other;
}

// `work` must wait for its calls to finish, since whatever is sent after it returns goes out as
// the former player again. Calls may be nested: the inner one puts back the outer one's id.
void OnlineTest::As(const OtherPlayer& other, const std::function<void()>& work) {
  const std::string own = std::exchange(AppServer::Statics().JorvelSessionId, other.sessionId);
  work();
  AppServer::Statics().JorvelSessionId = own;
}

void OnlineTest::Befriend(const OtherPlayer& other) {
  // The request must have reached the server before the other player can accept it.
  Answer(ApiRequest::PostFriendRequestsFromMeSend(other.friendId));
  As(other, [&] { Answer(ApiRequest::PutFriendRequestsToMeAccept(player().FriendCode)); });
}

}  // namespace jorvel
