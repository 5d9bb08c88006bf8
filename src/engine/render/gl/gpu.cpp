#include "engine/render/gl/gpu.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <ranges>
#include <span>
#include <utility>

#include "engine/base/log.h"
#include "engine/render/gl/gl_calls.h"
#include "engine/render/projected_quads.h"
#include "engine/render/render_texture.h"

namespace jorvel {
namespace {

// The top bit of the stencil is the sprite masks' area; the others count the open masks that cover a pixel.
constexpr GLuint kSpriteMaskBit = 0x80;
constexpr GLuint kMaskDepthBits = 0x7F;
// What `Flush` waits for at most; past it, the drawing goes on as if it had been done.
constexpr GLuint64 kLongestWaitNs = 1'000'000'000;
void SetAttribute(GLuint index, int size, GLenum type, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, type, type != GL_FLOAT, sizeof(ProjectedVertex), reinterpret_cast<void*>(offset));
}

// The corners of a quad of the texture's `uv` that covers `corners` of the view, untinted.
std::array<ProjectedVertex, 4> QuadOf(const BatchList::Box& corners, const BatchList::Box& uv) {
  const std::array<Vector2, 4> at{corners.min, Vector2(corners.max.x, corners.min.y), corners.max,
                                  Vector2(corners.min.x, corners.max.y)};
  const std::array<Vector2, 4> read{uv.min, Vector2(uv.max.x, uv.min.y), uv.max, Vector2(uv.min.x, uv.max.y)};
  std::array<ProjectedVertex, 4> quad;
  for (size_t corner = 0; corner < at.size(); ++corner) {
    quad[corner] = {.position = Vector4(at[corner], 0, 1), .uv = read[corner], .color = Color32::White()};
  }
  return quad;
}

// All of the view, all of the picture.
constexpr BatchList::Box kWholeBox{{-1, -1}, {1, 1}};
constexpr BatchList::Box kWholePicture{{0, 0}, {1, 1}};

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

Color Premultiplied(Color color) { return {color.r * color.a, color.g * color.a, color.b * color.a, color.a}; }

// Draws `count` quads of the vertices sent, from `first`, naming the vertices that they use: told nothing, the software
// renderer fetches and transforms every vertex that the buffer holds, in each draw.
void DrawQuads(size_t first, size_t count) {
  glDrawRangeElements(GL_TRIANGLES, static_cast<GLuint>(first * 4), static_cast<GLuint>((first + count) * 4 - 1),
                      static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                      reinterpret_cast<void*>(first * 6 * sizeof(GLuint)));
}

}  // namespace

// Aims at the pass's target, and holds its limit, for one call. Between calls, blending is on and nothing is
// scissored, stenciled, masked or sampled otherwise than a texture's own sampling says: a call that changes those puts
// them back as it ends, whether it returns or throws, so that a draw that GL refused part-way leaves the next as it
// would have found it.
class Gpu::Call {
 public:
  Call(Gpu& gpu, const DrawPass& pass) : mGpu(gpu) {
    gpu.Aim(pass.target);
    gpu.mLimit = pass.limit;
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  ~Call() {
    mGpu.mLimit.reset();
    if (!mBlending) glEnable(GL_BLEND);
    if (mNearest) glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
    SetStencil({});
  }

  void Blend(bool on) {
    if (on == mBlending) return;
    mBlending = on;
    on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
  }
  // Each pixel takes the texel nearest, from the picture itself.
  void SampleNearest() {
    glBindSampler(0, mGpu.mNearest);
    mNearest = true;
  }

 private:
  Gpu& mGpu;
  bool mBlending = true;
  bool mNearest = false;
};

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
  CloseSender();
  if (mSent) glDeleteSync(static_cast<GLsync>(mSent));
}

void Gpu::WarmUp() {
  OpenSender();
  mShaders.CompileCommon();
  const Texture picture(Bitmap(4, 4, Color32::White()), Sampling{.mipmaps = true});
  const Texture target(Bitmap(4, 4));
  BatchList list;
  for (const DrawState::Purpose purpose : {DrawState::Purpose::OpenMask, DrawState::Purpose::Paint}) {
    const std::array quad = QuadOf(kWholeBox, kWholePicture);
    std::ranges::copy(quad, list.AddVertices(4));
    list.Append({.state = {.texture = &picture, .purpose = purpose},
                 .firstVertex = list.vertexCount() - 4,
                 .vertexCount = 4,
                 .min = kWholeBox.min,
                 .max = kWholeBox.max});
  }
  ClearAll({&target}, Color::Black());
  Draw({&target}, list, {0, 0, target.width(), target.height()});
  Aim(nullptr);
  Flush();
  Flush();
}

bool Gpu::Holds(const Texture& texture) const { return texture.gpuObjects() && texture.gpuObjects()->InThisContext(); }

unsigned Gpu::FramebufferOf(const Texture& texture) {
  GpuTexture& gpu = Bind(texture);
  if (gpu.framebuffer != 0) return gpu.framebuffer;
  GLint drawn = 0;
  GLint read = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  TakeEarlierErrors();
  glGenRenderbuffers(1, &gpu.stencil);
  glBindRenderbuffer(GL_RENDERBUFFER, gpu.stencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, texture.width(), texture.height());
  glGenFramebuffers(1, &gpu.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gpu.stencil);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
  const std::string errors = TakeErrors();
  if (status == GL_FRAMEBUFFER_COMPLETE && errors.empty()) return gpu.framebuffer;
  // Not kept: a framebuffer that GL found incomplete draws nothing and says nothing of it, so each draw that needs
  // one asks again, and is refused again.
  glDeleteFramebuffers(1, &gpu.framebuffer);
  glDeleteRenderbuffers(1, &gpu.stencil);
  gpu.framebuffer = 0;
  gpu.stencil = 0;
  throw GraphicsError(fmt::format("cannot draw: drawing into a picture of {} x {} was refused ({})", texture.width(),
                                  texture.height(), errors.empty() ? fmt::format("status {:#x}", status) : errors));
}

void Gpu::Aim(const Texture* target) {
  // A target that GL refuses leaves the one aimed at before, and what was drawn into it, as they were.
  const unsigned framebuffer = target ? FramebufferOf(*target) : 0;
  // A target aimed at in place of another sends what was drawn into that one.
  if (target != mTarget) mDrawnIntoTarget = false;
  mTarget = target;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void Gpu::Changed(const Texture* target, std::optional<PixelRect> area) {
  if (target == mTarget) mDrawnIntoTarget = true;
  // A texture that is drawn into has its objects already.
  if (!target || !target->gpuObjects()) return;
  const PixelRect whole{0, 0, target->width(), target->height()};
  target->Drawn(area.value_or(mLimit.value_or(whole)).Intersection(whole));
}

void Gpu::SetScissor(const PixelRect& area) {
  const PixelRect limited = mLimit ? area.Intersection(*mLimit) : area;
  glEnable(GL_SCISSOR_TEST);
  glScissor(limited.x, limited.y, limited.width, limited.height);
}

void Gpu::SetClip(const Rect& clip, const PixelRect& viewport) {
  if (clip == kWholeView) return mLimit ? SetScissor(*mLimit) : glDisable(GL_SCISSOR_TEST);
  SetScissor(ScissorOf(clip, viewport));
}

void Gpu::ClearColor(Color color, std::optional<PixelRect> area) {
  const Color premultiplied = Premultiplied(color);
  glClearColor(premultiplied.r, premultiplied.g, premultiplied.b, premultiplied.a);
  glClear(GL_COLOR_BUFFER_BIT);
  Changed(mTarget, area);
}

void Gpu::ClearAll(const DrawPass& pass, Color color) {
  Call call(*this, pass);
  if (mLimit) return ClearPart(call, *mLimit, color);
  ClearColor(color, std::nullopt);
}

void Gpu::Clear(const DrawPass& pass, const PixelRect& area, Color color) {
  Call call(*this, pass);
  ClearPart(call, area, color);
}

void Gpu::ClearPart(Call& call, const PixelRect& area, Color color) {
  // Mesa's software renderer clears a part by drawing a quad with a program of its own, which it compiles at the first
  // such clear, in several milliseconds. A quad of a picture of one pixel of that colour, drawn unblended, writes the
  // same pixels with the program that draws most pictures, which is compiled by then.
  const Texture& swatch = SwatchOf(color);
  SendVertices(QuadOf(kWholeBox, kWholePicture));
  PaintQuad(call, 0, swatch, area);
}

void Gpu::PaintQuad(Call& call, size_t quad, const Texture& picture, const PixelRect& area) {
  glViewport(area.x, area.y, area.width, area.height);
  Changed(mTarget, mLimit ? area.Intersection(*mLimit) : area);
  Bind(picture);
  mShaders.Use({.state = {.texture = &picture}});
  SetScissor(area);
  SetStencil({});
  call.Blend(false);
  DrawQuads(quad, 1);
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

void Gpu::SendVertices(std::span<const ProjectedVertex> vertices, std::span<const ProjectedVertex> after) {
  glBindVertexArray(mVertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
  const size_t quads = (vertices.size() + after.size()) / 4;
  if (quads > mQuadCapacity) {
    const size_t capacity = quads * 2;
    std::vector<GLuint> indices;
    for (GLuint first = 0; first < capacity * 4; first += 4) {
      indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    TakeEarlierErrors();
    // Room that GL did not give is not counted as given, where draws would read past what the buffers hold, and a
    // buffer that it could not fill holds nothing.
    mQuadCapacity = 0;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ARRAY_BUFFER, capacity * 4 * sizeof(ProjectedVertex), nullptr, GL_STREAM_DRAW);
    if (const std::string errors = TakeErrors(); !errors.empty()) {
      throw GraphicsError(fmt::format("cannot draw: room for {} quads was refused ({})", capacity, errors));
    }
    mQuadCapacity = capacity;
  }
  if (quads == 0) return;
  // GL takes them as bytes, which any object may be read as. As vertices, they would be copied a field at a time:
  // glm's vectors, made to start at zero, have copies of their own, so no record of them is trivially copyable.
  const std::span<const std::byte> first = std::as_bytes(vertices);
  const std::span<const std::byte> second = std::as_bytes(after);
  void* memory = glMapBufferRange(GL_ARRAY_BUFFER, 0, first.size() + second.size(),
                                  GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  if (!memory) throw GraphicsError("cannot draw: the GPU is out of memory");
  if (!first.empty()) std::memcpy(memory, first.data(), first.size());
  if (!second.empty()) std::memcpy(static_cast<std::byte*>(memory) + first.size(), second.data(), second.size());
  glUnmapBuffer(GL_ARRAY_BUFFER);
}

void Gpu::BeforeAsking(const Texture& texture) { Bind(texture); }

void Gpu::Draw(const DrawPass& pass, const BatchList& list, const PixelRect& viewport, QuadRange range,
               std::optional<Color> clear) {
  Call call(*this, pass);
  mPlan.Make({.list = list,
              .viewport = viewport,
              .limit = mLimit,
              .target = mTarget,
              .range = range,
              .clear = clear.has_value()},
             *this);
  CarryOut(call, list, viewport, mPlan, clear.value_or(Color::Clear()));
}

void Gpu::DrawAsPlanned(const DrawPass& pass, const BatchList& list, const PixelRect& viewport, const DrawPlan& plan,
                        Color clear) {
  Call call(*this, pass);
  CarryOut(call, list, viewport, plan, clear);
}

void Gpu::CarryOut(Call& call, const BatchList& list, const PixelRect& viewport, const DrawPlan& plan, Color clear) {
  mLastDraw = plan.counts();
  const std::span<const ProjectedVertex> vertices = plan.vertices();
  if (plan.clears()) {
    // As `ClearPart` clears, its quad sent with the list's vertices, after them.
    const Texture& swatch = SwatchOf(clear);
    SendVertices(vertices, QuadOf(kWholeBox, kWholePicture));
    PaintQuad(call, vertices.size() / 4, swatch, viewport);
  } else if (!list.batches().empty()) {
    SendVertices(vertices);
  }
  if (list.batches().empty()) return;
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  Changed(mTarget, mLimit ? viewport.Intersection(*mLimit) : viewport);
  if (plan.clearsStencil()) {
    SetClip(kWholeView, viewport);
    glStencilMask(kSpriteMaskBit | kMaskDepthBits);
    glClear(GL_STENCIL_BUFFER_BIT);
  }
  const DrawPlan::Run* previous = nullptr;
  GpuTexture* gpu = nullptr;
  for (const DrawPlan::Run& run : plan.runs()) {
    const BatchList::Batch& batch = list.batches()[run.batch];
    const Texture* texture = batch.state.sampled();
    if (!previous || previous->batch != run.batch) {
      gpu = texture ? &Bind(*texture) : nullptr;
      mShaders.Use(batch);
      SetClip(batch.state.clip, viewport);
      SetStencil(batch.state);
      call.Blend(run.blended);
    }
    previous = &run;
    if (gpu && texture->sampling().mipmaps && gpu->wholeOnly == run.mipmaps) {
      gpu->wholeOnly = !run.mipmaps;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, run.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    }
    DrawQuads(run.firstQuad, run.quads);
  }
}

void Gpu::CopyTarget(const DrawPass& pass, const PixelRect& area, const Texture& copy) {
  const Call call(*this, pass);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FramebufferOf(copy));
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
  Aim(mTarget);
  Changed(&copy, copied);
  UpdateMipmaps(copy);
}

// Drawn as a quad of the picture rather than blitted: Mesa's software renderer builds the programs of a blit anew in
// each process and compiles them at the first, which held the first frame back by 57 to 81 ms, where the quad's program
// comes from its shader cache. Each pixel takes its texel as it is: sampled at its centre, nearest, and not blended.
void Gpu::CopyToTarget(const DrawPass& pass, const Texture& picture, std::optional<PixelRect> part) {
  const PixelRect whole{0, 0, picture.width(), picture.height()};
  const PixelRect area = part.value_or(whole);
  const Vector2 min = Vector2(area.x, area.y) / picture.size();
  const Vector2 max = Vector2(area.x + area.width, area.y + area.height) / picture.size();
  Call call(*this, {pass.target, area});
  call.SampleNearest();
  SendVertices(QuadOf({min * 2.0f - 1.0f, max * 2.0f - 1.0f}, {min, max}));
  PaintQuad(call, 0, picture, whole);
}

void Gpu::CopyPixels(const DrawPass& pass, const RenderTexture& picture, const PixelRect& part) {
  const Call call(*this, {pass.target});
  mCopiesAfterDrawing += mDrawnIntoTarget;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferOf(picture));
  const int right = part.x + part.width;
  const int top = part.y + part.height;
  glBlitFramebuffer(part.x, part.y, right, top, part.x, part.y, right, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  Aim(mTarget);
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
  Aim(&texture);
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
