/*
 * Drives the tutorial overlays and the paged tutorial popup as a player would meet them, and
 * checks what is on screen and which callbacks answer. The fixture keeps the one TutorialUIManager
 * and the canvas transform that overlay positions are given against. Overlay tests request a
 * display and then wait for its completion, while popup tests either hand in pages of their own or
 * walk through the pages of the real tables. The last test looks at what accepting leaves in the
 * save.
 */
#include "engine/render/sprite_atlas.h"
#include "game/assets/catalog/baked_content.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/story/tutorial/tutorial_image_popup.h"
#include "game/story/tutorial/tutorial_ui_manager.h"
#include "game/ui/wording/localize_manager.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using testing::Contains;

class TutorialTest : public ScreenTest {
 protected:
  TutorialUIManager& mTutorial = TutorialUIManager::Instance();
  // Looked up while the fixture is constructed, so NormalCanvas has to exist once ScreenTest's
  // constructor is done.
  Ref<Transform> mCanvas = Find("NormalCanvas")->transform();
};

TEST_F(TutorialTest, OverlaysMoveAndSpeakWhileTheGameIsFrozen) {
  // With the time scale at zero, the waits for shown, scaled and spoken below end only if the
  // overlays do not run on scaled time.
  Time::SetTimeScale(0);
  const Completion<> shown, scaled, spoken;
  mTutorial.DisplayTutorialCircle({mCanvas, {50, -100, 0}}, 10, shown);
  Finish(shown);
  mTutorial.ScaleAnimationTutorialCircle(2, 0.5f, scaled);
  Finish(scaled);
  mTutorial.EnableTutorialCircleArrowR({{.position = {130, 0, 0}}});
  EXPECT_EQ(Find("arrow_r")->transform().localScale().x, 0.5f);
  mTutorial.DisplayTutorialCursor({mCanvas, {50, -100, 0}});
  mTutorial.SetTutorialWindow({mCanvas, {0, 300, 0}}, {.text = "Tap these pieces!", .arrow = true}, spoken);
  Finish(spoken);
  StepSeconds(0.3);
  EXPECT_THAT(Texts(), Contains("Tap these pieces!"));
  Shot("tutorial_overlay");

  // The wait begins before the tap and has to stay pending through a whole second without input,
  // so that only the tap can complete it.
  Task<> tapped = TutorialUIManager::TapWait();
  StepSeconds(1);
  EXPECT_FALSE(tapped.Ready());
  Tap(Vector2(9, 9));
  EXPECT_TRUE(tapped.Ready());
}

TEST_F(TutorialTest, AnOverlayThatIsReplacedOrDestroyedWhileLoadingNeverShowsButStillAnswers) {
  // Four requests, four answers: two boxes, a circle that is destroyed right after it is asked
  // for, and a scaling of the circle that is already gone. A tutorial step that waits for its
  // callback would hang if one of them were dropped.
  int answers = 0;
  const auto answer = [&] { ++answers; };
  mTutorial.DisplayTutorialBox({mCanvas, {1, 0, 0}}, 1, answer);
  mTutorial.DisplayTutorialBox({mCanvas, {2, 0, 0}}, 1, answer);
  mTutorial.DisplayTutorialCircle({mCanvas}, 1, answer);
  mTutorial.DestroyTutorialCircle();
  mTutorial.ScaleAnimationTutorialCircle(1, 1, answer);
  ASSERT_TRUE(StepUntil([&] { return answers == 4; }));
  // The second box replaced the first, so x is 2 and not 1.
  EXPECT_EQ(Find("TutorialBox")->transform().localPosition().x, 2);
  EXPECT_FALSE(IsShown("TutorialCircle"));
}

TEST_F(TutorialTest, PagesAreLeafedThroughEvenWithoutTheirPictures) {
  bool accepted = false;
  Open<TutorialImagePopup>(Key::TutorialImagePopup, [&](TutorialImagePopup& popup) {
    popup.InitPopup(
        {{0, "One", "The first page", Key::HudAtlas, "CoinLarge"}, {0, "Two", "No picture", Key::HudAtlas, "None"}},
        true);
    popup.OnOK.Add(popup, [&] { accepted = true; });
  });
  StepSeconds(1);
  Shot("tutorial_page");
  EXPECT_TRUE(IsShown("BtnSkip") && !IsShown("BtnOK"));
  Tap("BtnNext");
  EXPECT_THAT(Texts(), testing::IsSupersetOf({"Two", "2/2"}));
  Tap("BtnOK");
  EXPECT_TRUE(accepted);
}

TEST_F(TutorialTest, EveryPageHasItsWordsAndItsPictureInBothLanguages) {
  std::vector<Define::Puzzle::TutorialData::TutorialPageData> pages;
  // Flattens the pages of each tutorial in a table into one list, so that the checks below treat
  // both tables alike.
  const auto collect = [&](const auto& table) {
    for (const auto& [id, tutorial] : table) std::ranges::copy(tutorial.pagelist, std::back_inserter(pages));
  };
  collect(Define::TutorialFlag::TutorialDataTbl);
  collect(Define::Puzzle::PieceTutorialDataTbl);

  BakedContent content;
  for (const char* language : {"ja", "en"}) {
    // Page::From gives words in the current language, so the dictionary is reloaded after the
    // switch and waited for before a page is built.
    LocalizeManager::SetLanguage(language);
    LocalizeManager::ReloadWordingDict();
    ASSERT_TRUE(StepUntil(LocalizeManager::IsLoaded));
    for (const auto& data : pages) {
      SCOPED_TRACE(data.bodykey + " in " + language);
      const auto page = TutorialImagePopup::Page::From(data);
      // An empty text, or one in which the TUTORIAL_ of a key is still to be read, counts as
      // missing wording.
      for (const std::string& text : {page.title, page.body})
        EXPECT_TRUE(!text.empty() && text.find("TUTORIAL_") == std::string::npos) << text;
      const std::string address(AddressableKeyHelper::GetAddress(page.spriteAddress));
      const auto atlas = content.Load<SpriteAtlas>(address);
      EXPECT_TRUE(atlas && atlas->GetSprite(page.spriteName));
    }
  }
}

TEST_F(TutorialTest, AcceptingMarksEachTutorialAndCountsOnce) {
  using Id = Define::TutorialFlag::Id;
  // The count rises once for the call and not once for each flag: two ids given together leave it
  // at 1.
  TutorialImagePopup::MarkAsSeen(std::array{Id::PUZZLE_BOOSTER, Id::MAP_DEADLINE2});
  EXPECT_TRUE(player().TutorialFlag.IsOn(Id::PUZZLE_BOOSTER) && player().TutorialFlag.IsOn(Id::MAP_DEADLINE2));
  EXPECT_EQ(save().mActionLogSaves->mTutorialPassedCount, 1);
}

}  // namespace
}  // namespace jorvel
