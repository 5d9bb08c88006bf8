/*
 * Drives the city screen's overlay as a player sees it: stage button, arrows, watching bird,
 * countdowns, time zone button, souvenir box and banners. Each test puts state into the player or
 * the save, calls the layout, lets game time pass with StepFrames or StepSeconds, and then reads
 * texts, alphas and positions from the scene. The waits are chosen to outlast the animations, so a
 * longer animation may need a longer wait here.
 */
#include "game/city/layout/city_layout.h"

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/text.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_watching_fennick.h"
#include "game/core/time/date_time_util.h"
#include "game/core/variables/variables.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/ui/widgets/badge.h"
#include "game/ui/widgets/button.h"
#include "support/screen_test.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {

using Direction2 = Define::Jorvel::Direction2;
using Zone = Define::City::TimeZone;

// Stands outside the unnamed namespace, so other code can refer to it by name. The tests reach the
// layout's own m_ members through the accessors below.
class CityLayoutTest : public ScreenTest {
 protected:
  CityLayoutTest() {
    mLayout = Instantiate<CityLayout>(Key::City_Layout, MakeCanvas());
    // The layout is not ready when Instantiate returns. EXPECT is used because the ASSERT macros
    // cannot be used in a constructor.
    EXPECT_TRUE(StepUntil([this] { return !mLayout->IsBusy(); }));
  }

  Transform& StageButton() const { return *mLayout->m_StageButtonRoot; }
  CityWatchingFennick& Bird() const { return *mLayout->m_WatchingFennick; }
  float ArrowAlpha(Direction2 direction) const { return mLayout->m_ArrowRoot.at(direction)->alpha(); }
  // With no ease set, a hide has no fade to play.
  void DropArrowFadeOut() const { mLayout->m_ArrowAfterHideEase.reset(); }
  const std::map<int, CityLayout::RemainButtonInfo>& Banners() const { return mLayout->m_BannerDict; }
  const Transform& BannerColumn() const { return *mLayout->m_BannerParent; }
  static TimeSpan Left(double seconds) { return TimeSpan::FromSeconds(seconds); }
  // Only writes the save. A countdown has to be started afterwards with
  // CountOfRemainJorvelModeAsync to follow the new end time.
  void CloseIn(TimeSpan left) const {
    auto& mode = *save().mJorvelModeSaves;
    mode.IsOpen = true;
    mode.mRankingStarted = true;
    mode.mRankingEndTime = DateTimeUtil::Now() + left;
  }

  Ref<CityLayout> mLayout;
  // Declared after mLayout, so it is destroyed first and the handlers are gone before the test
  // lets go of the layout.
  Subscriptions mSubscriptions;
};

namespace {

TEST_F(CityLayoutTest, StageButtonNamesTheCurrentStageAtEveryShowAndHidesAtOnce) {
  // A duration of zero takes effect within the call, so the scale is exactly 0 with no frame run.
  mLayout->HideStageButton(0, std::nullopt);
  EXPECT_EQ(StageButton().localScale().x, 0);

  player().SetCurrentStageID(1001007);
  // Two stars light the first and second mark and leave the third off.
  save().mStages->GetPuzzleStageSave(1001007, Zone::Day)->SetStar(2);
  mLayout->ShowStageButton(0.3f, Ease::Linear, nullptr, nullptr);
  StepFrames(1);
  // A grow from nothing starts from a sliver, so that it is seen to grow.
  EXPECT_GT(StageButton().localScale().x, 0.01f - 1e-6f);
  EXPECT_EQ(TextAt("Stage/Button/Caption/Number"), "7");
  EXPECT_TRUE(IsShown("Stage/Stars/Star2/On"));
  EXPECT_FALSE(Find<Image>("Stage/Stars/Star3/On")->enabled());

  // A button that is out already takes the stage of now, since the map may have moved on under it.
  player().SetCurrentStageID(1001008);
  mLayout->ShowStageButton();
  // Longer than the 0.3 seconds of the grow that is still running, so the scale must have reached
  // exactly 1.
  StepSeconds(0.5f);
  EXPECT_EQ(TextAt("Stage/Button/Caption/Number"), "8");
  EXPECT_FLOAT_EQ(StageButton().localScale().x, 1);
  // The view at 8 is seven stages past progress 1, so the pictures show the button together with
  // the arrow that points back.
  mLayout->ProgressStageOrderId = 1;
  mLayout->UpdateArrow(8);
  StepSeconds(1);
  Shot("city_layout_en");
  UseLanguage(LANGUAGE::JAPANESE);
  StepFrames(2);
  Shot("city_layout_ja");

  player().SetCurrentCityID(Define::City::CITY_ID_JORVEL);
  // In the special city the caption is the number of clears plus one, 11 giving 12, and the stars
  // are hidden.
  save().mJorvelModeSaves->mClearCount = 11;
  mLayout->HideStageButton();
  mLayout->ShowStageButton(0, std::nullopt, nullptr, nullptr);
  EXPECT_EQ(TextAt("Stage/Button/Caption/Number"), "12");
  EXPECT_EQ(Find<CanvasGroup>("Stage/Stars")->alpha(), 0);
}

TEST_F(CityLayoutTest, ArrowsPointBackOnceTheViewIsTwoStagesAway) {
  mLayout->ProgressStageOrderId = 5;
  struct Case {
    float position;
    bool prev, next;
  };
  // Progress is at 5, and the limit of two stages is included: 7 shows Prev and 3 shows Next,
  // while 6.9 and 3.1, at 1.9 stages away, show neither.
  for (const Case& c : {Case{7, true, false}, Case{9.5f, true, false}, Case{6.9f, false, false}, Case{5, false, false},
                        Case{3.1f, false, false}, Case{3, false, true}, Case{1, false, true}}) {
    EXPECT_EQ(mLayout->CanShowArrow(c.position, Direction2::Prev), c.prev) << c.position;
    EXPECT_EQ(mLayout->CanShowArrow(c.position, Direction2::Next), c.next) << c.position;
  }

  mLayout->UpdateArrow(8);
  StepSeconds(1);
  EXPECT_FLOAT_EQ(ArrowAlpha(Direction2::Prev), 1);
  EXPECT_EQ(ArrowAlpha(Direction2::Next), 0);
  // Back within reach, it fades out; away again, it fades in from nothing.
  mLayout->UpdateArrow(6);
  StepSeconds(1);
  EXPECT_EQ(ArrowAlpha(Direction2::Prev), 0);
  mLayout->UpdateArrow(2);
  // Two frames in, the arrow must still be faint; a jump to full alpha would fail here.
  StepFrames(2);
  EXPECT_LT(ArrowAlpha(Direction2::Next), 0.5f);
  StepSeconds(1);
  EXPECT_FLOAT_EQ(ArrowAlpha(Direction2::Next), 1);

  // Without a fade-out the arrows stay where a hide stops them.
  DropArrowFadeOut();
  mLayout->HideArrow();
  StepSeconds(1);
  EXPECT_FLOAT_EQ(ArrowAlpha(Direction2::Next), 1);
}

TEST_F(CityLayoutTest, LockedButtonsPassNoClicks) {
  int maps = 0, arrows = 0;
  mSubscriptions += mLayout->OnClickMapButton().Subscribe([&] { ++maps; });
  mSubscriptions += mLayout->OnClickArrow().Subscribe([&] { ++arrows; });
  mLayout->ProgressStageOrderId = 10;
  // Nine stages short of progress, so the Next arrow is up and can be tapped.
  mLayout->UpdateArrow(1);
  StepSeconds(1);

  Tap("Map/Button");
  Tap("Arrows/Next/Button");
  EXPECT_EQ(maps, 1);
  EXPECT_EQ(arrows, 1);

  mLayout->SetButtonColliderEnable(false);
  // Tapped by its place on the screen and not by name; with the colliders off the count must stay
  // at 1.
  Tap(Vector2(82, 262));
  EXPECT_EQ(maps, 1);
  mLayout->SetButtonColliderEnable(true);
  // This flag blocks the arrow alone, as the colliders are on again. The scale of 1 below shows
  // that a refused tap does not leave the arrow pressed in.
  mLayout->CanClickArrow = false;
  StepSeconds(1);
  Tap("Arrows/Next/Button");
  EXPECT_EQ(arrows, 1);
  EXPECT_FLOAT_EQ(Find("Arrows/Next/Button")->transform().localScale().x, 1);
}

TEST_F(CityLayoutTest, TheBirdPassesATapOnlyOnceItsTouchHasBegunAndThenWaitsForTheScene) {
  int taps = 0;
  mSubscriptions += mLayout->OnClickWatchButton().Subscribe([&] { ++taps; });
  EXPECT_EQ(Find<CanvasGroup>("Left/Video/Watching")->alpha(), 0);
  // Slid in, the overlay brings the bird in from its side.
  Detach(mLayout->AppearAsync());
  StepSeconds(1);
  // Taken only once the overlay has slid in, since before that the bird's place is not its resting
  // place.
  const Vector2 rest = Find("Left/Video/Watching")->transform().anchoredPosition();
  mLayout->ShowVideoAdButtonAsync({});
  // The bird starts more than 100 units to the left and slides to rest within the next second and
  // a half.
  EXPECT_LT(Find("Left/Video/Watching")->transform().anchoredPosition().x, rest.x - 100);
  StepSeconds(1.5);
  EXPECT_NEAR(Find("Left/Video/Watching")->transform().anchoredPosition().x, rest.x, 1e-2f);
  CityWatchingFennick& bird = Bird();
  EXPECT_TRUE(bird.IsPlaying);
  EXPECT_EQ(Find<CanvasGroup>("Left/Video/Watching")->alpha(), 1);

  mLayout->SetCanPressVideoAdButton(false);
  Tap("Watching/Button");
  StepSeconds(1);
  EXPECT_EQ(taps, 0);

  mLayout->SetCanPressVideoAdButton(true);
  Tap("Watching/Button");
  StepFrames(2);
  EXPECT_EQ(taps, 1);
  // Busy until the scene has answered: a second tap is lost.
  StepSeconds(1);
  Tap("Watching/Button");
  StepSeconds(1);
  EXPECT_EQ(taps, 1);
  // This is the scene's answer: it frees the bird for another tap. Without it each later tap would
  // be lost like the one above.
  mLayout->EnableWatchingButtonAnimation();
  Tap("Watching/Button");
  StepSeconds(1);
  EXPECT_EQ(taps, 2);

  // The Touch state says the tap, however it is reached.
  mLayout->EnableWatchingButtonAnimation();
  Find<Animator>("Left/Video/Watching")->Play("Touch");
  StepFrames(2);
  EXPECT_EQ(taps, 3);

  // Hiding works at once, with no frame needed, and does not prevent the bird from being shown
  // again.
  mLayout->HideVideoAdButton();
  EXPECT_FALSE(bird.IsPlaying);
  EXPECT_EQ(Find<CanvasGroup>("Left/Video/Watching")->alpha(), 0);
  mLayout->SetButtonColliderEnable(true);
  mLayout->ShowVideoAdButtonAsync({});
  StepSeconds(1.5);
  EXPECT_TRUE(bird.IsPlaying);
}

TEST_F(CityLayoutTest, SpecialModeCountdownShowsWholeMinutesAndClosesTheModeForGood) {
  player().SetCurrentCityID(Define::City::CITY_ID_JORVEL);
  struct Case {
    double seconds;
    std::string shown;
  };
  // The time shown is the whole minutes left, plus one. 30 seconds is 0 minutes and shows 0:01,
  // 3:59:30 shows 4:00, and an exact 50 hours shows 50:01. Hours run past 24 without turning into
  // days.
  for (const Case& c : {Case{30, "0:01"}, Case{3 * 3600 + 59 * 60 + 30, "4:00"}, Case{50 * 3600, "50:01"}}) {
    CloseIn(Left(c.seconds));
    mLayout->CountOfRemainJorvelModeAsync();
    StepFrames(1);
    EXPECT_EQ(TextAt("Stage/Remain/Time"), c.shown) << c.seconds;
  }

  int ends = 0;
  mSubscriptions += mLayout->OnEndJorvelMode().Subscribe([&] { ++ends; });
  // Shown first, so that the check after the end proves the countdown took it away.
  mLayout->ShowMapJorvelImage();
  CloseIn(Left(2));
  mLayout->CountOfRemainJorvelModeAsync();
  // Runs two seconds past the end, so a countdown that signalled more than once would be caught by
  // ends.
  StepSeconds(4);
  EXPECT_EQ(TextAt("Stage/Remain/Time"), "0:00");
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(Find<Image>("Map/Button/Jorvel")->enabled());
  EXPECT_FALSE(save().mJorvelModeSaves->IsOpen);

  // The closing reaches the special mode's own file, not only the player's.
  RestartGame();
  EXPECT_FALSE(save().mJorvelModeSaves->IsOpen);
  EXPECT_EQ(save().mJorvelModeSaves->OpenTime, 0);
}

TEST_F(CityLayoutTest, PartsSlideAwayFromTheCentreAndBackOnce) {
  Transform& stage = StageButton();
  // The resting place is read before anything moves; the offsets below are measured from it.
  const Vector2 rest = stage.anchoredPosition();
  Detach(mLayout->DisappearAsync());
  StepSeconds(1);
  // The stage button sits straight below the centre, so it drops straight down.
  EXPECT_NEAR(stage.anchoredPosition().x, rest.x, 1e-3f);
  EXPECT_NEAR(stage.anchoredPosition().y, rest.y - 420, 1e-2f);

  Detach(mLayout->AppearAsync());
  StepFrames(3);
  // A slide in the other direction stops this one where it is.
  Detach(mLayout->DisappearAsync());
  const Vector2 stopped = stage.anchoredPosition();
  // The call before only halted the appearing, partway up. This second one does the sliding, and
  // ends 420 below the resting place, not 420 below where the part stopped.
  Detach(mLayout->DisappearAsync());
  StepSeconds(1);
  EXPECT_LT(stopped.y, rest.y);
  EXPECT_NEAR(stage.anchoredPosition().y, rest.y - 420, 1e-2f);
  Detach(mLayout->AppearAsync());
  StepSeconds(1);
  EXPECT_NEAR(stage.anchoredPosition().y, rest.y, 1e-2f);
}

TEST_F(CityLayoutTest, TimeZoneButtonShowsTheOtherZoneAndWhetherTheNightIsOpen) {
  const Ref<Animator> animator = Find<Animator>("TimeZone/Button");
  // Gives whether the lock state is playing, and how far it is on a scale of 0 to 130, so a state
  // held at its start reads 0 and one held at its end reads 130.
  const auto frozen = [&] {
    const AnimatorStateInfo state = animator->GetCurrentStateInfo(0);
    return std::pair(state.IsName("TimeZoneNightModeLock"), std::lround(state.normalizedTime * 130));
  };
  mLayout->CityID = 1;
  Finish(mLayout->SetTimeZoneAsync(Zone::Day, {}));
  EXPECT_EQ(frozen(), std::pair(true, 0L));
  // The button offers the zone it would switch to: by day it shows the night icon, and after the
  // swap the day icon.
  EXPECT_EQ(Find<Image>("TimeZone/Button/Icon")->sprite()->name(), "IconNight");

  player().OtherFlag.On(Define::OtherFlag::Id::OpenNightMode);
  // The flag alone plays the opening, though the city's day is not cleared yet.
  Finish(mLayout->SetTimeZoneAsync(Zone::Day, {}));
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("TimeZoneNightModeOpen"));

  save().mCitys->GetCitySaveData(1)->SetClear(Zone::Day);
  Finish(mLayout->SwapTimeZoneImageAsync({}));
  EXPECT_EQ(mLayout->TimeZone, Zone::Night);
  // With the day cleared, the lock animation stands at its end, which is how an open night looks.
  EXPECT_EQ(frozen(), std::pair(true, 130L));
  EXPECT_EQ(Find<Image>("TimeZone/Button/Icon")->sprite()->name(), "IconDay");
}

TEST_F(CityLayoutTest, TheSouvenirBoxCountsDownByTheClockAndNudgesWhenItsTimeIsUp) {
  // Unlike the special mode's countdown, this one rounds down: 25 hours is 1 day, 5:07:30 shows
  // 5:07, and 40 seconds shows 0:00.
  const std::vector<std::pair<double, std::string>> texts = {
      {25 * 3600, "1d left"}, {5 * 3600 + 7 * 60 + 30, "5:07"}, {40, "0:00"}};
  for (const auto& [seconds, text] : texts) {
    EXPECT_EQ(CityLayout::RemainButtonInfo::RemainText(Left(seconds)), text) << seconds;
  }
  int timeUps = 0;
  mSubscriptions += mLayout->SetSouvenirBoxRemainTime(Left(12 * 3600)).Subscribe(mLayout, [&] { ++timeUps; });
  StepFrames(2);
  EXPECT_EQ(TextAt("SouvenirBox/Button/Remain/Text"), "12:00");
  // A game that was away for hours shows what is left now, not what was left when it went.
  SkipSeconds(11 * 3600);
  // Just over 11 of the 12 hours are gone, so a little under an hour is left and rounds down to
  // 0:59.
  StepSeconds(1.5);
  EXPECT_EQ(TextAt("SouvenirBox/Button/Remain/Text"), "0:59");
  SkipSeconds(3600);
  StepSeconds(1.5);
  EXPECT_EQ(timeUps, 1);
  EXPECT_EQ(TextAt("SouvenirBox/Button/Remain/Text"), "Open!");
  float swing = 0;
  // The button swings back and forth through zero, so a single frame could miss it. The largest
  // angle over 240 frames is kept instead.
  for (int frame = 0; frame < 240; ++frame) {
    StepFrames(1);
    swing = std::max(swing, std::abs(Find<Transform>("SouvenirBox/Button")->localEulerAngles().z));
  }
  EXPECT_GT(swing, 1);
}

TEST_F(CityLayoutTest, BannersTakeTheFirstFreeIdAndStandInTheOrderOfTheirPriorities) {
  // The column, from the top, by the priorities that its banners were given.
  const auto column = [this] {
    std::vector<int> priorities;
    // Goes by the order of the children in the column, not by id, because that order is what the
    // player sees.
    for (const Transform* root : BannerColumn().children()) {
      for (const auto& [id, banner] : Banners()) {
        if (banner.m_Root.get() == root) priorities.push_back(banner.Priority);
      }
    }
    return priorities;
  };
  EXPECT_EQ(mLayout->CreateBanner(nullptr, 3000), 0);
  EXPECT_EQ(mLayout->CreateBanner(nullptr, 100), 1);
  EXPECT_EQ(mLayout->CreateBanner(nullptr, 1000), 2);
  EXPECT_TRUE(mLayout->RemoveBanner(1));
  EXPECT_FALSE(mLayout->RemoveBanner(1));
  EXPECT_FALSE(mLayout->GetBanner(1));
  // Two banners are left, so 2 is tried first, and is taken.
  EXPECT_EQ(mLayout->CreateBanner(nullptr, 2000), 3);
  // Now 0, 2 and 3 are in use. The search starts at the number of banners, 3, finds it taken and
  // gives 4; the freed id 1 is not used again here.
  EXPECT_EQ(mLayout->CreateBanner(nullptr, 100), 4);
  EXPECT_EQ(column(), (std::vector{100, 1000, 2000, 3000}));
  // Banner 0 falls from 3000 to 50 and moves to the top. Banner 7 does not exist, and setting its
  // priority changes nothing.
  mLayout->SetBannerPriority(0, 50);
  mLayout->SetBannerPriority(7, 1);
  EXPECT_EQ(column(), (std::vector{50, 100, 1000, 2000}));

  // The mark is made once; an unknown banner has none, nor any clicks.
  const Ref<Badge> badge =
      mLayout->AddNumBannerBadge(2, Define::Jorvel::BadgeType::Manual, Alignment::UpperRight, 0, 0);
  EXPECT_TRUE(badge);
  // The banner already has a mark, so the other type and corner asked for here are ignored and the
  // first mark comes back.
  EXPECT_EQ(mLayout->AddBannerBadge(2, Define::Jorvel::BadgeType::Mission, Alignment::LowerLeft, 4, 4), badge);
  EXPECT_FALSE(mLayout->AddBannerBadge(9, Define::Jorvel::BadgeType::Manual, Alignment::UpperRight, 0, 0));
  // Caught by hand and not with EXPECT_THROW, because the message is compared as well.
  try {
    mLayout->OnClickBanner(-1).Subscribe([] {});
    ADD_FAILURE() << "an unknown banner gave clicks";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "[ERROR]-1is not register banner identifier.");
  }

  // Clicks and a countdown that has run out, which hides its banner.
  int clicks = 0;
  mSubscriptions += mLayout->OnClickBanner(3).Subscribe([&clicks] { ++clicks; });
  // Raises the click signal directly, so the banner need not be on screen or within reach of a
  // tap.
  Banners().at(3).m_Button->onClick.Emit();
  EXPECT_EQ(clicks, 1);
  const int timed = mLayout->CreateBanner(nullptr, Left(2), true, 10);
  bool limit = false;
  mSubscriptions += mLayout->OnBannerLimitTime(timed).Subscribe([&limit] { limit = true; });
  StepSeconds(3);
  EXPECT_TRUE(limit);
  mLayout->ClearBanner();
  EXPECT_TRUE(Banners().empty());
}

TEST_F(CityLayoutTest, FourCountingBannersLeaveTheSouvenirBoxAndTheBirdInTheClear) {
  for (const int priority : {100, 1000, 2000, 3000}) mLayout->CreateBanner(nullptr, Left(3 * 3600), false, priority);
  Detach(mLayout->AppearAsync());
  mLayout->SetSouvenirBoxRemainTime(Left(3600));
  mLayout->ShowVideoAdButtonAsync({});
  // The rectangles are measured only after all the slides have ended; taken earlier, parts on
  // their way in would give false results.
  StepSeconds(1.5);

  // Everything the player reads or taps in the two columns, by control: a button and its own counter may meet.
  struct Part {
    std::string control;
    Rect rect;
  };
  std::vector<Part> parts;
  const auto add = [&parts](std::string control, Transform& rect) {
    parts.push_back({std::move(control), RectUtility::ScreenRect(rect)});
  };
  for (const auto& [id, banner] : Banners()) {
    add(fmt::format("banner {}", id), *banner.ButtonTransform());
    // The parent of the counter's text is measured, so the area around the letters counts too.
    add(fmt::format("banner {}", id), *banner.m_RemainText->transform().parent());
  }
  add("souvenir box", Find("SouvenirBox/Button")->transform());
  add("souvenir box", Find("SouvenirBox/Button/Remain")->transform());
  add("bird", Find("Video/Watching/Button")->transform());
  add("bird", Find("Video/Watching/Bird/Body")->transform());
  add("photograph button", Find("Left/Photograph/Button")->transform());
  for (size_t i = 0; i < parts.size(); ++i) {
    // Each pair is compared once. Parts with the same control name are skipped, as a button may
    // touch its own counter.
    for (size_t j = i + 1; j < parts.size(); ++j) {
      if (parts[i].control == parts[j].control) continue;
      EXPECT_FALSE(parts[i].rect.Overlaps(parts[j].rect)) << parts[i].control << " meets " << parts[j].control;
    }
  }
}

// The special city's ranking banner counts down in letters as large as a counting banner's beside it, and no smaller
// than a player reads.
TEST_F(CityLayoutTest, TheRankingBannersTimeIsAsLargeAsTheCountersOfTheOtherBanners) {
  const int counting = mLayout->CreateBanner(nullptr, Left(3 * 3600), false, 100);
  // A banner made from a key has to be loaded first, so its id comes from Finish and not straight
  // from the call.
  const int ranking = Finish(mLayout->CreateBanner(Key::JRIconBanner, 200, {}, true));
  // A full time with hours, minutes and seconds is put in, so the size is judged with a long text.
  mLayout->GetBannerVariables(ranking)->Get<Text>("RemainTime")->SetText("71:59:45");
  Detach(mLayout->AppearAsync());
  StepSeconds(1.5);
  Text& time = *mLayout->GetBannerVariables(ranking)->Get<Text>("RemainTime");
  Text& counter = *Banners().at(counting).m_RemainText;
  // Font size times scale gives the height as drawn; the font sizes alone would mislead if the two
  // banners are scaled differently.
  EXPECT_GE(time.layout().fontSize * time.transform().lossyScale().y,
            counter.layout().fontSize * counter.transform().lossyScale().y);
  // Small texts are gathered from the whole screen, but only those with Banner in their path fail
  // this test.
  for (const ScreenReader::SmallText& small : ScreenReader::SmallTexts()) {
    EXPECT_THAT(small.text->sceneObject().Path(), testing::Not(testing::HasSubstr("Banner"))) << small.size;
  }
}

}  // namespace
}  // namespace jorvel
