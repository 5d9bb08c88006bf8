// Progress that support grants by mail: stages cleared without being played, and what their clears open.
#include "game/city/map/points/city_stage_point_controller.h"
#include "game/city/scene/city_scene_test.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/stage_datas.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data_manager.h"
#include "game/social/mail/box/mail_box_popup.h"
#include "game/social/mail/mail_data_manager.h"
#include "wire/social_records.h"

namespace jorvel {
namespace {

using Define::Item::Id;
using Define::OtherFlag::Id::OpenEvent;
using Define::OtherFlag::Id::OpenEvent_BoostRush;
using Define::OtherFlag::Id::OpenPhotoMode;
using MailData::ReceiveHide;

// Hands the city scene granted stage progress, directly or through support mails, and checks the
// saves it leaves. A direct grant returns whether what the player has on screen was changed. By
// mail, ListMail puts a mail into the box, a listener from ListenForStageGrants or the scene's own
// modes carry the grant out while the mail is received, and a mail whose grant fails stays listed.
// A grant item's count packs its target as city * 1000 + stage order, so 1005 is stage 5 of city
// 1.
constexpr int kFirstCityBox = 11;

class CitySceneStageGrantsTest : public CitySceneTest {
 protected:
  static MailDataManager& box() { return MailDataManager::Instance(); }
  static Data::User::StageSaves& stages() { return *save().mStages; }
  static std::shared_ptr<Data::User::PuzzleStageSave> StageSave(int city, int order, Zone zone) {
    return stages().GetPuzzleStageSave(StageIDHelper::OrderIDToStageID(city, order), zone);
  }
  // How many of the city's first `orders` stages are cleared with three stars.
  static int ClearedWithThreeStars(int city, int orders, Zone zone) {
    int count = 0;
    for (int order = 1; order <= orders; ++order) {
      const auto stage = StageSave(city, order, zone);
      // A stage cleared with fewer stars is left out, so one such stage among the first N makes
      // the result N - 1.
      count += stage->IsClear() && stage->Star() == 3 ? 1 : 0;
    }
    return count;
  }

  // A support mail that the box lists, as a fetch would.
  static void ListMail(const std::string& id, std::vector<ReceiveHide::ItemData> items) {
    Jorvel_App_API::Mail mail{.MailID = id,
                              .ReceiveDate = static_cast<int32_t>(DateTimeUtil::NowSeconds()),
                              .MailType = static_cast<int>(ReceiveHide::ServerMailType::Support)};
    for (const auto& [item, count] : items) mail.Items.push_back({static_cast<int>(item), count});
    box().AddHideReceiveDirect(ReceiveHide::Create(mail));
    // The list is asked for again for its effect, not its result: Listed searches the mails shown
    // to the player.
    box().GetReceiveListData(true);
  }
  static bool Listed(const std::string& id) {
    return std::ranges::any_of(player().MailReceiveShowData, [&](const auto& mail) { return mail->MailID == id; });
  }

  bool GrantByDay(int city, int order) {
    // Finish waits for the grant and hands on its result; the last argument is the stars for newly
    // cleared stages.
    return Finish(mScene->GrantCityStageProgressAsync(Zone::Day, city, order, 3));
  }
};

TEST_F(CitySceneStageGrantsTest, ADayGrantClearsEveryEarlierCityAndOpensWhatTheirClearsOpen) {
  Masters().mCityDatas->datas[1].modes[0].rootboxid = kFirstCityBox;
  // One stage was won with a single star; it keeps it.
  stages().SetPuzzleStageClear(StageIDHelper::OrderIDToStageID(1, 3), Zone::Day, 1234, 1);
  // One trunk opened means twenty stars already spent, which the star count below must take off.
  save().mActionLogSaves->mOpenStarTrunkInNomalModeNum = 1;

  // City 2 is the target, but the grant also clears city 1, where the player stands, so the result
  // is true.
  EXPECT_TRUE(GrantByDay(2, 20)) << "the player stands in city 1 by day";

  EXPECT_EQ(ClearedWithThreeStars(1, Define::City::kStagesPerCity, Zone::Day), Define::City::kStagesPerCity - 1);
  EXPECT_EQ(StageSave(1, 3, Zone::Day)->Star(), 1);
  EXPECT_EQ(StageSave(1, 3, Zone::Day)->Score(), 1234);
  EXPECT_EQ(ClearedWithThreeStars(2, 20, Zone::Day), 20);
  EXPECT_FALSE(StageSave(2, 21, Zone::Day)->IsClear());
  EXPECT_EQ(ClearedWithThreeStars(1, Define::City::kStagesPerCity, Zone::Night), 0);

  // City 1 is finished by day: its box, its take-off, and city 2 opened as if landed on.
  const auto first = firstCity();
  EXPECT_TRUE(first->IsCleared(Zone::Day));
  EXPECT_TRUE(first->IsWatchTakeOffEffect);
  EXPECT_EQ(first->GetLastUnlockStageOrderId(Zone::Day), Define::City::kStagesPerCity);
  EXPECT_EQ(first->WatchShowStageButtonStep, Define::City::STEP_SHOW_STAGE_BUTTON_MAX);
  EXPECT_TRUE(save().mItem->HasSouvenirBox(kFirstCityBox));
  const auto second = cities().GetCitySaveData(2);
  EXPECT_TRUE(second->IsOpened(Zone::Day));
  EXPECT_FALSE(second->IsCleared(Zone::Day));
  // The stage after the granted one is open, and its point on the map says so.
  EXPECT_EQ(second->GetLastUnlockStageOrderId(Zone::Day), 21);
  EXPECT_EQ(second->LastStayOrderStage.at(Define::City::IndexOf(Zone::Day)), 21);
  // The points are looked at as from city 2; the player is put back afterwards so that the second
  // grant starts from the same place as the first.
  player().mCurrentCityID = 2;
  const Ref<CityStagePointController> points = Make<CityStagePointController>("Points");
  points->CityID = 2;
  EXPECT_EQ(points->EffectKindOf(21), CityStagePointController::EffectFrom::Unlocked);
  EXPECT_EQ(points->EffectKindOf(22), CityStagePointController::EffectFrom::Locked);
  player().mCurrentCityID = 1;

  for (const auto flag : {OpenPhotoMode, OpenEvent, OpenEvent_BoostRush}) {
    EXPECT_TRUE(player().OtherFlag.IsOn(flag)) << static_cast<int>(flag);
  }
  EXPECT_TRUE(cities().OpenedPhotoMode);
  // The stars count once, less the twenty that opened a trunk.
  EXPECT_EQ(save().mItem->Star(), stages().GetTotalStarNum() - 20);

  // Granting again changes nothing.
  const int stars = stages().GetTotalStarNum();
  EXPECT_TRUE(GrantByDay(2, 20));
  EXPECT_EQ(stages().GetTotalStarNum(), stars);
}

TEST_F(CitySceneStageGrantsTest, ANightGrantLooksOnlyAtItsCityAndTellsWhetherThatIsOnScreen) {
  // The night plays the day's rules.
  for (const auto& [id, stage] : Masters().mCityStageDatasDict.at(2)->stages) {
    // Slot 0 holds the day's rules and slot 1 the night's.
    stage->puzzlestages[1]->stagedataid = stage->puzzlestages[0]->stagedataid;
  }
  // False, because the player is in city 1 by day and nothing there changes.
  EXPECT_FALSE(Finish(mScene->GrantCityStageProgressAsync(Zone::Night, 2, 5, 3)));
  EXPECT_EQ(ClearedWithThreeStars(2, 5, Zone::Night), 5);
  EXPECT_FALSE(StageSave(2, 6, Zone::Night)->IsClear());
  // A day grant to city 2 would have filled city 1 as well; a night grant leaves the city below
  // alone.
  EXPECT_EQ(ClearedWithThreeStars(1, Define::City::kStagesPerCity, Zone::Night), 0);
  EXPECT_EQ(ClearedWithThreeStars(2, 5, Zone::Day), 0);
  EXPECT_EQ(cities().GetCitySaveData(2)->GetLastUnlockStageOrderId(Zone::Night), 6);
}

TEST_F(CitySceneStageGrantsTest, TheSpecialModeGrantsOnlyStagesAheadAndItsStarsNeverGoBelowZero) {
  Data::User::JorvelModeSaves& mode = *save().mJorvelModeSaves;
  mode.mClearCount = 10;
  // Five trunks cost more than the 12 stars gained below, so the stars left to spend would be
  // negative without the floor at 0.
  save().mActionLogSaves->mOpenStarTrunkInJorvelModeNum = 5;
  // Stage 10 equals the clear count, so there is nothing ahead to grant and no star is added.
  EXPECT_FALSE(Finish(mScene->GrantJorvelStageProgressAsync(10, 3)));
  EXPECT_EQ(mode.mTotalGetStarCount, 0);

  EXPECT_FALSE(Finish(mScene->GrantJorvelStageProgressAsync(14, 3))) << "the player is not in the special city";
  // Stages 11 to 14 are new: 4 * 3 = 12 stars, and stage 15 is unlocked next.
  EXPECT_EQ(mode.mClearCount, 14);
  EXPECT_EQ(mode.mTotalGetStarCount, 12);
  EXPECT_EQ(mode.mRankingStartPoint, 12);
  EXPECT_EQ(save().mItem->JorvelStar(), 0);
  EXPECT_EQ(cities().GetCitySaveData(Define::City::CITY_ID_JORVEL)->GetLastUnlockStageOrderId(Zone::Night), 15);
}

TEST_F(CitySceneStageGrantsTest, AGrantWhoseStagesCannotBeLoadedFailsAndLeavesItsMailListed) {
  // A city that support may name but the game does not have.
  player().mMaxCityID = 50;
  // 50010 names stage 10 of city 50. The mail is received whole or not at all, so its 100 coins
  // must not arrive either.
  ListMail("repair", {{Id::FreeCoin, 100}, {Id::GrantStageDay, 50010}});
  ListMail("plain", {{Id::FreeCoin, 5}});
  auto reload = std::make_shared<std::optional<CitySceneController::GrantedStage>>();
  const Subscription listening = mScene->ListenForStageGrants(reload);
  const int coins = save().mItem->FreeCoin();

  Finish(box().ReceiveMailDataAsync({"repair", "plain"}));
  EXPECT_TRUE(Listed("repair"));
  EXPECT_FALSE(Listed("plain"));
  EXPECT_EQ(save().mItem->FreeCoin(), coins + 5);
  // The listener reports a granted stage through this value; a failed grant leaves it empty.
  EXPECT_FALSE(*reload);
}

// What the box lists as received: a grant's count names the stage it reaches, so two of one kind give the further one,
// as coins beside them still add up.
TEST_F(CitySceneStageGrantsTest, TwoGrantsOfOneKindReceivedTogetherReadAsTheOneThatReachesFurther) {
  ListMail("first", {{Id::FreeCoin, 5}, {Id::GrantStageDay, 1010}});
  ListMail("second", {{Id::FreeCoin, 5}, {Id::GrantStageDay, 1005}});
  auto reload = std::make_shared<std::optional<CitySceneController::GrantedStage>>();
  const Subscription listening = mScene->ListenForStageGrants(reload);
  const MailDataManager::ItemCounts received = Finish(box().ReceiveMailDataAsync({"first", "second"}));
  // The counts are not added up to 2015; the larger, 1010, wins, while the coins give 5 + 5 = 10.
  EXPECT_EQ(received.at(Id::GrantStageDay), 1010);
  EXPECT_EQ(received.at(Id::FreeCoin), 10);
  EXPECT_EQ(ClearedWithThreeStars(1, 10, Zone::Day), 10);
}

TEST_F(CitySceneStageGrantsTest, TheCityCarriesOutGrantsThatComeWithUnlimitedHearts) {
  // The player is in city 2, so the grant of city 1 changes nothing on screen.
  player().mCurrentCityID = 2;
  ListMail("hearts", {{Id::infiniteLife_30, 1}, {Id::GrantStageDay, 1005}});
  // The box keeps the id of a mail with unlimited hearts apart, and the mode entered below
  // receives it.
  ASSERT_EQ(box().ForceInfiniteHeartMailIDs.size(), 1u);

  mScene->ChangeMode(StateMode::ForceInfinityHeartEffect);
  UntilPopup(Key::BeginInfinityHeartPopup);
  // The grant is already carried out when the popup appears, before the player answers it.
  EXPECT_EQ(ClearedWithThreeStars(1, 5, Zone::Day), 5);
  EXPECT_FALSE(StageSave(1, 6, Zone::Day)->IsClear());
  EXPECT_FALSE(Listed("hearts"));
  UserDataManager::Instance().mGainInfiniteHeartRemain = 0;
  Tap("BtnOK");
  EXPECT_TRUE(StepUntil([&] { return Visited(StateMode::GiveCoinHeart); }));
}

TEST_F(CitySceneStageGrantsTest, TheMailBoxOverTheCityCarriesOutAGrantAndGivesTheCityBackOnClosing) {
  player().mCurrentCityID = 2;
  ListMail("repair", {{Id::GrantStageDay, 1005}});
  // m_OpenMailMode picks the page and has to be set before the mode is entered.
  mScene->m_OpenMailMode = 0;
  mScene->ChangeMode(StateMode::Mail);
  const Ref<MailBoxPopup> popup = UntilPopup<MailBoxPopup>(Key::MailBoxPopup);
  ASSERT_TRUE(StepUntil([&] { return !popup->IsBusy(); }));
  Tap("MailBoxPopupReceiveItem/Button");
  UntilPopup(Key::GetItemListPopup);
  EXPECT_EQ(ClearedWithThreeStars(1, 5, Zone::Day), 5);
  EXPECT_FALSE(Listed("repair"));
  Tap("Bar/BtnOK");
  // Closing the list of received items hands back to the mail box, which must be ready before it
  // is closed in turn.
  ASSERT_TRUE(StepUntil([&] { return !popup->IsBusy(); }));
  Tap("Window/BtnClose");
  // The hub then goes on to what the granted stages have brought.
  EXPECT_TRUE(StepUntil([&] { return mScene->Mode() != StateMode::Mail; }));
  EXPECT_TRUE(Visited(StateMode::City));
}

TEST_F(CitySceneStageGrantsTest, TheMailBoxOpensOnThePageThatItsCallerAsks) {
  // Page 2 is the friend requests, as the text of its empty list shows.
  mScene->m_OpenMailMode = 2;
  mScene->ChangeMode(StateMode::Mail);
  const Ref<MailBoxPopup> popup = UntilPopup<MailBoxPopup>(Key::MailBoxPopup);
  ASSERT_TRUE(StepUntil([&] { return !popup->IsBusy(); }));
  EXPECT_THAT(Texts(), testing::Contains("No friend requests."));
}

}  // namespace
}  // namespace jorvel
