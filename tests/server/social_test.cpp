#include "support/stand_in_test.h"

namespace jorvel::server {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Ne;
using testing::SizeIs;
using namespace Jorvel_App_API::ErrorCode;

using ServerSocialTest = StandInTest;

// The path names the receiver; the sender is whoever posts.
int Ask(const Caller& from, const Caller& to) {
  return from.Post("/friend-requests/from-me/" + to.friendId + "/send").code();
}

// The path names the sender here, the reverse of `Ask`: `Accept(bob, ann)` answers what `Ask(ann,
// bob)` sent.
int Accept(const Caller& receiver, const Caller& sender) {
  return receiver.Put("/friend-requests/to-me/" + sender.friendId + "/accept").code();
}

// The id goes in unescaped, so it must hold no quote or backslash: `12` gives
// `{"Friends":["12"]}`.
std::string GiftTo(const std::string& friendId) { return R"({"Friends":[")" + friendId + "\"]}"; }

TEST_F(ServerSocialTest, OnlyTheOneWhoWasAskedCanAcceptAndOnlyInTime) {
  const Caller ann = Join("ann"), bob = Join("bob"), eve = Join("eve");
  EXPECT_EQ(Ask(ann, ann), kNoSuchUser);
  EXPECT_EQ(Ask(ann, bob), 0);
  EXPECT_EQ(Ask(ann, bob), kAlreadyRequesting);
  EXPECT_EQ(Ask(bob, ann), kAlreadyPending);
  // Ann sent the open request, so she has none from Bob to accept, and Eve has no part in it at
  // all.
  EXPECT_EQ(Accept(ann, bob), kRequestUnavailable);
  EXPECT_EQ(Accept(eve, ann), kRequestUnavailable);
  EXPECT_EQ(eve.Put("/friend-requests/from-me/" + bob.friendId + "/cancel").code(), kRequestUnavailable);
  // Three days are enough for the request to lapse, so even the right receiver comes too late.
  mNow += 3 * kSecondsPerDay;
  EXPECT_EQ(Accept(bob, ann), kRequestUnavailable);

  Befriend(ann, bob);
  EXPECT_EQ(Ask(bob, ann), kAlreadyFriends);
  // Eve can end only a friendship of her own, so Bob keeps Ann. Ann's own call below ends it on
  // Bob's side too.
  eve.Put("/friends/" + bob.friendId + "/cancel");
  EXPECT_THAT(bob.Get("/friends").Each("Users", "FriendID"), ElementsAre(ann.friendId));
  ann.Put("/friends/" + bob.friendId + "/cancel");
  EXPECT_THAT(bob.Get("/friends").Each("Users", "FriendID"), IsEmpty());
}

TEST_F(ServerSocialTest, ThirtyFriendsAreTheLimitOnBothSides) {
  const Caller star = Join("star"), asked = Join("asked"), asking = Join("asking"), late = Join("late");
  // Both requests are made while Star still has room, because a full player can no longer be
  // asked, as Late finds below. That leaves the limit to be met at the moment of accepting.
  Ask(star, asked);
  Ask(asking, star);
  for (int i = 0; i < 30; ++i) Befriend(Join(std::to_string(i)), star);
  // The code tells whose list is full: Star accepts with her own list full, while Asked has room
  // but the sender, Star, has none.
  EXPECT_EQ(Accept(star, asking), kOwnFriendsFull);
  EXPECT_EQ(Accept(asked, star), kOtherFriendsFull);
  EXPECT_EQ(Ask(late, star), kRequestUnavailable);
  // The refused acceptance leaves Asking's request open, and Late's was not kept.
  EXPECT_THAT(star.Get("/friend-requests/to-me").Each("Users", "FriendID"), ElementsAre(asking.friendId));
}

TEST_F(ServerSocialTest, AGiftADayReachesAFriendAndStaysUntilItsFetchIsAcknowledged) {
  const Caller ann = Join("ann"), bob = Join("bob"), eve = Join("eve");
  Befriend(ann, bob);
  // The answer lists the friends who got nothing. With one receiver, a size of 1 means refused and
  // 0 means sent.
  const auto refused = [&](const Caller& sender) {
    return sender.Post("/gifts", GiftTo(bob.friendId))["CouldntSendIDList"].AsArray().size();
  };
  // Eve is no friend of Bob's; Ann's second gift fails because she has already sent one that day.
  EXPECT_EQ(refused(eve), 1u);
  EXPECT_EQ(refused(ann), 0u);
  EXPECT_EQ(refused(ann), 1u);
  const std::vector<Value> first = bob.Get("/mails").Each("Mails", "MailID");
  ASSERT_THAT(first, SizeIs(1));
  // Eve's acknowledgement must not touch Bob's mail, which comes again with the same id until he
  // acknowledges it himself.
  eve.Post("/mails/ack");
  EXPECT_EQ(bob.Get("/mails").Each("Mails", "MailID"), first);

  // A new day has begun although fewer than 24 hours have passed, so the limit does not wait a
  // full day from the last gift.
  mNow += 15 * kSecondsPerHour;
  EXPECT_EQ(refused(ann), 0u);
  // The second gift came after Bob's last fetch, so the acknowledgement removes the first and
  // leaves the one that he has not seen.
  bob.Post("/mails/ack");
  EXPECT_THAT(bob.Get("/mails").Each("Mails", "MailID"), ElementsAre(Ne(first[0])));
}

TEST_F(ServerSocialTest, NamesAndBestShotsAreChecked) {
  const Caller ann = Join("ann"), bob = Join("bob");
  const auto update = [&](const std::string& name, const std::string& hash) {
    return ann.Put("/me/profile", WriteJson(Value::Map{{"Name", name}, {"BestShot", "0A"}, {"BestShotHash", hash}}))
        .status;
  };
  // A hash has to begin with the sender's own friend id. Another player's id is refused below, and
  // so is a path after the right id.
  const std::string hash = ann.friendId + "_1.8988E+09";
  EXPECT_EQ(update("x'); DROP TABLE a;--", hash), 200);
  // Neither the full-width letter nor the space hides the refused word. The word check below
  // ignores capitals and the space likewise, yet lets `drake` pass.
  EXPECT_EQ(update("Ｄra gon", hash), 400);
  EXPECT_EQ(update("Ann", ann.friendId + "/../x"), 400);
  EXPECT_EQ(update("Ann", bob.friendId + "_1"), 400);
  // The name comes back character for character, quotes included, and the refused updates have not
  // replaced it.
  EXPECT_EQ(bob.Get("/users/search?FriendID=" + ann.friendId)["Name"], "x'); DROP TABLE a;--");
  EXPECT_EQ(bob.Get("/users/bestshot/" + ann.friendId)["BestShot"], "0A");
  // The query decodes to `' OR 1--`, which is looked up as an id like any other and finds nobody.
  EXPECT_EQ(bob.Get("/users/search?FriendID=%27+OR+1--")["FriendID"], "");
  EXPECT_EQ(bob.Get("/words/check?Word=DRA+GON")["IsOk"], false);
  EXPECT_EQ(bob.Get("/words/check?Word=drake")["IsOk"], true);
}

TEST_F(ServerSocialTest, AWinCountsOnceAndAScoreNeverFalls) {
  const Caller ann = Join("ann"), bob = Join("bob"), eve = Join("eve");
  Befriend(ann, bob);
  // Win 1 is sent twice, and its repeat must add nothing: the ranking gets 3 + 3 = 6 points and
  // the carnival 5 + 5 = 10. The scores sent are 100, 100 and 50, so the best stays 100.
  for (const int win : {1, 1, 2}) {
    ann.Post("/jorvel/ranking/1/4/points", fmt::format(R"({{"Point":3,"StageCount":{}}})", win));
    ann.Post("/events/present-carnival/7/points", fmt::format(R"({{"Point":5,"Mode":3,"StageID":{}}})", win));
    ann.Put("/stages/scores",
            fmt::format(R"({{"StageScores":[{{"StageID":8,"StageMode":1,"Score":{}}}]}})", 100 / win));
  }
  EXPECT_THAT(bob.Get("/events/present-carnival/7/points").Each("FriendPointList", "CumulatePoint"), ElementsAre(10));
  EXPECT_THAT(bob.Get("/stages/ranking/1/8").Each("UserScores", "Score"), ElementsAre(100));
  EXPECT_THAT(eve.Get("/stages/ranking/1/8").Each("UserScores", "Score"), IsEmpty());

  // The second matching still gives Ann's start as 6, though she has 7 points by then: a start is
  // fixed when first matched. Wins 3 and 4 bring her to 8.
  for (const int win : {3, 4}) {
    EXPECT_THAT(bob.Post("/jorvel/ranking/1/1/matching").Each("Opponents", "StartPoint"), ElementsAre(6, 0));
    ann.Post("/jorvel/ranking/1/4/points", fmt::format(R"({{"Point":1,"StageCount":{}}})", win));
  }
  EXPECT_THAT(bob.Get("/jorvel/ranking/1/1/points").Each("Points", "Point"), ElementsAre(8, 0));
}

TEST_F(ServerSocialTest, ComputerPlayersKeepALonePlayerCompany) {
  mOptions.computerPlayers = true;
  const std::string content = R"(
computerPlayers: [{name: Pippa, stage: 1002010, nightStage: 1001005}]
schedules: [{id: 7, category: Event, type: PresentCarnival, when: {from: 2030-03-04, days: 9}, manifest: {banner: ""}}])";
  Start(content);
  // A second start with the same content must not add Pippa again; the single recommendation below
  // shows that.
  Start(content);
  const Caller ann = Join("ann");
  const std::vector<Value> recommended = ann.Get("/users/recommend").Each("Users", "FriendID");
  ASSERT_THAT(recommended, SizeIs(1));
  const std::string pippa = recommended[0].AsString();
  EXPECT_THAT(ann.Get("/maps/1/stayers").Each("NightModeUsers", "Name"), ElementsAre("Pippa"));
  ann.Post("/friend-requests/from-me/" + pippa + "/send");
  ann.Post("/jorvel/ranking/1/1/matching");
  EXPECT_THAT(ann.Get("/friends").Each("Users", "Name"), IsEmpty());

  // Longer than a request lasts.
  mNow += 4 * kSecondsPerDay;
  // Pippa did not accept at once, yet the friendship is there at the first look after the request
  // would have lapsed.
  EXPECT_THAT(ann.Get("/friends").Each("Users", "Name"), ElementsAre("Pippa"));
  ann.Post("/gifts", GiftTo(pippa));
  EXPECT_THAT(ann.Get("/mails").Each("Mails", "SenderID"), ElementsAre(pippa));
  // Ann has no score, so the one entry is Pippa's, on her own stage 1002010. Stage 1001006 lies
  // just past her night stage 1001005, so nobody is listed there.
  EXPECT_THAT(ann.Get("/stages/ranking/1/1002010").Each("UserScores", "Name"), SizeIs(1));
  EXPECT_THAT(ann.Get("/stages/ranking/2/1001006").Each("UserScores", "Name"), IsEmpty());
  EXPECT_THAT(ann.Get("/jorvel/ranking/1/1/points").Each("Points", "Point"), ElementsAre(Ne(0)));
  EXPECT_THAT(ann.Get("/events/present-carnival/70000/points").Each("FriendPointList", "CumulatePoint"),
              ElementsAre(Ne(0)));
}

}  // namespace
}  // namespace jorvel::server
