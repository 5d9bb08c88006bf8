// Every endpoint, through the real client to the real server.
#include "engine/base/enum_names.h"
#include "engine/base/files.h"
#include "engine/codec/json.h"
#include "engine/http/http.h"
#include "game/actionlog/action_log_manager.h"
#include "game/flow/title/server_account_notice.h"
#include "game/native/qtx_native.h"
#include "game/net/app_server.h"
#include "game/save/backup/backup_upload.h"
#include "game/save/backup/transfer_save.h"
#include "platform/device/device.h"
#include "support/online_test.h"
#include "support/queued_logs.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

using namespace Jorvel_App_API;
using testing::Contains;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::Not;

// Once the whole suite has run, every endpoint that the server serves must have answered one of its tests.
class EndpointsTest : public OnlineTest {
 protected:
  // Each test has its own fixture object, so what its server answered is added to a set that
  // outlives the test.
  void TearDown() override { std::ranges::copy(server().Served(), std::inserter(Answered(), Answered().end())); }

  // Runs once after the suite's last test, when the collected set can be compared with the list of
  // endpoints.
  static void TearDownTestSuite() {
    const testing::TestSuite& suite = *testing::UnitTest::GetInstance()->current_test_suite();
    // With a filter or sharding only some of the tests run, and endpoints they did not reach would
    // be reported wrongly.
    if (suite.test_to_run_count() < suite.total_test_count()) return;
    for (const wire::Endpoint& endpoint : wire::Endpoints()) {
      // The comparison works both ways: an endpoint under /debugs must not have been served, and
      // each of the others must have been.
      const bool served = !endpoint.path.starts_with("/debugs");
      EXPECT_EQ(Answered().contains(endpoint.api), served) << endpoint.name;
    }
  }

  // A static inside a function is created on first use and shared by all tests of the suite.
  static std::set<wire::API>& Answered() {
    static std::set<wire::API> answered;
    return answered;
  }
};

TEST_F(EndpointsTest, TwoPlayersBefriendGiftAndPart) {
  const OtherPlayer anna = AddPlayer("Anna");
  const auto isAnna = Field(&PublicProfile::FriendID, anna.friendId);
  EXPECT_EQ(Answer(ApiRequest::GetUsersSearch(anna.friendId)).Name, "Anna");

  // Withdrawn, then refused, then accepted.
  Answer(ApiRequest::PostFriendRequestsFromMeSend(anna.friendId));
  EXPECT_THAT(Answer(ApiRequest::GetFriendRequestsFromMe()).Users, Contains(isAnna));
  // The first request is still open, so a second one to the same player is refused with its own
  // error code.
  EXPECT_EQ(Finish(ApiRequest::PostFriendRequestsFromMeSend(anna.friendId)).error.Code, ErrorCode::kAlreadyRequesting);
  Answer(ApiRequest::PutFriendRequestsFromMeCancel(anna.friendId));
  // As() makes the calls inside it as Anna, so this request comes from her and appears in the
  // player's incoming list.
  As(anna, [&] { Answer(ApiRequest::PostFriendRequestsFromMeSend(player().FriendCode)); });
  EXPECT_THAT(Answer(ApiRequest::GetFriendRequestsToMe()).Users, Contains(isAnna));
  Answer(ApiRequest::PutFriendRequestsToMeRefuse(anna.friendId));
  Befriend(anna);
  EXPECT_THAT(Answer(ApiRequest::GetFriends()).Users, Contains(isAnna));

  // The answer lists the friends a gift could not be sent to; an empty list means that Anna's gift
  // went out.
  EXPECT_THAT(Answer(ApiRequest::PostGifts({{anna.friendId}})).CouldntSendIDList, IsEmpty());
  As(anna, [&] {
    EXPECT_THAT(Answer(ApiRequest::GetMails()).Mails, Contains(Field(&Mail::SenderID, player().FriendCode)));
    // Acknowledging the mails empties the box, as the next fetch shows.
    Answer(ApiRequest::PostMailsACK());
    EXPECT_THAT(Answer(ApiRequest::GetMails()).Mails, IsEmpty());
  });

  Answer(ApiRequest::PutFriendsCancel(anna.friendId));
  EXPECT_THAT(Answer(ApiRequest::GetFriends()).Users, IsEmpty());
  // The error provoked above was handed to its caller and opened no dialog.
  EXPECT_THAT(OpenPopups(), IsEmpty());
}

TEST_F(EndpointsTest, FriendsSeeEachOthersScoresPointsAndBestShots) {
  const auto night = Define::City::TimeZone::Night;
  const OtherPlayer anna = AddPlayer("Anna");
  Befriend(anna);
  As(anna, [&] {
    // Two scores for one stage that differ in their middle value. The Night ranking below must
    // return the 4200 alone, so the two are kept apart.
    Answer(ApiRequest::PutStagesScoresMe({{{1001005, 2, 4200}, {1001005, 1, 7}}}));
    Answer(ApiRequest::PostEventsPresentCarnivalPoints("12", {.Point = 30, .Mode = 1, .StageID = 1001005}));
    // The hash holds a dot and a plus sign, characters that careless encoding could change; the
    // search further down must return it exactly.
    Answer(ApiRequest::PutMeProfile({.Name = "Anna", .BestShot = "C0FFEE", .BestShotHash = anna.friendId + "_1.5+2"}));
  });
  EXPECT_THAT(Answer(ApiRequest::GetStagesRanking(1001005, night)).UserScores,
              ElementsAre(Field(&UserScore::Score, 4200)));
  EXPECT_THAT(Answer(ApiRequest::GetEventsPresentCarnivalPoints("12")).FriendPointList,
              ElementsAre(Field(&PresentCarnivalPoint::CumulatePoint, 30)));
  EXPECT_EQ(Answer(ApiRequest::GetUsersSearch(anna.friendId)).BestShotHash, anna.friendId + "_1.5+2");

  // The second waits for the first.
  const auto own = ApiRequest::GetUsersBestShot(player().FriendCode);
  EXPECT_EQ(Answer(ApiRequest::GetUsersBestShot(anna.friendId)).BestShot, "C0FFEE");
  // The player never uploaded a picture, so the answer is an empty string and not an error.
  EXPECT_EQ(Answer(own).BestShot, "");

  // The test does not fix the number of opponents, only that there are some. The count is kept
  // because the points list must have the same size later.
  const size_t opponents = Answer(ApiRequest::PostJorvelRankingMatching(1, 1)).Opponents.size();
  EXPECT_GT(opponents, 0u);
  Answer(ApiRequest::PostJorvelRankingPoints(1, 1, {.Point = 3, .StageCount = 1}));
  EXPECT_EQ(Answer(ApiRequest::GetJorvelRankingPoints(1, 1)).Points.size(), opponents);
}

TEST_F(EndpointsTest, TheHousekeepingCallsAreAnswered) {
  EXPECT_THAT(Answer(ApiRequest::GetSchedules()).Schedules, Contains(Field(&Schedule::ScheduleType, "Setting")));
  // The first fetch of the day grants the bonus, which the answer marks as granted just now.
  EXPECT_THAT(Answer(ApiRequest::GetLoginBonuses()).LoginBonus, Contains(Field(&LoginBonusTables::NowGranted, true)));
  EXPECT_TRUE(Answer(ApiRequest::GetWordsCheck("さくら B")).IsOk);
  EXPECT_THAT(Answer(ApiRequest::GetUsersRecommend()).Users, Not(IsEmpty()));
  EXPECT_THAT(Answer(ApiRequest::GetMapsStayers("1")).DayModeUsers, Not(IsEmpty()));
  Answer(ApiRequest::PostLoginBonusesACK());
  Answer(ApiRequest::PutMeIdfa({"an-id"}));
  Answer(ApiRequest::PutMeCountry());
  Answer(ApiRequest::GetMapsLatest());
  // NONE means that the check found neither an update nor maintenance to report.
  EXPECT_EQ(Finish(ApiRequest::VersionCheck()), ApiRequest::VERSIONCHECKRESULT::NONE);
  // This call returns an AppServer handle, not one of the requests that Answer() takes, so the
  // test steps the game until the handle reports success.
  const AppServer::Handle refusal = AppServer::PostAgreementCollectDataRefuse("1");
  EXPECT_TRUE(StepUntil([&] { return refusal->IsSuccess(); }));
}

TEST_F(EndpointsTest, ASaveIsBackedUpAndMovesToAnotherDevice) {
  // The name marks this save. It is overwritten after the upload, so that "Traveller" can only
  // come back from the restored data.
  player().UserName = "Traveller";
  EXPECT_TRUE(Finish(UploadBackup({})));
  EXPECT_TRUE(Answer(ApiRequest::GetGamedataVerify()).IsVerify);
  const std::string code = Answer(ApiRequest::PostTerminalBackupCode()).BackupCode;
  const std::string supportId = player().SupportID;

  player().UserName = "Nobody";
  As(AddPlayer("NewPhone"), [&] {
    // A wrong code is refused with its own error and does not use up the right one, which works
    // straight afterwards.
    EXPECT_EQ(Finish(ApiRequest::PostTerminalRestoreStart({supportId, "wrong"})).error.Code,
              ErrorCode::kWrongTransferCode);
    const RestoreStartResponse start = Answer(ApiRequest::PostTerminalRestoreStart({supportId, code}));
    // The restore goes in order: the start names the data tags and a transaction, the tags fetch
    // the blocks, and the finish closes that same transaction.
    const std::vector<GameData> blocks = Answer(ApiRequest::GetGamedataBackup(start.DataTags)).Data;
    ASSERT_EQ(blocks.size(), start.DataTags.size());
    // This loads the block into the current saves, which is why the player's name has changed back
    // once As() is over.
    EXPECT_TRUE(Data::User::TransferSave::DeserializeToNowSaves(blocks.at(0).DataBody));
    Answer(ApiRequest::PostTerminalRestoreFinish({start.TransactionID, supportId, code}));
  });
  EXPECT_EQ(player().UserName, "Traveller");

  // The old device has lost its session, and the silent login finds it a new player, which the title says why.
  const auto mails = ApiRequest::GetMails();
  ASSERT_TRUE(StepUntil(ApiRequest::Rebooting));
  // The fetch that met the lost session is never answered, since the game is on its way to the
  // title.
  EXPECT_FALSE(mails.Ready());
  EXPECT_NE(player().SupportID, supportId);
  // A new player gets a default name, "PL" and the friend code, so nothing of the transferred save
  // is left here.
  EXPECT_EQ(player().UserName, "PL" + player().FriendCode);
  EXPECT_TRUE(ServerAccountNotice::IsMarked() && !ServerAccountNotice::OwesTheServer());
}

// A device's new id is written behind the frame, and the calls that carry one wait for it: were the server told first,
// a crash could leave it knowing an id that the next run has not.
TEST_F(EndpointsTest, TheServerHearsOfANewIdOnlyOnceItIsOnTheDisk) {
  // Tells whether the id on the disk, at the moment the request goes out, is the one the game
  // holds. The old id is deleted first so that GetId has to make a new one.
  const auto storedAtTheCall = [&](Device::Id kind, std::string_view endpoint, const std::function<void()>& call) {
    Device::Current().DeleteId(kind);
    // Counting starts after the deletion, so it covers making the id and the call. Zero on this
    // thread means that the frame did not wait for the disk.
    const FlushCount flushes;
    const std::string id = Device::Current().GetId(kind);
    std::string stored;
    // The injector serves only as a look at the moment of sending: it returns no fault, so the
    // request goes through. A missing file reads as empty and does not match the id.
    Http::SetFaultInjector([&](const HttpRequest& request) {
      if (request.url.ends_with(endpoint)) {
        stored = AsText(ReadFile(Device::Current().DataPath() / "Device" / EnumName(kind)).value_or(Bytes()));
      }
      return HttpFault();
    });
    call();
    // The injector refers to locals of this function and must be removed before they go out of
    // scope.
    Http::SetFaultInjector({});
    EXPECT_EQ(flushes.onThisThread(), 0);
    return stored == id;
  };
  // With its installation id deleted, the device is unknown to the server, so the login reports a
  // new player.
  EXPECT_TRUE(
      storedAtTheCall(Device::Id::Installation, "/login", [&] { EXPECT_TRUE(Answer(ApiRequest::PostLogin()).IsNew); }));
  EXPECT_TRUE(storedAtTheCall(Device::Id::Advertising, "/me/idfa", [&] {
    Answer(ApiRequest::PutMeIdfa({Device::Current().GetId(Device::Id::Advertising)}));
  }));
}

TEST_F(EndpointsTest, EachChunkOfATransactionMayFollowFromTheLastOnesCallback) {
  const std::string id = Answer(ApiRequest::PostGamedataTransactionStart()).TransactionID;
  bool followed = false;
  // A call is refused while another of its kind is open, so the first must already count as
  // finished when its callback runs. The handle converts to true if the second was accepted.
  Answer(ApiRequest::PutGamedataTransactionBackup({.Data = {{"MAIN", "AA"}}, .TransactionID = id}, [&](auto&) {
    followed = ApiRequest::PutGamedataTransactionBackup({.Data = {{"STAGES000", "BB"}}, .TransactionID = id});
  }));
  ASSERT_TRUE(followed);
  // The finish names the tags of both chunks, and the recovery then returns two blocks.
  Answer(ApiRequest::PostGamedataTransactionFinish({id, "MAIN,STAGES000"}));
  EXPECT_EQ(Answer(ApiRequest::GetGamedataRecover()).Data.size(), 2u);
}

TEST_F(EndpointsTest, RecordsLoggedOfflineReachTheServerAfterARestart) {
  SetOnline(false);
  ActionLogManager::Send_sns_posts({}, true);
  // The record has to be on the disk before the restart, which discards what is only in memory.
  save().SaveAll(true);
  RestartGameAndServer();
  SetOnline(true);
  // Nothing has arrived yet, so the record found at the end must come from the stored queue.
  EXPECT_THAT(server().LoggedActions(), IsEmpty());

  // As after a transfer, the post logs in first.
  ActionLogManager::Instance().NeedLoginRequest = true;
  ActionLogManager::SendStack();
  // The queue empties only after the server has taken the record, which makes it the thing to wait
  // for.
  EXPECT_TRUE(StepUntil([] { return QueuedLogs(Define::ActionLog::KIND::sns_posts).empty(); }));
  // The cleared flag shows that the login was made along the way.
  EXPECT_FALSE(ActionLogManager::Instance().NeedLoginRequest);
  EXPECT_THAT(server().LoggedActions(), Contains(testing::AllOf(Field(&server::LoggedAction::name, "sns_posts"),
                                                                Field(&server::LoggedAction::body, Not(IsEmpty())))));
}

// A changed profile's record carries the name as the player typed it: it reaches the server as it was typed, in JSON
// that escapes quotes, backslashes and control characters and writes other text as it is.
TEST_F(EndpointsTest, ATypedNameReachesTheServerAsItWasTyped) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string typed;
    std::string written;
  };
  // Each case pairs the typed name with its expected JSON form. The s suffix on the control
  // characters keeps the text after the zero byte, where a plain literal would end.
  const Case cases[] = {
      {"quotes", R"(Say "hi")", R"(Say \"hi\")"},
      {"backslashes", R"(a\b\\)", R"(a\\b\\\\)"},
      {"control characters", "tab\t line\n nul\0 bell\a unit\x1f"s, R"(tab\t line\n nul\u0000 bell\u0007 unit\u001f)"},
      {"other text than ASCII", "\u65c5\u4eba \u00e9 \U0001f427", "\u65c5\u4eba \u00e9 \U0001f427"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The server's list grows from case to case, so the search starts after the records that were
    // already there; otherwise it would find the first case's record again.
    const size_t before = server().LoggedActions().size();
    ActionLogManager::Send_change_profiles({.before_name = "Traveller", .after_name = c.typed}, true);
    ASSERT_TRUE(StepUntil([] { return QueuedLogs(Define::ActionLog::KIND::change_profiles).empty(); }));
    const std::vector<server::LoggedAction> logged = server().LoggedActions();
    ASSERT_GT(logged.size(), before);
    const auto record = std::ranges::find(logged.begin() + static_cast<std::ptrdiff_t>(before), logged.end(),
                                          "change_profiles", &server::LoggedAction::name);
    ASSERT_NE(record, logged.end());
    // The raw text is checked for its exact escapes, and then the parsed value for equality with
    // what was typed, so a matching mistake in writer and parser cannot hide.
    EXPECT_THAT(record->body, testing::HasSubstr("\"after_name\":\"" + c.written + "\""));
    EXPECT_EQ(ParseJson(record->body)["after_name"].AsString(), c.typed);
  }
}

}  // namespace
}  // namespace jorvel
