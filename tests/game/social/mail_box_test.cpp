// The mail box's rules, with no server.

#include "game/core/time/date_time_util.h"
#include "game/events/missions/mission_manager.h"
#include "game/master/collection/character_datas.h"
#include "game/save/items/item.h"
#include "game/save/player/option.h"
#include "game/save/progress/mission_saves.h"
#include "game/social/mail/mail_data_manager.h"
#include "support/awake.h"
#include "support/queued_logs.h"
#include "support/screen_test.h"
#include "wire/social_records.h"

namespace jorvel {
namespace {

using Define::ActionLog::KIND;
using Define::City::TimeZone;
using Define::Item::Id;
using MailData::ReceiveHide;
using Type = ReceiveHide::ServerMailType;
using testing::ElementsAre;

// Seconds in a day, the unit of the lifetimes given to Store and of the steps given to
// SkipSeconds.
constexpr int kDay = 86400;

// Each test stores mails straight into the box, lists them so that they show, receives them by id,
// and checks coins, queued logs and what is left. Some then restart the game to see what was
// saved.
class MailBoxTest : public ScreenTest {
 protected:
  // Offline, the box counts as ready with no friends loaded; online without a server it would go
  // on waiting.
  MailBoxTest() { game().OfflineMode = true; }

  static MailDataManager& box() { return MailDataManager::Instance(); }
  static int coins() { return save().mItem->FreeCoin(); }

  // Builds the mail as a server would send it and puts it in the box's hidden data. The returned
  // pointer is the object the box holds, so a test can still set fields such as FriendID after
  // storing. A lifetime of 0 gives an Expiration of 0, so the mail has no end of its own.
  static std::shared_ptr<ReceiveHide> Store(const std::string& id, Type type, std::vector<ReceiveHide::ItemData> items,
                                            int lifetime = 0) {
    const auto now = static_cast<int32_t>(DateTimeUtil::NowSeconds());
    Jorvel_App_API::Mail mail{.MailID = id,
                              .ReceiveDate = now,
                              .Expiration = lifetime ? now + lifetime : 0,
                              .MailType = static_cast<int>(type)};
    for (const auto& [item, count] : items) mail.Items.push_back({static_cast<int>(item), count});
    const auto stored = ReceiveHide::Create(mail);
    // The held items are exactly the caller's list, whatever Create made of the wire items.
    stored->Item = items;
    box().AddHideReceiveDirect(stored);
    return stored;
  }

  static std::vector<std::string> Listed() {
    std::vector<std::string> ids;
    for (const auto& mail : box().GetReceiveListData(true)) ids.push_back(mail->MailID);
    return ids;
  }
};

// Without a server the friends never come; the box waits for them, but keeps no frame busy meanwhile.
TEST_F(MailBoxTest, TheBoxWaitsForTheFriendsWithoutKeepingAFrameBusy) {
  game().OfflineMode = false;
  // The instance was made for offline play, so it is dropped and the next box() builds one that
  // starts online.
  MailDataManager::DeleteInstance();
  StepFrames(1);
  const MailDataManager& waiting = box();
  StepFrames(3);
  EXPECT_FALSE(waiting.IsInit());
  EXPECT_EQ(AwakeWork().find("MailDataManager"), std::string::npos) << AwakeWork();
  // Going offline ends the wait: the same instance is ready within two frames.
  game().OfflineMode = true;
  StepFrames(2);
  EXPECT_TRUE(waiting.IsInit());
}

TEST_F(MailBoxTest, ListsSupportFirstThenWhatLeavesSoonest) {
  Store("bonus", Type::LoginBonus, {{Id::FreeCoin, 1}});
  Store("welcome", Type::WelcomeBack, {{Id::Film, 2}});
  Store("gift", Type::FriendGift, {{Id::Life, 1}, {Id::Film, 1}})->User = std::make_shared<Data::User::UserInfoOther>();
  Store("brief", Type::Present, {{Id::FreeCoin, 1}}, 2 * kDay);
  Store("support", Type::Support, {{Id::FreeCoin, 1}});
  Store("lives", Type::Present, {{Id::infiniteLife_30, 1}});
  SkipSeconds(5);
  Store("amends", Type::Compensation, {{Id::infiniteLife_30, 1}});

  // The mail "lives" is missing here: its id goes to ForceInfiniteHeartMailIDs instead. "amends"
  // holds the same item but is a Compensation mail, so it is listed, at the top with the support
  // mail.
  EXPECT_THAT(Listed(), ElementsAre("amends", "support", "brief", "gift", "welcome", "bonus"));
  EXPECT_THAT(box().ForceInfiniteHeartMailIDs, ElementsAre("lives"));
  EXPECT_EQ(box().WelcomeBackItems.at(0).Count, 2);
  StepFrames(3);
  // The badge counts the six listed mails and "lives" as well.
  EXPECT_EQ(save().mOption->GetBadgeValue(Define::Jorvel::BadgeType::Mail), 7);

  SkipSeconds(3 * kDay);
  // "brief" ended after two days. The friend's gift is gone too, though it was stored with no
  // expiration, so these two make the two mail_lost logs.
  EXPECT_THAT(Listed(), ElementsAre("amends", "support", "welcome", "bonus"));
  EXPECT_EQ(QueuedLogs(KIND::mail_lost).size(), 2);
}

TEST_F(MailBoxTest, GiftsBeyondFiftyWaitForRoom) {
  for (int i = 0; i < 52; ++i) Store(std::to_string(i), Type::FriendGift, {{Id::FreeCoin, 5}});
  Store("bonus", Type::LoginBonus, {{Id::FreeCoin, 1}});
  // Of 53 mails, 50 gifts and the bonus are listed; the limit is on gifts, and two of them wait.
  EXPECT_EQ(Listed().size(), 51);
  Finish(box().ReceiveMailDataAsync({"0", "1", "51"}));
  // Gift "51" was still waiting, so asking for it by id receives nothing. 53 mails less the two
  // received and the one held back leave 50.
  EXPECT_EQ(Listed().size(), 50);
  EXPECT_EQ(player().MailReceiveHideData.at(0)->MailID, "51");
}

TEST_F(MailBoxTest, ReceivingGrantsEachMailOnceAndSaves) {
  const int before = coins();
  Store("a", Type::FriendGift, {{Id::FreeCoin, 10}})->FriendID = "123456789012";
  Store("b", Type::Support, {{Id::FreeCoin, 5}, {Id::Film, -1}});
  // The same id is stored twice and asked for twice below, yet its 5 coins are granted once: 10 +
  // 5 = 15, with one log for each mail. An unknown id is passed over.
  Store("b", Type::Support, {{Id::FreeCoin, 5}, {Id::Film, -1}});
  Listed();
  EXPECT_EQ(Finish(box().ReceiveMailDataAsync({"a", "b", "b", "unknown"})).at(Id::FreeCoin), 15);
  const std::vector<Value> gains = QueuedLogs(KIND::item_get_coins);
  ASSERT_EQ(gains.size(), 2);
  EXPECT_EQ(gains[0]["source"], 19);
  EXPECT_EQ(gains[0]["source_id1"], "123456789012");

  RestartGame();
  EXPECT_EQ(coins(), before + 15);
  EXPECT_TRUE(Listed().empty());
}

// A server may send paid coins, which nobody paid for: they are held as the box says, at a unit price of 0, beside
// those bought.
TEST_F(MailBoxTest, PaidCoinsFromMailsAreHeldAsTheBoxSays) {
  // Ten coins for 1.0 in all, which is the unit cost of 0.1 in the detail below.
  save().mItem->AddPaidCoin(10, 1.0f);
  const int free = coins();
  std::vector<std::string> ids;
  for (const int count : {100, 85, 900}) {
    ids.push_back(fmt::format("bonus{}", count));
    Store(ids.back(), Type::LoginBonus, {{Id::PaidCoin, count}});
  }
  Listed();
  EXPECT_EQ(Finish(box().ReceiveMailDataAsync(ids)).at(Id::PaidCoin), 1085);
  const std::vector<Value> gains = QueuedLogs(KIND::item_get_coins);
  ASSERT_EQ(gains.size(), 3);
  // The last log counts the bought coins too: 10 + 100 + 85 + 900 = 1095.
  EXPECT_EQ(gains[2]["num_after"], 1095);

  RestartGame();
  const Data::User::Item& items = *save().mItem;
  EXPECT_EQ(items.PaidCoin(), 1095);
  EXPECT_EQ(items.Coin(), free + 1095);
  // The three mails share the unit price 0, so they are held as one entry of 1085 beside the
  // bought ten.
  EXPECT_EQ(items.GetPaidCoinDetail(), R"([{"cost":0.100000,"value":10},{"cost":0.000000,"value":1085}])");
}

TEST_F(MailBoxTest, AStageGrantThatIsCutShortLosesAndDoublesNothing) {
  const int before = coins();
  player().mMaxCityID = player().mMaxCityIDNight = 2;
  Store("plain", Type::Support, {{Id::FreeCoin, 1}});
  // A stage command is city * 1000 + stage, so 7012 is stage 12 of city 7. Both commands point
  // past city 2, the highest city set above.
  Store("repair", Type::Support, {{Id::FreeCoin, 100}, {Id::GrantStageNight, 3012}, {Id::GrantStageDay, 7012}});
  Listed();
  EXPECT_TRUE(box().HaveGrantItem());
  // With no subscriber to carry out the stage grant, the mail is not received at all and its coins
  // stay in it.
  EXPECT_TRUE(Finish(box().ReceiveMailDataAsync({"repair"})).empty()) << "nobody listens";

  // This subscriber never calls done, so the receipt hangs at the stage grant. It is detached
  // because waiting for it would never end.
  const Subscription silent = box().OnGrantStage().Subscribe([] {});
  Detach([]() -> Task<> { co_await box().ReceiveMailDataAsync({"plain", "repair"}); });
  StepSeconds(1);
  RestartGame();
  OpenMainScene();
  player().mMaxCityID = player().mMaxCityIDNight = 2;
  // "plain" was received and saved before the hang; "repair" gave none of its 100 coins and is
  // still in the box.
  EXPECT_EQ(coins(), before + 1);

  std::vector<std::tuple<int, TimeZone, int>> grants;
  box().OnGrantStage().Subscribe([&](const MailDataManager::StageGrant& grant) {
    grants.emplace_back(grant.cityId, grant.timeZone, grant.stageOrder);
    grant.done(true);
  });
  // The result is keyed by item, so 3 is the coins and the two stage commands, all from "repair".
  EXPECT_EQ(Finish(box().ReceiveMailDataAsync({"plain", "repair"})).size(), 3);
  // The day grant is cut to the last stage of city 2, its 60th. The night grant covers only city
  // 3, so it asks for nothing.
  EXPECT_THAT(grants, ElementsAre(std::tuple(2, TimeZone::Day, 60)));
  EXPECT_EQ(coins(), before + 101);
  EXPECT_FALSE(box().HaveGrantItem());
}

TEST_F(MailBoxTest, AMissionGrantClearsACityThatIsNotOnScreen) {
  player().mMaxCityID = 2;
  // 2001 is city 2 with mode 1, the day missions, so the night ones must stay open.
  Store("repair", Type::Support, {{Id::GrantMissionCity, 2001}});
  Listed();
  Finish(box().ReceiveMailDataAsync({"repair"}));
  EXPECT_TRUE(Listed().empty());

  MissionManager::SetPtr city;
  MissionManager::Instance().LoadCityMission(2, [&](const MissionManager::SetPtr& set) { city = set; });
  ASSERT_TRUE(StepUntil([&] { return city != nullptr; }));
  using enum Define::Mission::MODE;
  std::map<Define::Mission::MODE, std::pair<int, int>> clearedAndNot;
  for (const auto& [id, mission] : city->datas) {
    // The mission that counts the others is left to follow them.
    if (static_cast<Define::Mission::KIND>(mission->kind) == Define::Mission::KIND::CITY_MISSION_CLEAR) continue;
    auto& [cleared, open] = clearedAndNot[static_cast<Define::Mission::MODE>(mission->mode)];
    // The conditional yields a reference, so the increment lands on one of the pair's two counts.
    ++(mission->SaveData()->IsClear() ? cleared : open);
  }
  EXPECT_GT(clearedAndNot[DAY_ONLY].first, 0);
  EXPECT_EQ(clearedAndNot[DAY_ONLY].second, 0);
  EXPECT_EQ(clearedAndNot[NIGHT_ONLY].first, 0);
}

TEST_F(MailBoxTest, DescribesGrantCommands) {
  // With 60 stages a city, stage 12 of city 3 is 2 * 60 + 12 = 132. Day counts from the very first
  // stage, night from the city's own first, 121.
  EXPECT_EQ(box().GenerateGrantItemSubDescription(Id::GrantStageDay, 3012), "1–132");
  EXPECT_EQ(box().GenerateGrantItemSubDescription(Id::GrantStageNight, 3012), "121–132");
  EXPECT_EQ(box().GenerateGrantItemSubDescription(Id::GrantMissionCity, 3002), "Night mode");
  // The last digits choose the mode; 0 names none, so the text is empty.
  EXPECT_EQ(box().GenerateGrantItemSubDescription(Id::GrantMissionCity, 3000), "");
  EXPECT_NE(box().GenerateGrantItemSubDescription(Id::GrantCountry, 1), "");
  EXPECT_NE(box().GenerateGrantItemDescription(Id::GrantMissionBeginner, 1), "");
}

TEST_F(MailBoxTest, ABefriendedCharacterSendsOneGiftEachGameDay) {
  const auto openTheCity = [&] {
    // Character 1 is the only one in the master data, so the befriended 99 sends nothing and one
    // gift comes.
    Masters().mHollinCharacterDatas = std::make_shared<CharacterDatas>();
    Masters().mHollinCharacterDatas->datas[1] = {.character_id = 1};
    box().StartTask(box().BeginReceiveHollinFriendGiftAsync());
    StepFrames(2);
  };
  openTheCity();
  player().FriendHollinCharacterList = {99, 1};
  StepFrames(2);
  const std::vector<std::string> today = Listed();
  ASSERT_EQ(today.size(), 1);

  RestartGame();
  OpenMainScene();
  openTheCity();
  // Five seconds before the next game day the gift is unchanged, so the restart did not send a
  // second one.
  SkipSeconds(DateTimeUtil::GetDayChangeTime(1) - DateTimeUtil::NowSeconds() - 5);
  EXPECT_EQ(Listed(), today);
  // This lands 596 seconds after the day change.
  SkipSeconds(601);
  ASSERT_EQ(Listed().size(), 1) << "it replaces the one that was not received";
  EXPECT_NE(Listed(), today);

  // The day's gift listed with the clock far ahead is today's once the clock is set right; the next comes the next
  // game day, not when the far one comes.
  constexpr double kAhead = 400 * 24 * 3600;
  SkipSeconds(kAhead);
  StepFrames(2);
  const std::vector<std::string> far = Listed();
  ASSERT_NE(far, today);
  RestartGame({}, kAhead);
  OpenMainScene();
  openTheCity();
  SkipSeconds(DateTimeUtil::GetDayChangeTime(1) - DateTimeUtil::NowSeconds() - 5);
  EXPECT_EQ(Listed(), far);
  SkipSeconds(601);
  EXPECT_NE(Listed(), far);
}

}  // namespace
}  // namespace jorvel
