#include "support/stand_in_test.h"

namespace jorvel::server {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

using ServerCalendarTest = StandInTest;

TEST_F(ServerCalendarTest, ARecurringScheduleIsListedFromADayAheadToTheEndOfItsGrace) {
  Start(R"(
schedules:
  - {id: 12, category: Event, type: BoostRush, when: {from: 2030-03-06, days: 4, everyDays: 7, graceDays: 2.5},
     manifest: {banner: "/Web/jp.png|/Web/en.png", title: "a/Web/b|/5", period: [$ValidAt]}})");
  const Caller player = Join("player");
  const std::pair<double, std::vector<Value>> cases[] = {
      {0.9, {}}, {1, {"120000"}}, {7.9, {"120000"}}, {8, {"120000", "120001"}}, {8.5, {"120001"}}, {703, {"120100"}}};
  for (const auto& [day, ids] : cases) {
    mNow = kStart + std::llround(day * kSecondsPerDay);
    EXPECT_EQ(player.Get("/schedules").Each("Schedules", "ScheduleID"), ids) << day;
  }
  EXPECT_EQ(player.Get("/schedules").Each("Schedules", "Manifest").at(0).AsString(),
            fmt::format(R"({{"banner":"{0}/Web/jp.png|{0}/Web/en.png","title":"a/Web/b|/5","period":[{1}]}})",
                        player.url, kStart + 702 * kSecondsPerDay));
}

TEST_F(ServerCalendarTest, APublishedNoticeRunsForAWeekFromNowAndKeepsItsId) {
  Start("schedules: [{id: 5, category: Notice, type: Other, manifest: {body: a}}]");
  const Caller player = Join("player");
  mNow += kSecondsPerHour;
  EXPECT_TRUE(mServer->PublishNotice(6, "deeplink://mail/send"));
  for (const int taken : {5, 6, 0, kMaxScheduleId + 1}) EXPECT_FALSE(mServer->PublishNotice(taken, "x")) << taken;
  const Answer answer = player.Get("/schedules");
  EXPECT_EQ(answer.Each("Schedules", "ScheduleID"), (std::vector<Value>{"50000", "60000"}));
  EXPECT_EQ(answer.Each("Schedules", "ValidAt").at(1), mNow.load());
  EXPECT_EQ(answer.Each("Schedules", "InvalidAt").at(1), mNow + 7 * kSecondsPerDay);
  const Value manifest = ParseJson(answer.Each("Schedules", "Manifest").at(1).AsString());
  EXPECT_EQ(manifest["url"], "deeplink://mail/send");
  EXPECT_EQ(manifest["body"], "タップして見てみてね！|Tap to take a look!");
  EXPECT_EQ(manifest["external"], 2);
  mNow += 7 * kSecondsPerDay;
  EXPECT_EQ(player.Get("/schedules").Each("Schedules", "ScheduleID"), std::vector<Value>{"50000"});
}

TEST_F(ServerCalendarTest, ALoginBonusIsMailedOnceAGameDay) {
  Start(R"(
loginBonuses:
  - {repeats: true, table: {GroupID: 1, Items: [{Idx: 1, ItemID: 2, ItemNum: 5}, {Idx: 2, ItemID: 3, ItemNum: 1}]}}
  - {table: {GroupID: 2, Items: [{Idx: 1, ItemID: 10, ItemNum: 1}]}})");
  Caller player = Join("player");
  // Each fetch comes with a launch of its own, which logs in afresh.
  const struct {
    int hour;
    std::vector<Value> days;
    size_t mails;
  } cases[] = {{0, {1, 1}, 2}, {14, {1, 1}, 0}, {15, {2}, 1}, {1, {2, 1}, 0}, {38, {2}, 0}, {200, {1}, 1}};
  for (const auto& [hour, days, mails] : cases) {
    mNow = kStart + hour * kSecondsPerHour;
    player.LogInAfresh();
    const Answer answer = player.Get("/login/bonuses");
    EXPECT_EQ(answer.Each("LoginBonus", "GrantedIdx"), days) << hour;
    EXPECT_THAT(answer.Each("LoginBonus", "NowGranted"), testing::Each(Value(mails > 0))) << hour;
    EXPECT_EQ(player.Get("/mails").Each("Mails", "MailType"), std::vector<Value>(mails, 5)) << hour;
    player.Post("/mails/ack");
  }
}

// A clock a month ahead for one launch and then set right loses no day: each day that the jump passed over is paid
// when it comes, the day paid ahead is not paid again when it comes, and a clock set back, or moved to and fro, pays
// nothing.
TEST_F(ServerCalendarTest, AClockOnceAheadLosesNoDayOfALoginBonusAndPaysNoneTwice) {
  Start(R"(
loginBonuses:
  - {repeats: true, table: {GroupID: 1, Items: [{Idx: 1, ItemID: 2, ItemNum: 5}, {Idx: 2, ItemID: 3, ItemNum: 1}]}})");
  Caller player = Join("player");
  const struct {
    int day;
    bool paid;
  } cases[] = {{0, true}, {-1, false}, {30, true}, {0, false},  {1, true},  {1, false},  {0, false},  {30, false},
               {2, true}, {29, true},  {3, false}, {30, false}, {31, true}, {29, false}, {31, false}, {32, true}};
  int granted = 0;
  for (const auto& [day, paid] : cases) {
    mNow = kStart + day * kSecondsPerDay;
    player.LogInAfresh();
    const Answer answer = player.Get("/login/bonuses");
    if (paid) granted = granted % 2 + 1;
    EXPECT_EQ(answer.Each("LoginBonus", "GrantedIdx"), std::vector<Value>{granted}) << day;
    EXPECT_EQ(answer.Each("LoginBonus", "NowGranted"), std::vector<Value>{paid}) << day;
    EXPECT_EQ(player.Get("/mails").Each("Mails", "MailType"), std::vector<Value>(paid ? 1 : 0, 5)) << day;
    player.Post("/mails/ack");
  }
}

// A fetch whose answer was lost is sent again in the same session, or after a login sent from that session, as the
// game logs in again when a request is refused for its session: it hears of the day granted as the first did, so
// that the game still shows it, and nothing is mailed twice. The next launch's fetch that day hears of none.
TEST_F(ServerCalendarTest, AFetchSentAgainHearsOfTheDayItGranted) {
  Start(
      "loginBonuses: [{table: {GroupID: 1, Items: [{Idx: 1, ItemID: 2, ItemNum: 5}, {Idx: 2, ItemID: 3, ItemNum: "
      "1}]}}]");
  Caller player = Join("player");
  for (int fetch = 0; fetch < 4; ++fetch) {
    if (fetch == 2) player.Login();
    const Answer answer = player.Get("/login/bonuses");
    EXPECT_EQ(answer.Each("LoginBonus", "GrantedIdx"), std::vector<Value>{1}) << fetch;
    EXPECT_EQ(answer.Each("LoginBonus", "NowGranted"), std::vector<Value>{true}) << fetch;
  }
  EXPECT_EQ(player.Get("/mails").Each("Mails", "MailType"), std::vector<Value>{5});
  player.LogInAfresh();
  EXPECT_EQ(player.Get("/login/bonuses").Each("LoginBonus", "NowGranted"), std::vector<Value>{false});
  mNow += kSecondsPerDay;
  EXPECT_EQ(player.Get("/login/bonuses").Each("LoginBonus", "GrantedIdx"), std::vector<Value>{2});
  EXPECT_EQ(player.Get("/login/bonuses").Each("LoginBonus", "NowGranted"), std::vector<Value>{true});
}

TEST_F(ServerCalendarTest, APlayerIsWelcomedBackOnceAfterTwoWeeks) {
  Start("welcomeBackItems: [{ItemID: 2, Num: 9}]");
  Caller player = Join("player");
  mNow += 14 * kSecondsPerDay;
  EXPECT_EQ(player.Login()["IsComeback"], true);
  EXPECT_EQ(player.Login()["IsComeback"], false);
  // A clock set back two weeks and then right again, time after time, is no return.
  for (int cycle = 0; cycle < 2; ++cycle) {
    mNow -= 14 * kSecondsPerDay;
    EXPECT_EQ(player.Login()["IsComeback"], false) << cycle;
    mNow += 14 * kSecondsPerDay;
    EXPECT_EQ(player.Login()["IsComeback"], false) << cycle;
  }
  EXPECT_THAT(player.Get("/mails").Each("Mails", "MailType"), ElementsAre(4));
}

// An account that the server makes anew from the save takes back what the save heard of its login bonuses and when it
// last logged in: the day paid today is not paid again, the campaign goes on from the day it had reached, one that was
// complete does not start over, and two weeks away still earn the welcome back.
TEST_F(ServerCalendarTest, AnAccountMadeAnewPaysNoDayTwice) {
  const std::string content = R"(
welcomeBackItems: [{ItemID: 2, Num: 9}]
loginBonuses:
  - table:
      GroupID: 1
      Items: [{Idx: 1, ItemID: 2, ItemNum: 5}, {Idx: 2, ItemID: 3, ItemNum: 1}, {Idx: 3, ItemID: 3, ItemNum: 2}]
  - {table: {GroupID: 2, Items: [{Idx: 1, ItemID: 10, ItemNum: 1}]}})";
  Start(content);
  Caller player = Join("player");
  FormerAccount former{
      .installationId = player.installation, .friendId = player.friendId, .supportId = player.supportId, .name = "Ayu"};
  // As the game keeps them: what each fetch says of a campaign replaces what the one before said.
  const auto fetch = [&] {
    const Answer answer = player.Get("/login/bonuses");
    const Value tables = answer["LoginBonus"];
    for (const Value& table : tables.AsArray()) {
      std::erase_if(former.loginBonuses,
                    [&](const FormerLoginBonus& heard) { return heard.groupId == table["GroupID"].AsInt(); });
      former.loginBonuses.push_back({table["GroupID"].AsInt(), table["ValidAt"].AsInt64(), table["GrantedIdx"].AsInt(),
                                     answer["ServerTime"].AsInt64()});
    }
    return answer;
  };
  const auto remake = [&](int64_t lastLogin) {
    mServer.reset();
    std::filesystem::remove_all(mOptions.dataFolder);
    former.lastLogin = lastLogin;
    mOptions.formerAccount = former;
    Start(content);
    EXPECT_TRUE(mServer->recreatedFormerAccount());
    player.url = mServer->url();
    return player.LogInAfresh();
  };
  fetch();
  mNow += kSecondsPerDay;
  player.LogInAfresh();
  EXPECT_EQ(fetch().Each("LoginBonus", "GrantedIdx"), std::vector<Value>{2});
  player.Post("/mails/ack");

  EXPECT_EQ(remake(mNow)["IsComeback"], false);
  const Answer today = fetch();
  EXPECT_EQ(today.Each("LoginBonus", "GrantedIdx"), std::vector<Value>{2});
  EXPECT_EQ(today.Each("LoginBonus", "NowGranted"), std::vector<Value>{false});
  EXPECT_THAT(player.Get("/mails").Each("Mails", "MailType"), testing::IsEmpty());
  mNow += kSecondsPerDay;
  EXPECT_EQ(fetch().Each("LoginBonus", "GrantedIdx"), std::vector<Value>{3});
  EXPECT_EQ(player.Get("/mails").Each("Mails", "MailType"), std::vector<Value>{5});

  mNow += 14 * kSecondsPerDay;
  EXPECT_EQ(remake(mNow - 14 * kSecondsPerDay)["IsComeback"], true);
  EXPECT_EQ(player.Get("/mails").Each("Mails", "MailType"), std::vector<Value>{4});
  Start(content);
  EXPECT_FALSE(mServer->recreatedFormerAccount());
}

// A server restored from an older copy of its database stands where it stood then. The game tells it at each login
// what it heard of the login bonuses, and what the copy paid again is paid no second time: today's day stays paid, and
// the campaign goes on from the day it had reached; a campaign that it does not run is no harm. The login shows what
// other players see of the player, so that the game finds the progress that its last backup sent missing.
TEST_F(ServerCalendarTest, AServerRestoredFromAnOlderCopyPaysNoDayTwice) {
  const std::string content = R"(
loginBonuses:
  - table:
      GroupID: 1
      Items: [{Idx: 1, ItemID: 2, ItemNum: 5}, {Idx: 2, ItemID: 3, ItemNum: 1}, {Idx: 3, ItemID: 3, ItemNum: 2}]
  - {table: {GroupID: 2, Items: [{Idx: 1, ItemID: 10, ItemNum: 1}, {Idx: 2, ItemID: 10, ItemNum: 1}]}})";
  Start(content);
  Caller player = Join("player");
  Value::Array heard;
  const auto logIn = [&] {
    player.session.clear();
    const Answer answer =
        player.Post("/login", WriteJson(Value::Map{{"Uuid", player.installation}, {"HeardLoginBonuses", heard}}));
    player.session = answer["SessionID"].AsString();
    return answer;
  };
  const auto fetch = [&] {
    const Answer answer = player.Get("/login/bonuses");
    heard = HeardLoginBonuses(answer);
    return answer;
  };
  // What the mail box has been given since the last time.
  const auto takeMails = [&] {
    const std::vector<Value> types = player.Get("/mails").Each("Mails", "MailType");
    player.Post("/mails/ack");
    return types;
  };
  ASSERT_EQ(
      player.Put("/gamedata/backup", R"({"Data":[{"DataTag":"MAIN","DataBody":"1"}],"Progress":{"StarNum":3}})").code(),
      0);
  fetch();
  takeMails();
  mServer.reset();
  const std::filesystem::path older = mFolder / "older.sqlite3";
  std::filesystem::copy_file(DatabaseFile(), older);

  Start(content);
  player.url = mServer->url();
  mNow += kSecondsPerDay;
  logIn();
  EXPECT_EQ(fetch().Each("LoginBonus", "GrantedIdx"), (std::vector<Value>{2, 2}));
  ASSERT_EQ(
      player.Put("/gamedata/backup", R"({"Data":[{"DataTag":"MAIN","DataBody":"2"}],"Progress":{"StarNum":9}})").code(),
      0);
  EXPECT_EQ(logIn()["Shown"]["StarNum"], 9);
  EXPECT_EQ(takeMails(), (std::vector<Value>{5, 5}));
  mServer.reset();
  std::filesystem::copy_file(older, DatabaseFile(), std::filesystem::copy_options::overwrite_existing);
  for (const char* log : {"-wal", "-shm"}) std::filesystem::remove(DatabaseFile().string() + log);

  Start(content);
  player.url = mServer->url();
  heard.push_back(Value::Map{{"GroupID", 7}, {"ValidAt", 0}, {"GrantedIdx", 1}, {"HeardAt", mNow.load()}});
  const Answer restored = logIn();
  EXPECT_EQ(restored["Shown"]["StarNum"], 3) << "the copy's";
  const Answer today = fetch();
  EXPECT_EQ(today.Each("LoginBonus", "GrantedIdx"), (std::vector<Value>{2, 2}));
  EXPECT_EQ(today.Each("LoginBonus", "NowGranted"), (std::vector<Value>{false, false}));
  EXPECT_THAT(takeMails(), testing::IsEmpty());
  mNow += kSecondsPerDay;
  logIn();
  EXPECT_EQ(fetch().Each("LoginBonus", "GrantedIdx"), (std::vector<Value>{3}));
  EXPECT_EQ(takeMails(), std::vector<Value>{5});
}

// Past the Unix seconds that 32 bits hold, a player still logs in, hears of what runs for ever as running on, and has
// mail that has not expired; a friend sees when they last played.
TEST_F(ServerCalendarTest, TimesPast2038ReachTheGame) {
  constexpr int64_t k2040 = 2214533622;  // 2040-03-04 03:33:42 UTC.
  mNow = k2040;
  Start(R"(
schedules: [{id: 1, category: Control, type: Setting, manifest: {maxcityid: 9}}]
loginBonuses: [{table: {GroupID: 1, Items: [{Idx: 1, ItemID: 2, ItemNum: 5}]}}])");
  const Caller player = Join("player");
  const Caller other = Join("other");
  Befriend(player, other);
  const Answer schedules = player.Get("/schedules");
  ASSERT_EQ(schedules.code(), 0) << schedules.text;
  EXPECT_LE(schedules.Each("Schedules", "ValidAt").at(0).AsInt64(), k2040);
  EXPECT_GT(schedules.Each("Schedules", "InvalidAt").at(0).AsInt64(), k2040);
  EXPECT_EQ(player.Get("/login/bonuses").Each("LoginBonus", "NowGranted"), std::vector<Value>{true});
  const Answer mails = player.Get("/mails");
  EXPECT_EQ(mails.Each("Mails", "ReceiveDate"), std::vector<Value>{k2040});
  EXPECT_GT(mails.Each("Mails", "Expiration").at(0).AsInt64(), k2040);
  EXPECT_EQ(other.Get("/friends").Each("Users", "LastLogin"), std::vector<Value>{k2040});
}

TEST_F(ServerCalendarTest, ContentThatTheGameCouldNotUseIsRefusedWithItsLine) {
  for (const char* content : {
           "schedules: [{id: 1, category: Event, type: Boostrush, manifest: {a: 1}}]",
           "schedules: [{id: 9000, category: Sale, type: Sale, manifest: {a: 1}}]",
           "schedules: [{id: 1, category: Sale, type: Sale, when: {everyDays: 7}, manifest: {a: 1}}]",
           "loginBonuses: [{table: {Items: [{Idx: 1}, {Idx: 3}]}}]",
           "forbiddenWords: ['-']",
       }) {
    EXPECT_THAT([&] { Start(content); }, ThrowsMessage<ValueError>(HasSubstr("content.yaml:1"))) << content;
  }
}

}  // namespace
}  // namespace jorvel::server
