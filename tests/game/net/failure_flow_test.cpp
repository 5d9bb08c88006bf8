#include <atomic>

#include "engine/base/files.h"
#include "game/net/app_server.h"
#include "game/net/connecting_panel.h"
#include "game/net/popups/server_state_popups.h"
#include "game/ui/popups/common_popup.h"
#include "platform/device/local_device.h"
#include "platform/settings.h"
#include "support/logged_errors.h"
#include "support/loopback_server.h"
#include "support/online_test.h"

namespace jorvel {
namespace {

using namespace Jorvel_App_API;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using CheckResult = ApiRequest::VERSIONCHECKRESULT;

class FailureFlowTest : public OnlineTest {
 protected:
  // Callbacks that write down what they hear.
  auto Succeeds(std::string name) {
    return [this, name](const ResponseBase&) { mHeard.push_back(name + " ok"); };
  }
  auto Fails(std::string name) {
    return [this, name](const ErrorResponse& error) { mHeard.push_back(name + " " + std::to_string(error.Code)); };
  }
  // All that was heard since the last time, once no call is open.
  std::vector<std::string> Outcomes() {
    EXPECT_TRUE(StepUntil([] { return ApiRequest::ConnectionCount() == 0; }));
    StepSeconds(0.3);
    EXPECT_THAT(OpenPopups(), IsEmpty());
    return std::exchange(mHeard, {});
  }

  // From now on the test gives the answers.
  void Impersonate(LoopbackServer::Handler handler) {
    Settings::Current().serverUrl = mImpostor.emplace(std::move(handler)).Url();
  }
  // Every request gets this answer while it is on, and an empty record afterwards.
  void AnswerAll(bool on, const ServerReply& reply) {
    *mTroubled = on;
    if (!on) return;
    Impersonate([reply, troubled = mTroubled](auto&) { return *troubled ? reply : ServerReply{.body = "{}"}; });
  }

  std::vector<std::string> mHeard;
  std::optional<LoopbackServer> mImpostor;
  std::shared_ptr<std::atomic<bool>> mTroubled = std::make_shared<std::atomic<bool>>();
};

TEST_F(FailureFlowTest, EveryCallHasOneOutcomeWhateverTheTrouble) {
  const std::pair<std::string, std::function<void(bool)>> troubles[] = {
      {"-4", [](bool on) { Switch({.delaySeconds = on ? 60.0 : 0}); }},
      {"3", [](bool on) { Switch({.failing = on}); }},
      {"-1", [](bool on) { Switch({.dropConnections = on}); }},
      {"-6", [](bool on) { SetOnline(!on); }},
      {"5", [this](bool on) { AnswerAll(on, {.status = 503, .body = R"({"Code":5})"}); }},
      {"-7", [this](bool on) { AnswerAll(on, {.status = 200, .body = "<html><body>Sign in to the network"}); }},
      {"-7", [this](bool on) { AnswerAll(on, {.status = 500, .body = std::string(20'000, '{')}); }},
  };
  for (const auto& [code, trouble] : troubles) {
    SCOPED_TRACE(code);
    trouble(true);
    ApiRequest::GetSchedules(Succeeds("muted"), Fails("muted"), true);
    EXPECT_THAT(Outcomes(), ElementsAre("muted " + code));

    // One dialog, and one retry, serve all three.
    ApiRequest::GetMails(Succeeds("mails"), Fails("mails"));
    ApiRequest::GetFriends(Succeeds("friends"), Fails("friends"));
    ApiRequest::GetUsersRecommend(Succeeds("users"), Fails("users"));
    EXPECT_FALSE(ApiRequest::GetMails(Succeeds("twice"), Fails("twice")));
    UntilPopup(Key::NetworkErrorPopup);
    EXPECT_THAT(TextAt("Content/Warning"), HasSubstr("Error code: " + code));
    Shot("network_error" + code);
    trouble(false);
    Tap("BtnRetry");
    EXPECT_THAT(Outcomes(), ElementsAre("mails ok", "friends ok", "users ok"));
    EXPECT_EQ(popups().transform().parent()->sceneObject().name(), "NormalCanvas");
  }
}

// A server that cannot read its own data says so, and the dialog blames that, not the connection.
TEST_F(FailureFlowTest, AServerThatCannotReadItsOwnDataIsNoConnectionTrouble) {
  AnswerAll(true, {.status = 500, .body = fmt::format(R"({{"Code":{}}})", ErrorCode::kServerDataFault)});
  ApiRequest::GetMails(Succeeds("mails"), Fails("mails"));
  UntilPopup(Key::NetworkErrorPopup);
  EXPECT_EQ(TextAt("Ribbon/Title"), "Server trouble");
  EXPECT_THAT(TextAt("Content/Warning"), HasSubstr("The server could not read its own data."));
  AnswerAll(false, {});
  Tap("BtnRetry");
  EXPECT_THAT(Outcomes(), ElementsAre("mails ok"));
}

// Nor does its spinner say "Connecting..." beside the dialog that says the connection failed: while the dialog waits
// for the player, the panel only blocks taps.
TEST_F(FailureFlowTest, ALaterCallsPanelDoesNotCoverTheDialog) {
  ApiRequest::ConnectingPanel()->EnableShow();
  Switch({.failing = true});
  ApiRequest::PutMeIdfa({}, Succeeds("id"), Fails("id"), false, false);
  UntilPopup(Key::NetworkErrorPopup);
  EXPECT_FALSE(IsShown("ConnectingPanel/Connecting"));
  Switch({});
  Answer(ApiRequest::GetMails());
  StepFrames();
  EXPECT_FALSE(IsShown("ConnectingPanel/Connecting"));
  Tap("BtnRetry");
  EXPECT_THAT(Outcomes(), ElementsAre("id ok"));
}

TEST_F(FailureFlowTest, AQuietFailureResendsWhatItAborted) {
  Http::SetFaultInjector([](const HttpRequest& request) {
    return request.url.ends_with("/schedules") ? HttpFault{.outcome = HttpOutcome::Error} : HttpFault{.delay = 1};
  });
  ApiRequest::GetMails(Succeeds("mails"), Fails("mails"));
  ApiRequest::GetSchedules(Succeeds("muted"), Fails("muted"), true);
  EXPECT_THAT(Outcomes(), ElementsAre("mails ok", "muted -1"));
}

TEST_F(FailureFlowTest, AnExpiredSessionIsRenewedUnseen) {
  server().ExpireSessions();
  ApiRequest::GetMails(Succeeds("mails"), Fails("mails"));
  ApiRequest::GetSchedules(Succeeds("muted"), Fails("muted"), true);
  EXPECT_THAT(Outcomes(), testing::UnorderedElementsAre("mails ok", "muted ok"));
}

// The fetch of the day's login bonus is refused for its session after the server has granted the day: the game logs in
// again unseen and sends the fetch once more, from the new session, which still hears of the day granted, so that
// its box comes. The day is mailed once.
TEST_F(FailureFlowTest, ALoginBonusRefusedAfterItsGrantIsStillHeardOfAfterTheLogin) {
  const auto fetches = std::make_shared<std::atomic<int>>(0);
  Http::SetFaultInjector([fetches](const HttpRequest& request) {
    if (!request.url.ends_with("/login/bonuses") || (*fetches)++ > 0) return HttpFault{};
    return HttpFault{.spoil = [](HttpResponse& response) {
      response.status = 401;
      response.body = ToBytes(fmt::format(R"({{"ServerTime":0,"Code":{},"Message":""}})", ErrorCode::kNoSession));
    }};
  });
  const GetLoginBonusResponse bonuses = Answer(ApiRequest::GetLoginBonuses());
  EXPECT_EQ(*fetches, 2);
  ASSERT_FALSE(bonuses.LoginBonus.empty());
  EXPECT_TRUE(bonuses.LoginBonus.front().NowGranted);
  EXPECT_EQ(Answer(ApiRequest::GetMails()).Mails.size(), 1u);
}

TEST_F(FailureFlowTest, SilentLoginsThatDoNotHelpEndInTheDialog) {
  const auto loginStatus = std::make_shared<std::atomic<int>>(500);
  Impersonate([=](const ServerRequest& request) {
    return ServerReply{.status = request.target.ends_with("/login") ? loginStatus->load() : 401, .body = "{}"};
  });
  ApiRequest::GetMails(Succeeds("mails"), Fails("mails"));
  UntilPopup(Key::NetworkErrorPopup);
  EXPECT_EQ(mImpostor->requests().size(), 4u);

  // Now the logins succeed, but their sessions are refused too.
  *loginStatus = 200;
  Tap("BtnRetry");
  UntilPopup(Key::NetworkErrorPopup);
  EXPECT_THAT(mHeard, IsEmpty());
}

TEST_F(FailureFlowTest, AfterFiveRetriesOnlyTheTitleIsLeft) {
  Switch({.failing = true});
  ApiRequest::GetMails(Succeeds("mails"), Fails("mails"));
  for (int retries = 0; retries < 5; ++retries) {
    UntilPopup(Key::NetworkErrorPopup);
    EXPECT_EQ(TextAt("RetryCount"), "Retries: " + std::to_string(retries) + " of 5");
    Tap("BtnRetry");
  }
  UntilPopup(Key::NetworkErrorRebootPopup);
  Shot("network_reboot");
  EXPECT_FALSE(IsShown("BtnRetry"));
  Tap("BtnReboot");
  EXPECT_TRUE(StepUntil(ApiRequest::Rebooting));
  EXPECT_EQ(ApiRequest::ConnectionCount(), 0);
  EXPECT_THAT(mHeard, IsEmpty());
  EXPECT_FALSE(ApiRequest::GetMails());
  EXPECT_EQ(Finish(ApiRequest::VersionCheck()), CheckResult::NONE);
}

TEST_F(FailureFlowTest, RemovedCallsNeitherCountNorCallBack) {
  Switch({.delaySeconds = 1});
  ApiRequest::GetMails(Succeeds("mails"), Fails("mails"));
  ApiRequest::PostLogin(Succeeds("login"), Fails("login"));
  ApiRequest::RemoveAllConnection();
  EXPECT_EQ(ApiRequest::ConnectionCount(), 1);
  EXPECT_THAT(Outcomes(), ElementsAre("login ok"));
}

TEST_F(FailureFlowTest, WhatIsNoRecordIsAFailure) {
  const ServerReply replies[] = {{.status = 200, .body = ""},     {.status = 200, .body = "<html>{"},
                                 {.status = 200, .body = "null"}, {.status = 200, .body = R"({"Schedules":7})"},
                                 {.status = 404, .body = "{}"},   {.status = 202, .body = "{}"}};
  Impersonate([&, next = std::make_shared<std::atomic<int>>()](auto&) { return replies[(*next)++]; });
  for (const ServerReply& reply : replies) {
    EXPECT_EQ(Finish(ApiRequest::GetSchedules({}, {}, true)).error.Code, -7) << reply.status << reply.body;
  }
}

TEST_F(FailureFlowTest, AResendDoesNotKeepTheLastAnswer) {
  Impersonate([next = std::make_shared<std::atomic<int>>()](auto&) {
    return (*next)++ == 0 ? ServerReply{.status = 503, .body = R"({"Code":5})"}
                          : ServerReply{.status = 202, .body = "{}"};
  });
  player().OtherFlag.Off(Define::OtherFlag::Id::FirstLogined);
  ApiRequest::GetMails(Succeeds("mails"), Fails("mails"));
  UntilPopup(Key::NetworkErrorFirstPopup);
  Shot("network_first");
  Tap("BtnRetry");
  UntilPopup(Key::NetworkErrorFirstPopup);
  EXPECT_THAT(TextAt("Content/Warning"), HasSubstr("-7"));
  EXPECT_THAT(mHeard, IsEmpty());
}

TEST_F(FailureFlowTest, NamesFromOutsideStayInTheirPlace) {
  Impersonate([](auto&) { return ServerReply{.body = R"({"FriendID":"x","BestShotHash":"../../d1050.dat"})"}; });
  EXPECT_EQ(Answer(ApiRequest::GetUsersSearch("a b&c=é")).BestShotHash, "");
  Answer(ApiRequest::PutFriendsCancel("a/b c{1}"));
  const std::vector<ServerRequest> requests = mImpostor->requests();
  EXPECT_EQ(requests.at(0).target, "/api/v1040/users/search?FriendID=a+b%26c%3D%C3%A9");
  EXPECT_EQ(requests.at(1).target, "/api/v1040/friends/a%2Fb%20c%7B1%7D/cancel");
  EXPECT_EQ(requests.at(1).body, "{}");
}

TEST_F(FailureFlowTest, TheLoginsSessionGoesWithEveryLaterCallAndItsEnvironmentIsNoted) {
  Impersonate([](const ServerRequest& request) {
    ServerReply reply{.body = R"({"SessionID":"new-session"})"};
    if (request.target.ends_with("/login")) reply.headers[std::string(wire::kEnvironmentHeader)] = "review";
    return reply;
  });
  EXPECT_TRUE(Finish(ApiRequest::PostLogin()));
  EXPECT_TRUE(GameMain::Statics().IsReview);
  Answer(ApiRequest::GetMails());
  const ServerRequest mails = mImpostor->requests().at(1);
  EXPECT_EQ(mails.headers.at("jorvel-session-id"), "new-session");
  EXPECT_EQ(mails.body, "");
}

TEST_F(FailureFlowTest, MaintenanceShowsTheServersWordsAndLeadsToTheTitle) {
  Switch({.maintenance = true});
  EXPECT_EQ(Finish(ApiRequest::VersionCheck()), CheckResult::MAINTENANCE);
  EXPECT_TRUE(game().RequestMaintenancePopup);

  ApiRequest::GetMails(Succeeds("mails"), Fails("mails"));
  UntilPopup(Key::GotoTitleMaintenancePopup);
  Shot("maintenance");
  EXPECT_THAT(TextAt("Message/Text"), testing::StartsWith("The\u00A0server"));
  Tap("BtnSite");
  EXPECT_THAT(LocalDevice::Current().openedUrls, ElementsAre(testing::EndsWith("/en.html")));
  Tap("BtnReboot");
  EXPECT_TRUE(StepUntil(ApiRequest::Rebooting));
  EXPECT_THAT(mHeard, IsEmpty());
}

// Every login that is refused for a ban, muted or not, notes it for the title, which tells the player; its caller hears
// of it without a dialog. A call whose session the ban has ended goes to the title, with no word of the connection.
// The next login that is let in forgets the ban.
TEST_F(FailureFlowTest, ABanIsNotedByEveryLoginAndLeftToTheTitleToTell) {
  constexpr auto kBan = Define::OtherFlag::Id::BAN;
  server().SetBanned(player().FriendCode, true);
  for (const bool mute : {true, false}) {
    ApiRequest::PostLogin(Succeeds("login"), Fails("login"), mute);
    EXPECT_THAT(Outcomes(), ElementsAre("login 12")) << mute;
    EXPECT_TRUE(player().OtherFlag.IsOn(kBan));
  }

  ApiRequest::GetMails(Succeeds("mails"), Fails("mails"));
  EXPECT_TRUE(StepUntil(ApiRequest::Rebooting));
  EXPECT_THAT(OpenPopups(), IsEmpty());
  EXPECT_THAT(mHeard, IsEmpty());

  ApiRequest::SetRebooting(false);
  server().SetBanned(player().FriendCode, false);
  EXPECT_TRUE(Finish(ApiRequest::PostLogin({}, {}, true)));
  EXPECT_FALSE(player().OtherFlag.IsOn(kBan));
}

// A server on this machine that finds its disk full has found the player's own disk full, which the save's notice
// tells of: the caller hears of it, with no dialog about the connection. Any other server's full disk is only a server
// that cannot answer.
TEST_F(FailureFlowTest, AFullDiskOfAServerOnThisMachineIsNoConnectionTrouble) {
  ExpectLoggedWarning("its disk being full");
  SimulateFullDisk(true);
  ApiRequest::PostLogin(Succeeds("login"), Fails("login"));
  ApiRequest::PutMeIdfa({.IDFA = "a-new-id"}, Succeeds("id"), Fails("id"), false, false);
  EXPECT_THAT(Outcomes(), testing::UnorderedElementsAre("login 4", "id 4"));
  SimulateFullDisk(false);
  EXPECT_TRUE(Finish(ApiRequest::PostLogin()));

  ErrorResponse full;
  full.Code = ErrorCode::kDiskFull;
  EXPECT_TRUE(ApiRequest::IsOwnDiskFull(full));
  Settings::Current().serverUrl = "https://jorvel.example";
  EXPECT_FALSE(ApiRequest::IsOwnDiskFull(full));
}

TEST_F(FailureFlowTest, TheVersionCheckLeavesItsFindingForTheTitle) {
  using enum server::Switches::Update;
  for (const auto update : {Offered, Required}) {
    Switch({.update = update});
    EXPECT_EQ(Finish(ApiRequest::VersionCheck()), CheckResult::NEED_VERSIONUP);
    EXPECT_TRUE(game().RequestAppUpdatePopup);
    StepSeconds(0.2);
    Open<AppUpdatePopup>(Key::AppUpdatePopup, [](auto& popup) { popup.InitPopup(game().IsSupportVersion, {}); });
    Shot("update");
    EXPECT_EQ(IsShown("Content/Required"), update == Required);
    PressBack();
  }
  SetOnline(false);
  EXPECT_EQ(Finish(ApiRequest::VersionCheck()), CheckResult::NONE);
  EXPECT_FALSE(game().RequestAppUpdatePopup);
}

// The server takes the login of a build whose update is only offered, and refuses one whose update is required. Even
// a muted login then shows the update popup, in its form for a required update, and leads to the title, instead of
// failing quietly and letting the game go on offline.
TEST_F(FailureFlowTest, ALoginRefusedForARequiredUpdateShowsTheUpdateAndLeadsToTheTitle) {
  using enum server::Switches::Update;
  Switch({.update = Offered});
  EXPECT_TRUE(Finish(ApiRequest::PostLogin({}, {}, true)));

  Switch({.update = Required});
  ApiRequest::PostLogin(Succeeds("login"), Fails("login"), true);
  UntilPopup(Key::AppUpdatePopup);
  Shot("update_required_login");
  EXPECT_TRUE(IsShown("Content/Required"));
  Tap("BtnLater");
  EXPECT_TRUE(StepUntil(ApiRequest::Rebooting));
  EXPECT_THAT(mHeard, IsEmpty());
}

TEST_F(FailureFlowTest, TheOfflineWarningForADownloadCannotBeDismissed) {
  using enum OfflineWarningPopup::MODE;
  UseLanguage(LANGUAGE::JAPANESE);
  int cancels = 0;
  for (const auto mode : {NORMAL, TITLE, RESOURCE_DL}) {
    Open<OfflineWarningPopup>(Key::OfflineWarningPopup,
                              [&](auto& popup) { popup.InitPopup([&] { ++cancels; }, mode); });
    Shot("offline" + std::to_string(cancels));
    PressBack();
  }
  EXPECT_EQ(cancels, 2);
  EXPECT_EQ(OpenPopups().size(), 1u);
}

TEST_F(FailureFlowTest, ThePanelBlocksTapsAtOnceAndItsSpinnerLingers) {
  const auto shown = [] {
    return std::pair(IsShown("ConnectingPanel/Blocker"), IsShown("ConnectingPanel/Connecting"));
  };
  const auto mails = ApiRequest::GetMails();
  EXPECT_EQ(shown(), std::pair(true, false));
  ApiRequest::ConnectingPanel()->EnableShow();
  EXPECT_EQ(shown(), std::pair(true, true));
  Answer(mails);
  Shot("connecting");
  StepSeconds(0.2);
  EXPECT_EQ(shown(), std::pair(false, true));
  StepSeconds(1);
  EXPECT_EQ(shown(), std::pair(false, false));

  ApiRequest::ConnectingPanel()->ShowManual(true);
  StepSeconds(2);
  EXPECT_EQ(shown(), std::pair(true, true));
  ApiRequest::ConnectingPanel()->ShowManual(false);
  StepSeconds(0.2);
  EXPECT_EQ(shown(), std::pair(false, false));
}

// A popup that tells what the requests came to ends their run: the spinner does not linger over it and past it. A
// request still open keeps it.
TEST_F(FailureFlowTest, APopupOpeningAfterTheRequestsTakesTheLingeringSpinnerAway) {
  ApiRequest::ConnectingPanel()->EnableShow();
  ApiRequest::ConnectingPanel()->ShowManual(true);
  Open(Key::CommonPopupS, [](PopupBase&) {});
  EXPECT_TRUE(IsShown("ConnectingPanel/Connecting")) << "the screen still waits";
  PressBack();
  ApiRequest::ConnectingPanel()->ShowManual(false);
  StepSeconds(0.2);

  Answer(ApiRequest::GetMails());
  StepSeconds(0.2);
  ASSERT_TRUE(IsShown("ConnectingPanel/Connecting")) << "lingering for a next request";
  Open(Key::CommonPopupS, [](PopupBase&) {});
  EXPECT_FALSE(IsShown("ConnectingPanel/Connecting"));
}

}  // namespace
}  // namespace jorvel
