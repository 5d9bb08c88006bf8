/*
 * Takes up or opens the GPU's window, turns SDL events into calls on Input, and shows the
 * painter's picture. Present paints first, then shows the result through the window surface if
 * there is one, else by copying it to the back buffer and swapping; a surface that fails is
 * dropped for the swap. The event handlers and Present share `mMinimised` and `mExposed`: events
 * set them, and a present that shows something clears the latter. Positions pass through ToScreen,
 * which undoes the letterbox and turns the y axis upwards.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include <array>

#include "engine/base/log.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"

namespace jorvel {
namespace {

// Leaves room for the title bar.
constexpr float kShareOfDisplay = 0.92f;
// In points. ToScreen divides by the size of the picture shown, which must not shrink to nothing.
constexpr int kMinimumSide = 120;
// How many swaps the picture needs to be shown whole at a size that GL has not taken up.
constexpr int kSwapsToTakeUpASize = 3;

std::optional<EditKey> ToEditKey(SDL_Keycode key, bool control) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return EditKey::Enter;
    case SDLK_BACKSPACE: return EditKey::Backspace;
    case SDLK_DELETE: return EditKey::Delete;
    case SDLK_LEFT: return EditKey::Left;
    case SDLK_RIGHT: return EditKey::Right;
    case SDLK_UP: return EditKey::Up;
    case SDLK_DOWN: return EditKey::Down;
    case SDLK_HOME: return EditKey::Home;
    case SDLK_END: return EditKey::End;
    default: break;
  }
  // Without control this switches on SDLK_UNKNOWN, which matches no case, so a plain "a" is left
  // to the text events.
  switch (control ? key : SDLK_UNKNOWN) {
    case SDLK_a: return EditKey::SelectAll;
    case SDLK_c: return EditKey::Copy;
    case SDLK_x: return EditKey::Cut;
    case SDLK_v: return EditKey::Paste;
    default: return std::nullopt;
  }
}

// SDL names a pixel by its corner: pixel (0, 0) gives (0.5, 0.5).
Vector2 PixelCenter(int x, int y) { return Vector2(x, y) + 0.5f; }

// Takes ownership of text that SDL allocated. The returned string is made before `owner` frees the
// original; null gives an empty string.
std::string TakeText(char* text) {
  const std::unique_ptr<char, decltype(&SDL_free)> owner(text, SDL_free);
  return text ? text : "";
}

}  // namespace

Window::Opening Window::BeginOpening(const std::string& title, std::optional<Vector2Int> size) {
  Gpu::BeginOpening(title, size.value_or(Screen::size()), true);
  return {};
}

Window::Opening::~Opening() { Gpu::DropOpened(); }

Window::Window(const std::string& title, std::optional<Vector2Int> size) {
  // When an opening is taken up, its title and size stand, and `size` here only decides whether
  // the window is fitted to the display.
  Gpu* const opened = Gpu::TakeOpened();
  Gpu& gpu = opened ? *opened : Gpu::Open(title, size.value_or(Screen::size()), true);
  const GlSurface& surface = gpu.surface();
  mWindow = surface.window();
  mOnDisplay = surface.isOnDisplay();
  if (mOnDisplay && !size) FitToDisplay();
  SDL_SetWindowMinimumSize(mWindow, kMinimumSide, kMinimumSide);
  // Comes before AskForSync, whose log line depends on whether there is a surface.
  ChooseShowing(surface);
  AskForSync();
  // SDL can start with text input on. It stays off until StartTextInput asks for it.
  SDL_StopTextInput();
  SDL_ShowWindow(mWindow);
  Input::Get().SetTextInputHost(this);
}

Window::~Window() {
  // Input must let go of this host before the window goes.
  Input::Get().SetTextInputHost(nullptr);
  Gpu::Close();
}

void Window::AskForSync() {
  mSync = GlSurface::ChooseSync([](int interval) { return SDL_GL_SetSwapInterval(interval) == 0; });
  constexpr std::array kSyncNames{"none: frames may tear", "at every refresh", "adaptive"};
  // Indexed by the value of the sync, so the names must keep the order of GlSurface::Sync.
  const char* const bySwap = kSyncNames[static_cast<size_t>(mSync)];
  // What the swap waits for counts again only if the surface fails and the window falls back to the swap.
  if (mSurface) {
    Log::Info("The window's frames wait for the display: none, as its surface shows them (by the swap: {})", bySwap);
  } else {
    Log::Info("The window's frames wait for the display: {}", bySwap);
  }
}

void Window::ChooseShowing(const GlSurface& surface) {
  if (!mOnDisplay || !GlSurface::IsSoftwareRenderer(surface.renderer())) {
    Log::Info("The window shows its frames by the GL swap ({})", surface.renderer());
    return;
  }
  mSurface.emplace(mWindow);
  if (mSurface->Ready()) {
    Log::Info("The window shows each frame's changes through its surface: GL draws on the processor ({})",
              surface.renderer());
    return;
  }
  // As on a display of 30 bits a pixel, whose layout SDL's surfaces do not have.
  Log::Info("The window shows its frames by the GL swap, though GL draws on the processor ({}): {}", surface.renderer(),
            mSurface->failure());
  mSurface.reset();
}

void Window::FitToDisplay() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(mWindow), &usable) != 0) return;
  // On a usable area of 1000 x 1000 the limit is 920 x 920. A screen twice as wide as high becomes
  // 920 x 460, placed 40 from the left and 270 from the top.
  const PixelRect fit = Letterbox(Screen::size(), Vector2(usable.w, usable.h) * kShareOfDisplay);
  SDL_SetWindowSize(mWindow, fit.width, fit.height);
  SDL_SetWindowPosition(mWindow, usable.x + (usable.w - fit.width) / 2, usable.y + (usable.h - fit.height) / 2);
}

void Window::SetIcon(const Bitmap& picture) {
  // SDL wants pixels it may write to, and the surface borrows them without copying, so this copy
  // has to outlive it. The format reads four bytes a pixel, so the picture needs four channels.
  Bitmap pixels = picture;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.Row(0), pixels.width(), pixels.height(), 32,
                                                         pixels.width() * pixels.channels(), SDL_PIXELFORMAT_RGBA32);
  if (icon) SDL_SetWindowIcon(mWindow, icon);
  SDL_FreeSurface(icon);
}

void Window::Present() {
  if (mMinimised) return;
  Vector2Int pixels;
  // In pixels, which on a high-DPI display are more than the points that size() gives.
  SDL_GL_GetDrawableSize(mWindow, &pixels.x, &pixels.y);
  bool changed = false;
  try {
    changed = mPainter.Paint(pixels);
  } catch (const GraphicsError& failure) {
    // The window keeps the last frame that it showed, and the next present repaints everything. Said once for a run of
    // such frames, which a picture that GL goes on refusing makes of every one.
    if (!std::exchange(mPaintFailing, true)) Log::Error("A frame could not be painted: {}", failure.what());
    return;
  }
  mPaintFailing = false;
  if (!changed && !mExposed) return;
  // Cleared only after a paint that succeeded: a failed one returns above with the flag still set,
  // so the next present shows the window again.
  bool exposed = std::exchange(mExposed, false);
  // An exposed window whose picture did not change has no repainted parts to pass on.
  const std::span<const PixelRect> repainted = changed ? mPainter.repainted() : std::span<const PixelRect>();
  const std::optional<Color> tint = mTintRepaints ? std::optional(ScreenPainter::kTint) : std::nullopt;
  if (mSurface && !mSurface->Show(*mPainter.picture(), repainted, exposed, tint)) {
    Log::Warning("The window shows its frames by the GL swap from now on: {}", mSurface->failure());
    mSurface.reset();
    // Mesa takes up a size that the window took while no swap was made only over the swaps that follow (in Xvfb, by
    // the third). Each shows the whole picture as far as it reaches, and what lies beyond as the surface left it.
    for (int swap = 1; swap < kSwapsToTakeUpASize; ++swap) Swap(pixels, repainted, true);
    exposed = true;
  }
  if (!mSurface) Swap(pixels, repainted, exposed);
  // Counts once for a present, however many swaps it took.
  ++mPresentedFrames;
}

void Window::Swap(Vector2Int pixels, std::span<const PixelRect> repainted, bool exposed) {
  Gpu& gpu = Gpu::Get();
  // A buffer that was tinted, or whose window was covered, keeps nothing of use.
  const bool tinted = std::exchange(mSwappedTinted, mTintRepaints);
  // In GL an age of 1 means that the buffer holds the last frame, 2 the one before it, and 0 that
  // its content is unknown. Forcing 0 has the whole picture copied again, which also removes an
  // earlier tint.
  const int age = exposed || tinted || mTintRepaints ? 0 : gpu.surface().backBufferAge();
  for (const PixelRect& part : mBackBuffers.Take(age, pixels, repainted)) {
    gpu.CopyToTarget({}, *mPainter.picture(), part);
  }
  // After the copy, so that the tint lies over the picture in the back buffer.
  if (mTintRepaints) mPainter.TintRepainted(nullptr);
  SDL_GL_SwapWindow(mWindow);
}

void Window::WarmUp() {
  try {
    Gpu::Get().WarmUp();
  } catch (const GraphicsError& failure) {
    // Its draws only pay for themselves later, and say so then if GL still refuses them.
    Log::Warning("GL could not be warmed up: {}", failure.what());
  }
}

Vector2Int Window::size() const {
  Vector2Int points;
  SDL_GetWindowSize(mWindow, &points.x, &points.y);
  return points;
}

// Window points run down from the top, the screen's units up from the bottom. If a screen of 100 x
// 200 is shown at 200 x 400 from x 50, the point (150, 100) gives (0.5, 0.75) of the screen, or
// (50, 150). A point on the black bars lands outside the screen's range, and is not clamped.
Vector2 Window::ToScreen(Vector2 windowPoint) const {
  const PixelRect shown = Letterbox(Screen::size(), size());
  return Vector2((windowPoint.x - shown.x) / shown.width, 1 - (windowPoint.y - shown.y) / shown.height) *
         Vector2(Screen::size());
}

// With a null event SDL leaves what arrived in the queue, for PumpEvents to take. Less than a
// millisecond is cut to 0 and does not sleep.
void Window::WaitForEvents(float seconds) { SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000)); }

void Window::PumpEvents() {
  for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
}

void Window::Handle(const SDL_Event& event) {
  Input& input = Input::Get();
  switch (event.type) {
    case SDL_QUIT: mCloseRequested = true; break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window.event); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouseButton(event); break;
    case SDL_MOUSEMOTION:
      // SDL also reports touches as mouse events, which HandleFinger has covered already. Moves
      // without the left button held are no drag.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) break;
      input.QueueTouchMove(Input::kMouseFinger, ToScreen(PixelCenter(event.motion.x, event.motion.y)));
      break;
    case SDL_MOUSEWHEEL:
      input.QueueWheel(ToScreen(PixelCenter(event.wheel.mouseX, event.wheel.mouseY)),
                       {event.wheel.preciseX, event.wheel.preciseY});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(event); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event); break;
    case SDL_TEXTINPUT:
      // Committed text ends the composition, so HandleKey takes key presses again.
      mComposing = false;
      input.QueueText(event.text.text);
      break;
    case SDL_TEXTEDITING:
    case SDL_TEXTEDITING_EXT: {
      // The longer kind of event carries text that the receiver must free, while the other holds
      // it within the event.
      std::string text = event.type == SDL_TEXTEDITING ? event.edit.text : TakeText(event.editExt.text);
      // An empty text means that the composition was ended or cancelled.
      mComposing = !text.empty();
      input.QueueComposition(std::move(text));
      break;
    }
    default: break;
  }
}

void Window::HandleWindowEvent(int kind) {
  switch (kind) {
    case SDL_WINDOWEVENT_CLOSE: mCloseRequested = true; break;
    case SDL_WINDOWEVENT_MINIMIZED:
      mMinimised = true;
      // Forgotten fingers have no slot, so HandleFinger drops their later moves and releases.
      mFingers.clear();
      Input::Get().QueueCancelTouches();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      mMinimised = false;
      mExposed = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED: mExposed = true; break;
    // SDL makes the window's surface anew at a new size, and may on another display.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      mExposed = true;
      // A new surface may lie at the old one's address, where comparing pointers would not tell
      // them apart.
      if (mSurface) mSurface->Forget();
      break;
    default: break;
  }
}

void Window::HandleMouseButton(const SDL_Event& event) {
  if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
  const Vector2 position = ToScreen(PixelCenter(event.button.x, event.button.y));
  // A release counts anywhere, so that a drag ending on a black bar still ends; a press there
  // starts nothing.
  if (event.type == SDL_MOUSEBUTTONUP) {
    Input::Get().QueueTouchUp(Input::kMouseFinger, position);
  } else if (Screen::rect().Contains(position)) {
    Input::Get().QueueTouchDown(Input::kMouseFinger, position);
  }
}

void Window::HandleFinger(const SDL_Event& event) {
  const SDL_TouchFingerEvent& finger = event.tfinger;
  // A touch pad reports fingers too, but they move the mouse.
  if (finger.touchId == SDL_MOUSE_TOUCHID || SDL_GetTouchDeviceType(finger.touchId) > SDL_TOUCH_DEVICE_DIRECT) return;
  auto slot = std::ranges::find(mFingers, std::optional<int64_t>(finger.fingerId));
  if (slot == mFingers.end()) {
    // A move or release without a known press belongs to a touch that was cancelled.
    if (event.type != SDL_FINGERDOWN) return;
    // Takes the lowest free place. With A and B down in places 0 and 1, A lifts and C takes 0,
    // while B keeps its id.
    slot = std::ranges::find(mFingers, std::optional<int64_t>());
    if (slot == mFingers.end()) slot = mFingers.emplace(slot);
    *slot = finger.fingerId;
  }
  const int id = Input::kMouseFinger + 1 + static_cast<int>(slot - mFingers.begin());
  // SDL gives a finger's position as a share of the window, from 0 to 1.
  const Vector2 position = ToScreen(Vector2(finger.x, finger.y) * Vector2(size()));
  if (event.type == SDL_FINGERDOWN) {
    Input::Get().QueueTouchDown(id, position);
  } else if (event.type == SDL_FINGERMOTION) {
    Input::Get().QueueTouchMove(id, position);
  } else {
    Input::Get().QueueTouchUp(id, position);
    // Emptied, not erased: erasing would shift the ids of the fingers after it.
    slot->reset();
  }
}

void Window::HandleKey(const SDL_Event& event) {
  const bool pressed = event.type == SDL_KEYDOWN;
  // While it composes, the input method has the keys.
  if (pressed && mComposing) return;
  const SDL_Keysym& key = event.key.keysym;
  if (key.sym == SDLK_ESCAPE || key.sym == SDLK_AC_BACK) {
    // A held back key counts once, while held edit keys repeat, so that Backspace goes on
    // deleting.
    if (!event.key.repeat) Input::Get().QueueBackKey(pressed);
  } else if (const auto edit = ToEditKey(key.sym, key.mod & KMOD_CTRL); edit && pressed) {
    Input::Get().QueueEditKey(*edit, key.mod & KMOD_SHIFT);
  }
}

// Tells the input method where the caret is, in window points from the top. With a screen 200 high
// shown 400 high from y 0, the scale is 2, and a caret whose top is at 150 starts at 0 + 400 - 300
// = 100.
void Window::StartTextInput(Rect caret) {
  const PixelRect shown = Letterbox(Screen::size(), size());
  const float scale = static_cast<float>(shown.height) / static_cast<float>(Screen::height());
  SDL_Rect area{shown.x + static_cast<int>(caret.x * scale),
                shown.y + shown.height - static_cast<int>(caret.max().y * scale), static_cast<int>(caret.width * scale),
                static_cast<int>(caret.height * scale)};
  SDL_SetTextInputRect(&area);
  // A caret that moves calls this again while input is already on; then only the area changes.
  if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void Window::StopTextInput() {
  // No text event may follow to clear this, and left set it would make HandleKey drop every press.
  mComposing = false;
  SDL_StopTextInput();
}

std::string Window::ReadClipboard() { return TakeText(SDL_GetClipboardText()); }

void Window::WriteClipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

}  // namespace jorvel
