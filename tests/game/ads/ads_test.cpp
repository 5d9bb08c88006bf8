/*
 * Plays video ads, the placeholder movie, reminders and push tokens through stepped engine time.
 * Most ad tests take one path: Stock fills the ad manager from the house network, Play asks for a
 * film and records its callbacks in mHeard, and CloseFilm taps the film away. The order in mHeard
 * is what counts, as a result has to come before the close. A fault is set on the network before
 * the step that should meet it.
 */
#include <gmock/gmock.h>

#include "engine/base/files.h"
#include "engine/scene/time.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/ads/notification_manager.h"
#include "game/ads/screens/dummy_movie.h"
#include "game/core/define/flags.h"
#include "game/save/commerce/ad.h"
#include "platform/device/device.h"
#include "platform/services/house_ads.h"
#include "platform/services/push_messaging.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using Use = VideoAdsManager::UseType;

class AdsTest : public ScreenTest {
 protected:
  static VideoAdsManager& ads() { return VideoAdsManager::Instance(); }
  // The pointer is not checked, so the current network has to be a HouseAds.
  static HouseAds& network() { return *AdNetwork::CurrentAs<HouseAds>(); }

  void Stock() {
    ads().Initialize();
    ads().AdRequestAll();
    StepSeconds(1);
  }

  void Play(Use use) {
    // Each play begins with an empty record, so what is found afterwards belongs to this play
    // alone.
    mHeard.clear();
    ads().Play(
        use, [this](bool earned) { mHeard.push_back(earned ? "reward" : "none"); },
        [this] { mHeard.push_back("closed"); });
    // One second is enough for a refused play to send both callbacks, but too short for a film to
    // earn its reward.
    StepSeconds(1);
  }

  void CloseFilm() {
    Tap("BtnClose");
    StepSeconds(1);
  }

  std::vector<std::string> mHeard;
};

TEST_F(AdsTest, OnlyAFilmWatchedThroughRewardsAndEachIsLoadedAgain) {
  Stock();
  Play(Use::Present);
  Shot("ad_en");
  CloseFilm();
  EXPECT_THAT(mHeard, ElementsAre("none", "closed"));
  EXPECT_EQ(save().mAd->mVideoAdViewCount, 0);

  UseLanguage(LANGUAGE::JAPANESE);
  // The film has to run on while the game's time stands still, or its reward would never come.
  Time::SetTimeScale(0);
  Play(Use::Present);
  // With the second that Play has stepped, the film has now had 6.5 seconds.
  StepSeconds(5.5);
  Shot("ad_ja");
  EXPECT_THAT(mHeard, ElementsAre("reward")) << "as the film ends, before its close";
  CloseFilm();
  EXPECT_THAT(mHeard, ElementsAre("reward", "closed"));
  // Stock is not called again after the two plays, so the manager has to have another film ready
  // by itself.
  EXPECT_TRUE(ads().CanPlay(Use::Present));
  EXPECT_EQ(save().mAd->mVideoAdViewCount, 1) << "the ad save counts every film watched through";
}

TEST_F(AdsTest, EveryPlayEndsInOneResultAndOneClose) {
  // Nothing has been initialized or loaded yet, and the caller must still hear both callbacks.
  Play(Use::FreeHeart);
  EXPECT_THAT(mHeard, ElementsAre("none", "closed"));

  Stock();
  using enum HouseAds::Fault;
  // PuzzleForce rewards even a film that is closed early, and gives "none" when the show fails.
  // CheckAllZone gives "none" with no fault at all.
  const std::tuple<HouseAds::Fault, Use, std::string> cases[] = {{FailedShow, Use::FreeHeart, "none"},
                                                                 {FailedShow, Use::PuzzleForce, "none"},
                                                                 {EarlyClose, Use::PuzzleForce, "reward"},
                                                                 {None, Use::CheckAllZone, "none"}};
  for (const auto& [fault, use, result] : cases) {
    network().fault = fault;
    Play(use);
    EXPECT_THAT(mHeard, ElementsAre(result, "closed"));
    EXPECT_FALSE(ads().NowPlaying());
  }
}

TEST_F(AdsTest, TheCityRestocksWithTheConsentOfTheMoment) {
  network().fault = HouseAds::Fault::NoFill;
  Stock();
  EXPECT_FALSE(ads().CanPlay(Use::Doubleup));
  // The request carries this extra while the consent flag is off, although no film came back.
  EXPECT_EQ(network().lastExtras["npa"], "1");

  network().fault = HouseAds::Fault::None;
  player().OtherFlag.On(Define::OtherFlag::Id::GDPR_Advertisement);
  // No request is made by hand here: within 61 seconds the manager asks again, and reads the
  // consent anew as it does so.
  StepSeconds(61);
  EXPECT_TRUE(ads().CanPlay(Use::Doubleup));
  EXPECT_TRUE(network().lastExtras.empty());
}

TEST_F(AdsTest, ThePlaceholderMovieHoldsTheGamesTimeUntilItIsClosed) {
  const auto movie = Instantiate<DummyMovie>(Key::DummyMovie);
  movie->WaitTime = 2;
  // A scale other than the usual 1 shows that closing gives back the scale the movie found, not a
  // fixed one.
  Time::SetTimeScale(2);
  movie->Play({});
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(IsShown("BtnClose"));
  StepSeconds(2.2);
  Tap("BtnClose");
  EXPECT_EQ(Time::timeScale(), 2);
}

TEST_F(AdsTest, RemindersAreBuiltOncePerAbsenceAndTheFirstPushTokenIsHandedOver) {
  StepFrames();
  ASSERT_TRUE(NotificationManager::IsInitFCM());
  PushMessaging::Current().tokenReceived.Emit("first");
  // The later token replaces the stored one but is not handed over again, so the log keeps a
  // single token line.
  PushMessaging::Current().tokenReceived.Emit("second");
  EXPECT_EQ(NotificationManager::NotificationToken(), "second");
  AppsFlyerManager::SendEvent_PURCHASE(7, 4.99, 0, "", 4.99f, "A1");
  const Bytes log = ReadFile(Device::Current().DataPath() / "Logs/attribution.log").value();
  const std::string text(log.begin(), log.end());
  // Both searches would also agree if no token had been logged; the ending checked next rules that
  // out.
  EXPECT_EQ(text.find("token\n"), text.rfind("token\n"));
  EXPECT_THAT(text, EndsWith("token\nevent af_purchase af_revenue=4.99 af_content_type=coin af_content_id=7 "
                             "af_price=4.99 af_currency=USD af_quantity=4.99 af_order_id=A1\n"));

  int builds = 0;
  Subscriptions builders;
  builders += NotificationManager::OnStatusSchedule().Add([&] { ++builds; });
  // The pause and the quit belong to one absence, so together they may build the reminders once.
  mEngine->SetPaused(true);
  mEngine->NotifyQuit();
  EXPECT_EQ(builds, 1);
}

TEST_F(GameTest, StartUpGoesOnWithoutPushMessaging) {
  struct Missing : PushMessaging {
    void CheckDependencies(Callback<std::string> answer) override { answer("no service"); }
  };
  // The service has to be replaced before CrashlyticsInit is made, as its start asks for the
  // dependencies.
  PushMessaging::Install<Missing>();
  ExpectLoggedWarning("Push messaging is not available: no service");
  Make<CrashlyticsInit>();
  StepFrames();
  // True even though the service is missing: the flag tells that the step is over, not that
  // messages can come.
  EXPECT_TRUE(NotificationManager::IsInitFCM());
}

}  // namespace
}  // namespace jorvel
