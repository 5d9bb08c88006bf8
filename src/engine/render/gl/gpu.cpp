#include "engine/render/gl/gpu.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <future>
#include <limits>
#include <mutex>
#include <numeric>
#include <ranges>
#include <span>
#include <utility>

#include "engine/async/workers.h"
#include "engine/base/log.h"
#include "engine/render/gl/projected_quads.h"
#include "engine/render/gl/renderer_threads.h"
#include "engine/render/render_texture.h"

namespace jorvel {
namespace {

// The top bit of the stencil is the sprite masks' area; the others count the open masks that cover a pixel.
constexpr GLuint kSpriteMaskBit = 0x80;
constexpr GLuint kMaskDepthBits = 0x7F;
// An atlas's padding keeps its sprites apart down to this level.
constexpr int kLastMipLevel = 2;
// How many of a texture's changes are kept, to tell where it changed between two frames: a camera that repaints six
// parts of its texture clears and draws each.
constexpr size_t kKeptChanges = 32;
// What `Flush` waits for at most; past it, the drawing goes on as if it had been done.
constexpr GLuint64 kLongestWaitNs = 1'000'000'000;
// Opaque quads at least this share of the view hide what was drawn under them before; the largest few are kept.
constexpr float kLeastCoverShare = 1.0f / 64;
constexpr size_t kMostCovers = 8;
// Smaller opaque quads hide what lies under them together, such as a board's tiles, down to this many pixels: fewer
// would seldom hide enough to pay for asking whether they are opaque.
constexpr float kLeastMaskedPixels = 1024;
// A quad shown at least this large samples no mipmap: the shaders sample half a level sharper than GL would.
constexpr float kSharpestStep = 1.4f;
// A draw costs Mesa's software renderer, on the thread that asks for it, about as much as choosing a mipmap for this
// many pixels costs its drawing threads.
constexpr float kPixelsADrawCosts = 16384;

// Never destroyed at exit, where the GL library may already be gone.
Gpu* gCurrent = nullptr;
// The context on its way from `BeginOpening`, and whether the video driver was started for it here.
std::future<Gpu*>& gOpening = *new std::future<Gpu*>();
bool gOpeningHoldsVideo = false;
// The context that `BeginOpening` began is open, or on its way, and not yet taken.
bool gUntaken = false;
int gContextNumber = 0;
uint64_t gLastRevision = 0;

// GL's name for an error that it records.
const char* NameOf(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_CONTEXT_LOST: return "GL_CONTEXT_LOST";
    default: return "an error of its own";
  }
}

// The errors that the current context recorded since it was last asked, joined; empty when every call worked. GL says
// that a call failed only when asked, and otherwise goes on as if it had not: a texture that it could not make samples
// as black, a read that it refused leaves the memory read into as it was. It keeps one of each kind until asked, but a
// lost context may report its loss at every asking.
std::string TakeErrors() {
  constexpr int kErrorKinds = 7;
  std::string errors;
  for (int kind = 0; kind < kErrorKinds; ++kind) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    errors += fmt::format("{}{}", errors.empty() ? "" : ", ", NameOf(error));
  }
  return errors;
}

// Whether a texture's objects belong to the current context: those of a context that has gone are made again.
bool InThisContext(const std::unique_ptr<GpuTexture>& gpu) { return gpu && gpu->context == gContextNumber; }

void SetAttribute(GLuint index, int size, GLenum type, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, type, type != GL_FLOAT, sizeof(ProjectedVertex), reinterpret_cast<void*>(offset));
}

void SetSampling(const Sampling& sampling) {
  const GLint filter = sampling.smooth ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = sampling.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, sampling.mipmaps ? kLastMipLevel : 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Half the picture each way, each pixel the mean of the four that it covers (the last row or column counting twice
// where the size is odd), as GL makes a mipmap.
Bitmap Halved(const Bitmap& pixels) {
  Bitmap half(std::max(pixels.width() / 2, 1), std::max(pixels.height() / 2, 1), pixels.format());
  const int channels = pixels.channels();
  for (int y = 0; y < half.height(); ++y) {
    const uint8_t* top = pixels.Row(std::min(2 * y, pixels.height() - 1));
    const uint8_t* bottom = pixels.Row(std::min(2 * y + 1, pixels.height() - 1));
    uint8_t* out = half.Row(y);
    for (int x = 0; x < half.width(); ++x) {
      const int left = std::min(2 * x, pixels.width() - 1) * channels;
      const int right = std::min(2 * x + 1, pixels.width() - 1) * channels;
      for (int c = 0; c < channels; ++c) {
        *out++ = static_cast<uint8_t>((top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
      }
    }
  }
  return half;
}

// Between its corners, a quad samples only what lies between their texture coordinates.
Rect PartSampled(std::span<const ProjectedVertex> corners) {
  Vector2 min(std::numeric_limits<float>::max());
  Vector2 max(std::numeric_limits<float>::lowest());
  for (const ProjectedVertex& corner : corners) {
    min = glm::min(min, corner.uv);
    max = glm::max(max, corner.uv);
  }
  return Rect::FromCorners(min, max);
}

// Whether no quad shows its picture at half its size or less. Such a quad is sampled from the picture itself: Mesa's
// software renderer reads the same pixels there as from the nearest mipmap, and is spared choosing a mipmap for every
// pixel, which costs a busy board a sixth of its frame, and a repaint of the city a third of each layer's pixel.
bool ShrinksLessThanHalf(std::span<const ProjectedVertex> quads, Vector2 textureSize, const PixelRect& viewport) {
  // Short of two: the driver takes the mipmap for a quad shrunk by half to within the rounding of its corners, such as
  // a badge's cap of 26 texels shown 13 pixels wide; in perspective, also for the pixels at a triangle's edge, whose
  // rates GL may take from beyond it, where depth goes on.
  constexpr float kHalvingStep = 1.9f;
  const Vector2 toPixels = Vector2(viewport.width, viewport.height) * 0.5f;
  for (size_t quad = 0; quad + 3 < quads.size(); quad += 4) {
    const std::span<const ProjectedVertex> corners = quads.subspan(quad, 4);
    if (std::ranges::any_of(corners, [](const ProjectedVertex& corner) { return corner.position.w != 1; })) {
      if (!(SteepestStep(corners, textureSize, toPixels) < kHalvingStep)) return false;
      continue;
    }
    for (size_t corner = quad; corner < quad + 2; ++corner) {
      const ProjectedVertex& from = quads[corner];
      const ProjectedVertex& to = quads[corner + 1];
      const Vector2 pixels = (Vector2(to.position) - Vector2(from.position)) * toPixels;
      const Vector2 texels = (to.uv - from.uv) * textureSize;
      if (glm::dot(texels, texels) >= kHalvingStep * kHalvingStep * glm::dot(pixels, pixels)) return false;
    }
  }
  return true;
}

GLenum FormatOf(const Bitmap& pixels) { return pixels.format() == PixelFormat::Rgba ? GL_RGBA : GL_RED; }

// What the GPU is given of a whole picture: premultiplied, turned over, and with its mipmaps, each pixel of a level the
// mean of the four below it. Mesa's software renderer makes mipmaps by drawing, and waits for all that was drawn
// before, 10 to 100 ms for a large atlas. Needs no GL, so that a worker can do it.
std::vector<Bitmap> PreparedLevels(Bitmap pixels, bool mipmaps) {
  pixels.Premultiply();
  pixels.FlipVertically();
  std::vector<Bitmap> levels;
  levels.push_back(std::move(pixels));
  for (int level = 1; mipmaps && level <= kLastMipLevel; ++level) levels.push_back(Halved(levels.back()));
  return levels;
}

// Writes those rows of a prepared level into the bound texture, whose storage holds that level.
void SendRows(const Bitmap& level, int index, int firstRow, int rows) {
  glTexSubImage2D(GL_TEXTURE_2D, index, 0, firstRow, level.width(), rows, FormatOf(level), GL_UNSIGNED_BYTE,
                  level.Row(firstRow));
}

// Writes `pixels`, whose top left is (x, y), into the bound texture. A whole picture's mipmaps are made here, as
// `PreparedLevels` says; a part's by GL.
void Upload(const Texture& texture, Bitmap pixels, int x, int y) {
  const bool whole = !pixels.empty() && pixels.width() == texture.width() && pixels.height() == texture.height();
  if (whole) {
    const std::vector<Bitmap> levels = PreparedLevels(std::move(pixels), texture.sampling().mipmaps);
    for (size_t level = 0; level < levels.size(); ++level) {
      SendRows(levels[level], static_cast<int>(level), 0, levels[level].height());
    }
    return;
  }
  pixels.Premultiply();
  pixels.FlipVertically();
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, texture.height() - y - pixels.height(), pixels.width(), pixels.height(),
                  FormatOf(pixels), GL_UNSIGNED_BYTE, pixels.Row(0));
  if (texture.sampling().mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

// Adds a quad of the texture's `uv` that covers `corners` of the view, untinted.
void AddQuad(BatchList& list, const DrawState& state, const BatchList::Box& corners, const BatchList::Box& uv) {
  ProjectedVertex* vertices = list.AddVertices(4);
  const std::array<Vector2, 4> at{corners.min, Vector2(corners.max.x, corners.min.y), corners.max,
                                  Vector2(corners.min.x, corners.max.y)};
  const std::array<Vector2, 4> read{uv.min, Vector2(uv.max.x, uv.min.y), uv.max, Vector2(uv.min.x, uv.max.y)};
  for (size_t corner = 0; corner < at.size(); ++corner) {
    vertices[corner] = {.position = Vector4(at[corner], 0, 1), .uv = read[corner], .color = Color32::White()};
  }
  list.Append({.state = state,
               .firstVertex = list.vertexCount() - 4,
               .vertexCount = 4,
               .min = corners.min,
               .max = corners.max});
}

// The pixels of `area`, with one to spare each way, in view coordinates of `viewport`.
BatchList::Box ViewBoxOf(const PixelRect& area, const PixelRect& viewport) {
  const Vector2 origin(viewport.x, viewport.y);
  const Vector2 toView = 2.0f / Vector2(viewport.width, viewport.height);
  return {(Vector2(area.x - 1, area.y - 1) - origin) * toView - 1.0f,
          (Vector2(area.x + area.width + 1, area.y + area.height + 1) - origin) * toView - 1.0f};
}

bool Overlap(const BatchList::Box& a, const BatchList::Box& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool Reaches(const BatchList& list, size_t batch, const BatchList::Box& area) {
  const BatchList::Batch& its = list.batches()[batch];
  return Overlap({its.min, its.max}, area) &&
         std::ranges::any_of(list.BoxesOf(batch), [&](const BatchList::Box& box) { return Overlap(box, area); });
}

// Notes which squares of `area` of the picture, whose pixels are `pixels`, are opaque all over.
void FindOpaqueBlocks(const Bitmap& pixels, const PixelRect& area, std::vector<bool>& opaque) {
  constexpr int kBlock = GpuTexture::kOpaqueBlock;
  const int columns = (pixels.width() + kBlock - 1) / kBlock;
  const int rows = (pixels.height() + kBlock - 1) / kBlock;
  opaque.resize(static_cast<size_t>(columns) * rows);
  for (int row = area.y / kBlock; row <= (area.y + area.height - 1) / kBlock && row < rows; ++row) {
    for (int column = area.x / kBlock; column <= (area.x + area.width - 1) / kBlock && column < columns; ++column) {
      bool all = true;
      for (int y = row * kBlock; all && y < std::min((row + 1) * kBlock, pixels.height()); ++y) {
        const uint8_t* line = pixels.Row(y);
        for (int x = column * kBlock; all && x < std::min((column + 1) * kBlock, pixels.width()); ++x) {
          all = line[x * 4 + 3] == 255;
        }
      }
      opaque[static_cast<size_t>(row) * columns + column] = all;
    }
  }
}

// Whether a batch in that state writes the stencil, or is drawn through what it holds.
bool HeedsStencil(const DrawState& state) {
  return state.purpose != DrawState::Purpose::Paint || state.maskDepth > 0 ||
         state.maskInteraction != MaskInteraction::None;
}

void SetStencil(const DrawState& state) {
  using Purpose = DrawState::Purpose;
  const bool paints = state.purpose == Purpose::Paint;
  glColorMask(paints, paints, paints, paints);
  if (!HeedsStencil(state)) return glDisable(GL_STENCIL_TEST);
  const bool heedsSpriteMasks = state.maskInteraction != MaskInteraction::None;

  glEnable(GL_STENCIL_TEST);
  if (state.purpose == Purpose::SpriteMask) {
    glStencilMask(kSpriteMaskBit);
    glStencilFunc(GL_ALWAYS, kSpriteMaskBit, 0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    return;
  }
  const GLuint inside = state.maskInteraction == MaskInteraction::VisibleInsideMask ? kSpriteMaskBit : 0;
  glStencilMask(paints ? 0 : kMaskDepthBits);
  glStencilFunc(GL_EQUAL, state.maskDepth | inside, kMaskDepthBits | (heedsSpriteMasks ? kSpriteMaskBit : 0));
  glStencilOp(GL_KEEP, GL_KEEP, paints ? GL_KEEP : state.purpose == Purpose::OpenMask ? GL_INCR : GL_DECR);
}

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

GpuTexture::~GpuTexture() {
  if (!gCurrent || context != gContextNumber) return;
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &stencil);
  glDeleteTextures(1, &texture);
}

Gpu& Gpu::Get() {
  if (IsOpening()) TakeOpening();
  return gCurrent ? *gCurrent : Open("", {16, 16}, false);
}

bool Gpu::IsOpen() { return gCurrent != nullptr || IsOpening(); }

bool Gpu::IsOpening() { return gOpening.valid(); }

Gpu* Gpu::TakeOpened() { return std::exchange(gUntaken, false) ? &Get() : nullptr; }

void Gpu::DropOpened() {
  if (std::exchange(gUntaken, false)) Close();
}

void Gpu::BeginOpening(const std::string& title, Vector2Int size, bool onDisplay) {
  Close();
  gUntaken = true;
  // Started here, the driver is taken up by the surface that the thread makes.
  gOpeningHoldsVideo = GlSurface::StartVideo(onDisplay);
  gOpening = std::async(std::launch::async, [title, size, onDisplay] {
    struct Forget {
      ~Forget() { GlSurface::ForgetThread(); }
    } forget;
    std::unique_ptr<Gpu> gpu(new Gpu(title, size, onDisplay));
    gpu->mSurface.Release();
    return gpu.release();
  });
}

void Gpu::TakeOpening() {
  std::future<Gpu*> opening = std::exchange(gOpening, {});
  const bool holdsVideo = std::exchange(gOpeningHoldsVideo, false);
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
  ++gContextNumber;
  gCurrent = gpu.release();
}

Gpu& Gpu::Open(const std::string& title, Vector2Int size, bool onDisplay) {
  if (IsOpening()) TakeOpening();
  std::vector<Readying> readying = gCurrent ? std::move(gCurrent->mReadying) : std::vector<Readying>();
  Close();
  ++gContextNumber;
  gCurrent = new Gpu(title, size, onDisplay);
  GlSurface::rendererThreads().Settle(gCurrent->mSurface.renderer());
  // What was on its way to the last context starts again in this one, so that its waiters are not left waiting.
  for (Readying& each : readying) each = {.texture = each.texture, .levels = each.levels, .ready = each.ready};
  gCurrent->mReadying = std::move(readying);
  return *gCurrent;
}

void Gpu::Close() {
  try {
    if (IsOpening()) TakeOpening();
  } catch (const std::exception& failure) {
    // Nothing was opened, and so there is nothing to close; nobody waits for the reason but the log.
    Log::Warning("The window that was being opened could not be: {}", failure.what());
  }
  gUntaken = false;
  delete std::exchange(gCurrent, nullptr);
}

Gpu::Gpu(const std::string& title, Vector2Int size, bool onDisplay) : mSurface(title, size, onDisplay) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glDisable(GL_DITHER);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  GLuint indexBuffer = 0;
  glGenBuffers(1, &indexBuffer);
  glGenBuffers(1, &mVertexBuffer);
  glGenVertexArrays(1, &mVertexArray);
  glBindVertexArray(mVertexArray);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
  SetAttribute(0, 4, GL_FLOAT, offsetof(ProjectedVertex, position));
  SetAttribute(1, 2, GL_FLOAT, offsetof(ProjectedVertex, uv));
  SetAttribute(2, 4, GL_UNSIGNED_BYTE, offsetof(ProjectedVertex, color));
  SetAttribute(3, 2, GL_UNSIGNED_SHORT, offsetof(ProjectedVertex, edge));

  glGenSamplers(1, &mNearest);
  for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
    glSamplerParameteri(mNearest, filter, GL_NEAREST);
  }
  for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
    glSamplerParameteri(mNearest, wrap, GL_CLAMP_TO_EDGE);
  }
}

Gpu::~Gpu() {
  if (mSender) mSender->Close();
  if (mSent) glDeleteSync(static_cast<GLsync>(mSent));
}

namespace {

Color Premultiplied(Color color) { return {color.r * color.a, color.g * color.a, color.b * color.a, color.a}; }

// Clears the first level of the texture `name` to `color`, premultiplied, through a framebuffer of its own, leaving the
// target, the scissor and the colour mask as they were. A whole clear is the software renderer's cheapest: no program
// runs.
void ClearWhole(unsigned name, Color color = Color::Clear()) {
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  GLboolean writes[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, writes);
  const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
  unsigned framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(writes[0], writes[1], writes[2], writes[3]);
  if (scissored) glEnable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glDeleteFramebuffers(1, &framebuffer);
}

}  // namespace

// A new texture in the current context, bound, with room for each of the picture's levels: cleared where `cleared`,
// else undefined. Touches nothing but GL and the picture's size and sampling, so that a worker can call it in a context
// of its own.
unsigned NewTextureStorage(const Texture& texture, PixelFormat format, bool cleared = false) {
  unsigned name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  SetSampling(texture.sampling());
  const bool oneChannel = format == PixelFormat::OneChannel;
  if (oneChannel) {
    // Read as premultiplied white.
    for (GLenum channel : {GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A}) {
      glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    }
  }
  Vector2Int size = glm::max(Vector2Int(texture.width(), texture.height()), Vector2Int(1));
  const int lastLevel = texture.sampling().mipmaps ? kLastMipLevel : 0;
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
std::unique_ptr<GpuTexture> NewGpuTexture(const Texture& texture, PixelFormat format, bool cleared = false) {
  auto gpu = std::make_unique<GpuTexture>();
  gpu->context = gContextNumber;
  gpu->revision = ++gLastRevision;
  gpu->texture = NewTextureStorage(texture, format, cleared);
  return gpu;
}

// A texture that only drawing fills, such as a render texture, starts transparent. Its zeros go to GL as they are: they
// need no premultiplying, turning over or halving, which for the screen's picture held the first frame back by 7 to
// 12 ms.
void Gpu::CreateTexture(const Texture& texture) {
  TakeEarlierErrors();
  texture.mStale = {};
  texture.mGpu = NewGpuTexture(texture, texture.mPixels.format(), !texture.hasPixels());
  if (texture.hasPixels()) {
    Bitmap pixels = texture.Texture::ReadPixels();
    if (pixels.format() == PixelFormat::Rgba) FindOpaqueBlocks(pixels, pixels.area(), texture.mGpu->opaque);
    Upload(texture, std::move(pixels), 0, 0);
  }
  // One that GL could not take is not kept as if it had: its next draw tries again.
  if (const std::string errors = TakeErrors(); !errors.empty()) {
    texture.mGpu.reset();
    throw GraphicsError(
        fmt::format("cannot draw: a picture of {} x {} was refused ({})", texture.width(), texture.height(), errors));
  }
}

Completion<> Gpu::Ready(std::shared_ptr<const Texture> texture) {
  const auto listed = std::ranges::find(mReadying, texture, &Readying::texture);
  if (listed != mReadying.end()) return listed->ready;
  Completion<> ready;
  if (InThisContext(texture->mGpu) || texture->mPacked.empty()) {
    ready.Set();
    return ready;
  }
  OpenSender();
  mReadying.push_back({.texture = std::move(texture), .ready = ready});
  return ready;
}

bool Gpu::IsReadying() { return gCurrent && !gCurrent->mReadying.empty(); }

void Gpu::SendReadied() {
  if (!gCurrent || gCurrent->mReadying.empty()) return;
  std::vector<Readying>& readying = gCurrent->mReadying;
  size_t budget = kReadiedBytesAFrame;
  for (Readying& each : readying) {
    const Texture& texture = *each.texture;
    // A texture that nobody holds any longer, or that a draw made meanwhile, needs nothing more.
    each.done |= each.texture.use_count() == 1 || InThisContext(texture.mGpu) || texture.mPacked.empty();
    if (each.done) continue;
    if (!each.levels) {
      // A baked texture's pixels are never replaced while it is held here; `SendReadied` checks that they were not.
      std::shared_ptr<Sender> sender = gCurrent->mSendFromWorkers ? gCurrent->mSender : nullptr;
      gCurrent->mSenderAwake |= sender != nullptr;
      each.levels = RunOnWorker([texture = each.texture, sender = std::move(sender), context = gContextNumber] {
        auto prepared = std::make_shared<Prepared>();
        Bitmap pixels = texture->Texture::ReadPixels();
        FindOpaqueBlocks(pixels, pixels.area(), prepared->opaque);
        prepared->levels = PreparedLevels(std::move(pixels), texture->sampling().mipmaps);
        if (!sender) return prepared;
        unsigned name = 0;
        sender->Send([&] {
          name = NewTextureStorage(*texture, prepared->levels.front().format());
          for (size_t level = 0; level < prepared->levels.size(); ++level) {
            const Bitmap& pixels = prepared->levels[level];
            SendRows(pixels, static_cast<int>(level), 0, pixels.height());
          }
          // What the worker's context could not take, the main thread sends in parts, and says so if it cannot either.
          if (!TakeErrors().empty()) {
            glDeleteTextures(1, &name);
            name = 0;
          }
        });
        if (name != 0) {
          prepared->sent = std::make_unique<GpuTexture>();
          prepared->sent->context = context;
          prepared->sent->texture = name;
          prepared->levels.clear();
        }
        return prepared;
      });
    }
    if (!each.levels->Ready()) break;
    gCurrent->SendPart(each, budget);
    if (!each.done) break;
  }
  // Set after the list is done with, since the tasks that wait go on inside the call and may ready more.
  std::vector<Completion<>> finished;
  std::erase_if(readying, [&](const Readying& each) {
    if (each.done) finished.push_back(each.ready);
    return each.done;
  });
  if (readying.empty() && std::exchange(gCurrent->mSenderAwake, false)) {
    RunOnWorker([sender = gCurrent->mSender] { sender->Rest(); });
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
  if (prepared->sent && prepared->sent->context != gContextNumber) {
    // Sent to a context that has gone since: prepared again for this one.
    readying.levels.reset();
    return;
  }
  if (prepared->sent) {
    // Sent whole by a worker, to this context's share group.
    texture.mGpu = std::move(prepared->sent);
    texture.mGpu->revision = ++gLastRevision;
    texture.mGpu->opaque = std::move(prepared->opaque);
    texture.mStale = {};
    readying.done = true;
    return;
  }
  const std::vector<Bitmap>& levels = prepared->levels;
  TakeEarlierErrors();
  if (!readying.gpu) readying.gpu = NewGpuTexture(texture, levels.front().format());
  glBindTexture(GL_TEXTURE_2D, readying.gpu->texture);
  for (; readying.level < levels.size() && budget > 0; ++readying.level, readying.row = 0) {
    const Bitmap& level = levels[readying.level];
    const size_t rowBytes = static_cast<size_t>(level.width()) * level.channels();
    const int rows = std::min(level.height() - readying.row, static_cast<int>(std::max<size_t>(budget / rowBytes, 1)));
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
  readying.gpu->opaque = prepared->opaque;
  texture.mGpu = std::move(readying.gpu);
  texture.mStale = {};
  readying.done = true;
}

void Gpu::FinishReadying(const Texture& texture) {
  const auto listed = std::ranges::find(mReadying, &texture, [](const Readying& each) { return each.texture.get(); });
  if (listed == mReadying.end() || listed->done) return;
  size_t unlimited = SIZE_MAX;
  if (listed->levels && listed->levels->Ready()) SendPart(*listed, unlimited);
  listed->done = true;
}

void Gpu::OpenSender() {
  if (!std::exchange(mTriedSender, true)) mSender = Sender::Open();
}

void Gpu::WarmUp() {
  OpenSender();
  mShaders.CompileCommon();
  const Texture picture(Bitmap(4, 4, Color32::White()), Sampling{.mipmaps = true});
  const Texture target(Bitmap(4, 4));
  BatchList list;
  for (const DrawState::Purpose purpose : {DrawState::Purpose::OpenMask, DrawState::Purpose::Paint}) {
    AddQuad(list, {.texture = &picture, .purpose = purpose}, {{-1, -1}, {1, 1}}, {{0, 0}, {1, 1}});
  }
  SetTarget(&target);
  ClearAll(Color::Black());
  Draw(list, {0, 0, target.width(), target.height()});
  SetTarget(nullptr);
  Flush();
  Flush();
}

GpuTexture& Gpu::Bind(const Texture& texture) {
  if (!mReadying.empty() && !InThisContext(texture.mGpu)) FinishReadying(texture);
  if (!InThisContext(texture.mGpu)) CreateTexture(texture);
  glBindTexture(GL_TEXTURE_2D, texture.mGpu->texture);
  if (const PixelRect stale = std::exchange(texture.mStale, {}); !stale.empty()) {
    TakeEarlierErrors();
    Upload(texture, texture.mPixels.Cropped(stale), stale.x, stale.y);
    if (const std::string errors = TakeErrors(); !errors.empty()) {
      texture.mStale = stale;
      throw GraphicsError(fmt::format("cannot draw: a change of {} x {} pixels to a picture was refused ({})",
                                      stale.width, stale.height, errors));
    }
    if (!texture.mGpu->opaque.empty()) {
      FindOpaqueBlocks(texture.mPixels, stale, texture.mGpu->opaque);
      texture.mGpu->opaqueParts.clear();
    }
    Changed(&texture, PixelRect{stale.x, texture.height() - stale.y - stale.height, stale.width, stale.height});
  }
  return *texture.mGpu;
}

uint64_t Gpu::RevisionOf(const Texture& texture) { return Bind(texture).revision; }

bool Gpu::IsOpaque(const Texture& texture, const Rect& uv) { return IsOpaque(Bind(texture), texture, uv, false); }

bool Gpu::IsOpaque(const GpuTexture& gpu, const Texture& texture, const Rect& uv, bool magnified) const {
  if (gpu.opaque.empty() || texture.sampling().repeat) return false;
  // Filtering reads a pixel beyond, and a mipmap's pixel holds several of the picture's.
  const int spread = texture.sampling().mipmaps && !magnified ? (1 << kLastMipLevel) + 1 : 1;
  constexpr int kBlock = GpuTexture::kOpaqueBlock;
  const Vector2 size = texture.size();
  // From the top left, as the blocks are.
  // Beyond its edges, sampling reads the edges.
  const int left = std::max(static_cast<int>(std::floor(uv.x * size.x)) - spread, 0);
  const int right = std::min(static_cast<int>(std::ceil(uv.max().x * size.x)) + spread, texture.width());
  const int top = std::max(static_cast<int>(std::floor((1 - uv.max().y) * size.y)) - spread, 0);
  const int bottom = std::min(static_cast<int>(std::ceil((1 - uv.y) * size.y)) + spread, texture.height());
  if (left >= right || top >= bottom) return false;
  const int columns = (texture.width() + kBlock - 1) / kBlock;
  const int firstRow = top / kBlock;
  const int lastRow = (bottom - 1) / kBlock;
  const int firstColumn = left / kBlock;
  const int lastColumn = (right - 1) / kBlock;
  const auto allOpaque = [&] {
    for (int row = firstRow; row <= lastRow; ++row) {
      for (int column = firstColumn; column <= lastColumn; ++column) {
        if (!gpu.opaque[static_cast<size_t>(row) * columns + column]) return false;
      }
    }
    return true;
  };
  // Fewer squares are read sooner than an answer is looked up. Enough parts for every sprite of a large atlas.
  constexpr int kLeastKeptSquares = 64;
  constexpr size_t kMostKeptParts = 4096;
  if ((lastRow - firstRow + 1) * (lastColumn - firstColumn + 1) < kLeastKeptSquares) return allOpaque();
  // A texture is at most 65,536 squares wide and high.
  const uint64_t key = uint64_t{static_cast<uint16_t>(firstRow)} << 48 |
                       uint64_t{static_cast<uint16_t>(lastRow)} << 32 |
                       uint64_t{static_cast<uint16_t>(firstColumn)} << 16 | static_cast<uint16_t>(lastColumn);
  if (const auto known = gpu.opaqueParts.find(key); known != gpu.opaqueParts.end()) return known->second;
  if (gpu.opaqueParts.size() >= kMostKeptParts) gpu.opaqueParts.clear();
  return gpu.opaqueParts.emplace(key, allOpaque()).first->second;
}

std::optional<Rect> Gpu::OpaqueBox(const DrawState& state, std::span<const ProjectedVertex> corners) {
  if (!PaintsOpaquely(state, corners, state.texture ? &Bind(*state.texture) : nullptr)) return std::nullopt;
  // Only a quad that stands square to the view fills its box; of one that reaches beyond the view, the part inside.
  const std::optional<Rect> box = SquareBoxOf(corners);
  if (!box) return std::nullopt;
  const Rect inClip = box->Intersection(kWholeView).Intersection(state.clip);
  if (!(inClip.width > 0 && inClip.height > 0)) return std::nullopt;
  return inClip;
}

bool Gpu::PaintsOpaquely(const DrawState& state, std::span<const ProjectedVertex> corners, const GpuTexture* gpu,
                         Vector2 toPixels, bool pictureAlone) const {
  if (!MayPaintOpaquely(state, corners)) return false;
  if (!state.texture) return true;
  // A picture without mipmaps is read a texel beyond however it is shown, and the steps need not be measured.
  const bool noMipmap =
      pictureAlone || !state.texture->sampling().mipmaps ||
      (toPixels != Vector2(0) && SteepestStep(corners, state.texture->size(), toPixels) <= kSharpestStep);
  return gpu && IsOpaque(*gpu, *state.texture, PartSampled(corners), noMipmap);
}

bool Gpu::Hides(const DrawState& state, std::span<const ProjectedVertex> corners, const Rect& box, Vector2 toPixels) {
  if (!MayPaintOpaquely(state, corners)) return false;
  const std::optional<Rect> quadBox = ScreenBoxOf(corners, state.clip);
  if (!quadBox || !Cover(corners, state.clip, *quadBox, toPixels).Hides(box)) return false;
  if (!state.texture) return true;
  const std::optional<Rect> shown = TexturePartUnder(corners, box);
  return shown && IsOpaque(Bind(*state.texture), *state.texture, *shown,
                           SteepestStep(corners, state.texture->size(), toPixels) <= kSharpestStep);
}

std::optional<Rect> Gpu::ChangedSince(const Texture& texture, uint64_t revision) {
  const GpuTexture& gpu = Bind(texture);
  if (revision == gpu.revision) return Rect();
  // Filtering reads a texel beyond, and a mipmap's texel holds several of the picture's.
  const Sampling& sampling = texture.sampling();
  if (sampling.repeat) return std::nullopt;
  const int spread = sampling.mipmaps ? (1 << kLastMipLevel) + 1 : 1;
  PixelRect area;
  for (auto change = gpu.changes.rbegin(); change != gpu.changes.rend(); ++change) {
    area = area.Union(change->area);
    if (change->from != revision) continue;
    if (area.empty()) return Rect();
    const PixelRect read =
        PixelRect{area.x - spread, area.y - spread, area.width + 2 * spread, area.height + 2 * spread}.Intersection(
            {0, 0, texture.width(), texture.height()});
    const Vector2 size = texture.size();
    return Rect(read.x / size.x, read.y / size.y, read.width / size.x, read.height / size.y);
  }
  return std::nullopt;
}

unsigned Gpu::FramebufferOf(const Texture& texture) {
  GpuTexture& gpu = Bind(texture);
  if (gpu.framebuffer != 0) return gpu.framebuffer;
  glGenRenderbuffers(1, &gpu.stencil);
  glBindRenderbuffer(GL_RENDERBUFFER, gpu.stencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, texture.width(), texture.height());
  glGenFramebuffers(1, &gpu.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gpu.stencil);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw GraphicsError("cannot draw: a render texture was refused");
  }
  return gpu.framebuffer;
}

void Gpu::TakeEarlierErrors() {
  if (const std::string errors = TakeErrors(); !errors.empty() && !std::exchange(mToldEarlierErrors, true)) {
    Log::Error("GL recorded {} for a call that nobody asked about", errors);
  }
}

void Gpu::SetTarget(const Texture* target) {
  // A target set in place of another sends what was drawn into that one.
  if (target != mTarget) mDrawnIntoTarget = false;
  mTarget = target;
  glBindFramebuffer(GL_FRAMEBUFFER, target ? FramebufferOf(*target) : 0);
}

void Gpu::Changed(const Texture* target, std::optional<PixelRect> area) {
  if (target == mTarget) mDrawnIntoTarget = true;
  // A texture that is drawn into has its objects already.
  if (!target || !target->mGpu) return;
  GpuTexture& gpu = *target->mGpu;
  const PixelRect whole{0, 0, target->width(), target->height()};
  gpu.changes.push_back({gpu.revision, area.value_or(mLimit.value_or(whole)).Intersection(whole)});
  if (gpu.changes.size() > kKeptChanges) gpu.changes.pop_front();
  gpu.revision = ++gLastRevision;
}

void Gpu::SetScissor(const PixelRect& area) {
  const PixelRect limited = mLimit ? area.Intersection(*mLimit) : area;
  glEnable(GL_SCISSOR_TEST);
  glScissor(limited.x, limited.y, limited.width, limited.height);
}

void Gpu::SetClip(const Rect& clip, const PixelRect& viewport) {
  if (clip == kWholeView) return mLimit ? SetScissor(*mLimit) : glDisable(GL_SCISSOR_TEST);
  const Vector2 half = Vector2(viewport.width, viewport.height) / 2.0f;
  const Vector2Int min = glm::round((clip.min() + 1.0f) * half);
  const Vector2Int max = glm::round((clip.max() + 1.0f) * half);
  SetScissor({viewport.x + min.x, viewport.y + min.y, max.x - min.x, max.y - min.y});
}

void Gpu::ClearColor(Color color, std::optional<PixelRect> area) {
  const Color premultiplied = Premultiplied(color);
  glClearColor(premultiplied.r, premultiplied.g, premultiplied.b, premultiplied.a);
  glClear(GL_COLOR_BUFFER_BIT);
  Changed(mTarget, area);
}

void Gpu::ClearAll(Color color) {
  if (mLimit) return Clear(*mLimit, color);
  ClearColor(color, std::nullopt);
}

void Gpu::Clear(const PixelRect& area, Color color) {
  // Mesa's software renderer clears a part by drawing a quad with a program of its own, which it compiles at the first
  // such clear, in several milliseconds. A quad of a picture of one pixel of that colour, drawn unblended, writes the
  // same pixels with the program that draws most pictures, which is compiled by then.
  mClearing.Clear();
  AddQuad(mClearing, {.texture = &SwatchOf(color)}, {{-1, -1}, {1, 1}}, {{0, 0}, {1, 1}});
  const std::optional<PixelRect> limit = std::exchange(mLimit, mLimit ? area.Intersection(*mLimit) : area);
  const DrawCounts drawn = mLastDraw;
  glDisable(GL_BLEND);
  Draw(mClearing, area);
  glEnable(GL_BLEND);
  mLimit = limit;
  mLastDraw = drawn;
}

const Texture& Gpu::SwatchOf(Color color) {
  const auto found = std::ranges::find(mSwatches, color, &Swatch::color);
  if (found != mSwatches.end()) return *found->picture;
  if (mSwatches.size() == kKeptSwatches) mSwatches.erase(mSwatches.begin());
  auto picture = std::make_unique<RenderTexture>(1, 1);
  // Cleared whole, as a clear of the whole target would be: the same pixel to the bit.
  ClearWhole(Bind(*picture).texture, Premultiplied(color));
  return *mSwatches.emplace_back(color, std::move(picture)).picture;
}

bool Gpu::LeaveOutHidden(const BatchList& list, std::span<const ProjectedVertex> vertices, const PixelRect& viewport,
                         const std::optional<BatchList::Box>& limit, QuadRange range) {
  const std::span<const BatchList::Batch> batches = list.batches();
  mDrawn.resize(batches.size());
  uint32_t firstQuad = 0;
  for (size_t index = 0; index < batches.size(); ++index) {
    mDrawn[index] = {.firstQuad = firstQuad, .quads = batches[index].vertexCount / 4};
    firstQuad += mDrawn[index].quads;
  }
  mHidden.assign(firstQuad, false);
  mWholeOnly.assign(firstQuad, false);
  mQuadPixels.resize(firstQuad);
  std::array<Cover, kMostCovers> covers;
  size_t coverCount = 0;
  const Vector2 toPixels = Vector2(viewport.width, viewport.height) * 0.5f;
  const float leastCover = kLeastCoverShare * kWholeView.width * kWholeView.height;
  const float leastMasked = kLeastMaskedPixels / (toPixels.x * toPixels.y);
  mCoverMask.Reset({viewport.width, viewport.height});
  uint32_t outside = 0;
  uint32_t hidden = 0;
  for (size_t index = batches.size(); index-- > 0;) {
    DrawnBatch& drawn = mDrawn[index];
    const DrawState& state = batches[index].state;
    const bool paints = state.purpose == DrawState::Purpose::Paint;
    // A batch that reads its own target is not drawn, nor one outside the limit, and such hide nothing. The texture is
    // sent to the GPU only for a batch that is drawn, and only when its pixels are asked about.
    const bool drawnAtAll =
        paints && !(state.sampled() && state.sampled() == mTarget) && (!limit || Reaches(list, index, *limit));
    const Texture* sampled = state.sampled();
    const bool mipmaps = sampled && sampled->sampling().mipmaps;
    const GpuTexture* gpu = nullptr;
    // A field of sprites shows one part of its picture again and again: a part that is not opaque even read from the
    // picture alone is not opaque from its mipmaps either, and is asked about once a batch.
    std::optional<Rect> clearPart;
    const auto paintsOpaquely = [&](std::span<const ProjectedVertex> corners, bool pictureAlone) {
      if (!gpu && state.texture && state.shader == Shader::Default) gpu = &Bind(*state.texture);
      if (!gpu) return PaintsOpaquely(state, corners, gpu, toPixels, pictureAlone);
      if (!MayPaintOpaquely(state, corners)) return false;
      const Rect part = PartSampled(corners);
      if (part == clearPart) return false;
      if (PaintsOpaquely(state, corners, gpu, toPixels, pictureAlone)) return true;
      if (!IsOpaque(*gpu, *state.texture, part, true)) clearPart = part;
      return false;
    };
    drawn.opaque = drawnAtAll;
    for (uint32_t quad = drawn.firstQuad + drawn.quads; quad-- > drawn.firstQuad;) {
      if (quad < range.first || quad >= range.end) {
        mHidden[quad] = true;
        ++outside;
        continue;
      }
      const std::span<const ProjectedVertex> corners = vertices.subspan(size_t{quad} * 4, 4);
      const std::optional<Rect> box = ScreenBoxOf(corners, state.clip);
      // Of a batch that reaches the limit, a quad that lies outside it would be transformed only to be cut away.
      if (limit && box && !Overlap({box->min(), box->max()}, *limit)) {
        mHidden[quad] = true;
        ++outside;
        continue;
      }
      const auto hides = [&](const Cover& cover) { return cover.Hides(*box); };
      if (paints && box &&
          (std::any_of(covers.begin(), covers.begin() + coverCount, hides) || mCoverMask.Hides(*box, toPixels))) {
        mHidden[quad] = true;
        ++hidden;
        continue;
      }
      // From the quad alone, whatever else is left out, so that a part is sampled as a whole repaint samples it. The
      // blur reads the mipmaps that its amount needs however large it shows its picture, and from the picture alone GL
      // would give it only the picture.
      if (mipmaps) {
        mWholeOnly[quad] = state.shader != Shader::Blur && ShrinksLessThanHalf(corners, sampled->size(), viewport);
        mQuadPixels[quad] = box ? box->width * box->height * toPixels.x * toPixels.y : kPixelsADrawCosts;
      }
      const bool mayCover = box && box->width > 0 && box->height > 0 && box->width * box->height >= leastCover;
      const bool mayMask = !mayCover && box && box->width * box->height >= leastMasked;
      const bool opaque = drawnAtAll && (drawn.opaque || mayCover || mayMask) &&
                          paintsOpaquely(corners, mWholeOnly[quad] && SquareBoxOf(corners));
      drawn.opaque &= opaque;
      if (opaque && mayMask) mCoverMask.Add(corners, state.clip, toPixels);
      if (!opaque || !mayCover) continue;
      const Cover cover(corners, state.clip, *box, toPixels);
      if (coverCount < kMostCovers) {
        covers[coverCount++] = cover;
        continue;
      }
      Cover& smallest = *std::ranges::min_element(covers, {}, &Cover::area);
      if (smallest.area() < cover.area()) smallest = cover;
    }
  }
  mLastDraw.hiddenQuads = hidden;
  if (hidden + outside == 0) return false;
  // Each batch's quads that are left, in the same order, one batch after another. Where `vertices` are `mVertices`
  // themselves, each quad moves forwards, over one already moved.
  const size_t keptVertices = size_t{firstQuad - hidden - outside} * 4;
  const bool inPlace = vertices.data() == mVertices.data();
  if (!inPlace) mVertices.resize(keptVertices);
  uint32_t kept = 0;
  for (DrawnBatch& drawn : mDrawn) {
    const uint32_t first = std::exchange(drawn.firstQuad, kept);
    for (uint32_t quad = first; quad < first + drawn.quads; ++quad) {
      if (mHidden[quad]) continue;
      if (kept != quad || !inPlace) std::copy_n(&vertices[size_t{quad} * 4], 4, mVertices.data() + size_t{kept} * 4);
      mWholeOnly[kept] = mWholeOnly[quad];
      mQuadPixels[kept] = mQuadPixels[quad];
      ++kept;
    }
    drawn.quads = kept - drawn.firstQuad;
  }
  mVertices.resize(keptVertices);
  return true;
}

void Gpu::UploadVertices(const BatchList& list, const PixelRect& viewport, const std::optional<BatchList::Box>& limit,
                         QuadRange range) {
  // The list's own vertices where they lie in order already, as a frame of sprites' do; a copy only otherwise.
  mSentVertices = list.batchedInPlace();
  if (mSentVertices.size() != list.batchedVertexCount()) {
    mVertices.resize(list.batchedVertexCount());
    list.CopyBatchedVertices(mVertices.data());
    mSentVertices = mVertices;
  }
  if (LeaveOutHidden(list, mSentVertices, viewport, limit, range)) mSentVertices = mVertices;
  glBindVertexArray(mVertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
  const size_t quads = list.batchedVertexCount() / 4;
  if (quads > mQuadCapacity) {
    mQuadCapacity = quads * 2;
    std::vector<GLuint> indices;
    for (GLuint first = 0; first < mQuadCapacity * 4; first += 4) {
      indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ARRAY_BUFFER, mQuadCapacity * 4 * sizeof(ProjectedVertex), nullptr, GL_STREAM_DRAW);
  }
  if (mSentVertices.empty()) return;
  void* memory =
      glMapBufferRange(GL_ARRAY_BUFFER, 0, mSentVertices.size_bytes(), GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  if (!memory) throw GraphicsError("cannot draw: the GPU is out of memory");
  // GL takes them as bytes, which any object may be read as. As vertices, they would be copied a field at a time:
  // glm's vectors, made to start at zero, have copies of their own, so no record of them is trivially copyable.
  const std::span<const std::byte> bytes = std::as_bytes(mSentVertices);
  std::memcpy(memory, bytes.data(), bytes.size());
  glUnmapBuffer(GL_ARRAY_BUFFER);
}

void Gpu::Draw(const BatchList& list, const PixelRect& viewport, QuadRange range) {
  mLastDraw = {};
  if (list.batches().empty()) return;
  // Under a limit, what lies wholly outside it is not given to the GPU at all, which would otherwise transform it
  // only to cut it away.
  const std::optional<BatchList::Box> limit = mLimit ? std::optional(ViewBoxOf(*mLimit, viewport)) : std::nullopt;
  UploadVertices(list, viewport, limit, range);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  Changed(mTarget, mLimit ? viewport.Intersection(*mLimit) : viewport);
  const auto isDrawn = [&](size_t index) {
    return mDrawn[index].quads > 0 && (!limit || Reaches(list, index, *limit));
  };
  // Under a limit that no mask reaches, nor anything drawn through one, nothing writes or reads the stencil there. The
  // software renderer clears a part of it by drawing a quad over the part, in every repainted rectangle.
  const auto heedsStencil = [&](size_t index) { return isDrawn(index) && HeedsStencil(list.batches()[index].state); };
  if (list.usesStencil() && std::ranges::any_of(std::views::iota(size_t{0}, list.batches().size()), heedsStencil)) {
    SetClip(kWholeView, viewport);
    glStencilMask(kSpriteMaskBit | kMaskDepthBits);
    glClear(GL_STENCIL_BUFFER_BIT);
    mLastDraw.clearedStencil = true;
  }
  bool blending = true;
  for (size_t index = 0; index < list.batches().size(); ++index) {
    const BatchList::Batch& batch = list.batches()[index];
    const DrawnBatch& drawn = mDrawn[index];
    if (!isDrawn(index)) continue;
    const Texture* texture = batch.state.sampled();
    GpuTexture* gpu = nullptr;
    if (texture) {
      // A camera may see the very picture that it draws into; GL cannot read and write it at once.
      if (texture == mTarget) continue;
      gpu = &Bind(*texture);
    }
    mShaders.Use(batch);
    SetClip(batch.state.clip, viewport);
    SetStencil(batch.state);
    // Over an opaque pixel, blending gives what is painted, and the software renderer is spared reading what lies
    // beneath; it also drops what it had yet to draw under a tile that such a quad covers whole.
    if (drawn.opaque == blending) {
      blending = !drawn.opaque;
      blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    }
    // A picture with mipmaps is sampled as its quads need, in runs.
    const bool mipmaps = texture && texture->sampling().mipmaps;
    const uint32_t end = drawn.firstQuad + drawn.quads;
    for (uint32_t first = drawn.firstQuad; first < end;) {
      uint32_t last = end;
      if (mipmaps) {
        const SampledRun run = RunFrom(drawn.firstQuad, first, end);
        last = run.end;
        if (run.wholeOnly != gpu->wholeOnly) {
          gpu->wholeOnly = run.wholeOnly;
          glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, run.wholeOnly ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        }
        mLastDraw.mipmappedQuads += std::count(mWholeOnly.begin() + first, mWholeOnly.begin() + last, false);
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(size_t{last - first} * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(size_t{first} * 6 * sizeof(GLuint)));
      ++mLastDraw.draws;
      first = last;
    }
    mLastDraw.drawnQuads += drawn.quads;
    mLastDraw.unblendedBatches += drawn.opaque;
  }
  if (!blending) glEnable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  SetStencil({});
}

Gpu::SampledRun Gpu::RunFrom(uint32_t batchFirst, uint32_t first, uint32_t end) const {
  // The end of the quads from `from` on that need the same sampling.
  const auto alike = [&](uint32_t from) {
    uint32_t to = from + 1;
    while (to < end && mWholeOnly[to] == mWholeOnly[from]) ++to;
    return to;
  };
  // Whether the quads of [from, to), which need no mipmap, are too few pixels for a draw of their own.
  const auto few = [&](uint32_t from, uint32_t to) {
    return std::accumulate(mQuadPixels.begin() + from, mQuadPixels.begin() + to, 0.0f) < kPixelsADrawCosts;
  };
  uint32_t last = alike(first);
  if (mWholeOnly[first] && ((first == batchFirst && last == end) || !few(first, last))) return {last, true};
  // Sampled from the mipmaps, with the few pixels after it that need none.
  while (last < end) {
    const uint32_t next = alike(last);
    if (mWholeOnly[last] && !few(last, next)) break;
    last = next;
  }
  return {last, false};
}

void Gpu::CopyTarget(const PixelRect& area, const Texture& copy) {
  const GLuint destination = FramebufferOf(copy);
  SetTarget(mTarget);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
  PixelRect copied{0, 0, copy.width(), copy.height()};
  if (mLimit) {
    // The limit, carried to where it lands in the copy.
    const Vector2 scale = copy.size() / Vector2(area.width, area.height);
    const PixelRect part = mLimit->Intersection(area);
    const Vector2Int min = glm::floor(Vector2(part.x - area.x, part.y - area.y) * scale);
    const Vector2Int max = glm::ceil(Vector2(part.x + part.width - area.x, part.y + part.height - area.y) * scale);
    copied = {min.x, min.y, max.x - min.x, max.y - min.y};
    glEnable(GL_SCISSOR_TEST);
    glScissor(copied.x, copied.y, copied.width, copied.height);
  }
  glBlitFramebuffer(area.x, area.y, area.x + area.width, area.y + area.height, 0, 0, copy.width(), copy.height(),
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glDisable(GL_SCISSOR_TEST);
  SetTarget(mTarget);
  Changed(&copy, copied);
  UpdateMipmaps(copy);
}

// Drawn as a quad of the picture rather than blitted: Mesa's software renderer builds the programs of a blit anew in
// each process and compiles them at the first, which held the first frame back by 57 to 81 ms, where the quad's program
// comes from its shader cache. Each pixel takes its texel as it is: sampled at its centre, nearest, and not blended.
void Gpu::CopyToTarget(const Texture& picture, std::optional<PixelRect> part) {
  const PixelRect whole{0, 0, picture.width(), picture.height()};
  const PixelRect area = part.value_or(whole);
  const Vector2 min = Vector2(area.x, area.y) / picture.size();
  const Vector2 max = Vector2(area.x + area.width, area.y + area.height) / picture.size();
  BatchList list;
  AddQuad(list, {.texture = &picture}, {min * 2.0f - 1.0f, max * 2.0f - 1.0f}, {min, max});
  const std::optional<PixelRect> limit = std::exchange(mLimit, area);
  glBindSampler(0, mNearest);
  glDisable(GL_BLEND);
  Draw(list, whole);
  glEnable(GL_BLEND);
  glBindSampler(0, 0);
  mLimit = limit;
}

void Gpu::CopyPixels(const RenderTexture& picture, const PixelRect& part) {
  mCopiesAfterDrawing += mDrawnIntoTarget;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferOf(picture));
  glDisable(GL_SCISSOR_TEST);
  const int right = part.x + part.width;
  const int top = part.y + part.height;
  glBlitFramebuffer(part.x, part.y, right, top, part.x, part.y, right, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  SetTarget(mTarget);
  Changed(mTarget, part);
  // Copied as memory, at once.
  mDrawnIntoTarget = false;
}

void Gpu::UpdateMipmaps(const Texture& texture) {
  if (!texture.sampling().mipmaps) return;
  Bind(texture);
  glGenerateMipmap(GL_TEXTURE_2D);
  // The picture itself is as it was; what its mipmaps take from a change spreads little, as `ChangedSince` allows.
  Changed(&texture, PixelRect());
}

Bitmap Gpu::ReadPixels(const Texture& texture) {
  Bitmap pixels(texture.width(), texture.height());
  ReadPixels(texture, {0, 0, texture.width(), texture.height()},
             std::span(reinterpret_cast<uint32_t*>(pixels.Row(0)), pixels.bytes().size() / sizeof(uint32_t)));
  pixels.FlipVertically();
  pixels.Unpremultiply();
  return pixels;
}

void Gpu::ReadPixels(const Texture& texture, const PixelRect& part, std::span<uint32_t> into) {
  if (into.size() < static_cast<size_t>(part.width) * static_cast<size_t>(part.height)) {
    throw std::invalid_argument("too little room for the pixels read");
  }
  // GL writes nothing for the pixels beyond its target, and reports nothing of it.
  if (part.Intersection({0, 0, texture.width(), texture.height()}) != part) {
    throw std::invalid_argument("the part read lies beyond the picture");
  }
  SetTarget(&texture);
  mDrawnIntoTarget = false;
  TakeEarlierErrors();
  glReadPixels(part.x, part.y, part.width, part.height, GL_RGBA, GL_UNSIGNED_BYTE, into.data());
  if (const std::string errors = TakeErrors(); !errors.empty()) {
    throw GraphicsError(
        fmt::format("cannot draw: reading back {} x {} pixels failed ({})", part.width, part.height, errors));
  }
}

void Gpu::Flush() {
  mDrawnIntoTarget = false;
  const GLsync sent = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  if (const auto before = static_cast<GLsync>(std::exchange(mSent, sent))) {
    glClientWaitSync(before, 0, kLongestWaitNs);
    glDeleteSync(before);
  }
}

void Gpu::Finish() {
  mDrawnIntoTarget = false;
  glFinish();
}

}  // namespace jorvel
