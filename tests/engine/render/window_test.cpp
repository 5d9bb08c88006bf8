#include "engine/render/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>

#include "engine/render/gl/gpu.h"
#include "engine/render/render_system.h"
#include "engine/render/window_surface.h"
#include "support/engine_test.h"
#include "support/gl_refusals.h"
#include "support/logged_errors.h"
#include "support/x_window.h"

namespace jorvel {
namespace {

// Boxes on the overlay, each a tint of one white picture.
class OverlayBoxes : public Drawable {
 public:
  void Draw(DrawList& list) override {
    if (!list.isOverlay()) return;
    list.BeginItem(0, {});
    Mesh mesh;
    AddBoxes(mesh);
    list.Add(mesh, Matrix4(1), {&mWhite});
  }

 private:
  virtual void AddBoxes(Mesh& mesh) const = 0;

  Texture mWhite{Bitmap(4, 4, Color32::White())};
};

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

// Where GL draws on the processor, a frame is read from the picture into the window's surface, whose rows run from the
// top, in the surface's order of channels. The offscreen driver's surface is in memory. It takes no picture of another
// size, nor one that GL does not read, which would show what was read before as this frame.
TEST_F(WindowTest, TheSurfaceTakesThePictureTheRightWayUpAndNoneOfAnotherSizeOrUnread) {
  WindowSurface surface(Gpu::Get().surface().window());
  Bitmap halves(400, 200, Color32{255, 0, 0, 255});
  for (int y = 100; y < 200; ++y) {
    for (int x = 0; x < 400; ++x) halves.SetPixel(x, y, Color32{0, 0, 255, 255});
  }
  ASSERT_TRUE(surface.Show(Texture(halves), {}, true, {})) << surface.failure();
  const SDL_Surface& shown = *SDL_GetWindowSurface(Gpu::Get().surface().window());
  const auto colourAt = [&](int x, int y) {
    Color32 colour{0, 0, 0, 255};
    const auto* row = static_cast<const uint8_t*>(shown.pixels) + static_cast<ptrdiff_t>(y) * shown.pitch;
    SDL_GetRGB(reinterpret_cast<const uint32_t*>(row)[x], shown.format, &colour.r, &colour.g, &colour.b);
    return colour;
  };
  EXPECT_EQ(colourAt(10, 10), halves.Pixel(10, 10));
  EXPECT_EQ(colourAt(390, 190), halves.Pixel(390, 190));

  EXPECT_FALSE(surface.Show(Texture(Bitmap(200, 400, Color32::White())), {}, true, {}));
  EXPECT_THAT(surface.failure(), testing::HasSubstr("400 x 200"));

  {
    const GlRefusal refusal(GlRefusal::Of::Reads);
    EXPECT_FALSE(surface.Show(Texture(Bitmap(400, 200, Color32::White())), {}, true, {}));
  }
  EXPECT_EQ(surface.failure(),
            "its picture cannot be read (cannot draw: reading back 400 x 200 pixels failed (GL_INVALID_OPERATION))");
  EXPECT_EQ(colourAt(10, 10), halves.Pixel(10, 10));
}

// A surface that fails for good, as one lost, one made anew at another size than the picture, or one of a layout that
// cannot take it, leaves that frame and those after to the GL swap, and the window says so once.
TEST_F(WindowTest, ASurfaceThatFailsLeavesTheFramesToTheSwapAndTheWindowSaysSoOnce) {
  SDL_Window* const window = Gpu::Get().surface().window();
  const auto made = [](int width, uint32_t format) {
    return std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>(
        SDL_CreateRGBSurfaceWithFormat(0, width, 200, SDL_BITSPERPIXEL(format), format), SDL_FreeSurface);
  };
  const auto narrower = made(300, SDL_PIXELFORMAT_XRGB8888);
  const auto indexed = made(400, SDL_PIXELFORMAT_INDEX8);
  const struct {
    SDL_Surface* surface;
    const char* failure;
  } failing[] = {
      {nullptr, "the window has no surface"},
      {narrower.get(), "its surface of 300 x 200 does not match its 400 x 200 pixels"},
      {indexed.get(), "its surface is laid out as SDL_PIXELFORMAT_INDEX8"},
  };
  const SDL_Event exposed{.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_EXPOSED}};
  for (const auto& each : failing) {
    SDL_Surface* given = SDL_GetWindowSurface(window);
    mWindow->ShowThrough(WindowSurface(window, [&] { return given; }));
    Send(exposed);
    ASSERT_EQ(mWindow->showing(), Window::Showing::Surface) << each.failure;
    const uint64_t shown = mWindow->presentedFrames();
    given = each.surface;
    const std::string warning = fmt::format("The window shows its frames by the GL swap from now on: {}", each.failure);
    ExpectLoggedWarning(warning);
    Send(exposed);
    Send(exposed);
    EXPECT_EQ(mWindow->showing(), Window::Showing::Swap) << each.failure;
    EXPECT_EQ(mWindow->presentedFrames(), shown + 2) << each.failure;
    EXPECT_EQ(CountLogged(Log::Level::Warning, warning), 1);
  }
}

// A frame that GL refuses to paint, here for a picture that it does not take, ends no game: it is said once, however
// many follow, and the window shows the next frame that GL paints. Nor does a warm-up that it refuses.
TEST_F(WindowTest, AFrameThatGlRefusesToPaintIsSaidOnceAndTheNextPaintedIsShown) {
  class Picture final : public OverlayBoxes {
    void AddBoxes(Mesh& mesh) const override { mesh.AddRect({20, 20, 60, 60}, {0, 0, 1, 1}); }
  } picture;
  Send({});
  const uint64_t shown = mWindow->presentedFrames();
  const std::string said = "A frame could not be painted: cannot draw: a picture of 4 x 4 was refused";
  ExpectLoggedError(said);
  {
    const GlRefusal refusal(GlRefusal::Of::Uploads);
    RenderSystem::Get().Add(&picture);
    Send({});
    Send({});
    ExpectLoggedWarning("GL could not be warmed up: cannot draw: a picture of 4 x 4 was refused");
    mWindow->WarmUp();
  }
  EXPECT_EQ(mWindow->presentedFrames(), shown);
  EXPECT_EQ(CountLogged(Log::Level::Error, said), 1);
  Send({});
  EXPECT_EQ(mWindow->presentedFrames(), shown + 1);
  RenderSystem::Get().Remove(&picture);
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
  Gpu::Get().Send(picture);
  EXPECT_FALSE(Gpu::IsOpening());
  SDL_Window* const made = Gpu::Get().surface().window();

  Window window("Test", Vector2Int(400, 200));
  EXPECT_EQ(Gpu::Get().surface().window(), made);
  EXPECT_TRUE(Gpu::Get().Holds(picture)) << "the picture had to be sent to another context";
  window.Present();
  EXPECT_EQ(window.presentedFrames(), 1);
}

// As when the start fails before the window is made, whether or not something drew meanwhile: no thread is left making
// a window, and no window is left open.
TEST_F(WindowOpening, AnOpeningThatNoWindowTookUpIsClosedWhenDropped) {
  for (const bool drawnMeanwhile : {false, true}) {
    {
      const Window::Opening opening = Window::BeginOpening("Test", Vector2Int(400, 200));
      if (drawnMeanwhile) Gpu::Get().Send(Texture(Bitmap(4, 4, Color32::White())));
    }
    EXPECT_FALSE(Gpu::IsOpen()) << drawnMeanwhile;
  }
}

// Where GL cannot be had, an opening that no window took up says why as it is closed: no window is left, and the
// start's own failure is not hidden by another from the opening.
TEST_F(WindowOpening, AnOpeningThatFailedAndWasDroppedSaysWhy) {
  ExpectLoggedWarning("The window that was being opened could not be: cannot draw");
  setenv("SDL_VIDEO_EGL_DRIVER", "/nowhere/libEGL.so.1", 1);
  {
    const Window::Opening opening = Window::BeginOpening("Test", Vector2Int(400, 200));
  }
  unsetenv("SDL_VIDEO_EGL_DRIVER");
  EXPECT_FALSE(Gpu::IsOpen());
}

// In a window of a real display, a present shows only what was repainted: by the GL swap, copying that into a back
// buffer that the driver keeps (Mesa does in Xvfb), or, where GL draws on the processor, through the window's surface.
// Either way the window must hold the whole picture, as the X server shows it, after changes, an exposure, a resize and
// tinted repaints. ctest runs it under Xvfb (Desktop.*), with SDL_VIDEODRIVER=x11; elsewhere there is nothing to see.
class WindowOnDisplay : public EngineTest, public testing::WithParamInterface<Window::Showing> {
 protected:
  WindowOnDisplay() : EngineTest({.screenSize = {200, 400}}) { RenderSystem::Get().Add(&mBoxes); }
  ~WindowOnDisplay() override { RenderSystem::Get().Remove(&mBoxes); }

  // A white box that stays, a red one that moves, and green ones scattered.
  class Boxes final : public OverlayBoxes {
   public:
    Vector2 moving{100, 100};
    // Small boxes apart from each other, more than a present repaints apart.
    std::vector<Vector2> scattered;

   private:
    void AddBoxes(Mesh& mesh) const override {
      mesh.AddRect({20, 300, 60, 60}, {0, 0, 1, 1});
      mesh.AddRect({moving.x, moving.y, 30, 30}, {0, 0, 1, 1}, Color32{255, 0, 0, 255});
      for (const Vector2& at : scattered) mesh.AddRect({at.x, at.y, 10, 10}, {0, 0, 1, 1}, Color32{0, 160, 0, 255});
    }
  };

  void Present(std::optional<SDL_Event> event = {}) {
    if (event) SDL_PushEvent(&*event);
    mWindow->PumpEvents();
    StepFrames();
    mWindow->Present();
  }

  void Move(Vector2 to) {
    mBoxes.moving = to;
    Present();
  }

  // Resizes the window; whether GL took up the new size in the frames that followed.
  bool Resize(Vector2Int to) {
    SDL_SetWindowSize(Shown(), to.x, to.y);
    return StepUntil([&] {
      Present();
      Vector2Int drawable;
      SDL_GL_GetDrawableSize(Shown(), &drawable.x, &drawable.y);
      return drawable == to;
    });
  }

  static bool OnX() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    return SDL_getenv("DISPLAY") && driver && std::string_view(driver) == "x11";
  }
  static SDL_Window* Shown() { return SDL_GL_GetCurrentWindow(); }
  // Whether the window shows the screen of that size, as well as its display can.
  static bool ShowsScreen(Vector2Int size) {
    return ReadXWindow(Shown()) == AtXWindowDepth(Shown(), RenderSystem::Get().CaptureScreen(size));
  }

  // Through changes, an exposure, a resize and tinted repaints, the window holds the whole picture, as the display
  // shows it. Leaves `size` at the window's last size.
  void ExpectToHoldThePicture(Vector2Int& size) {
    const Window::Showing showing = mWindow->showing();
    const struct {
      const char* step;
      std::function<void()> make;
      // Whether the window shows the picture with its repaints tinted, rather than as it is.
      bool tinted = false;
    } steps[] = {
        {"the first present", [&] { Present(); }},
        {"a box moved", [&] { Move({110, 150}); }},
        {"moved again", [&] { Move({40, 40}); }},
        {"boxes scattered to the window's corners and edges",
         [&] {
           for (const float x : {0.0f, 95.0f, 190.0f}) {
             for (const float y : {0.0f, 130.0f, 260.0f, 390.0f}) mBoxes.scattered.emplace_back(x, y);
           }
           mBoxes.scattered.insert(mBoxes.scattered.end(), {{50, 200}, {150, 330}});
           Present();
         }},
        {"the scattered boxes taken away",
         [&] {
           mBoxes.scattered.clear();
           Present();
         }},
        {"covered by another window",
         [&] {
           CoverXWindow(Shown());
           // Until the display's request to show it again arrives.
           for (int tries = 0; tries < 100 && !ShowsScreen(size); ++tries) {
             SDL_Delay(10);
             Present();
           }
         }},
        {"minimised, a box moved meanwhile, and restored",
         [&] {
           MapXWindow(Shown(), false);
           ASSERT_TRUE(StepUntil([&] {
             Present();
             return mWindow->isMinimised();
           }));
           Move({150, 300});
           MapXWindow(Shown(), true);
           ASSERT_TRUE(StepUntil([&] {
             Present();
             return !mWindow->isMinimised();
           }));
           // Until the display's request to show it again arrives.
           for (int tries = 0; tries < 100 && !ShowsScreen(size); ++tries) {
             SDL_Delay(10);
             Present();
           }
         }},
        {"resized",
         [&] {
           size = {300, 400};
           ASSERT_TRUE(Resize(size));
         }},
        {"moved after the resize", [&] { Move({120, 200}); }},
        {"resized to odd sides, shorter than the screen is wide for its height",
         [&] {
           size = {333, 171};
           ASSERT_TRUE(Resize(size));
         }},
        {"moved at the odd size", [&] { Move({150, 10}); }},
        {"moved with its repaint tinted",
         [&] {
           mWindow->SetTintRepaints(true);
           Move({60, 250});
         },
         true},
        {"moved again, no longer tinted",
         [&] {
           mWindow->SetTintRepaints(false);
           Move({130, 40});
         }},
        {"moved to another display, whose surface may be made anew",
         [&] {
           if (showing == Window::Showing::Surface) {
             SDL_Surface* surface = SDL_GetWindowSurface(Shown());
             SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 255));
             SDL_UpdateWindowSurface(Shown());
           }
           Present(SDL_Event{.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_DISPLAY_CHANGED}});
         }},
    };
    for (const auto& each : steps) {
      each.make();
      EXPECT_EQ(ShowsScreen(size), !each.tinted) << each.step;
    }
  }

  Boxes mBoxes;
  std::optional<Window> mWindow;
};

TEST_P(WindowOnDisplay, HoldsTheWholePictureThoughAPresentShowsOnlyWhatChanged) {
  if (!OnX()) GTEST_SKIP() << "needs an X display";
  mWindow.emplace("Test", Vector2Int(200, 400));
  ASSERT_TRUE(mWindow->isOnDisplay());
  if (GetParam() == Window::Showing::Swap) {
    mWindow->ShowBySwap();
    EXPECT_EQ(Gpu::Get().surface().backBufferAge(), 1) << "Mesa keeps the back buffer of an X window";
  }
  ASSERT_EQ(mWindow->showing(), GetParam()) << Gpu::Get().surface().renderer();
  Vector2Int size(200, 400);
  ExpectToHoldThePicture(size);
  EXPECT_EQ(mWindow->showing(), GetParam());
  // Mesa's swap into a window of 16 bits shows a picture of 32 read as one of 16, which only the surface mends.
  if (GetParam() == Window::Showing::Swap || XDisplayDepth(Shown()) < 24) return;

  // A surface that fails leaves the frames to the swap at once, which shows all of the picture, though GL last knew
  // the window at another size.
  ExpectLoggedWarning("The window shows its frames by the GL swap from now on: the window has no surface");
  mWindow->ShowThrough(WindowSurface(Shown(), [] { return nullptr; }));
  Move({70, 120});
  EXPECT_EQ(mWindow->showing(), Window::Showing::Swap);
  EXPECT_TRUE(ShowsScreen(size));
  Move({20, 200});
  EXPECT_TRUE(ShowsScreen(size));
}

INSTANTIATE_TEST_SUITE_P(, WindowOnDisplay, testing::Values(Window::Showing::Swap, Window::Showing::Surface),
                         [](const auto& info) { return info.param == Window::Showing::Swap ? "BySwap" : "BySurface"; });

// SDL's surfaces have no layout for a window on a display of 30 bits a pixel. Though GL draws on the processor, the
// window shows its frames by the swap, says so once as it starts, and holds the picture, in the display's own layout.
// ctest runs it under Xvfb at that depth.
class WindowOnDeepDisplay : public WindowOnDisplay {};

TEST_F(WindowOnDeepDisplay, ShowsItsFramesByTheSwapAndSaysSoOnce) {
  if (!OnX()) GTEST_SKIP() << "needs an X display";
  mWindow.emplace("Test", Vector2Int(200, 400));
  if (XDisplayDepth(Shown()) != 30) GTEST_SKIP() << "needs a display of 30 bits a pixel";
  ASSERT_TRUE(GlSurface::IsSoftwareRenderer(Gpu::Get().surface().renderer()));
  EXPECT_EQ(mWindow->showing(), Window::Showing::Swap);
  Vector2Int size(200, 400);
  ExpectToHoldThePicture(size);
  EXPECT_EQ(mWindow->showing(), Window::Showing::Swap);
  EXPECT_EQ(CountLogged(Log::Level::Info, "by the GL swap, though GL draws on the processor"), 1);
  EXPECT_EQ(CountLogged(Log::Level::Info, "as its surface shows them"), 0);
  EXPECT_EQ(CountLogged(Log::Level::Warning, "by the GL swap from now on"), 0);
}

// Mesa names its renderers that draw on the processor so; a GPU's driver names the GPU.
TEST(WindowShowing, KnowsTheRenderersThatDrawOnTheProcessor) {
  const struct {
    const char* renderer;
    bool software;
  } renderers[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"zink (lavapipe)", true},
      {"Mesa X11 Software Rasterizer", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"", false},
  };
  for (const auto& each : renderers) {
    EXPECT_EQ(GlSurface::IsSoftwareRenderer(each.renderer), each.software) << each.renderer;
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
