// Sending textures to the GPU: a picture's first upload and its changes, and the readying of baked pictures ahead of
// their first draw, on a worker and from a context of its own.
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>

#include "engine/async/workers.h"
#include "engine/base/log.h"
#include "engine/render/gl/gl_calls.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/prepared_pixels.h"

namespace jorvel {
namespace {

constexpr int kLastMipLevel = Sampling::kLastMipLevel;

void SetSampling(const Sampling& sampling) {
  const GLint filter = sampling.smooth ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = sampling.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, sampling.mipmaps ? kLastMipLevel : 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

GLenum FormatOf(const Bitmap& pixels) { return pixels.format() == PixelFormat::Rgba ? GL_RGBA : GL_RED; }

// Writes those rows of a prepared level into the bound texture, whose storage holds that level.
void SendRows(const Bitmap& level, int index, int firstRow, int rows) {
  glTexSubImage2D(GL_TEXTURE_2D, index, 0, firstRow, level.width(), rows, FormatOf(level), GL_UNSIGNED_BYTE,
                  level.Row(firstRow));
}

// Writes a whole picture into the bound texture, with its mipmaps as `PreparedLevels` makes them.
void SendWhole(Bitmap pixels, bool mipmaps) {
  std::vector<Bitmap> levels = PreparedLevels(std::move(pixels), mipmaps);
  for (size_t level = 0; level < levels.size(); ++level) {
    SendRows(levels[level], static_cast<int>(level), 0, levels[level].height());
  }
  if (levels.front().bytes().size() >= kLargeBlockBytes) LetGoOnWorker(std::move(levels));
}

// Unpacks a baked picture into the bound texture, whose storage holds its levels, a band at a time, and gives its
// opaque squares: only a band of it lies unpacked beside the GPU's copy.
std::vector<bool> SendPacked(std::shared_ptr<const Bytes> packed, Vector2Int size, bool mipmaps) {
  return PrepareInBands(std::move(packed), size, mipmaps, [](const PreparedBand& band) {
    const Bitmap& pixels = band.pixels;
    glTexSubImage2D(GL_TEXTURE_2D, band.level, 0, band.firstRow, pixels.width(), pixels.height(), FormatOf(pixels),
                    GL_UNSIGNED_BYTE, pixels.Row(0));
  });
}

// Writes `part` of the picture, from its top left, into the bound texture, which holds the rest of it, and makes again
// what its mipmaps take from that part, as `PreparedLevels` makes them: from a block around the part of whole texels
// of the last level, which is halved to the same texels as the whole picture is. GL's own maker would filter otherwise
// and change texels all over the picture, far from the part that `PixelFacts` is told of.
void SendChange(const Texture& picture, const PixelRect& part) {
  const Sampling& sampling = picture.sampling();
  const int step = sampling.mipmaps ? 1 << kLastMipLevel : 1;
  const auto down = [&](int at) { return at / step * step; };
  const auto up = [&](int at, int side) { return std::min((at + step - 1) / step * step, side); };
  // In GL's rows, from the lower left.
  const int fromBelow = picture.height() - part.y - part.height;
  const Vector2Int min(down(part.x), down(fromBelow));
  const Vector2Int max(up(part.x + part.width, picture.width()), up(fromBelow + part.height, picture.height()));
  const std::vector<Bitmap> levels = PreparedLevels(
      picture.PixelsOf({min.x, picture.height() - max.y, max.x - min.x, max.y - min.y}), sampling.mipmaps);
  Vector2Int levelSize(picture.width(), picture.height());
  for (size_t index = 0; index < levels.size(); ++index, levelSize = glm::max(levelSize / 2, Vector2Int(1))) {
    const Bitmap& level = levels[index];
    const Vector2Int at = min >> static_cast<int>(index);
    // A block that ends at an odd edge halves to a texel beyond its level, which holds none of the picture's.
    const Vector2Int size = glm::min(Vector2Int(level.width(), level.height()), levelSize - at);
    if (size.x <= 0 || size.y <= 0) continue;
    // The rows are turned over already: the first are the lowest.
    const Bitmap sent = size.x < level.width() ? level.Cropped({0, 0, size.x, size.y}) : Bitmap();
    const Bitmap& rows = sent.empty() ? level : sent;
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<int>(index), at.x, at.y, size.x, size.y, FormatOf(rows),
                    GL_UNSIGNED_BYTE, rows.Row(0));
  }
}

// A new texture in the current context, bound, with room for each of the picture's levels: cleared where `cleared`,
// else undefined. Touches nothing but GL and the picture's size and sampling, so that a worker can call it in a context
// of its own.
unsigned NewTextureStorage(Vector2Int pictureSize, const Sampling& sampling, PixelFormat format, bool cleared = false) {
  unsigned name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  SetSampling(sampling);
  const bool oneChannel = format == PixelFormat::OneChannel;
  if (oneChannel) {
    // Read as premultiplied white.
    for (GLenum channel : {GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A}) {
      glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    }
  }
  Vector2Int size = glm::max(pictureSize, Vector2Int(1));
  const int lastLevel = sampling.mipmaps ? kLastMipLevel : 0;
  // A texture of one level is cleared through a framebuffer, which needs no picture of zeros as large as itself
  // beside it; every level of a mipmapped one takes its zeros from the first's.
  const bool zeroed = cleared && lastLevel > 0;
  const std::vector<uint8_t> zeros(zeroed ? static_cast<size_t>(size.x) * size.y * (oneChannel ? 1 : 4) : 0);
  for (int level = 0; level <= lastLevel; ++level, size = glm::max(size / 2, Vector2Int(1))) {
    glTexImage2D(GL_TEXTURE_2D, level, oneChannel ? GL_R8 : GL_RGBA8, size.x, size.y, 0, oneChannel ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, zeroed ? zeros.data() : nullptr);
  }
  if (cleared && !zeroed) ClearWhole(name);
  return name;
}

// The texture's objects, bound, with room for each of its levels, as `NewTextureStorage` makes them.
GpuTextureHandle NewGpuTexture(std::weak_ptr<const void> context, const Texture& texture, PixelFormat format,
                               bool cleared = false) {
  auto gpu = GpuTextureHandle(new GpuTexture);
  gpu->context = std::move(context);
  gpu->texture = NewTextureStorage({texture.width(), texture.height()}, texture.sampling(), format, cleared);
  return gpu;
}

bool InThisContext(const GpuTexture* gpu) { return gpu && gpu->InThisContext(); }

}  // namespace

// Mesa's software renderer clears a new texture's storage as it is made, tens of milliseconds for a large atlas on
// fresh memory, which no sending in parts spreads. So a worker makes and fills readied textures in this context, which
// shares the window's textures, and hands them over once they are whole.
class Gpu::Sender {
 public:
  // For a context in the share group of the current one, or null where there is none to share.
  static std::shared_ptr<Sender> Open() {
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLContext shared = eglGetCurrentContext();
    if (display == EGL_NO_DISPLAY || shared == EGL_NO_CONTEXT) return nullptr;
    EGLint id = 0;
    EGLint count = 0;
    EGLConfig config = nullptr;
    if (!eglQueryContext(display, shared, EGL_CONFIG_ID, &id)) return nullptr;
    const std::array<EGLint, 3> wanted{EGL_CONFIG_ID, id, EGL_NONE};
    if (!eglChooseConfig(display, wanted.data(), &config, 1, &count) || count != 1) return nullptr;
    return std::make_shared<Sender>(display, config, shared);
  }

  Sender(EGLDisplay display, EGLConfig config, EGLContext shared)
      : mDisplay(display), mConfig(config), mShared(shared) {}
  Sender(const Sender&) = delete;
  Sender& operator=(const Sender&) = delete;
  ~Sender() { Close(); }

  // Runs `send` on the calling thread with the context current, one thread at a time, and returns once what it sent
  // is on the GPU. The context is made here, off the main thread, the first time after a rest. False, without running
  // `send`, once closed or where the driver gives no such context.
  bool Send(const std::function<void()>& send) {
    const std::scoped_lock lock(mMutex);
    if (!Make() || !eglBindAPI(EGL_OPENGL_ES_API) || !eglMakeCurrent(mDisplay, mSurface, mSurface, mContext)) {
      return false;
    }
    const auto release = [&] { eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); };
    try {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      send();
      // The other context may use the texture only once all of it is done here.
      glFinish();
    } catch (...) {
      release();
      throw;
    }
    release();
    return true;
  }

  // Ends the context until the next sending: Mesa's software renderer holds some megabytes for each, and its threads.
  // What it sent stays, since the window's context shares it.
  void Rest() {
    const std::scoped_lock lock(mMutex);
    End();
  }

  // Waits for a sending under way, and ends the context for good, before the window's context goes.
  void Close() {
    const std::scoped_lock lock(mMutex);
    End();
    mClosed = true;
  }

 private:
  bool Make() {
    if (mContext != EGL_NO_CONTEXT) return true;
    if (mClosed) return false;
    // It draws nothing, so it needs no surface where the driver allows that; else the smallest.
    if (!epoxy_has_egl_extension(mDisplay, "EGL_KHR_surfaceless_context")) {
      const std::array<EGLint, 5> size{EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
      mSurface = eglCreatePbufferSurface(mDisplay, mConfig, size.data());
    }
    const std::array<EGLint, 3> version{EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
    mContext = eglCreateContext(mDisplay, mConfig, mShared, version.data());
    if (mContext == EGL_NO_CONTEXT) End();
    // A driver that cannot is not asked again.
    mClosed = mContext == EGL_NO_CONTEXT;
    return !mClosed;
  }

  void End() {
    if (mContext != EGL_NO_CONTEXT) eglDestroyContext(mDisplay, std::exchange(mContext, EGL_NO_CONTEXT));
    if (mSurface != EGL_NO_SURFACE) eglDestroySurface(mDisplay, std::exchange(mSurface, EGL_NO_SURFACE));
  }

  std::mutex mMutex;
  EGLDisplay mDisplay;
  EGLConfig mConfig;
  EGLContext mShared;
  EGLContext mContext = EGL_NO_CONTEXT;
  EGLSurface mSurface = EGL_NO_SURFACE;
  bool mClosed = false;
};

void GpuTextureRelease::operator()(GpuTexture* gpu) const { delete gpu; }

GpuTexture::~GpuTexture() {
  if (!InThisContext()) return;
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &stencil);
  glDeleteTextures(1, &texture);
}

// A texture that only drawing fills, such as a render texture, starts transparent. Its zeros go to GL as they are: they
// need no premultiplying, turning over or halving, which for the screen's picture held the first frame back by 7 to
// 12 ms.
void Gpu::CreateTexture(const Texture& texture) {
  TakeEarlierErrors();
  texture.TakeGpuObjects(NewGpuTexture(mContext, texture, texture.format(), !texture.hasPixels()));
  if (const std::shared_ptr<const Bytes>& packed = texture.packed()) {
    texture.LearnSquares(SendPacked(packed, {texture.width(), texture.height()}, texture.sampling().mipmaps));
  } else if (texture.hasPixels()) {
    Bitmap pixels = texture.Texture::ReadPixels();
    texture.LearnSquares(pixels);
    SendWhole(std::move(pixels), texture.sampling().mipmaps);
  } else {
    // What was drawn into it in another context is gone.
    texture.Lost();
  }
  // One that GL could not take is not kept as if it had: its next draw tries again.
  if (const std::string errors = TakeErrors(); !errors.empty()) {
    texture.DropGpuObjects();
    throw GraphicsError(
        fmt::format("cannot draw: a picture of {} x {} was refused ({})", texture.width(), texture.height(), errors));
  }
}

Completion<> Gpu::Ready(std::shared_ptr<const Texture> texture) {
  const auto listed = std::ranges::find(mReadying, texture, &Readying::texture);
  if (listed != mReadying.end()) return listed->ready;
  Completion<> ready;
  if (InThisContext(texture->gpuObjects()) || !texture->packed()) {
    ready.Set();
    return ready;
  }
  OpenSender();
  std::shared_ptr<const Bytes> packed = texture->packed();
  mReadying.push_back({.texture = std::move(texture), .packed = std::move(packed), .ready = ready});
  return ready;
}

bool Gpu::IsReadying() { return Current() && !Current()->mReadying.empty(); }

void Gpu::SendReadied() {
  Gpu* const gpu = Current();
  if (!gpu || gpu->mReadying.empty()) return;
  std::vector<Readying>& readying = gpu->mReadying;
  size_t budget = kReadiedBytesAFrame;
  for (Readying& each : readying) {
    const Texture& texture = *each.texture;
    // A texture that nobody holds any longer, that a draw made meanwhile, or whose pixels were replaced since, needs
    // nothing more.
    each.done |=
        each.texture.use_count() == 1 || InThisContext(texture.gpuObjects()) || texture.packed() != each.packed;
    if (each.done) continue;
    if (!each.levels) {
      std::shared_ptr<Sender> sender = gpu->mSendFromWorkers ? gpu->mSender : nullptr;
      gpu->mSenderAwake |= sender != nullptr;
      each.levels = RunOnWorker([packed = each.packed, size = Vector2Int(texture.width(), texture.height()),
                                 sampling = texture.sampling(), sender = std::move(sender),
                                 context = std::weak_ptr<const void>(gpu->mContext)] {
        auto prepared = std::make_shared<Prepared>();
        unsigned name = 0;
        // Sent a band at a time by the worker's own context, else prepared whole for the main thread to send in parts.
        if (sender) {
          sender->Send([&] {
            name = NewTextureStorage(size, sampling, PixelFormat::Rgba);
            prepared->opaque = SendPacked(packed, size, sampling.mipmaps);
            // What the worker's context could not take, the main thread sends in parts, and says so if it cannot
            // either.
            if (!TakeErrors().empty()) {
              glDeleteTextures(1, &name);
              name = 0;
            }
          });
        }
        if (name != 0) {
          prepared->sent = GpuTextureHandle(new GpuTexture);
          prepared->sent->context = context;
          prepared->sent->texture = name;
          return prepared;
        }
        Bitmap pixels = Texture::Unpacked(*packed, size.x, size.y);
        prepared->opaque = PixelFacts::OpaqueSquares(pixels);
        prepared->levels = PreparedLevels(std::move(pixels), sampling.mipmaps);
        return prepared;
      });
    }
    if (!each.levels->Ready()) break;
    gpu->SendPart(each, budget);
    if (!each.done) break;
  }
  // Set after the list is done with, since the tasks that wait go on inside the call and may ready more.
  std::vector<Completion<>> finished;
  std::erase_if(readying, [&](const Readying& each) {
    if (each.done) finished.push_back(each.ready);
    return each.done;
  });
  if (readying.empty() && std::exchange(gpu->mSenderAwake, false)) {
    RunOnWorker([sender = gpu->mSender] { sender->Rest(); });
  }
  for (const Completion<>& each : finished) each.Set();
}

void Gpu::SendPart(Readying& readying, size_t& budget) {
  std::shared_ptr<Prepared> prepared;
  try {
    prepared = readying.levels->Result();
  } catch (const std::exception&) {
    // The draw that needs the texture reports what is wrong with it.
    readying.done = true;
    return;
  }
  const Texture& texture = *readying.texture;
  if (texture.packed() != readying.packed) {
    // Made of pixels that the texture no longer has: its draw sends those it has.
    readying.gpu.reset();
    readying.done = true;
    return;
  }
  if (prepared->sent && !prepared->sent->InThisContext()) {
    // Sent to a context that has gone since: prepared again for this one.
    readying.levels.reset();
    return;
  }
  if (prepared->sent) {
    // Sent whole by a worker, to this context's share group.
    texture.TakeGpuObjects(std::move(prepared->sent));
    texture.LearnSquares(std::move(prepared->opaque));
    readying.done = true;
    return;
  }
  const std::vector<Bitmap>& levels = prepared->levels;
  TakeEarlierErrors();
  if (!readying.gpu) readying.gpu = NewGpuTexture(mContext, texture, levels.front().format());
  glBindTexture(GL_TEXTURE_2D, readying.gpu->texture);
  for (; readying.level < levels.size() && budget > 0; ++readying.level, readying.row = 0) {
    const Bitmap& level = levels[readying.level];
    const size_t rowBytes = static_cast<size_t>(level.width()) * level.channels();
    // Counted in bytes' width: a budget without limit, as a draw that needs the texture gives, is no row count.
    const auto rows = static_cast<int>(
        std::min(static_cast<size_t>(level.height() - readying.row), std::max<size_t>(budget / rowBytes, 1)));
    SendRows(level, static_cast<int>(readying.level), readying.row, rows);
    if (!TakeErrors().empty()) {
      // Left to be made by the draw that needs it, which reports what is wrong.
      readying.gpu.reset();
      readying.done = true;
      return;
    }
    budget -= std::min(budget, rowBytes * rows);
    readying.row += rows;
    if (readying.row < level.height()) return;
  }
  if (readying.level < levels.size()) return;
  texture.LearnSquares(prepared->opaque);
  if (levels.front().bytes().size() >= kLargeBlockBytes) LetGoOnWorker(std::move(prepared->levels));
  texture.TakeGpuObjects(std::move(readying.gpu));
  readying.done = true;
}

void Gpu::FinishReadying(const Texture& texture) {
  const auto listed = std::ranges::find(mReadying, &texture, [](const Readying& each) { return each.texture.get(); });
  if (listed == mReadying.end() || listed->done) return;
  size_t unlimited = SIZE_MAX;
  if (listed->levels && listed->levels->Ready()) SendPart(*listed, unlimited);
  listed->done = true;
}

void Gpu::TakeEarlierErrors() {
  if (const std::string errors = TakeErrors(); !errors.empty() && !std::exchange(mToldEarlierErrors, true)) {
    Log::Error("GL recorded {} for a call that nobody asked about", errors);
  }
}

void Gpu::OpenSender() {
  if (!std::exchange(mTriedSender, true)) mSender = Sender::Open();
}

void Gpu::CloseSender() {
  if (mSender) mSender->Close();
}

GpuTexture& Gpu::Bind(const Texture& texture) {
  if (!mReadying.empty() && !InThisContext(texture.gpuObjects())) FinishReadying(texture);
  if (!InThisContext(texture.gpuObjects())) CreateTexture(texture);
  glBindTexture(GL_TEXTURE_2D, texture.gpuObjects()->texture);
  if (const PixelRect stale = texture.TakeStale(); !stale.empty()) {
    TakeEarlierErrors();
    SendChange(texture, stale);
    if (const std::string errors = TakeErrors(); !errors.empty()) {
      texture.KeepStale(stale);
      throw GraphicsError(fmt::format("cannot draw: a change of {} x {} pixels to a picture was refused ({})",
                                      stale.width, stale.height, errors));
    }
  }
  return *texture.gpuObjects();
}

}  // namespace jorvel
