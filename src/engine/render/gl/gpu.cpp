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
#include "engine/render/quad_opacity.h"
#include "engine/render/render_texture.h"

namespace jorvel {
namespace {

// The top bit of the stencil is the sprite masks' area; the others count the open masks that cover a pixel.
constexpr GLuint kSpriteMaskBit = 0x80;
constexpr GLuint kMaskDepthBits = 0x7F;
// What `Flush` waits for at most; past it, the drawing goes on as if it had been done.
constexpr GLuint64 kLongestWaitNs = 1'000'000'000;
// Opaque quads at least this share of the view hide what was drawn under them before; the largest few are kept.
constexpr float kLeastCoverShare = 1.0f / 64;
constexpr size_t kMostCovers = 8;
// Smaller opaque quads hide what lies under them together, such as a board's tiles, down to this many pixels: fewer
// would seldom hide enough to pay for asking whether they are opaque.
constexpr float kLeastMaskedPixels = 1024;
// A draw costs Mesa's software renderer, on the thread that asks for it, about as much as choosing a mipmap for this
// many pixels costs its drawing threads.
constexpr float kPixelsADrawCosts = 16384;

void SetAttribute(GLuint index, int size, GLenum type, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, type, type != GL_FLOAT, sizeof(ProjectedVertex), reinterpret_cast<void*>(offset));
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

Color Premultiplied(Color color) { return {color.r * color.a, color.g * color.a, color.b * color.a, color.a}; }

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
    AddQuad(list, {.texture = &picture, .purpose = purpose}, {{-1, -1}, {1, 1}}, {{0, 0}, {1, 1}});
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
  glGenRenderbuffers(1, &gpu.stencil);
  glBindRenderbuffer(GL_RENDERBUFFER, gpu.stencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, texture.width(), texture.height());
  glGenFramebuffers(1, &gpu.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gpu.stencil);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
  if (!complete) throw GraphicsError("cannot draw: a render texture was refused");
  return gpu.framebuffer;
}

void Gpu::Aim(const Texture* target) {
  // A target aimed at in place of another sends what was drawn into that one.
  if (target != mTarget) mDrawnIntoTarget = false;
  mTarget = target;
  glBindFramebuffer(GL_FRAMEBUFFER, target ? FramebufferOf(*target) : 0);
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
  mClearing.Clear();
  AddQuad(mClearing, {.texture = &SwatchOf(color)}, {{-1, -1}, {1, 1}}, {{0, 0}, {1, 1}});
  const std::optional<PixelRect> limit = std::exchange(mLimit, mLimit ? area.Intersection(*mLimit) : area);
  const DrawCounts drawn = mLastDraw;
  DrawBatches(call, mClearing, area, {}, false);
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
    // The texture is sent before its pixels are asked about, which finds its opaque squares from what it sends.
    bool sent = false;
    // A field of sprites shows one part of its picture again and again: a part that is not opaque even read from the
    // picture alone is not opaque from its mipmaps either, and is asked about once a batch.
    std::optional<Rect> clearPart;
    const auto paintsOpaquely = [&](std::span<const ProjectedVertex> corners, bool pictureAlone) {
      if (!sent && state.texture && state.shader == Shader::Default) {
        Bind(*state.texture);
        sent = true;
      }
      if (!sent) return state.texture == nullptr && PaintsOpaquely(state, corners, toPixels, pictureAlone);
      if (!MayPaintOpaquely(state, corners)) return false;
      const Rect part = PartSampled(corners);
      if (part == clearPart) return false;
      if (PaintsOpaquely(state, corners, toPixels, pictureAlone)) return true;
      if (!state.texture->IsOpaque(part, true)) clearPart = part;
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
  mLimitHidden = false;
  if (limit && mLimit) {
    // The limit's own pixels, without the one to spare each way that `limit` has, and their centres.
    const BatchList::Box spared = ViewBoxOf(mLimit->Intersection(viewport), viewport);
    const Vector2 pixel = 2.0f / Vector2(viewport.width, viewport.height);
    const Rect box = Rect::FromCorners(spared.min + pixel, spared.max - pixel);
    const Rect centres = Rect::FromCorners(box.min() + pixel / 2.0f, box.max() - pixel / 2.0f);
    mLimitHidden = std::any_of(covers.begin(), covers.begin() + coverCount,
                               [&](const Cover& cover) { return cover.PaintsCentres(centres); }) ||
                   mCoverMask.Hides(box, toPixels);
  }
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

void Gpu::Draw(const DrawPass& pass, const BatchList& list, const PixelRect& viewport, QuadRange range,
               std::optional<Color> clear) {
  Call call(*this, pass);
  DrawBatches(call, list, viewport, range, true, clear);
}

void Gpu::DrawBatches(Call& call, const BatchList& list, const PixelRect& viewport, QuadRange range, bool blended,
                      std::optional<Color> clear) {
  mLastDraw = {};
  if (list.batches().empty()) {
    if (clear) ClearPart(call, viewport, *clear);
    mLastDraw.cleared = clear.has_value();
    return;
  }
  // Under a limit, what lies wholly outside it is not given to the GPU at all, which would otherwise transform it
  // only to cut it away.
  const std::optional<BatchList::Box> limit = mLimit ? std::optional(ViewBoxOf(*mLimit, viewport)) : std::nullopt;
  UploadVertices(list, viewport, limit, range);
  if (clear && !(limit && mLimitHidden)) {
    // The clear is drawn as a quad of its own, in place of the list's vertices, which are then sent again.
    ClearPart(call, viewport, *clear);
    UploadVertices(list, viewport, limit, range);
    mLastDraw.cleared = true;
  }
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
    call.Blend(blended && !drawn.opaque);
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
  BatchList list;
  AddQuad(list, {.texture = &picture}, {min * 2.0f - 1.0f, max * 2.0f - 1.0f}, {min, max});
  Call call(*this, {pass.target, area});
  call.SampleNearest();
  DrawBatches(call, list, whole, {}, false);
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
