/*
 * Works the AR photo editor by touch: picking stamps and frames from a palette, dragging, deleting
 * and undoing them, and leaving. The fixture puts its own decoration table in place, then
 * activates the screen and waits until it is no longer busy. Placing, moving and deleting each add
 * an entry to one edit history, and undo takes them off from the newest. Decorations taken away
 * are hidden, not destroyed, which is why undo can bring them back and why the tests can hold
 * references to them throughout.
 */
#include "game/photo/ar/ar_edit_screen.h"

#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_utility.h"
#include "game/core/time/date_time_util.h"
#include "game/master/collection/ar_decoration_datas.h"
#include "game/master/master_tables.h"
#include "game/ui/popups/popup_manager.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using Mode = AREditScreen::DecorateMode;
using State = AREditScreen::State;
using Edit = AREditScreen::EditMode;
using testing::ElementsAre;

// A palette of stamps whose ids and orders run against each other, one that starts this second, one that ended a
// second ago, one whose picture the atlas lacks, and two frames.
class AREditScreenTest : public ScreenTest {
 protected:
  AREditScreenTest() {
    // Read once, so that the start of StampFlower and the end of StampNote are set against the
    // same second.
    const double now = static_cast<double>(DateTimeUtil::NowSeconds());
    constexpr double kLater = 4102444800;
    auto table = std::make_shared<ARDecorationDatas>();
    // A row holds id, order, picture name, start and end. List 0 holds the stamps, list 1 the
    // frames.
    table->dict[0].datas = {{5, 1, "StampStar", 0, kLater},  {2, 9, "StampHeart", 0, kLater},
                            {9, 0, "StampPaw", 0, kLater},   {7, 3, "StampFlower", now, kLater},
                            {8, 2, "StampNote", 0, now - 1}, {6, 4, "NoSuchStamp", 0, kLater}};
    table->dict[1].datas = {{102, 1, "FrameConfetti", 0, kLater}, {101, 2, "FrameFlowers", 0, kLater}};
    // The table has to be in place before the screen builds its palette from it.
    Masters().mARDecorationDatas = table;

    mScreen = Place("ar/AREditScreen")->GetComponent<AREditScreen>();
    mScreen->OnBackToMode().Subscribe([this] { ++mBacks; });
    mScreen->Activate(true, nullptr);
    // Activation takes some frames, and taps before its end could be lost. EXPECT is used because
    // ASSERT returns from the function, which a constructor does not allow.
    EXPECT_TRUE(StepUntil([this] { return !mScreen->IsBusy(); }));
  }

  static Vector2 CenterOf(Transform& rect) { return RectUtility::ScreenRect(rect).center(); }

  // Places a decoration by tapping its palette entry, and returns it. The id must be on offer: 8
  // has ended and has no entry. Frames lie behind their own tab, so that is opened first, and the
  // stamp tab is restored for the next call. The newest history entry names the decoration just
  // placed.
  AREditScreen::DecorateItem& PlaceFrom(int paletteId) {
    const auto& entries = mScreen->PaletteEntries();
    if (entries.at(paletteId)->DecorateType == Mode::Frame) Tap("Tabs/Frame");
    Tap(CenterOf(entries.at(paletteId)->m_Image->transform()));
    Tap("Tabs/Stamp");
    return *mScreen->Decorations().at(mScreen->EditHistory().top());
  }
  // Settles first, because the start point is taken from where the stamp is now, and again
  // afterwards so that the drop is handled before the caller looks.
  void Drag(const AREditScreen::DecorateItem& stamp, Vector2 by) {
    Settle();
    const Vector2 from = CenterOf(*stamp.m_CacheTransform);
    Input::Get().QueueDrag(from, from + by, 12, 6);
    Settle();
  }
  void TapOn(const AREditScreen::DecorateItem& stamp) { Tap(CenterOf(*stamp.m_CacheTransform)); }
  void Undo() { Tap("Tools/BtnUndo"); }
  static Vector2 Where(const AREditScreen::DecorateItem& stamp) { return stamp.m_CacheTransform->anchoredPosition(); }
  static float Alpha(const AREditScreen::DecorateItem& item) { return item.m_CanvasGroup->alpha(); }

  Ref<AREditScreen> mScreen;
  int mBacks = 0;
};

// By order the stamps would run 9, 5, 7, 6, 2; by id they run 2, 5, 6, 7, 9. Stamp 7, which starts
// this very second, is already offered, and 8 is not.
TEST_F(AREditScreenTest, ThePaletteOffersWhatIsValidNowInTheOrderOfTheIds) {
  std::vector<int> ids;
  for (const auto& [id, entry] : mScreen->PaletteEntries()) ids.push_back(id);
  EXPECT_THAT(ids, ElementsAre(2, 5, 6, 7, 9, 101, 102));

  std::vector<std::string> stamps;
  for (Transform* cell : Find("Stamps/Viewport/Content")->transform().children()) {
    // An entry without a picture keeps its cell, marked "-" here, so the stamps after it do not
    // move up.
    const auto& sprite = cell->GetComponent<Image>()->sprite();
    stamps.push_back(sprite ? sprite->name() : "-");
  }
  EXPECT_THAT(stamps, ElementsAre("StampHeart", "StampStar", "-", "StampFlower", "StampPaw"));
  EXPECT_TRUE(IsShown("Stamps/Viewport/Content"));
  // The frames' list is there from the start but transparent while the stamp tab is open.
  EXPECT_EQ(Find<CanvasGroup>("Palette/Frames")->alpha(), 0);
}

// Two placings and two moves make four entries, and four undos take them back: (50, 100) to (80,
// 40), to (0, 0), then the stamp, then the frame.
TEST_F(AREditScreenTest, AStampIsDraggedAndEachChangeIsTakenBackInTurnDownToTheDecorationBefore) {
  const AREditScreen::DecorateItem& frame = PlaceFrom(101);
  const AREditScreen::DecorateItem& stamp = PlaceFrom(2);
  EXPECT_EQ(Where(stamp), Vector2(0, 0));
  // A tap that does not move the stamp records nothing.
  TapOn(stamp);
  EXPECT_EQ(mScreen->EditHistory().size(), 2u);
  EXPECT_EQ(mScreen->CurrentState(), State::Idle);

  Drag(stamp, {80, 40});
  // In this layout a drag moves the stamp by the same amount as the finger, and the second drag
  // adds to the first: 80 - 30 and 40 + 60 give (50, 100).
  EXPECT_EQ(Where(stamp), Vector2(80, 40));
  Drag(stamp, {-30, 60});
  EXPECT_EQ(Where(stamp), Vector2(50, 100));
  EXPECT_EQ(mScreen->EditHistory().size(), 4u);
  Shot("ar_edit_dragged");

  Undo();
  EXPECT_EQ(Where(stamp), Vector2(80, 40));
  Undo();
  EXPECT_EQ(Where(stamp), Vector2(0, 0));
  EXPECT_TRUE(stamp.IsShown());
  Undo();
  EXPECT_FALSE(stamp.IsShown());
  EXPECT_EQ(Alpha(stamp), 0);
  EXPECT_TRUE(frame.IsShown());
  Undo();
  EXPECT_FALSE(frame.IsShown());
  // Nothing is left to take back.
  Undo();
  EXPECT_TRUE(mScreen->EditHistory().empty());
  // Both are still held, merely hidden, after everything has been undone.
  EXPECT_EQ(mScreen->Decorations().size(), 2u);
}

// A deletion needs the press and the release on the same stamp, so sliding off is the way to
// change one's mind.
TEST_F(AREditScreenTest, InDeleteModeAStampGoesOnlyWhenTheFingerLiftsOverItAndUndoBringsItBack) {
  const AREditScreen::DecorateItem& stamp = PlaceFrom(5);
  Drag(stamp, {100, -50});
  Tap("Tools/BtnDelete");
  EXPECT_EQ(mScreen->CurrentMode(), Edit::Delete);
  EXPECT_EQ(Find("Tools/BtnDelete")->GetComponent<Graphic>()->color(), AREditScreen::kDeleteModeTint);

  // Sliding off before lifting deletes nothing and records nothing.
  Drag(stamp, {0, 300});
  EXPECT_TRUE(stamp.IsShown());
  // The two are the placing and the drag made before delete mode; the slide added none.
  EXPECT_EQ(mScreen->EditHistory().size(), 2u);
  EXPECT_EQ(mScreen->CurrentState(), State::Idle);

  TapOn(stamp);
  EXPECT_FALSE(stamp.IsShown());
  // One placed in delete mode goes at the first press.
  const AREditScreen::DecorateItem& another = PlaceFrom(9);
  TapOn(another);
  EXPECT_FALSE(another.IsShown());

  // The first undo brings the second stamp back, the next takes back its placing, so it is hidden
  // again. The third reaches the first stamp's deletion and returns it to where it had been
  // dragged.
  Undo();
  Undo();
  EXPECT_FALSE(another.IsShown());
  Undo();
  EXPECT_TRUE(stamp.IsShown());
  EXPECT_EQ(Where(stamp), Vector2(100, -50));

  // Placing and undoing have not ended delete mode; the same button does, and takes its tint off.
  Tap("Tools/BtnDelete");
  EXPECT_EQ(mScreen->CurrentMode(), Edit::Decorate);
  EXPECT_EQ(Find("Tools/BtnDelete")->GetComponent<Graphic>()->color(), Color::White());
}

TEST_F(AREditScreenTest, AFrameFadesInAndOutAndNoPressDeletesIt) {
  const AREditScreen::DecorateItem& frame = PlaceFrom(102);
  // The frame is already placed but still fading in, so it is not yet opaque; 0.6 seconds is
  // enough to finish.
  EXPECT_LT(Alpha(frame), 1);
  StepSeconds(0.6);
  EXPECT_EQ(Alpha(frame), 1);
  Shot("ar_edit_frame");
  const Vector2 photo = CenterOf(Find("Photo")->transform());
  // Each round ends by tapping the delete button, so the first presses the photo in decorate mode
  // and the second in delete mode, and the screen is back in decorate mode afterwards.
  for (const char* mode : {"decorate", "delete"}) {
    SCOPED_TRACE(mode);
    Tap(photo);
    EXPECT_TRUE(frame.IsShown());
    Tap("Tools/BtnDelete");
  }
  // The presses recorded nothing, so a single undo reaches the frame's placing. It is caught half
  // faded at 0.25 seconds and gone by 0.65.
  Undo();
  StepSeconds(0.25);
  EXPECT_GT(Alpha(frame), 0);
  EXPECT_LT(Alpha(frame), 1);
  StepSeconds(0.4);
  EXPECT_EQ(Alpha(frame), 0);
}

// Leaving needs a yes. Cancelling the question returns to Idle, while OK reports back once and
// makes the screen transparent without destroying it.
TEST_F(AREditScreenTest, BackAsksFirstAndLeavesTheDecorationsForTheNextVisit) {
  const AREditScreen::DecorateItem& stamp = PlaceFrom(7);
  PressBack();
  EXPECT_THAT(Texts(), testing::Contains("Leave and throw away your decorations?"));
  EXPECT_EQ(mScreen->CurrentState(), State::ShowDialog);
  Tap("BtnCancel");
  EXPECT_EQ(mScreen->CurrentState(), State::Idle);

  Tap("Top/BtnBack");
  Tap("BtnOK");
  EXPECT_EQ(mScreen->CurrentState(), State::Back);
  EXPECT_EQ(mBacks, 1);
  EXPECT_EQ(mScreen->GetComponent<CanvasGroup>()->alpha(), 0);

  // The stamp from the last visit is still shown, although the question spoke of throwing
  // decorations away.
  mScreen->Activate(true, nullptr);
  EXPECT_EQ(mScreen->CurrentState(), State::Idle);
  EXPECT_TRUE(stamp.IsShown());
}

TEST_F(AREditScreenTest, HelpOpensTheGamesPageAndTheScreenTakesInputAgainOnceItIsOpen) {
  Tap("Top/BtnHelp");
  UntilPopup(Key::FullScreenWebViewPopup);
  // The state turns Idle while the page is still open, so the screen does not wait for it to
  // close.
  EXPECT_TRUE(StepUntil([this] { return mScreen->CurrentState() == State::Idle; }));
  // The key closes the page and goes no further: the screen does not ask its own question about
  // leaving.
  PressBack();
  EXPECT_THAT(OpenPopups(), testing::IsEmpty());
  // Nothing in the way of an undo with nothing to take back.
  Undo();
  EXPECT_EQ(mScreen->CurrentState(), State::Idle);
}

// A dialog that cannot be loaded leaves the screen taking input, not waiting for ever on an answer.
TEST_F(AREditScreenTest, HelpAndBackLeaveTheScreenTakingInputWhenTheirDialogCannotBeLoaded) {
  // The forced failure is set on PopupManager as a whole and would reach into later tests, so a
  // destructor ends it however this one finishes.
  struct LoadAgain {
    ~LoadAgain() { PopupManager::FailLoads(""); }
  } loadAgain;
  const std::pair<const char*, const char*> cases[] = {{"Top/BtnHelp", "FullScreenWebViewPopup"},
                                                       {"Top/BtnBack", "CommonPopupSS"}};
  for (const auto& [button, popup] : cases) {
    SCOPED_TRACE(button);
    PopupManager::FailLoads(popup);
    Tap(button);
    // Gives the failed load time to come back to the screen. A question that could not be shown
    // must not count as a yes, so no back is reported.
    StepSeconds(1);
    EXPECT_EQ(mScreen->CurrentState(), State::Idle);
    EXPECT_EQ(mBacks, 0);
  }
  PopupManager::FailLoads("");
  Tap("Top/BtnBack");
  EXPECT_EQ(mScreen->CurrentState(), State::ShowDialog) << "the question shows again once it can";
}

// The palette is 300 high when low and 560 when raised. Tapped on its way down, it has to turn
// round from where it is and end at 560, not finish the descent first.
TEST_F(AREditScreenTest, TheArrowRaisesAndLowersThePaletteAndTurnsBackMidway) {
  const auto height = [] { return Find("Palette")->transform().rect().height; };
  EXPECT_FLOAT_EQ(height(), 300);
  Tap("Palette/BtnArrow");
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(height(), 560);
  EXPECT_EQ(Find("Palette/BtnArrow")->transform().localScale().y, 1);
  Shot("ar_edit_palette_open");

  // Past the buttons' cool time, and before the window is down.
  Tap("Palette/BtnArrow");
  StepSeconds(0.25);
  const float midway = height();
  EXPECT_LT(midway, 560);
  EXPECT_GT(midway, 300);
  Tap("Palette/BtnArrow");
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(height(), 560);
  EXPECT_EQ(mScreen->WindowHeightMode(), AREditScreen::MinMax::Max);
}

// The helpers find things by node path, not by text, so they work the same in any language.
TEST_F(AREditScreenTest, LooksTheSameInJapanese) {
  UseLanguage(LANGUAGE::JAPANESE);
  PlaceFrom(101);
  PlaceFrom(2);
  PlaceFrom(7);
  // Lets the frame finish fading in, so that the picture is the same on each run.
  StepSeconds(0.6);
  EXPECT_THAT(Texts(), testing::IsSupersetOf({"スタンプ", "フレーム", "もどす"}));
  Shot("ar_edit_ja");
  PressBack();
  EXPECT_THAT(Texts(), testing::Contains("デコレーションをすてて\nもどりますか？"));
  Shot("ar_edit_leave_ja");
}

}  // namespace
}  // namespace jorvel
