#include "engine/render/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>

#include "engine/render/gl/gpu.h"
#include "engine/render/render_system.h"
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

// Unless the GLX library is loaded, libepoxy searches the library path for it at every GL entry point it resolves.
TEST_F(WindowTest, LeavesTheGlxLibraryLoadedSoThatGlEntryPointsResolveWithoutASearch) {
  const bool loaded = dlopen(GlSurface::kGlxLibrary, RTLD_LAZY | RTLD_NOLOAD) != nullptr;
  EXPECT_TRUE(loaded || !dlopen(GlSurface::kGlxLibrary, RTLD_LAZY)) << "installed, but not loaded";
}

// The window and its context may be made on a thread of their own while the game starts: what draws meanwhile waits for
// them and draws in their context, and the window made then takes them up rather than making others.
class WindowOpening : public EngineTest {
 protected:
  WindowOpening() : EngineTest({.screenSize = {200, 400}}) { SDL_setenv("SDL_VIDEODRIVER", "offscreen", true); }
};

TEST_F(WindowOpening, WhatDrawsMeanwhileWaitsAndTheWindowTakesUpTheSameContext) {
  const Window::Opening opening = Window::BeginOpening("Test", Vector2Int(400, 200));
  EXPECT_TRUE(Gpu::IsOpening());
  const Texture picture(Bitmap(4, 4, Color32::White()));
  const uint64_t drawn = Gpu::Get().RevisionOf(picture);
  EXPECT_FALSE(Gpu::IsOpening());
  SDL_Window* const made = Gpu::Get().surface().window();

  Window window("Test", Vector2Int(400, 200));
  EXPECT_EQ(Gpu::Get().surface().window(), made);
  EXPECT_EQ(Gpu::Get().RevisionOf(picture), drawn) << "the picture had to be sent to another context";
  window.Present();
  EXPECT_EQ(window.presentedFrames(), 1);
}

// As when the start fails before the window is made, whether or not something drew meanwhile: no thread is left making
// a window, and no window is left open.
TEST_F(WindowOpening, AnOpeningThatNoWindowTookUpIsClosedWhenDropped) {
  for (const bool drawnMeanwhile : {false, true}) {
    {
      const Window::Opening opening = Window::BeginOpening("Test", Vector2Int(400, 200));
      if (drawnMeanwhile) Gpu::Get().RevisionOf(Texture(Bitmap(4, 4, Color32::White())));
    }
    EXPECT_FALSE(Gpu::IsOpen()) << drawnMeanwhile;
  }
}

// In a window of a real display, whose back buffer the driver keeps across a swap (Mesa does in Xvfb), a present copies
// into it only what was repainted; the window must still hold the whole picture, after a change, an exposure and a
// resize. ctest runs it under Xvfb (Desktop.*), with SDL_VIDEODRIVER=x11; elsewhere there is nothing to see.
class WindowOnDisplay : public EngineTest {
 protected:
  WindowOnDisplay() : EngineTest({.screenSize = {200, 400}}) { RenderSystem::Get().Add(&mBoxes); }
  ~WindowOnDisplay() override { RenderSystem::Get().Remove(&mBoxes); }

  // Two white boxes on the overlay, one of which moves.
  class Boxes final : public Drawable {
   public:
    void Draw(DrawList& list) override {
      if (!list.isOverlay()) return;
      list.BeginItem(0, {});
      Mesh mesh;
      mesh.AddRect({20, 300, 60, 60}, {0, 0, 1, 1});
      mesh.AddRect({moving.x, moving.y, 30, 30}, {0, 0, 1, 1}, Color32{255, 0, 0, 255});
      list.Add(mesh, Matrix4(1), {&white});
    }

    Texture white{Bitmap(4, 4, Color32::White())};
    Vector2 moving{100, 100};
  };

  // What the window's back buffer holds, which after a present that kept it is what the window shows.
  static Bitmap Shown(Vector2Int size) {
    Gpu::Get().SetTarget(nullptr);
    Bitmap pixels(size.x, size.y);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.Row(0));
    pixels.FlipVertically();
    return pixels;
  }

  void Present(std::optional<SDL_Event> event = {}) {
    if (event) SDL_PushEvent(&*event);
    mWindow->PumpEvents();
    StepFrames();
    mWindow->Present();
  }

  Boxes mBoxes;
  std::optional<Window> mWindow;
};

TEST_F(WindowOnDisplay, HoldsTheWholePictureThoughAPresentCopiesOnlyWhatChanged) {
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  if (!SDL_getenv("DISPLAY") || !driver || std::string_view(driver) != "x11") GTEST_SKIP() << "needs an X display";
  mWindow.emplace("Test", Vector2Int(200, 400));
  ASSERT_TRUE(mWindow->isOnDisplay());
  EXPECT_EQ(Gpu::Get().surface().backBufferAge(), 1) << "Mesa keeps the back buffer of an X window";
  Vector2Int size(200, 400);
  // What the first swap at a new size showed cannot be read back: the buffer that it gives back is made anew.
  const struct {
    const char* step;
    std::function<void()> make;
    bool readable = true;
  } steps[] = {
      {"the first present", [&] { Present(); }},
      {"a box moved",
       [&] {
         mBoxes.moving = {110, 150};
         Present();
       }},
      {"moved again",
       [&] {
         mBoxes.moving = {40, 40};
         Present();
       }},
      {"exposed", [&] { Present(SDL_Event{.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_EXPOSED}}); }},
      {"resized",
       [&] {
         size = {300, 400};
         SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), size.x, size.y);
         ASSERT_TRUE(StepUntil([&] {
           Present();
           Vector2Int drawable;
           SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &drawable.x, &drawable.y);
           return drawable == size;
         }));
       },
       false},
      {"moved after the resize",
       [&] {
         mBoxes.moving = {120, 200};
         Present();
       }},
  };
  for (const auto& each : steps) {
    each.make();
    if (each.readable) EXPECT_TRUE(Shown(size) == RenderSystem::Get().CaptureScreen(size)) << each.step;
  }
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
