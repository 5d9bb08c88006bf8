// Opening and closing the process's one context, on the main thread or on one of its own.
#include <future>

#include "engine/base/log.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/gl/renderer_threads.h"

namespace jorvel {
namespace {

// The process's one context, and the one on its way from `BeginOpening`, which only the main thread takes up. Never
// destroyed at exit, where the GL library may already be gone.
struct Contexts {
  Gpu* current = nullptr;
  std::future<Gpu*> opening;
  // Whether the video driver was started for the opening here.
  bool openingHoldsVideo = false;
  // The context that `BeginOpening` began is open, or on its way, and not yet taken.
  bool untaken = false;
};
Contexts& gContexts = *new Contexts();

}  // namespace

Gpu* Gpu::Current() { return gContexts.current; }

Gpu& Gpu::Get() {
  if (IsOpening()) TakeOpening();
  return gContexts.current ? *gContexts.current : Open("", {16, 16}, false);
}

bool Gpu::IsOpen() { return gContexts.current != nullptr || IsOpening(); }

bool Gpu::IsOpening() { return gContexts.opening.valid(); }

Gpu* Gpu::TakeOpened() { return std::exchange(gContexts.untaken, false) ? &Get() : nullptr; }

void Gpu::DropOpened() {
  if (std::exchange(gContexts.untaken, false)) Close();
}
void Gpu::BeginOpening(const std::string& title, Vector2Int size, bool onDisplay) {
  Close();
  gContexts.untaken = true;
  // Started here, the driver is taken up by the surface that the thread makes.
  gContexts.openingHoldsVideo = GlSurface::StartVideo(onDisplay);
  gContexts.opening = std::async(std::launch::async, [title, size, onDisplay] {
    struct Forget {
      ~Forget() { GlSurface::ForgetThread(); }
    } forget;
    std::unique_ptr<Gpu> gpu(new Gpu(title, size, onDisplay));
    gpu->mSurface.Release();
    return gpu.release();
  });
}

void Gpu::TakeOpening() {
  std::future<Gpu*> opening = std::exchange(gContexts.opening, {});
  const bool holdsVideo = std::exchange(gContexts.openingHoldsVideo, false);
  std::unique_ptr<Gpu> gpu;
  try {
    gpu.reset(opening.get());
  } catch (...) {
    if (holdsVideo) GlSurface::StopVideo();
    throw;
  }
  if (holdsVideo) GlSurface::StopVideo();
  gpu->mSurface.MakeCurrent();
  GlSurface::rendererThreads().Settle(gpu->mSurface.renderer());
  gContexts.current = gpu.release();
}

Gpu& Gpu::Open(const std::string& title, Vector2Int size, bool onDisplay) {
  if (IsOpening()) TakeOpening();
  std::vector<Readying> readying =
      gContexts.current ? std::move(gContexts.current->mReadying) : std::vector<Readying>();
  Close();
  gContexts.current = new Gpu(title, size, onDisplay);
  GlSurface::rendererThreads().Settle(gContexts.current->mSurface.renderer());
  // What was on its way to the last context starts again in this one, so that its waiters are not left waiting.
  for (Readying& each : readying)
    each = {.texture = each.texture, .packed = each.packed, .levels = each.levels, .ready = each.ready};
  gContexts.current->mReadying = std::move(readying);
  return *gContexts.current;
}

void Gpu::Close() {
  try {
    if (IsOpening()) TakeOpening();
  } catch (const std::exception& failure) {
    // Nothing was opened, and so there is nothing to close; nobody waits for the reason but the log.
    Log::Warning("The window that was being opened could not be: {}", failure.what());
  }
  gContexts.untaken = false;
  Gpu* const closed = std::exchange(gContexts.current, nullptr);
  if (!closed) return;
  // What was on its way to it is ready as far as this context goes: its draw sends it to the next. Set once the
  // context is gone, since the tasks that wait go on inside the call.
  std::vector<Completion<>> waiting;
  for (const Readying& each : closed->mReadying) waiting.push_back(each.ready);
  delete closed;
  for (const Completion<>& each : waiting) each.Set();
}

}  // namespace jorvel
