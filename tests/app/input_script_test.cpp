// The input script that `jorvel` plays for benchmarks: what it refuses to read, and how its lines play in the game.
#include "app/input_script.h"

#include <fstream>

#include "engine/input/input.h"
#include "engine/scene/time.h"
#include "game/puzzle/puzzle_game.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/settings.h"
#include "support/launch_test.h"

namespace jorvel {
namespace {

// Each call overwrites the same file, so a script has to be read before the next one is written.
std::filesystem::path Written(const std::string& text) {
  const std::filesystem::path file = Settings::Current().DataFolder() / "input.script";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
  return file;
}

TEST(InputScriptReadTest, NamesTheLineThatIsNoCommandOrDoesNotFitIt) {
  // Each pair is a line and the end of the message it must cause. A command's name can be several
  // words: "until popup" is known and lacks its argument, while "until" alone is no command.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"jump 3", ":2: there is no command \"jump\""},
      {"tap 100", ":2: tap takes 2 numbers, none negative"},
      {"tap 100 200 300", ":2: tap takes 2 numbers, none negative"},
      {"drag 1 2 3 4", ":2: drag takes 5 numbers, none negative"},
      {"wait -1", ":2: wait takes 1 numbers, none negative"},
      {"wait soon", ":2: wait takes 1 numbers, none negative"},
      {"mark", ":2: mark takes one word"},
      {"until state City Title", ":2: until state takes one word"},
      {"until popup", ":2: until popup takes one word"},
      {"back now", ":2: back takes nothing"},
      {"until", ":2: there is no command \"until\""},
      {"play until popup", ":2: play until popup takes one word"},
  };
  for (const auto& [line, error] : cases) {
    // The comment ahead puts the bad line second, so the expected ":2:" also shows that comment
    // lines are counted.
    const std::filesystem::path file = Written(fmt::format("# one line before\n{}\n", line));
    try {
      InputScript::Read(file);
      // Reached only when nothing was thrown. It does not end the test, so the remaining cases
      // still run.
      ADD_FAILURE() << line << " was read";
    } catch (const ValueError& thrown) {
      EXPECT_THAT(thrown.what(), testing::EndsWith(std::string(error))) << line;
    }
  }
  // A file that does not exist is refused with the same exception type as a bad line.
  EXPECT_THROW(InputScript::Read(Settings::Current().DataFolder() / "none.script"), ValueError);
}

class InputScriptTest : public LaunchTest {
 protected:
  InputScriptTest() { LaunchIdle(); }

  // Starts the text on the engine's own InputScript and returns that object, so a test can ask it
  // later whether it failed. The callback holds this fixture and the marks go to its stream, so
  // both must live as long as the script plays.
  InputScript& Start(const std::string& text) {
    InputScript& script = Engine::Get<InputScript>();
    // The frames shown are the marks so far, so that each mark tells its place; its time is noted as it is read.
    script.Start(
        InputScript::Read(Written(text)),
        [this] {
          // Noted before the size is returned, so the first mark reads 1 and mMarkTimes[0] is its
          // time.
          mMarkTimes.push_back(Time::realTime());
          return mMarkTimes.size();
        },
        mMarks);
    return script;
  }

  std::ostringstream mMarks;
  std::vector<double> mMarkTimes;
};

TEST_F(InputScriptTest, PlaysItsGesturesAtTheScreensPointsAndWaitsOnTheGamesClock) {
  const InputScript& script = Start(
      "until state Debug  # start-up has settled\nuntil no popup\nmark start\nwait 1.5\ntap 100 200\nmark tapped\n"
      "drag 100 200 300 250 0.5\nback\nquit\nmark never\n");
  std::vector<std::pair<TouchPhase, Vector2>> touches;
  int dragFrames = 0;
  bool backKey = false;
  // Looks at the input on each pass until the script's quit takes effect, since touches and the
  // back key show only for the frames they last.
  Until([&] {
    for (const Touch& touch : Input::Get().touches()) {
      // Only the other phases are kept, so a tap adds two entries and a drag two more, however
      // many frames the finger moves or rests.
      if (touch.phase != TouchPhase::Moved && touch.phase != TouchPhase::Stationary) {
        touches.emplace_back(touch.phase, touch.position);
      }
    }
    // The list has three entries from the drag's start until its end adds the fourth, so this
    // counts the frames for which the finger is down.
    dragFrames += touches.size() == 3 ? 1 : 0;
    backKey |= Input::Get().backKeyPressed();
    return Engine::Current().quitRequested();
  });

  // Time goes on after the quit, so a script that did not stop there would have written its last
  // mark.
  Play("wait 1");
  EXPECT_FALSE(script.failed());
  EXPECT_EQ(mMarks.str(), "mark start 1\nmark tapped 2\n");
  ASSERT_EQ(mMarkTimes.size(), 2u);
  // The tap lies between the two marks as well, and its frames have to fit into the tolerance of
  // four steps.
  EXPECT_NEAR(mMarkTimes[1] - mMarkTimes[0], 1.5, 4 * Engine::kFixedStep);
  // From the top left of the 691 x 1383 screen, as the driver's points.
  const Vector2 tap(100, 1183);
  // Input counts y from the bottom, the script from the top: 1383 - 200 = 1183 for the tap and
  // 1383 - 250 = 1133 here.
  const Vector2 dragEnd(300, 1133);
  using Phase = TouchPhase;
  EXPECT_THAT(touches, testing::ElementsAre(std::pair(Phase::Began, tap), std::pair(Phase::Ended, tap),
                                            std::pair(Phase::Began, tap), std::pair(Phase::Ended, dragEnd)));
  EXPECT_NEAR(dragFrames, 0.5 / Engine::kFixedStep, 3);
  EXPECT_TRUE(backKey);
}

TEST_F(InputScriptTest, WaitsForAPopupUntilItHasOpenedAndEndsTheGameWhenAWaitIsInVain) {
  const InputScript& script = Start("until popup CommonPopup\nmark shown\nuntil state Title\nmark never\n");
  // No popup is open yet, so a second must pass without the first mark.
  Play("wait 1");
  EXPECT_EQ(mMarks.str(), "");
  PopupManager::Instance().Show(AddressableKeyEnum::CommonPopup, PopupManager::CloseType::Back);
  Until([&] { return !mMarkTimes.empty(); });
  // The mark has just been written, so a popup still in its opening tween here would mean that the
  // wait ended too early.
  EXPECT_FALSE(PopupManager::Instance().CurrentPopup()->IsTweenig());

  // The wait for Title began about when the mark was written, and nothing here brings that state.
  // This stops one second short of the script's patience, and the two seconds below end one second
  // past it.
  Play(fmt::format("wait {}", InputScript::kPatienceSeconds - 1));
  EXPECT_FALSE(script.failed());
  EXPECT_FALSE(Engine::Current().quitRequested());
  Play("wait 2");
  EXPECT_TRUE(script.failed());
  EXPECT_TRUE(Engine::Current().quitRequested());
  EXPECT_EQ(mMarks.str(), "mark shown 1\n");
}

TEST_F(InputScriptTest, ClosesPopupsByTheBackKeyUntilNoneHasComeForAWhile) {
  PopupManager& popups = PopupManager::Instance();
  popups.Show(AddressableKeyEnum::CommonPopup, PopupManager::CloseType::Back);
  Start("close popups\nmark calm\n");
  Until([&] { return popups.GetActivePopupCount() == 0 && !popups.IsBusy(); });
  // One that comes later, as news does once its request is answered, is closed too.
  Play("wait 2");
  // The command must still be running two seconds after the first popup closed, or nothing would
  // close this one.
  popups.Show(AddressableKeyEnum::CommonPopup, PopupManager::CloseType::Back);
  // The popup has to be counted as open first; otherwise the next condition could already hold
  // before it appears.
  Until([&] { return popups.GetActivePopupCount() == 1; });
  Until([&] { return popups.GetActivePopupCount() == 0 && !popups.IsBusy(); });
  const double closed = Time::realTime();
  Until([&] { return !mMarkTimes.empty(); });
  // The calm is measured from the second popup's closing, so a late popup starts the count again.
  EXPECT_NEAR(mMarkTimes[0] - closed, InputScript::kCalmSeconds, 2 * Engine::kFixedStep);
}

// The first stage, with its lesson's first tap on the red group and its words, is played to its win by the board's
// largest groups alone.
TEST_F(InputScriptTest, PlaysABoardByItsLargestGroupsUntilThePopupOpens) {
  // The stage is entered before the script starts, so that the game object can be found below and
  // its board is there to play.
  Play("stage 1001001");
  const InputScript& script = Start("play until popup PuzzleWinPopup\nmark won\n");
  const Ref<PuzzleGame> game = SceneObject::FindOfType<PuzzleGame>();
  ASSERT_TRUE(game);
  // A failed script also ends this wait, so the failure shows in the next check and not as a wait
  // without end.
  Until([&] { return !mMarkTimes.empty() || script.failed(); });
  EXPECT_FALSE(script.failed());
  // The win is checked on the game itself as well as by the popup, which is what ends the script's
  // play.
  EXPECT_TRUE(game->mClinchedWin);
  EXPECT_EQ(PopupManager::Instance().CurrentPopup()->Id(), "PuzzleWinPopup");
}

}  // namespace
}  // namespace jorvel
