#include "engine/render/gl/gl_surface.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <vector>

#include "engine/render/gl/renderer_threads.h"
#include "engine/render/gl/window_visual.h"

namespace jorvel {
namespace {

constexpr const char* kOffscreenDriver = "offscreen";

// As libepoxy first resolves each GL entry point, it asks whether the current context is GLX's, and looks for the GLX
// library among those already loaded; finding none, it searches the library path for it again, twice for each of the
// seventy-odd entry points of the first frame, 10 to 40 ms in all. Loaded once, the library answers at once that no
// GLX context is current. Where it is not installed, nothing changes.
void LoadGlxDispatch() {
  [[maybe_unused]] static void* const library = dlopen(GlSurface::kGlxLibrary, RTLD_LAZY | RTLD_LOCAL);
}

bool HasDisplay() {
  return std::ranges::any_of(std::array{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, [](const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
  });
}

bool StartDisplayDriver() {
  // Else SDL would give the window's surface a renderer of its own, in GL, over the window and its context.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  // Always EGL, so that a window and the offscreen driver share one GL library, and its entry points.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  return HasDisplay() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool StartOffscreenDriver() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // An interrupt should end a program that has no window, not wait as an event that nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kOffscreenDriver, SDL_HINT_OVERRIDE);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return started;
}

// How the window's back buffer comes back from a swap. Most drivers tell its age; some can keep it as it was, which
// costs them nothing where the buffer is copied to the display anyway.
GlSurface::BackBuffer FindBackBuffer() {
  const EGLDisplay display = eglGetCurrentDisplay();
  const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return GlSurface::BackBuffer::Unknown;
  if (epoxy_has_egl_extension(display, "EGL_EXT_buffer_age")) return GlSurface::BackBuffer::Aged;
  EGLint behavior = 0;
  const bool kept = eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) &&
                    eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behavior) && behavior == EGL_BUFFER_PRESERVED;
  return kept ? GlSurface::BackBuffer::Kept : GlSurface::BackBuffer::Unknown;
}

// A window for a GL context whose pixels have those channels. Hidden: shown once all is ready.
SDL_Window* MakeWindow(const std::string& title, Vector2Int size, ChannelBits bits) {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits.blue);
  return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

}  // namespace

bool GlSurface::IsSoftwareRenderer(std::string_view renderer) {
  return std::ranges::any_of(std::array{"llvmpipe", "softpipe", "lavapipe", "Software Rasterizer"},
                             [&](std::string_view name) { return renderer.find(name) != std::string_view::npos; });
}

GlSurface::Sync GlSurface::ChooseSync(const std::function<bool(int interval)>& trySwapInterval) {
  constexpr int kAdaptive = -1;
  constexpr int kEveryRefresh = 1;
  if (trySwapInterval(kAdaptive)) return Sync::Adaptive;
  if (trySwapInterval(kEveryRefresh)) return Sync::EveryRefresh;
  return Sync::None;
}

const RendererThreads& GlSurface::rendererThreads() {
  static const RendererThreads chosen(RendererThreads::CoresToRunOn());
  return chosen;
}

bool GlSurface::StartVideo(bool onDisplay) {
  rendererThreads();
  return (onDisplay && StartDisplayDriver()) || StartOffscreenDriver();
}

void GlSurface::StopVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

void GlSurface::ForgetThread() { SDL_TLSCleanup(); }

GlSurface::GlSurface(const std::string& title, Vector2Int size, bool onDisplay) {
  LoadGlxDispatch();
  const bool started = StartVideo(onDisplay);
  if (started && Open(title, size)) return;
  const std::string reason = SDL_GetError();
  if (started) Close();
  throw GraphicsError(fmt::format("cannot draw: OpenGL ES 3.0 is not available ({})", reason));
}

GlSurface::~GlSurface() { Close(); }

bool GlSurface::Open(const std::string& title, Vector2Int size) {
  mOnDisplay = std::string_view(SDL_GetCurrentVideoDriver()) != kOffscreenDriver;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // A frame is drawn out of sight and shown whole by the swap.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  constexpr ChannelBits kUsual;
  mWindow = MakeWindow(title, size, kUsual);
  // SDL makes a window of X11, and its GL surface, with the display's own visual, whatever pixels GL is asked for; the
  // swap would fill it with GL's, which the display reads otherwise: on a display of 30 bits a pixel, 8 bits a channel
  // show as other colours. There the window is made again with GL asked for the display's channels, where it has them.
  const std::optional<ChannelBits> own = mWindow && mOnDisplay ? ChannelBitsOf(mWindow) : std::nullopt;
  if (own && *own != kUsual) {
    SDL_DestroyWindow(mWindow);
    mWindow = MakeWindow(title, size, *own);
    if (mWindow) mContext = SDL_GL_CreateContext(mWindow);
    if (mWindow && !mContext) SDL_DestroyWindow(mWindow);
    if (!mContext) mWindow = MakeWindow(title, size, kUsual);
  }
  if (mWindow && !mContext) mContext = SDL_GL_CreateContext(mWindow);
  if (!mContext) return false;
  if (mOnDisplay) mBackBuffer = FindBackBuffer();
  if (const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) mRenderer = renderer;
  return true;
}

int GlSurface::backBufferAge() const {
  switch (mBackBuffer) {
    case BackBuffer::Unknown: return 0;
    case BackBuffer::Kept: return 1;
    case BackBuffer::Aged: break;
  }
  EGLint age = 0;
  if (!eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_BUFFER_AGE_EXT, &age)) return 0;
  return age;
}

void GlSurface::Release() const { SDL_GL_MakeCurrent(mWindow, nullptr); }

void GlSurface::MakeCurrent() const {
  if (SDL_GL_MakeCurrent(mWindow, mContext) != 0) {
    throw GraphicsError(fmt::format("cannot draw: the GL context cannot be used ({})", SDL_GetError()));
  }
}

void GlSurface::Close() {
  if (mContext) SDL_GL_DeleteContext(mContext);
  if (mWindow) SDL_DestroyWindow(mWindow);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace jorvel
