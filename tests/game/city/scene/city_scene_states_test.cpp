#include "game/city/scene/city_scene_test.h"

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/city/map/camera/city_camera.h"
#include "game/city/map/points/city_story_balloon.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/events/campaign/campaign_manifest.h"
#include "game/events/notices/notice_popup.h"
#include "game/flow/game_main.h"
#include "game/flow/start_up/load_table.h"
#include "game/master/master_tables.h"
#include "game/master/story_datas.h"
#include "game/save/commerce/shop.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/shop/popups/shop_popup.h"
#include "game/shop/shop_manager.h"
#include "game/story/demo/story_demo_manager.h"
#include "game/story/tutorial/tutorial_image_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "support/awake.h"

namespace jorvel {
namespace {

using Tutorial = Define::TutorialFlag::Id;

class CitySceneStatesTest : public CitySceneTest {};

TEST_F(CitySceneStatesTest, TakingOffFromTheLastDayCityPointsToTheNightAndStillMarksTheTakeOff) {
  player().mMaxCityID = 1;
  Enter(StateMode::ZephlinOut);
  EXPECT_TRUE(Visited(StateMode::ShowDialogGuidanceNightMode));
  EXPECT_FALSE(Visited(StateMode::LoadNextCity));
  EXPECT_TRUE(cities().GetCitySaveData(1)->IsWatchTakeOffEffect);
  // The player stands on the city's last stage.
  EXPECT_EQ(player().CurrentStageOrderID(), kStagesPerCity);
  EXPECT_FALSE(save().mJorvelModeSaves->IsOpen);
}

TEST_F(CitySceneStatesTest, TakingOffFromTheLastNightCityGoesBackToTheHub) {
  player().mCurrentTimeZone = Zone::Night;
  player().mMaxCityIDNight = 1;
  Enter(StateMode::ZephlinOut);
  EXPECT_FALSE(Visited(StateMode::LoadNextCity));
  EXPECT_FALSE(Visited(StateMode::ShowDialogGuidanceNightMode));
  EXPECT_TRUE(cities().GetCitySaveData(1)->IsWatchTakeOffEffect);
}

// A click that was already on its way when the sign was tapped (the video bird's comes at the end of its animation)
// once opened its state under the flight, whose covered screen then never lifted. (The map that the jump loads is not
// built here, so the jump does not end.)
TEST_F(CitySceneStatesTest, NoStateStartsWhileASignsJumpRuns) {
  mScene->JumpFromSign(1, 1, Zone::Day);
  EXPECT_TRUE(mScene->IsBusy());
  mScene->ChangeMode(StateMode::WatchVideoAd);
  StepFrames(30);
  EXPECT_EQ(mScene->Mode(), StateMode::City);
  EXPECT_FALSE(Visited(StateMode::WatchVideoAd));
}

TEST_F(CitySceneStatesTest, ALandingAfterAFailedTakeOffSkipsItsShowButMarksTheLandingAndReservesTheOpening) {
  player().mCurrentCityID = 2;
  mScene->m_CanPlayLandingEffect = false;
  // Not the share request of a city's first visit, which the hub would turn to next.
  cities().GetCitySaveData(2)->IsWatchCityNameCurtain = true;
  Enter(StateMode::ZephlinIn);
  EXPECT_TRUE(cities().GetCitySaveData(2)->IsWatchLandingEffect);
  EXPECT_TRUE(mScene->m_CanPlayLandingEffect);
  EXPECT_TRUE(mScene->m_CanWaitFadeInCityMode);
  EXPECT_EQ(player().CurrentStageOrderID(), 1);
  const Data::User::StoryPosition opening{2, 1, Zone::Day, Define::Jorvel::Direction2::Prev};
  EXPECT_EQ(save().mStoryDemos->HasReserve(), !save().mStoryDemos->IsAlreadyRead(opening));
}

TEST_F(CitySceneStatesTest, ANightsSouvenirBoxLeadsToTheDaysGuideOnlyOnceTheNightsBelowAreCleared) {
  player().mCurrentTimeZone = Zone::Night;
  player().mMaxCityID = 3;
  player().mMaxCityIDNight = 2;
  Enter(StateMode::GiveSouvenirBox);
  EXPECT_TRUE(cities().GetCitySaveData(1)->IsGivedSouvenirBox(Zone::Night));
  EXPECT_FALSE(Visited(StateMode::ShowDialogGuidanceDayMode));

  cities().GetCitySaveData(1)->SetClear(Zone::Night);
  cities().GetCitySaveData(2)->SetClear(Zone::Night);
  mScene->ChangeMode(StateMode::GiveSouvenirBox);
  // The guide points to the first city still to clear by day; closing it jumps nowhere.
  UntilPopup(Key::TutorialGuideImagePopup);
  Tap("BtnClose");
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_TRUE(Visited(StateMode::ShowDialogGuidanceDayMode));
  EXPECT_EQ(player().mCurrentTimeZone, Zone::Night);
}

TEST_F(CitySceneStatesTest, ANewCityIsOfferedOnlyWhenItLiesBeyondThePlayersCity) {
  struct Case {
    int city;
    bool offered;
  };
  player().mCurrentCityID = 2;
  for (const Case& c : {Case{999, false}, Case{7, false}, Case{0, false}, Case{2, false}, Case{3, true}}) {
    mScene->m_PossibleNewCityId[Zone::Day] = c.city;
    const bool offered = mScene->ShowNextNewCityPopup(Zone::Day, {}, {});
    EXPECT_EQ(offered, c.offered) << "city " << c.city;
    if (offered) {
      UntilPopup(Key::NewCityOpenPopup);
      Tap("BtnClose");
    }
  }
}

// Tutorials whose popup cannot be shown stay due, unseen, for the next visit of the city: the hub does not ask for
// them again at once, which would hold the city in a round of failed loads.
TEST_F(CitySceneStatesTest, DueTutorialsThatCannotBeShownWaitForTheNextVisit) {
  struct LoadAgain {
    ~LoadAgain() { PopupManager::FailLoads(""); }
  } loadAgain;
  PopupManager::FailLoads("TutorialImagePopup");
  mScene->mTutorialRequests = {Tutorial::MAP_NIGHTMODE1};
  const int before = TimesLeft(StateMode::Tutorial);
  mScene->ChangeMode(StateMode::Tutorial);
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  StepSeconds(2);
  EXPECT_TRUE(Idle());
  EXPECT_EQ(TimesLeft(StateMode::Tutorial), before + 1);
  EXPECT_FALSE(player().TutorialFlag.IsOn(Tutorial::MAP_NIGHTMODE1));
}

TEST_F(CitySceneStatesTest, TheDueTutorialsAreShownAsOnePopupAndAllMarkedSeen) {
  mScene->mTutorialRequests = {Tutorial::MAP_NIGHTMODE1, Tutorial::MAP_SOUVENIR};
  mScene->ChangeMode(StateMode::Tutorial);
  UntilPopup(Key::TutorialImagePopup);
  // The first request's pages come first; OK is on the last.
  EXPECT_FALSE(IsShown("BtnOK"));
  for (int page = 0; page < 8 && !IsShown("BtnOK"); ++page) {
    Tap("BtnNext");
    StepSeconds(0.5);
  }
  Tap("BtnOK");
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_TRUE(mScene->mTutorialRequests.empty());
  EXPECT_TRUE(player().TutorialFlag.IsOn(Tutorial::MAP_NIGHTMODE1));
  EXPECT_TRUE(player().TutorialFlag.IsOn(Tutorial::MAP_SOUVENIR));
  EXPECT_FALSE(Visited(StateMode::ZephlinOut));
  RestartGame();
  EXPECT_TRUE(player().TutorialFlag.IsOn(Tutorial::MAP_NIGHTMODE1)) << "seen for good, not again after a relaunch";
  EXPECT_TRUE(player().TutorialFlag.IsOn(Tutorial::MAP_SOUVENIR));
}

TEST_F(CitySceneStatesTest, AStoryThatCannotBePlayedIsNotResumedAgain) {
  constexpr int kMissingStory = 987654;
  Data::User::StoryDemoSaves& stories = *save().mStoryDemos;
  stories.ReserveStory(kMissingStory);
  mScene->ChangeMode(StateMode::StoryDemo);
  // The stage that the story stood before is entered as ever.
  ASSERT_TRUE(StepUntil([&] { return mScene->Mode() == StateMode::GotoPuzzle; }));
  EXPECT_EQ(stories.PlayingStoryID, Data::User::StoryDemoSaves::STORY_ID_NONE);
  EXPECT_FALSE(stories.HasReserve());
}

// The game closed while a story plays: its shutdown cancels the story's state at its wait, which is no failure. The
// story stays unread and playing in the save, and the next visit plays it again and goes on to what follows it: the
// next stage after a friend's story, the city's clear after its farewell.
TEST_F(CitySceneStatesTest, AStoryCutOffByACloseIsPlayedAgainAtTheNextVisitWithWhatFollows) {
  using Data::User::StoryPosition;
  struct Case {
    const char* name;
    int order;
  };
  for (const Case c : {Case{"a friend's", 40}, Case{"the farewell", kStagesPerCity}}) {
    SCOPED_TRACE(c.name);
    const StoryPosition story{
        .cityId = 1, .stageOrderId = c.order, .timeZone = Zone::Day, .timing = Define::Jorvel::Direction2::Next};
    // What the stage's win left, made again after the restart: only the story's save is left as the close left it.
    const auto arrange = [&] {
      Finish(LoadTable(Key::StoryDemoData, &MasterTables::mStoryDemoDatas));
      StoryDemoManager::Instance().SetScript(Data::User::StoryDemoSaves::GetStoryID(story),
                                             {.datas = {{"UI_IN"}, {"WAIT", {"2"}}, {"UI_OUT"}}});
      player().SetCurrentStageOrderID(c.order);
      save().mStages->SetPuzzleStageClear(StageIDHelper::OrderIDToStageID(1, c.order), Zone::Day, 1, 1);
    };
    arrange();
    save().mStoryDemos->ReserveStory(story);
    mScene->ChangeMode(StateMode::StoryDemo);
    ASSERT_TRUE(StepUntil([] { return StoryDemoManager::Instance().IsPlaying(); }));
    StepSeconds(1);

    Engine::Current().NotifyQuit();
    RestartGame();
    OpenMainScene();
    Prepare();
    arrange();
    Data::User::StoryDemoSaves& stories = *save().mStoryDemos;
    EXPECT_FALSE(stories.IsAlreadyRead(story));
    EXPECT_EQ(stories.PlayingStoryID, Data::User::StoryDemoSaves::GetStoryID(story));
    OpenScene();
    ASSERT_TRUE(StepUntil([] { return StoryDemoManager::Instance().IsPlaying(); })) << "the story plays again";
    ASSERT_TRUE(StepUntil([&] { return stories.IsAlreadyRead(story) && mScene->Mode() != StateMode::StoryDemo; }));
    EXPECT_EQ(stories.PlayingStoryID, Data::User::StoryDemoSaves::STORY_ID_NONE);
    if (c.order < kStagesPerCity) {
      ASSERT_TRUE(StepUntil([&] { return Idle(); }));
      EXPECT_EQ(player().CurrentStageOrderID(), c.order + 1);
    } else {
      // The clear, and the take-off still to come, which the hub starts from the map.
      ASSERT_TRUE(StepUntil([] { return firstCity()->IsGivedSouvenirBox(Zone::Day); }));
      EXPECT_TRUE(Visited(StateMode::GiveSouvenirBox));
      EXPECT_FALSE(firstCity()->IsWatchTakeOffEffect);
    }
  }
}

TEST_F(CitySceneStatesTest, TheGoToTitleConfirmationLeavesOnlyOnOk) {
  mScene->ChangeMode(StateMode::GotoTitle);
  UntilPopup(Key::GotoTitleConfirmPopup);
  Tap("BtnCancel");
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  // The hub ran again, and made its overlay slide in at its next run as ever.
  EXPECT_EQ(mScene->GetLastTransitionNum(StateMode::GotoTitle, false), 1);
  EXPECT_TRUE(mScene->m_AutoShowLayoutInCityMode);

  mScene->ChangeMode(StateMode::GotoTitle);
  UntilPopup(Key::GotoTitleConfirmPopup);
  Tap("BtnOK");
  StepFrames();
  EXPECT_EQ(GameStateManager::Instance().NextGameState, GameStateManager::GameStateType::Title);
}

TEST_F(CitySceneStatesTest, TheReviewAndShareRequestsEndWhicheverButtonIsTakenAndDoNotComeBack) {
  using Id = Define::OtherFlag::Id;
  struct Case {
    const char* button;
    bool review;
  };
  for (const Case c : {Case{"BtnLater", true}, Case{"BtnReview", true}, Case{"BtnDecline", false}}) {
    SCOPED_TRACE(c.button);
    player().OtherFlag.Off(Id::IsWatchedReviewPopup);
    player().OtherFlag.Set(Id::OpenReviewPopup, c.review);
    mScene->m_ShareOfferRequest = !c.review;
    const int before = TimesLeft(c.review ? StateMode::ShowDialogReviewOffer : StateMode::ShowDialogShareOffer);
    mScene->ChangeMode(StateMode::City);
    UntilPopup(c.review ? Key::ReviewOfferPopup : Key::ShareOfferPopup);
    Tap(c.button);
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    EXPECT_EQ(TimesLeft(c.review ? StateMode::ShowDialogReviewOffer : StateMode::ShowDialogShareOffer), before + 1);
    EXPECT_EQ(player().OtherFlag.IsOn(Id::IsWatchedReviewPopup), c.review);
    EXPECT_FALSE(mScene->m_ShareOfferRequest);
  }
}

// A share leaves its message over the city, and the news that the player has yet to see waits until it is read.
TEST_F(CitySceneStatesTest, TheNewsWaitsForTheSharesMessage) {
  mScene->m_ShareOfferRequest = true;
  player().HasShowNoticePopup = true;
  mScene->ChangeMode(StateMode::City);
  UntilPopup(Key::ShareOfferPopup);
  Tap("BtnShare");
  UntilPopup(Key::CommonPopup);
  StepSeconds(2);
  EXPECT_THAT(OpenPopups(), testing::ElementsAre("CommonPopup"));
  EXPECT_TRUE(player().HasShowNoticePopup);
  Tap("Single/BtnOK");
  ASSERT_TRUE(StepUntil([&] { return !player().HasShowNoticePopup; }));
}

// The player idles in the city after answering, and nothing else saves the player: the answer is saved as it is given.
TEST_F(CitySceneStatesTest, TheReviewRequestsAnswerOutlastsARelaunch) {
  using Id = Define::OtherFlag::Id;
  for (const char* button : {"BtnLater", "BtnReview"}) {
    SCOPED_TRACE(button);
    player().OtherFlag.Off(Id::IsWatchedReviewPopup);
    player().OtherFlag.On(Id::OpenReviewPopup);
    mScene->ChangeMode(StateMode::City);
    UntilPopup(Key::ReviewOfferPopup);
    Tap(button);
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    RestartGame();
    EXPECT_TRUE(player().OtherFlag.IsOn(Id::IsWatchedReviewPopup));
    OpenMainScene();
    Prepare();
    OpenScene();
    ASSERT_TRUE(StepUntil([&] { return Idle(); })) << "the request does not come back";
    EXPECT_THAT(OpenPopups(), testing::IsEmpty());
  }
}

// Beside its stage, a story that has been read is lit, and a tap tells it again over a city that holds still until it
// ends; one not read yet is grey, and a tap on it tells nothing.
TEST_F(CitySceneStatesTest, AStorysBalloonTellsItAgainOnceItHasBeenRead) {
  using Data::User::StoryPosition;
  using Direction2 = Define::Jorvel::Direction2;
  const StoryPosition read{.cityId = 1, .stageOrderId = 15, .timeZone = Zone::Day, .timing = Direction2::Next};
  const StoryPosition unread{.cityId = 1, .stageOrderId = 40, .timeZone = Zone::Day, .timing = Direction2::Next};
  // The game's own story table, which has both.
  Finish(LoadTable(Key::StoryDemoData, &MasterTables::mStoryDemoDatas));
  save().mStoryDemos->SetReadFlag(read, true);
  const auto balloonOf = [this](const StoryPosition& story) {
    const Ref<CityStoryBalloon> balloon = Place("city/points/CityStoryBalloon")->GetComponent<CityStoryBalloon>();
    balloon->m_StageOrderID = story.stageOrderId;
    balloon->m_Timing = story.timing;
    return balloon;
  };
  const Ref<CityStoryBalloon> lit = balloonOf(read);
  const Ref<CityStoryBalloon> grey = balloonOf(unread);
  const auto looksRead = [](const Ref<CityStoryBalloon>& balloon) {
    return balloon->transform().Find("Frame/Read")->GetComponent<SpriteRenderer>()->enabled() &&
           !balloon->transform().Find("Frame/Unread")->GetComponent<SpriteRenderer>()->enabled();
  };
  mScene->WatchStoryBalloons({lit, grey});
  EXPECT_TRUE(looksRead(lit));
  EXPECT_TRUE(lit->GetComponent<BoxCollider>()->enabled());
  EXPECT_FALSE(looksRead(grey));
  EXPECT_FALSE(grey->GetComponent<BoxCollider>()->enabled());

  StoryDemoManager& stories = StoryDemoManager::Instance();
  stories.SetScript(Data::User::StoryDemoSaves::GetStoryID(read),
                    {.datas = {{"CITY_IN"}, {"WAIT", {"1"}}, {"CITY_OUT"}}});
  // The map's camera, which the tap comes from; asleep, since it films nothing here.
  const Ref<SceneObject> eye = SceneObject::Create("LookAt");
  eye->SetActive(false);
  const Ref<CityCamera> camera = eye->AddComponent<CityCamera>();
  grey->OnRaycastExit(camera.get());
  StepFrames();
  EXPECT_FALSE(stories.IsPlaying());

  const int hubRuns = TimesLeft(StateMode::City);
  lit->OnRaycastExit(camera.get());
  StepFrames();
  EXPECT_TRUE(stories.IsPlaying());
  EXPECT_TRUE(mScene->IsBusy()) << "the overlay and the bars wait for the story";
  ASSERT_TRUE(StepUntil([&] { return !stories.IsPlaying() && Idle(); }));
  EXPECT_EQ(TimesLeft(StateMode::City), hubRuns + 1) << "the hub begins afresh";
  EXPECT_TRUE(save().mStoryDemos->IsAlreadyRead(read));
}

// A notice's link that cannot be followed, because its event is not on, no login bonus is held, its city is out of
// range or current, or its story is none, goes back to where the board was opened, which here is the city.
TEST_F(CitySceneStatesTest, ALinkThatCannotBeFollowedGoesBackToTheCity) {
  GameMain::Statics().mGetLoginBonusResponse = nullptr;
  for (const char* link :
       {"deeplink://event/br", "deeplink://event/pc", "deeplink://loginbonus?GroupID=1000",
        "deeplink://city/jump?city=1000", "deeplink://city/jump?city=1&timezone=5", "deeplink://storydemo?id=-1"}) {
    SCOPED_TRACE(link);
    NoticeBoard::Clear();
    auto notice = std::make_shared<NoticeBoard::ScheduleText>();
    notice->ScheduleID = 1;
    notice->Body = link;
    notice->Clicker.emplace().OnClick.Subscribe([link](NoticeBoard* board) { board->OpenDeepLinkIfNeeds(link); });
    NoticeBoard::Add(NoticeBoard::Priority::Other, notice);
    const int before = TimesLeft(StateMode::Notice);
    mScene->ChangeMode(StateMode::Notice);
    const Ref<NoticePopup> board = UntilPopup<NoticePopup>(Key::MenuNoticePopup);
    ASSERT_TRUE(StepUntil([&] { return board->CurrentState() == NoticePopup::State::Idle; }));
    Tap("Notice1");
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    EXPECT_EQ(TimesLeft(StateMode::Notice), before + 1);
  }
}

// Offered when no other offer is due, as the table offers it: to a player who never had it, a month apart. Buy goes on
// to the shop's membership, with its purchase begun.
TEST_F(CitySceneStatesTest, TheMembershipIsOfferedWhenNothingElseIsAndBuyGoesOnToItsPurchase) {
  using Setting = ShopManager::Setting;
  const Completion<std::shared_ptr<ShopItemDatas>> rows;
  LoadMasterTable<ShopItemDatas>("ShopData", rows);
  Masters().mShopItemDatas = Finish(rows);
  Setting offer{
      .offerid = 5001, .shopid = 5000, .duration = -1, .limit = -1, .offertype = SaleSettingDatas::OfferType::SPECIAL};
  offer.conditions = {{.type = ShopManager::ConditionType::VipBuyCount, .param = {-1, 1}},
                      {.type = ShopManager::ConditionType::VipOfferPassedDays, .param = {30}}};
  ShopManager::UpdateServerSaleSettingStart();
  ShopManager::UpdateServerSaleSetting(offer, 0, 0, 77);
  ShopManager::UpdateServerSaleSetting({.offerid = 5000, .shopid = 5000, .duration = -1, .limit = -1}, 0, 0, 77);
  ShopManager::UpdateServerSaleSettingEnd();
  ShopManager::CreateOnSaleDict();

  mScene->ChangeMode(StateMode::City);
  UntilPopup(Key::OfferVipPopup);
  EXPECT_EQ(mScene->Mode(), StateMode::OfferCheckMode);
  Shot("city_membership_offer");
  Tap("OfferVipPopup/Window/BtnClose");
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_GT(save().mShop->mVipInfo.showoffertime, 0);
  // Shown this month already.
  mScene->ChangeMode(StateMode::City);
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_THAT(OpenPopups(), testing::IsEmpty());

  save().mShop->mVipInfo.showoffertime -= 31 * 24 * 3600;
  mScene->ChangeMode(StateMode::City);
  UntilPopup(Key::OfferVipPopup);
  Tap("BtnBuy");
  StepSeconds(3);
  // The membership's notes come over the shop before the store is asked.
  EXPECT_THAT(OpenPopups(), testing::ElementsAre("ShopPopup", "CommonPopupS"));
  EXPECT_EQ(mScene->Mode(), StateMode::Shop);
  EXPECT_EQ(mScene->m_OpenShopMode, static_cast<int>(ShopPopup::StartMode::VIP_BUY));
}

// While a request's popup waits for the player, the scene looks at its answer only after the frames that run, and
// keeps none busy; the answer, by a button or the back key, still hands the city back.
TEST_F(CitySceneStatesTest, ARequestsPopupKeepsNoFrameBusyUntilThePlayerAnswers) {
  const struct {
    const char* name;
    std::function<void()> answer;
  } cases[] = {
      {"the campaign's button", [this] { Tap("Window/Buttons/BtnMain"); }},
      {"the back key", [this] { PressBack(); }},
  };
  for (const auto& [name, answer] : cases) {
    SCOPED_TRACE(name);
    mScene->mCampaignManifest = std::make_shared<CampaignManifest>(CampaignManifest{.mId = 7});
    const int before = TimesLeft(StateMode::ShowCampaignPopup);
    mScene->ChangeMode(StateMode::ShowCampaignPopup);
    UntilPopup(Key::CampaignPopup);
    Settle();
    StepSeconds(1);
    EXPECT_EQ(mScene->Mode(), StateMode::ShowCampaignPopup);
    EXPECT_THAT(AwakeWork(), testing::Not(testing::HasSubstr("CitySceneController"))) << AwakeWork();
    answer();
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    EXPECT_EQ(TimesLeft(StateMode::ShowCampaignPopup), before + 1);
  }
}

// A campaign's page that cannot be loaded leaves its popup taking taps, so that the player can still close it.
TEST_F(CitySceneStatesTest, ACampaignWhosePageCannotBeLoadedCanStillBeClosed) {
  struct LoadAgain {
    ~LoadAgain() { PopupManager::FailLoads(""); }
  } loadAgain;
  mScene->mCampaignManifest =
      std::make_shared<CampaignManifest>(CampaignManifest{.mId = 7,
                                                          .mActionType = CampaignActionType::WEBVIEW,
                                                          .mWebURL = "https://example.test/campaign",
                                                          .mWebURLEn = "https://example.test/campaign"});
  mScene->ChangeMode(StateMode::ShowCampaignPopup);
  UntilPopup(Key::CampaignPopup);
  Settle();
  PopupManager::FailLoads("FullScreenWebViewPopup");
  Tap("Window/Buttons/BtnMain");
  StepSeconds(1);
  PressBack();
  EXPECT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_THAT(OpenPopups(), testing::IsEmpty());
}

}  // namespace
}  // namespace jorvel
