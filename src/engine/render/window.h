// The game's window. It shows the engine's screen as large as fits, between black bars, and hands the mouse, fingers
// and keys to `Input`. There is one at a time; it is made after the `Engine` and destroyed before it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/input.h"
#include "engine/render/back_buffers.h"
#include "engine/render/bitmap.h"
#include "engine/render/gl/gl_surface.h"
#include "engine/render/screen_painter.h"
#include "engine/render/window_surface.h"

union SDL_Event;
struct SDL_Window;

namespace jorvel {

class Window final : private TextInputHost {
 public:
  // Without a size it fits the display. Without a display it exists only in memory.
  // Throws GraphicsError when there is no GL.
  explicit Window(const std::string& title, std::optional<Vector2Int> size = {});
  ~Window() override;
  // The window and its context in the making, on a thread of their own, while the caller goes on; the next window made
  // takes them up, with the title and size asked for here. If the start fails before that, the opening is waited for
  // and closed as it goes, so that no thread is left making a window.
  class Opening {
   public:
    Opening() = default;
    ~Opening();
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;
  };
  [[nodiscard]] static Opening BeginOpening(const std::string& title, std::optional<Vector2Int> size = {});
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Queues what the player did since the last call, and updates the two states below.
  void PumpEvents();
  // Sleeps until there is something to pump, or for that long.
  void WaitForEvents(float seconds);
  // Shows the screen as it is now, repainting only what changed since the last call. When nothing did, and the window
  // kept its pixels, it shows nothing new: the call costs only the comparison. Waits for the display's refresh where
  // the driver can; does nothing when minimised. A frame that GL refuses to paint is logged, and leaves the last one
  // shown: the game goes on.
  void Present();
  // How many times the window has been shown a new picture.
  uint64_t presentedFrames() const { return mPresentedFrames; }
  // Compiles what the first draws of the common kinds would otherwise pay for in their frames. Best called once the
  // first picture is shown, so that the launch does not wait for it. What GL refuses of it is only logged.
  void WarmUp();
  // Lays a translucent colour over what each present repainted, to see it.
  void SetTintRepaints(bool tint) { mTintRepaints = tint; }

  // How the frames reach the display.
  enum class Showing {
    // The GL swap, at the display's refresh where the driver can.
    Swap,
    // Where GL draws on the processor, on a display: what each frame repainted, through the window's surface.
    Surface,
  };
  Showing showing() const { return mSurface ? Showing::Surface : Showing::Swap; }
  // From now on, by the swap.
  void ShowBySwap() { mSurface.reset(); }
  // From now on through that surface, which may fail, as a test would have it.
  void ShowThrough(WindowSurface surface) { mSurface.emplace(std::move(surface)); }

  bool closeRequested() const { return mCloseRequested; }
  bool isMinimised() const { return mMinimised; }
  bool isOnDisplay() const { return mOnDisplay; }
  // What the driver gave of what the window asked for: adaptive sync, else sync at every refresh.
  GlSurface::Sync sync() const { return mSync; }
  void SetIcon(const Bitmap& picture);

 private:
  void StartTextInput(Rect caret) override;
  void StopTextInput() override;
  std::string ReadClipboard() override;
  void WriteClipboard(const std::string& text) override;

  void AskForSync();
  void ChooseShowing(const GlSurface& surface);
  void Swap(Vector2Int pixels, std::span<const PixelRect> repainted, bool exposed);
  void FitToDisplay();
  void Handle(const SDL_Event& event);
  void HandleWindowEvent(int kind);
  void HandleMouseButton(const SDL_Event& event);
  void HandleFinger(const SDL_Event& event);
  void HandleKey(const SDL_Event& event);
  // In the window's points, which on a high-DPI display are fewer than its pixels.
  Vector2Int size() const;
  Vector2 ToScreen(Vector2 windowPoint) const;

  SDL_Window* mWindow = nullptr;
  bool mOnDisplay = false;
  GlSurface::Sync mSync = GlSurface::Sync::None;
  bool mCloseRequested = false;
  bool mMinimised = false;
  bool mComposing = false;
  // The system lost the window's pixels, which must be shown again.
  bool mExposed = true;
  bool mTintRepaints = false;
  // Whether the last swap tinted the back buffer, which then holds nothing of use.
  bool mSwappedTinted = false;
  uint64_t mPresentedFrames = 0;
  // Since the last frame that GL refused to paint, none has been painted.
  bool mPaintFailing = false;
  ScreenPainter mPainter;
  BackBuffers mBackBuffers;
  std::optional<WindowSurface> mSurface;
  // The system's id of each finger that is down, at its place in the game's numbering.
  std::vector<std::optional<int64_t>> mFingers;
};

}  // namespace jorvel
