#include "engine/render/window.h"

#include <SDL.h>

#include "support/engine_test.h"

namespace jorvel {
namespace {

// A window of 400 x 200 shows the screen of 200 x 400 at half its size, from x = 150 to 250.
class WindowTest : public EngineTest {
 protected:
  WindowTest() : EngineTest({.screenSize = {200, 400}}) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", true);
    mWindow.emplace("Test", Vector2Int(400, 200));
  }

  void Send(SDL_Event event) {
    SDL_PushEvent(&event);
    mWindow->PumpEvents();
    StepFrames();
    mWindow->Present();
  }

  void Mouse(SDL_EventType type, int x, int y) {
    Send({.button = {.type = type, .button = SDL_BUTTON_LEFT, .x = x, .y = y}});
  }

  std::optional<Window> mWindow;
};

TEST_F(WindowTest, ClicksArriveInScreenUnitsAndTheBarsTakeNone) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 10);
  EXPECT_EQ(Input::Get().touchCount(), 0);
  Mouse(SDL_MOUSEBUTTONUP, 100, 10);

  Mouse(SDL_MOUSEBUTTONDOWN, 185, 10);
  ASSERT_EQ(Input::Get().touchCount(), 1);
  EXPECT_LT(glm::distance(Input::Get().touches()[0].position, Vector2(71, 379)), 0.01f);
}

TEST_F(WindowTest, MinimisingTakesTheFingersAwayButLosingFocusDoesNot) {
  Mouse(SDL_MOUSEBUTTONDOWN, 200, 50);
  Send({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_FOCUS_LOST}});
  EXPECT_FALSE(mWindow->isMinimised());
  Send({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_MINIMIZED}});
  EXPECT_TRUE(mWindow->isMinimised());
  ASSERT_EQ(Input::Get().touchCount(), 1);
  EXPECT_EQ(Input::Get().touches()[0].phase, TouchPhase::Canceled);
  Send({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_RESTORED}});
  EXPECT_FALSE(mWindow->isMinimised());
}

TEST_F(WindowTest, EscapeIsTheBackKeyUnlessTheInputMethodIsComposing) {
  const SDL_Event escape{.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_ESCAPE}}};
  Send({.edit = {.type = SDL_TEXTEDITING, .text = "ka"}});
  Send(escape);
  EXPECT_FALSE(Input::Get().backKeyPressed());
  Send({.edit = {.type = SDL_TEXTEDITING}});
  Send(escape);
  EXPECT_TRUE(Input::Get().backKeyPressed());
}

TEST_F(WindowTest, ShowsAFrameOnlyWhenTheScreenChangedOrTheWindowLostItsPixels) {
  // The window's own events at its opening show it once.
  Send({});
  const uint64_t first = mWindow->presentedFrames();
  Send({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_FOCUS_GAINED}});
  Send({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_FOCUS_LOST}});
  EXPECT_EQ(mWindow->presentedFrames(), first);
  Send({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_EXPOSED}});
  EXPECT_EQ(mWindow->presentedFrames(), first + 1);
  Send({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_MINIMIZED}});
  Send({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_RESTORED}});
  EXPECT_EQ(mWindow->presentedFrames(), first + 2);
}

TEST(WindowSync, AsksForAdaptiveSyncThenForEveryRefreshAndTakesWhatTheDriverGives) {
  using Sync = GlSurface::Sync;
  const struct {
    std::vector<int> offered;
    Sync expected;
    std::vector<int> asked;
  } drivers[] = {
      {{-1, 1, 0}, Sync::Adaptive, {-1}},
      {{1, 0}, Sync::EveryRefresh, {-1, 1}},
      {{0}, Sync::None, {-1, 1}},
  };
  for (const auto& driver : drivers) {
    std::vector<int> asked;
    const Sync chosen = GlSurface::ChooseSync([&](int interval) {
      asked.push_back(interval);
      return std::ranges::find(driver.offered, interval) != driver.offered.end();
    });
    EXPECT_EQ(chosen, driver.expected) << driver.offered.size();
    EXPECT_EQ(asked, driver.asked) << driver.offered.size();
  }
}

}  // namespace
}  // namespace jorvel
