// An SDL window with a current OpenGL ES 3 context.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/render/graphics_error.h"

struct SDL_Window;

namespace jorvel {

class RendererThreads;

class GlSurface {
 public:
  // How the shown frames keep time with the display.
  enum class Sync {
    // The driver cannot wait for the refresh: a frame is shown when it is done, and may tear.
    None,
    // A frame is shown at the display's refresh, whole.
    EveryRefresh,
    // As above, but a frame that misses its refresh is shown at once rather than a whole refresh later.
    Adaptive,
  };

  // Asks for adaptive sync where the driver offers it, else for every refresh. `trySwapInterval` sets the driver's
  // swap interval (-1 adaptive, 1 every refresh) and says whether it took.
  static Sync ChooseSync(const std::function<bool(int interval)>& trySwapInterval);

  // The library that libepoxy looks for among those loaded, to ask whether a GLX context is current.
  static constexpr const char* kGlxLibrary = "libGL.so.1";

  // How the window's back buffer comes back from a swap: unknown, kept as it was, or of an age that the driver tells.
  enum class BackBuffer { Unknown, Kept, Aged };

  // Without `onDisplay`, or when there is no display, the window exists only in memory. It starts hidden.
  GlSurface(const std::string& title, Vector2Int size, bool onDisplay);
  ~GlSurface();

  // Starts the video driver that a surface would, on the calling thread, and keeps it started until `StopVideo`; a
  // surface made meanwhile, on any thread, uses it. As a display's driver starts, SDL sets the process's locale for a
  // moment, which no other thread should see. The first start also chooses the software renderer's threads. False when
  // no driver started.
  static bool StartVideo(bool onDisplay);
  static void StopVideo();
  // Lets go of what SDL keeps for the calling thread (its error text), which it frees by itself only on threads of its
  // own: for a thread of ours that made a surface, before it ends.
  static void ForgetThread();

  // Leaves the context current on no thread, so that another may make it its own.
  void Release() const;
  // Makes the context current on the calling thread. Throws GraphicsError.
  void MakeCurrent() const;

  // Whether the GL driver of that name, as it reports it, draws on the processor.
  static bool IsSoftwareRenderer(std::string_view renderer);
  // How many threads the software renderer draws on, chosen as the video driver first started.
  static const RendererThreads& rendererThreads();

  SDL_Window* window() const { return mWindow; }
  // The GL driver's name for what draws.
  const std::string& renderer() const { return mRenderer; }
  bool isOnDisplay() const { return mOnDisplay; }
  // How many presents ago the window's back buffer held what was shown then; 0 when what it holds is unknown.
  int backBufferAge() const;

 private:
  bool Open(const std::string& title, Vector2Int size);
  void Close();

  SDL_Window* mWindow = nullptr;
  void* mContext = nullptr;
  bool mOnDisplay = false;
  BackBuffer mBackBuffer = BackBuffer::Unknown;
  std::string mRenderer;
};

}  // namespace jorvel
