/*
 * Drives the friend manager against the test server and checks its lists of friends, pending,
 * requested and recommended users. Other players are added and act on the server directly, then
 * the manager's tasks are run to their end with Finish and its lists are read back. The manager is
 * reached through one shared instance, so the order of calls within a test matters: a list shows
 * what others did only after its fetch. The later tests also check that a sent request is logged
 * and counted once.
 */
#include "game/social/friends/friend_manager.h"

#include "game/events/missions/mission_manager.h"
#include "game/save/progress/mission_saves.h"
#include "server/server.h"
#include "support/online_test.h"
#include "support/queued_logs.h"

namespace jorvel {
namespace {

using enum FriendManager::ConnectType;
using testing::ElementsAre;
using testing::IsEmpty;

class FriendsTest : public OnlineTest {
 protected:
  static FriendManager& friends() { return FriendManager::Instance(); }

  // Keeps the order of the list, so a comparison with ElementsAre also catches extra or repeated
  // rows.
  static std::vector<std::string> Names(const FriendManager::UserList& users) {
    std::vector<std::string> names;
    for (const auto& user : users) names.push_back(user->UserName);
    return names;
  }

  FriendManager::User Search(const OtherPlayer& other) {
    return Finish(friends().ConnectSearchUserAsync(other.friendId));
  }

  OtherPlayer AddAsker(const std::string& name) {
    const OtherPlayer asker = AddPlayer(name);
    // The request goes straight to the server in the asker's name. The manager is not told, so a
    // test that needs the row in Pending must fetch it first.
    As(asker, [&] { Answer(ApiRequest::PostFriendRequestsFromMeSend(player().FriendCode)); });
    return asker;
  }

  // The operation's result, once the dialog with that wording has been closed.
  bool AfterDialog(std::string_view wordingKey, Task<bool> operation) {
    UntilPopup(Key::CommonPopupSS);
    EXPECT_THAT(Texts(), testing::Contains(LocalizeManager::GetWording(wordingKey)));
    // The operation has to be still waiting on its dialog here; closing the dialog is what lets it
    // finish.
    EXPECT_FALSE(operation.Ready());
    Shot(wordingKey);
    PressBack();
    return Finish(std::move(operation));
  }
};

TEST_F(FriendsTest, FetchesTakeTurnsAndOutliveTheirCallers) {
  Befriend(AddPlayer("Anna"));
  AddAsker("Ben");
  Answer(ApiRequest::PostFriendRequestsFromMeSend(AddPlayer("Cleo").friendId));

  (void)friends().ConnectFriendUserAsync();
  Detach(friends().ConnectRequestingUserAsync()).Cancel();
  Task<> last = friends().ConnectPendingUserAsync();
  EXPECT_TRUE(friends().ConnectPendingUserAsync().Ready()) << "one of its type is waiting";
  // Three fetches have been asked for, but one connection is open, because the others wait for
  // their turn. Finishing the last one therefore finishes those ahead of it.
  EXPECT_EQ(ApiRequest::ConnectionCount(), 1);
  Finish(std::move(last));

  EXPECT_THAT(Names(friends().Friend()), ElementsAre("Anna"));
  EXPECT_THAT(Names(friends().Pending()), ElementsAre("Ben"));
  EXPECT_THAT(Names(friends().Requesting()), ElementsAre("Cleo"));

  // A pending request lasts 72 hours: at 71 hours the clean-up keeps Ben's row, and one hour more
  // removes it.
  SkipSeconds(71 * 3600);
  friends().OptimizePendingUser();
  EXPECT_EQ(friends().Pending().size(), 1);
  SkipSeconds(3600);
  friends().OptimizePendingUser();
  EXPECT_THAT(friends().Pending(), IsEmpty());
}

TEST_F(FriendsTest, AFailedOrIgnoredCallKeepsTheListAndGivesTheTurnBack) {
  Befriend(AddPlayer("Anna"));
  Finish(friends().ConnectFriendUserAsync());
  friends().ResetConnectTime(GetFrields);

  Switch({.failing = true});
  Task<> fetch = friends().ConnectFriendUserAsync();
  ASSERT_TRUE(StepUntil([] { return popups().IsCurrentPopupConnectionError(); }));
  ApiRequest::SetRebooting(true);
  // Dropping the connection ends the failed call without an answer, and the fetch must still
  // complete.
  ApiRequest::RemoveAllConnection();
  Finish(std::move(fetch));
  // This would hang if the failed fetch still held the turn. Rebooting is still set and the server
  // still failing, so the call has only to end, not to bring a list.
  Finish(friends().ConnectPendingUserAsync());
  EXPECT_TRUE(friends().HaveConnected(GetFrields));
  EXPECT_THAT(Names(friends().Friend()), ElementsAre("Anna"));
}

TEST_F(FriendsTest, AResetEndsWhatWasAskedForTheOldSave) {
  const OtherPlayer anna = AddPlayer("Anna");
  Befriend(anna);
  Task<> running = friends().ConnectFriendUserAsync();
  Task<> waiting = friends().ConnectPendingUserAsync();
  // One fetch is running and one is waiting. Both tasks must still complete after the reset, or
  // their callers would wait forever.
  friends().Reset();
  Finish(WhenAll(std::move(running), std::move(waiting)));
  // Gives a late answer time to arrive, so that the checks below would notice it landing in the
  // cleared lists.
  StepSeconds(1);
  EXPECT_FALSE(friends().GetUser(anna.friendId));
  EXPECT_FALSE(friends().HaveConnected(GetFrields));
  Finish(friends().ConnectFriendUserAsync());
  EXPECT_EQ(friends().Friend().size(), 1);
}

TEST_F(FriendsTest, OfflineOnlyTheCacheAnswers) {
  const OtherPlayer anna = AddPlayer("Anna");
  const OtherPlayer ben = AddPlayer("Ben");
  // This search puts Anna in the cache. Ben is deliberately not searched for until the game is
  // offline.
  ASSERT_TRUE(Search(anna));
  EXPECT_FALSE(Search({player().FriendCode, "", ""}));
  EXPECT_FALSE(Search({"000000000000", "", ""}));

  game().OfflineMode = true;
  // Offline, a type counts as connected even though this test has not fetched it.
  EXPECT_TRUE(friends().HaveConnected(GetMapsStayers));
  EXPECT_EQ(Search(anna)->UserName, "Anna");
  EXPECT_FALSE(Search(ben));
  // Anna is found in the cache, but sending a request needs the server, so it fails.
  EXPECT_FALSE(Finish(friends().ConnectRequestFriendAsync(Search(anna))));
}

TEST_F(FriendsTest, RecommendsOnlyStrangersAndAtMostEveryTenMinutes) {
  Finish(friends().ConnectRecommendUserAsync());
  // A copy, since the request below takes its user out of the manager's own list.
  const FriendManager::UserList first = friends().Recommend();
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(Finish(friends().ConnectRequestFriendAsync(first[0])));
  EXPECT_EQ(friends().Recommend().size(), first.size() - 1);

  // At 590 seconds the call is ready at once and fetches nothing; at 600 it starts a new fetch.
  SkipSeconds(590);
  EXPECT_TRUE(friends().ConnectRecommendUserAsync().Ready());
  SkipSeconds(10);
  Task<> again = friends().ConnectRecommendUserAsync();
  EXPECT_FALSE(again.Ready());
  Finish(std::move(again));
  EXPECT_THAT(Names(friends().Recommend()), testing::Not(testing::Contains(first[0]->UserName)));
}

TEST_F(FriendsTest, StayersStandInTheCityOfTheirLatestStage) {
  const auto stayers = [](int city) { return friends().ConnectRandomUserAsync(city, Define::City::TimeZone::Day); };
  const FriendManager::UserList first = Finish(stayers(1));
  ASSERT_FALSE(first.empty());
  // Integer division drops the last three digits of the stage, so 1001005 gives 1001, the first
  // city.
  for (const auto& user : first) EXPECT_EQ(user->LatestStageID / 1000, 1001);

  Task<FriendManager::UserList> remembered = stayers(1);
  // A second question for the same city and time zone is answered at once, with the same users.
  ASSERT_TRUE(remembered.Ready());
  EXPECT_EQ(remembered.Result(), first);
}

TEST_F(FriendsTest, RequestsAreSentWithdrawnAcceptedAndRefused) {
  const FriendManager::User anna = Search(AddPlayer("Anna"));
  EXPECT_TRUE(Finish(friends().ConnectRequestFriendAsync(anna)));
  EXPECT_THAT(Names(friends().Requesting()), ElementsAre("Anna"));
  Finish(friends().ConnectCancelFriendAsync(anna));
  EXPECT_THAT(friends().Requesting(), IsEmpty());

  AddAsker("Ben");
  AddAsker("Cleo");
  const OtherPlayer dan = AddAsker("Dan");
  Finish(friends().ConnectPendingUserAsync());
  // A copy, because each answer below removes a row from Pending. Sorting by name then fixes the
  // places: Ben is 0, Cleo 1 and Dan 2.
  FriendManager::UserList askers = friends().Pending();
  std::ranges::sort(askers, {}, &Data::User::UserInfoOther::UserName);
  // Dan withdraws after the fetch, so the manager still holds a row that the server no longer has.
  // Accepting it succeeds but makes no friend.
  As(dan, [&] { Answer(ApiRequest::PutFriendRequestsFromMeCancel(player().FriendCode)); });

  EXPECT_TRUE(Finish(friends().ConnectAcceptFriendAsync(askers.at(0))));
  Finish(friends().ConnectDenialFriendAsync(askers.at(1)));
  EXPECT_TRUE(Finish(friends().ConnectAcceptFriendAsync(askers.at(2)))) << "withdrawn: its row just goes";
  EXPECT_THAT(friends().Pending(), IsEmpty());
  EXPECT_THAT(Names(friends().Friend()), ElementsAre("Ben"));
  // The server is asked as well, so a change made only in the local list would fail here.
  EXPECT_EQ(Answer(ApiRequest::GetFriends()).Users.size(), 1);

  Finish(friends().ConnectKickFriendUserAsync(askers[0]));
  EXPECT_THAT(friends().Friend(), IsEmpty());
  EXPECT_THAT(Answer(ApiRequest::GetFriends()).Users, IsEmpty());
}

// The to-do that counts friend requests, and how many requests the server has been told of.
class SentRequestsTest : public FriendsTest {
 protected:
  static constexpr int kAskPlayers = 2900101;

  SentRequestsTest() {
    // Registered before the test body runs, so that the first request is already counted.
    MissionManager::Instance().SetMissionCallBack(
        {.id = kAskPlayers, .kind = static_cast<int>(Define::Mission::KIND::FRIEND_REQUEST_NUM), .values = {5}},
        nullptr);
  }

  int64_t SentLogs() {
    // Waits until no friend request log is left in the queue; counting earlier could miss a log,
    // or a duplicate, still on its way.
    EXPECT_TRUE(StepUntil([] { return QueuedLogs(Define::ActionLog::KIND::friend_req).empty(); }));
    return std::ranges::count(server().LoggedActions(), "friend_req", &server::LoggedAction::name);
  }

  int64_t Counted() { return save().mMissions->GetMissionSave(kAskPlayers)->Value0(); }
};

// The server made the request, but its answer was lost (or it was made before this save came to the device): the
// retry's "already requesting" lists it as sent, and logs and counts it once.
TEST_F(SentRequestsTest, ARequestWhoseAnswerWasLostIsListedLoggedAndCountedOnce) {
  const OtherPlayer anna = AddPlayer("Anna");
  // Sent past the manager, so the server has the request while the manager has not listed, logged
  // or counted it.
  Answer(ApiRequest::PostFriendRequestsFromMeSend(anna.friendId));
  EXPECT_TRUE(AfterDialog("COMMON_FRIEND_ALREADY_REQUESTING", friends().ConnectRequestFriendAsync(Search(anna))));
  EXPECT_THAT(Names(friends().Requesting()), ElementsAre("Anna"));
  EXPECT_EQ(SentLogs(), 1);
  EXPECT_EQ(Counted(), 1);

  // Now the manager knows the request too, so another retry must leave both totals at 1.
  EXPECT_TRUE(AfterDialog("COMMON_FRIEND_ALREADY_REQUESTING", friends().ConnectRequestFriendAsync(Search(anna))));
  EXPECT_EQ(SentLogs(), 1);
  EXPECT_EQ(Counted(), 1);
}

// The server's "already requesting": the request is the first one still, listed once at the time that it was made, and
// logged and counted once.
TEST_F(SentRequestsTest, ARequestMadeAgainIsTheFirstOneStill) {
  constexpr int kDay = 86400;
  const FriendManager::User anna = Search(AddPlayer("Anna"));
  const FriendManager::User ben = Search(AddPlayer("Ben"));
  ASSERT_TRUE(Finish(friends().ConnectRequestFriendAsync(anna)));
  ASSERT_EQ(SentLogs(), 1);

  SkipSeconds(2 * kDay);
  EXPECT_TRUE(AfterDialog("COMMON_FRIEND_ALREADY_REQUESTING", friends().ConnectRequestFriendAsync(anna)));
  EXPECT_THAT(Names(friends().Requesting()), ElementsAre("Anna"));
  EXPECT_EQ(SentLogs(), 1);
  EXPECT_EQ(Counted(), 1);

  // Three days after the first request, which the second did not make newer, it has lapsed.
  SkipSeconds(kDay);
  // Sending to Ben is enough to drop Anna's lapsed row. Had the retry renewed it, it would be one
  // day old and still listed.
  ASSERT_TRUE(Finish(friends().ConnectRequestFriendAsync(ben)));
  EXPECT_THAT(Names(friends().Requesting()), ElementsAre("Ben"));
}

TEST_F(FriendsTest, ARefusedRequestIsExplained) {
  const FriendManager::User anna = Search(AddPlayer("Anna"));
  const FriendManager::User ben = Search(AddAsker("Ben"));
  ASSERT_TRUE(Finish(friends().ConnectRequestFriendAsync(anna)));

  EXPECT_TRUE(AfterDialog("COMMON_FRIEND_ALREADY_REQUESTING", friends().ConnectRequestFriendAsync(anna)));
  // Asking someone who has already asked the player fails, while repeating one's own request
  // counts as success. The failure adds no row to Requesting.
  EXPECT_FALSE(AfterDialog("COMMON_FRIEND_ALREADY_PENDING", friends().ConnectRequestFriendAsync(ben)));
  EXPECT_EQ(friends().Requesting().size(), 1);

  // An open request takes a place when sending, and none when accepting.
  player().FriendMaxNum = 1;
  UseLanguage(LANGUAGE::JAPANESE);
  // With no friends and one open request to Anna, the single place is taken. The same call
  // reported a pending request before, so the limit is what now decides. Accepting Ben still
  // works, as only friends count there.
  EXPECT_FALSE(AfterDialog("COMMON_FRIEND_FULL", friends().ConnectRequestFriendAsync(ben)));
  EXPECT_TRUE(Finish(friends().ConnectAcceptFriendAsync(ben)));
}

}  // namespace
}  // namespace jorvel
