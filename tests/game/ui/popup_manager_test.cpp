/*
 * Drives the popup manager as a player and its callers would, by showing, tapping, pressing back,
 * readying and deleting popups, and checks what is told, in which order, and what stays on screen.
 * The fixture's dialogs write their notifications into one shared list, which a test takes and
 * empties between steps. Frames have to be run after a request, since popups load, open and close
 * over several of them. Many tests end by checking that no popup is open and that the black filter
 * is off, because a filter left behind would show that a popup was not fully cleared away.
 */
#include "engine/audio/audio_system.h"
#include "engine/scene/world.h"
#include "game/events/carnival/carnival_start_popups.h"
#include "game/events/notices/notice_popup.h"
#include "game/events/review/review_offer_popup.h"
#include "game/ui/popups/common_popup.h"
#include "support/awake.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PopupManagerTest : public ScreenTest {
 protected:
  // Opens a dialog whose notifications go into `mHeard`.
  Ref<CommonPopup> Show(const std::string& name, CloseType closeType = CloseType::Back, Key key = Key::CommonPopup) {
    // The lambda runs on the loaded popup before it opens, so the listeners are in place for the
    // first notification. They copy `name` but write through `this`.
    const auto handle = popups().Show<CommonPopup>(key, closeType, [=, this](CommonPopup& popup) {
      popup.InitPopup(CommonPopup::ButtonType::Ok, name, name);
      popup.OnActive.Add(popup, [=, this] { mHeard.push_back(name + " active"); });
      popup.OnOpend.Add(popup, [=, this] { mHeard.push_back(name + " open"); });
      popup.OnClose.Add(popup, [=, this] { mHeard.push_back(name + " closed"); });
      popup.OnHide.Add(popup, [=, this] { mHeard.push_back(name + " hidden"); });
    });
    Settle();
    return handle->Asset().As<CommonPopup>();
  }

  // Takes the list and leaves it empty, so each expectation covers only what happened since the
  // last call.
  std::vector<std::string> Heard() { return std::exchange(mHeard, {}); }

  static size_t Objects() { return Engine::Get<World>().objectCount(); }
  // Runs frames until a popup that was readied has been built.
  void UntilBuilt(size_t objectsBefore) {
    constexpr int kFramesToLoad = 120;
    // A growing object count is the sign that the prefab was built, so the count passed in has to
    // be taken before `Ready` is called. The frame limit turns a load that never ends into a
    // failure instead of a hang.
    for (int frame = 0; frame < kFramesToLoad && Objects() == objectsBefore; ++frame) StepFrames();
    EXPECT_GT(Objects(), objectsBefore);
  }

 private:
  std::vector<std::string> mHeard;
};

TEST_F(PopupManagerTest, ThePopupUnderneathWaitsHidesOrGoes) {
  const Ref<CommonPopup> first = Show("A");
  EXPECT_THAT(Heard(), ElementsAre("A open"));

  Show("B", CloseType::Back);
  // The filter sits directly above A among the siblings, so it covers A but not B.
  EXPECT_EQ(Find("BlackFilter")->transform().siblingIndex(), first->transform().siblingIndex() + 1);
  Tap("BtnOK");
  // Under `Back`, A stays shown beneath B, so it only becomes active again and has no second
  // "open".
  EXPECT_THAT(Heard(), ElementsAre("B open", "B closed", "A active", "B hidden"));

  Show("C", CloseType::Hide);
  PressBack();
  // Under `Hide`, A is hidden without being closed, and it opens again once C has gone.
  EXPECT_THAT(Heard(), ElementsAre("A hidden", "C open", "C closed", "A active", "C hidden", "A open"));

  Show("D", CloseType::Close);
  // Under `Close`, A is closed for good before D opens, which is why dismissing D leaves nothing
  // on screen.
  EXPECT_THAT(Heard(), ElementsAre("A closed", "A hidden", "D open"));
  TapBesidePopup();
  EXPECT_THAT(OpenPopups(), IsEmpty());
  EXPECT_FALSE(popups().BlackFilterActive());

  Heard();
  // E gets the instance that A used. As no line of A follows, the listeners added for the earlier
  // show have not carried over to the new one.
  EXPECT_EQ(Show("E"), first);
  Tap("BtnOK");
  EXPECT_THAT(Heard(), ElementsAre("E open", "E closed", "E hidden"));
}

TEST_F(PopupManagerTest, EveryEntranceEndsInPlaceEvenWhileTimeStandsStill) {
  // With the time scale at zero, an entrance that counted scaled time would never finish.
  Time::SetTimeScale(0);
  for (const auto& [value, name] : EnumMembers<PopupManager::TweenType>()) {
    SCOPED_TRACE(name);
    // The second round shows the popup again after it was closed once, so an entrance also has to
    // work from the state in which the last use left it.
    for (int use = 0; use < 2; ++use) {
      const auto popup = Open<CommonPopup>(Key::CommonPopup, [&](CommonPopup& loaded) {
        loaded.InitPopup(CommonPopup::ButtonType::Ok, "Title", "Body");
        loaded.TweenType = static_cast<PopupManager::TweenType>(value);
      });
      StepFrames();
      EXPECT_THAT(Texts(), testing::Contains("Body"));
      Tap("BtnOK");
      EXPECT_FALSE(popup->sceneObject().activeSelf());
    }
    popups().DeleteAll();
  }
}

TEST_F(PopupManagerTest, TakesNoInputUntilItHasOpenedAndSoundsBothWays) {
  const auto handle = popups().Show(Key::CommonPopup, CloseType::Back, [](PopupBase& popup) { popup.SetOpenDelay(1); });
  // A tenth of a second after the delay the popup is still not open for input, so the two calls
  // below have to be ignored. Had either been heard, the popup would not be playable after
  // settling.
  StepSeconds(1.1);
  popups().Back();
  popups().Close();
  Settle();
  EXPECT_TRUE(handle->Asset()->IsPlayable());
  popups().Close();
  Settle();
  // Exactly two sounds, one for opening and one for closing; the ignored calls add none.
  EXPECT_THAT(AudioSystem::Get().history(), ElementsAre(testing::Field(&PlayedSound::clip, "JV_SE_003"),
                                                        testing::Field(&PlayedSound::clip, "JV_SE_004")));
}

TEST_F(PopupManagerTest, APrefabThatFailsToLoadLeavesNobodyWaiting) {
  EXPECT_EQ(Finish(popups().ShowAndWait("NoSuchPopup", CloseType::Back)), PopupResult::Failed);
  EXPECT_FALSE(popups().IsBusy());
  EXPECT_FALSE(popups().BlackFilterActive());

  const Ref<CommonPopup> below = Show("A");
  // `Hide` would put A away for the new popup. When that one fails to load, A has to be able to
  // take input again.
  popups().Show("NoSuchPopup", CloseType::Hide);
  StepSeconds(1);
  EXPECT_TRUE(below->IsPlayable());
}

// While the player looks at the popup, the wait for the answer keeps no frame busy.
TEST_F(PopupManagerTest, ShowAndWaitTellsTheChoiceAndWaitsForItWithoutAFrameOfItsOwn) {
  for (const auto& [button, result] : {std::pair("BtnOK", PopupResult::OK), {"BtnCancel", PopupResult::Cancel}}) {
    auto asking = popups().ShowAndWait<CommonPopup>(Key::CommonPopupS, CloseType::Back, [](CommonPopup& popup) {
      popup.InitPopup(CommonPopup::ButtonType::OkAndCancel);
    });
    Settle();
    // The text lists the work that is awake, so a wait that polled in each frame would appear in
    // it under the manager's name.
    EXPECT_THAT(AwakeWork(), testing::Not(testing::HasSubstr("PopupManager::")));
    Tap(button);
    EXPECT_EQ(Finish(std::move(asking)), result);
  }
}

// However a popup goes, the caller of `ShowThen` hears of it once: answered, deleted with its kind, closed with all the
// others, or never loaded.
TEST_F(PopupManagerTest, ShowThenTellsOnceHoweverThePopupGoes) {
  std::vector<PopupResult> told;
  const auto show = [&](Key key) {
    popups().ShowThen<CommonPopup>(
        key, CloseType::Back, [](CommonPopup& popup) { popup.InitPopup(CommonPopup::ButtonType::Ok, "A", "A"); },
        [&](PopupResult result) { told.push_back(result); });
  };
  show(Key::CommonPopup);
  Settle();
  Tap("BtnOK");
  Settle();

  show(Key::CommonPopup);
  Settle();
  // Deletes the popup while it is still open and unanswered; the caller is told `Closed`.
  popups().DeletePopups(Key::CommonPopup);
  StepSeconds(1);

  show(Key::CommonPopupS);
  Settle();
  popups().CloseAll();
  StepSeconds(1);

  popups().ShowThen("NoSuchPopup", CloseType::Back, {}, [&](PopupResult result) { told.push_back(result); });
  StepSeconds(1);
  // One entry for each of the four shows, in order; a caller told twice would make the list
  // longer.
  EXPECT_THAT(told, ElementsAre(PopupResult::OK, PopupResult::Closed, PopupResult::Closed, PopupResult::Failed));
  EXPECT_THAT(OpenPopups(), IsEmpty());
  EXPECT_FALSE(popups().BlackFilterActive());
}

// The switch with which the driver tries the game's waits: a popup of the id named, or of every id, fails as one whose
// prefab is missing, though an instance of it is at hand, and loads again once the switch is off.
TEST_F(PopupManagerTest, APopupMadeToFailGoesAsAMissingOneUntilTheSwitchIsOff) {
  std::vector<PopupResult> told;
  const auto show = [&](Key key) {
    popups().ShowThen<CommonPopup>(
        key, CloseType::Back, [](CommonPopup& popup) { popup.InitPopup(CommonPopup::ButtonType::Ok, "A", "A"); },
        [&](PopupResult result) { told.push_back(result); });
    StepSeconds(1);
    // A failed load opens nothing, so there is no button to tap in that case.
    if (!OpenPopups().empty()) Tap("BtnOK");
    StepSeconds(1);
  };
  show(Key::CommonPopup);
  PopupManager::FailLoads("CommonPopup");
  // Readied while the switch is on, so that this way of loading is tried under it as well as a
  // plain show.
  popups().Ready(Key::CommonPopup);
  show(Key::CommonPopup);
  EXPECT_FALSE(popups().IsBusy());
  EXPECT_FALSE(popups().BlackFilterActive());
  // Only the exact id is switched off: "CommonPopupS" begins with "CommonPopup" and still opens.
  show(Key::CommonPopupS);
  PopupManager::FailLoads(std::string(PopupManager::kEveryPopup));
  show(Key::CommonPopupS);
  PopupManager::FailLoads("");
  show(Key::CommonPopup);
  EXPECT_THAT(told,
              ElementsAre(PopupResult::OK, PopupResult::Failed, PopupResult::OK, PopupResult::Failed, PopupResult::OK));
  EXPECT_THAT(OpenPopups(), IsEmpty());
}

TEST_F(PopupManagerTest, DeletingClosesFirstAndWorksFromAPopupsOwnHandler) {
  const Ref<CommonPopup> own = Show("A");
  // The deletion runs inside the close notification of the very popup it removes, so the manager
  // has to get through its own closing while that popup is being deleted.
  own->OnClose.Add(own, [] { popups().DeletePopups(Key::CommonPopup); });
  Tap("BtnOK");
  EXPECT_FALSE(own);

  // A braced list is evaluated from left to right, so the popups open in the order B, C, D, E. The
  // stack mixes a hidden popup, two keys and several instances of one key.
  const std::vector<Ref<CommonPopup>> stack{Show("B"), Show("C", CloseType::Hide),
                                            Show("D", CloseType::Back, Key::CommonPopupS), Show("E")};
  popups().DeleteAll();
  // The top popup still exists right after the call, because it is closed before it is destroyed;
  // two seconds later every reference is empty.
  EXPECT_TRUE(stack.back());
  StepSeconds(2);
  for (const Ref<CommonPopup>& popup : stack) EXPECT_FALSE(popup);
  EXPECT_THAT(OpenPopups(), IsEmpty());
  EXPECT_FALSE(popups().BlackFilterActive());
}

TEST_F(PopupManagerTest, CloseAllAlsoClosesWhatIsHidden) {
  Show("A");
  Show("B", CloseType::Hide);
  Heard();
  popups().CloseAll();
  Settle();
  // A was already hidden by B, so it is told only that it closed, while B hears both.
  EXPECT_THAT(Heard(), ElementsAre("A closed", "B closed", "B hidden"));
  EXPECT_FALSE(popups().CurrentPopup());
  EXPECT_FALSE(popups().BlackFilterActive());
}

TEST_F(PopupManagerTest, MovesBetweenCanvasesWithItsPopups) {
  Show("A");
  EXPECT_FALSE(popups().ChangeCanvas("DefaultCanvas"));
  EXPECT_TRUE(popups().ChangeCanvas("UI Root/FrontCanvas"));
  EXPECT_TRUE(IsShown("FrontCanvas/PopupManager/CommonPopup"));
  TapBesidePopup();
  EXPECT_THAT(OpenPopups(), IsEmpty());
  popups().ChangeLastCanvas();
  // Goes back to the canvas used before the move, and the manager's object goes with it.
  EXPECT_TRUE(IsShown("NormalCanvas/PopupManager"));
}

// These popups hear the back key themselves, and wait for no frame until it comes; a press while another popup lies
// over them is the other's alone.
TEST_F(PopupManagerTest, APopupThatHearsTheBackKeyItselfRestsAndLeavesAPressToThePopupOverIt) {
  // The id and the component name are kept apart because they can differ, as with
  // `MenuNoticePopup` and `NoticePopup`. Each cast is to a reference, so a key that yields another
  // type throws instead of passing null.
  const struct {
    Key key;
    const char* component;
    Callback<PopupBase&> init;
  } cases[] = {
      {Key::ReviewOfferPopup, "ReviewOfferPopup",
       [](PopupBase& popup) { dynamic_cast<ReviewOfferPopup&>(popup).InitPopup(); }},
      {Key::MenuNoticePopup, "NoticePopup", [](PopupBase& popup) { dynamic_cast<NoticePopup&>(popup).InitPopup(); }},
      {Key::PresentCarnivalOPPopup, "PresentCarnivalOPPopup",
       [](PopupBase& popup) { dynamic_cast<PresentCarnivalOPPopup&>(popup).InitPopup(20001, {}, {}, nullptr); }},
  };
  for (const auto& [key, component, init] : cases) {
    const std::string id = AssetAddress(key).text;
    SCOPED_TRACE(id);
    Open(key, init);
    Settle();
    // A frame or two more ends what the opening began.
    StepFrames(2);
    EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
    EXPECT_FALSE(IsAwake(component));
    Show("Over");
    PressBack();
    // If both popups had heard the one press, the list would already be empty here.
    EXPECT_THAT(OpenPopups(), ElementsAre(id));
    PressBack();
    EXPECT_THAT(OpenPopups(), IsEmpty());
  }
}

// A popup readied ahead opens when one that is loaded would, builds nothing then, and is from then on like one built
// there.
TEST_F(PopupManagerTest, AReadiedPopupOpensWithNothingBuiltAndAsOneBuiltThen) {
  std::vector<std::vector<std::string>> seen;
  // The handlers hold a reference to an element of `seen`; without the reserved room, the second
  // `emplace_back` could move the first element and leave that reference dangling.
  seen.reserve(2);
  for (const bool readied : {false, true}) {
    SCOPED_TRACE(readied ? "readied" : "built when shown");
    const size_t before = Objects();
    if (readied) {
      popups().Ready(Key::CommonPopup);
      UntilBuilt(before);
      StepFrames(2);
      EXPECT_THAT(OpenPopups(), IsEmpty());
      EXPECT_FALSE(popups().BlackFilterActive());
      EXPECT_FALSE(IsShown("PopupManager/CommonPopup"));
    }
    const size_t ready = Objects();
    std::vector<std::string>& heard = seen.emplace_back();
    const auto handle = popups().Show<CommonPopup>(Key::CommonPopup, CloseType::Back, [&](CommonPopup& popup) {
      popup.InitPopup(CommonPopup::ButtonType::Ok, "Title", "Body");
      popup.OnOpend.Add(popup, [&] { heard.push_back("open"); });
      popup.OnClose.Add(popup, [&] { heard.push_back("closed"); });
    });
    // In the next frame, as a load would.
    EXPECT_FALSE(handle->IsDone());
    StepFrames();
    EXPECT_TRUE(handle->IsDone());
    if (readied) EXPECT_EQ(Objects(), ready);
    Settle();
    std::ranges::copy(Texts(), std::back_inserter(heard));
    // Counted from before the readying, so that both rounds give the same number if they end with
    // the same objects.
    heard.push_back(fmt::format("{} objects", Objects() - before));
    Tap("BtnOK");
    Settle();
    popups().DeleteAll();
    StepFrames(2);
    EXPECT_EQ(Objects(), before);
  }
  // Compares the order of notifications, the texts shown and the object count of the two rounds in
  // one go.
  EXPECT_EQ(seen[0], seen[1]);

  // One that is never shown goes with the others of its id, and readying it again while it waits builds no second.
  const size_t before = Objects();
  popups().Ready(Key::CommonPopupS);
  popups().Ready(Key::CommonPopupS);
  UntilBuilt(before);
  const size_t ready = Objects();
  // Asked again with an instance already waiting; the count must not grow.
  popups().Ready(Key::CommonPopupS);
  StepFrames(3);
  EXPECT_EQ(Objects(), ready);
  popups().DeleteAll();
  StepFrames(2);
  EXPECT_EQ(Objects(), before);
}

TEST_F(PopupManagerTest, WhileTheStateChangesNeitherTapsNorTheBackKeyGetThrough) {
  Show("A");
  // Taken before the state changes, so that the tap goes to a point on the screen where the button
  // is known to lie.
  const Vector2 button = Find("BtnOK")->transform().position();
  // The popup itself is open and at rest, so what holds back both inputs is the state step alone.
  GameStateManager::Instance().state.Reset(GameStateManager::StateStep::FadeOut);
  PressBack();
  Tap(button);
  EXPECT_THAT(OpenPopups(), ElementsAre("CommonPopup"));
}

}  // namespace
}  // namespace jorvel
