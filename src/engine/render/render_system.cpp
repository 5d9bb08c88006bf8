#include "engine/render/render_system.h"

#include "engine/base/prefetch.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/renderer.h"
#include "engine/scene/agenda.h"

namespace jorvel {
namespace {

// The camera's part of `whole`. Like every pixel rectangle that goes to the GPU, it counts from the lower left.
PixelRect ViewportOf(const Camera& camera, const PixelRect& whole) {
  const Rect share = camera.rect().Intersection({0, 0, 1, 1});
  const Vector2 size(whole.width, whole.height);
  const Vector2Int min = glm::round(share.min() * size);
  const Vector2Int max = glm::round(share.max() * size);
  return {whole.x + min.x, whole.y + min.y, max.x - min.x, max.y - min.y};
}

DrawView ViewOf(const Camera& camera) {
  return {&camera, camera.worldToView(), camera.projection(), camera.cullingMask()};
}

DrawView OverlayView() {
  DrawView view;
  view.projection[0].x = 2.0f / Screen::width();
  view.projection[1].y = 2.0f / Screen::height();
  view.projection[2].z = 0;
  view.projection[3] = {-1, -1, 0, 1};
  return view;
}

bool Clears(const Camera& camera) { return camera.clearMode() == ClearMode::SolidColor; }

void SetEffect(ScreenFrame::View& view, const Material* effect) {
  const bool changes = effect && !(effect->shader == Shader::Blur && effect->amount <= 0);
  view.effect = changes ? effect : nullptr;
  view.effectShader = changes ? effect->shader : Shader::Default;
  view.effectColor = changes ? effect->color : Color();
  view.effectAmount = changes ? effect->amount : 0;
  view.effectMask = changes && effect->mask ? effect->mask->revision() : 0;
}

}  // namespace

class RenderSystem::ListsHeldStill {
 public:
  explicit ListsHeldStill(RenderSystem& system)
      : mSystem(system), mOuter(std::exchange(system.mListsHeldStill, ++system.mLastHeldStill)) {}
  ~ListsHeldStill() { mSystem.mListsHeldStill = mOuter; }
  ListsHeldStill(const ListsHeldStill&) = delete;
  ListsHeldStill& operator=(const ListsHeldStill&) = delete;

 private:
  RenderSystem& mSystem;
  uint64_t mOuter;
};

bool ScreenFrame::View::LaysOutLike(const View& other) const {
  return clear == other.clear && viewport == other.viewport && (effect == nullptr) == (other.effect == nullptr) &&
         effectShader == other.effectShader && effectColor == other.effectColor && effectAmount == other.effectAmount &&
         effectMask == other.effectMask;
}

int ScreenFrame::View::EffectReach() const {
  if (!effect) return 0;
  // A blur reads half its amount away, from a picture with up to four pixels to a texel and filtered between texels.
  constexpr int kBlurFiltering = 8;
  if (effectShader == Shader::Blur) return static_cast<int>(std::ceil(effectAmount / 2)) + kBlurFiltering;
  return 1;
}

PixelRect Letterbox(Vector2 inner, Vector2Int outer) {
  const float scale = std::min(outer.x / inner.x, outer.y / inner.y);
  Vector2Int size = glm::max(Vector2Int(glm::round(inner * scale)), Vector2Int(1));
  // A bar of one pixel is only rounding.
  for (int axis : {0, 1}) {
    if (outer[axis] - size[axis] == 1) ++size[axis];
  }
  return {(outer.x - size.x) / 2, (outer.y - size.y) / 2, size.x, size.y};
}

RenderSystem::RenderSystem() {
  // Pictures on their way to the GPU go a part a frame.
  Agenda::Get().Add("pictures readied", [] { return Gpu::IsReadying() ? 0 : Agenda::kNothing; });
}
RenderSystem::~RenderSystem() = default;

void RenderSystem::Add(Drawable* drawable, bool drawsOnOverlay, const Component* component) {
  if (drawable->mRenderSlot >= 0) return;
  drawable->mRenderSlot = static_cast<int>(mDrawables.size());
  const void* object = component ? &component->sceneObject() : nullptr;
  const void* transform = component ? &component->transform() : nullptr;
  mDrawables.push_back({drawable, object, transform, nullptr, drawsOnOverlay});
}

void RenderSystem::SetGeometry(const Drawable& drawable, const void* geometry) {
  if (drawable.mRenderSlot >= 0) mDrawables[drawable.mRenderSlot].geometry = geometry;
}

void RenderSystem::Remove(Drawable* drawable) {
  if (drawable->mRenderSlot < 0) return;
  mDrawables[std::exchange(drawable->mRenderSlot, -1)] = {};
  ++mGaps;
}

void RenderSystem::CloseGaps() {
  if (mGaps * 4 <= mDrawables.size()) return;
  std::erase_if(mDrawables, [](const Slot& slot) { return !slot.drawable; });
  for (size_t slot = 0; slot < mDrawables.size(); ++slot) {
    mDrawables[slot].drawable->mRenderSlot = static_cast<int>(slot);
  }
  mGaps = 0;
}

void RenderSystem::Run(Phase phase) {
  if (phase != Phase::Render) return;
  Gpu::SendReadied();
  RaiseVisibilityEvents();
  CloseGaps();
  const std::span<Camera* const> drawing = CamerasByDepth(true);
  std::erase_if(mTextureViews,
                [&](const auto& entry) { return std::ranges::find(drawing, entry.first) == drawing.end(); });
  const ListsHeldStill still(*this);
  // A camera that cannot draw says so, and the others draw all the same.
  for (const Camera* camera : drawing) {
    try {
      DrawToTexture(*camera, true);
    } catch (...) {
      ReportException(std::current_exception(), camera);
    }
  }
}

void RenderSystem::WatchVisibility(Renderer& renderer) { mWatched.emplace_back(renderer); }

bool RenderSystem::IsSeenByAnyCamera(const Renderer& renderer) const {
  const Bounds bounds = renderer.bounds();
  return std::ranges::any_of(mCameras, [&](const Camera* camera) {
    return renderer.sceneObject().IsInLayerMask(camera->cullingMask()) && camera->CanSee(bounds) &&
           (!renderer.oneSided() || renderer.FacesCamera(*camera));
  });
}

void RenderSystem::RaiseVisibilityEvents() {
  // By index, because a handler may start watching another renderer.
  for (size_t i = 0; i < mWatched.size(); ++i) {
    if (Renderer* renderer = mWatched[i].get()) renderer->ReportVisibility(renderer->isVisible());
  }
  std::erase_if(mWatched, [](const Ref<Renderer>& renderer) { return !renderer || !renderer->KeepWatching(); });
}

std::span<Camera* const> RenderSystem::CamerasByDepth(bool withTargetTexture) {
  mSortedCameras.clear();
  for (Camera* camera : mCameras) {
    if ((camera->targetTexture() != nullptr) != withTargetTexture) continue;
    mSortedCameras.insert(std::ranges::upper_bound(mSortedCameras, camera->depth(), {}, &Camera::depth), camera);
  }
  return mSortedCameras;
}

Bitmap RenderSystem::CaptureScreen(std::optional<Vector2Int> size) {
  const Vector2Int pixels = size.value_or(Screen::size());
  const RenderTexture target(pixels.x, pixels.y);
  DrawScreen(&target, pixels);
  return target.ReadPixels();
}

Bitmap RenderSystem::ReadScreen(const Rect& area) {
  const Vector2Int corner = area.min();
  const Vector2Int size = area.size();
  return CaptureScreen().Cropped({corner.x, Screen::height() - corner.y - size.y, size.x, size.y});
}

void RenderSystem::DrawScreen(const RenderTexture* target, Vector2Int size) {
  BuildScreen(size, mScreen);
  PaintScreen(mScreen, {target});
}

void RenderSystem::BuildScreen(Vector2Int size, ScreenFrame& frame) {
  const ListsHeldStill still(*this);
  const PixelRect whole{0, 0, size.x, size.y};
  const PixelRect screen = Letterbox(Screen::size(), size);
  std::span<Camera* const> cameras = CamerasByDepth(false);
  // A camera that clears the whole screen hides those before it.
  for (size_t i = cameras.size(); i-- > 1;) {
    if (!Clears(*cameras[i]) || ViewportOf(*cameras[i], screen) != screen) continue;
    cameras = cameras.subspan(i);
    break;
  }

  frame.size = size;
  frame.clearsToBlack = cameras.empty() || !Clears(*cameras[0]) || ViewportOf(*cameras[0], screen) != whole;
  frame.stats = {};
  frame.viewCount = 0;
  // Made before any is built, since what a view's list has painted is read where its vertices lie.
  if (frame.views.size() < cameras.size() + 1) frame.views.resize(cameras.size() + 1);
  const auto addView = [&frame]() -> ScreenFrame::View& {
    ScreenFrame::View& view = frame.views[frame.viewCount++];
    view.clear.reset();
    SetEffect(view, nullptr);
    return view;
  };
  for (const Camera* camera : cameras) {
    const PixelRect viewport = ViewportOf(*camera, screen);
    if (viewport.empty()) continue;
    ScreenFrame::View& view = addView();
    view.viewport = viewport;
    if (Clears(*camera)) view.clear = camera->backgroundColor().WithAlpha(1);
    SetEffect(view, camera->imageEffect().get());
    view.painted.Take(BuildView(ViewOf(*camera), view.list, frame.stats));
  }
  ScreenFrame::View& overlay = addView();
  overlay.viewport = screen;
  overlay.painted.Take(BuildView(OverlayView(), overlay.list, frame.stats));
}

void RenderSystem::PaintScreen(const ScreenFrame& frame, const DrawPass& pass, EffectSources* kept, PaintSpan span) {
  const PixelRect whole{0, 0, frame.size.x, frame.size.y};
  if (frame.clearsToBlack && span.from == PaintPlace{}) Gpu::Get().ClearAll(pass, Color::Black());
  if (kept && kept->size() < frame.viewCount) kept->resize(frame.viewCount);
  // Under a limit, a view that draws nothing, such as a camera that only clears behind a canvas, leaves its clear to
  // the view after it over the same pixels, whose opaque quads may paint over all of it.
  std::optional<Color> carried;
  for (size_t i = span.from.view; i < frame.viewCount && PaintPlace{i, 0} < span.to; ++i) {
    const ScreenFrame::View& view = frame.views[i];
    const size_t firstQuad = i == span.from.view ? span.from.quad : 0;
    std::optional<Color> clear = firstQuad == 0 && view.clear ? view.clear : carried;
    carried.reset();
    const ScreenFrame::View* next =
        i + 1 < frame.viewCount && PaintPlace{i + 1, 0} < span.to ? &frame.views[i + 1] : nullptr;
    if (clear && pass.limit && view.batches().batches().empty() && !view.effect && next &&
        next->viewport == view.viewport && !next->effect) {
      carried = clear;
      continue;
    }
    PaintView(view, pass, whole, kept ? (*kept)[i] : mEffectSource, clear, firstQuad,
              i == span.to.view ? span.to.quad : std::numeric_limits<size_t>::max(), i < span.to.view);
  }
  mStats = frame.stats;
}

void RenderSystem::PaintView(const ScreenFrame::View& view, const DrawPass& pass, const PixelRect& whole,
                             std::unique_ptr<RenderTexture>& effectSource, std::optional<Color> clear, size_t firstQuad,
                             size_t endQuad, bool withEffect) {
  // The whole target clears at once, far more cheaply than a part, which clears by a quad, which the GPU leaves out
  // where the view's own opaque quads paint over all of it.
  const bool clearsAll = view.viewport == whole && !pass.limit;
  if (clear && clearsAll) Gpu::Get().ClearAll(pass, *clear);
  Gpu::Get().Draw(pass, view.batches(), view.viewport, {.first = firstQuad, .end = endQuad},
                  clearsAll ? std::nullopt : clear);
  if (view.effect && withEffect) ApplyImageEffect(pass, *view.effect, view.viewport, effectSource);
}

void RenderSystem::DrawToTexture(const Camera& camera, bool onlyIfChanged) {
  const RenderTexture& target = *camera.targetTexture();
  const PixelRect whole{0, 0, target.width(), target.height()};
  TextureView& memo = mTextureViews[&camera];
  ScreenFrame::View& view = memo.next;
  view.viewport = ViewportOf(camera, whole);
  if (view.viewport.empty()) return;
  view.clear = Clears(camera) ? std::optional(camera.backgroundColor()) : std::nullopt;
  SetEffect(view, camera.imageEffect().get());
  RenderStats unused;
  view.painted.Take(BuildView(ViewOf(camera), view.list, unused));
  // What does not clear draws over what it drew before, and so changes the texture each time. Otherwise only what
  // changed since it last drew is drawn again, as on the screen.
  Gpu& gpu = Gpu::Get();
  DamageRects changed = DamageRects::ForRepaints({target.width(), target.height()});
  if (onlyIfChanged && view.clear && !view.effect && gpu.Holds(target) && target.revision() == memo.revision &&
      memo.drawn.LaysOutLike(view)) {
    mChanges.Find(memo.drawn.painted, view.painted, view.viewport, [&](const PixelRect& part) { changed.Add(part); });
    if (changed.empty()) return;
  }
  if (changed.area() > DamageRects::kWholeShare * whole.width * whole.height) changed.Clear();
  if (changed.empty()) changed.Add(whole);

  for (const PixelRect& part : changed.rects()) {
    PaintView(view, {&target, part == whole ? std::nullopt : std::optional(part)}, whole, mEffectSource, view.clear);
  }
  gpu.UpdateMipmaps(target);
  // Otherwise what it draws would wait to be sent until the window is drawn or a picture read back, which the frames of
  // the driver do not do: a partner's figure drawn in every frame held a megabyte more each frame.
  gpu.Flush();
  std::swap(memo.drawn, memo.next);
  memo.revision = target.revision();
}

RenderStats RenderSystem::MeasureScreen() {
  const ListsHeldStill still(*this);
  RenderStats stats;
  for (const Camera* camera : CamerasByDepth(false)) BuildView(ViewOf(*camera), mList, stats);
  BuildView(OverlayView(), mList, stats);
  return stats;
}

const BatchList& RenderSystem::BuildView(const DrawView& view, DrawList& list, RenderStats& stats) {
  // Each drawable, its object, its transform and its geometry are asked for from memory a few turns before it is
  // drawn: they lie in blocks of their own, and a frame that waited for each in turn would spend most of its time
  // waiting. Of the object and the transform, only their own parts, past what every object and every component has;
  // of the geometry, the first quad's: a sprite's is one.
  constexpr size_t kAhead = 8;
  constexpr auto kObjectBase = static_cast<std::ptrdiff_t>(sizeof(Object));
  constexpr auto kObjectBytes = static_cast<std::ptrdiff_t>(sizeof(SceneObject));
  constexpr auto kTransformBase = static_cast<std::ptrdiff_t>(sizeof(Component));
  constexpr auto kTransformBytes = static_cast<std::ptrdiff_t>(sizeof(Transform));
  constexpr auto kGeometryBytes = static_cast<std::ptrdiff_t>(4 * sizeof(Vertex));
  list.Reset(view);
  const bool overlay = list.isOverlay();
  for (size_t index = 0; index < mDrawables.size(); ++index) {
    if (index + kAhead < mDrawables.size() && !(overlay && !mDrawables[index + kAhead].drawsOnOverlay)) {
      const Slot& ahead = mDrawables[index + kAhead];
      // A drawable's fields lie on both sides of its drawable part, after those of its component.
      Prefetch(ahead.drawable, 192, 192);
      PrefetchPart(ahead.object, kObjectBase, kObjectBytes);
      PrefetchPart(ahead.transform, kTransformBase, kTransformBytes);
      Prefetch(ahead.geometry, 0, kGeometryBytes);
    }
    const Slot& slot = mDrawables[index];
    if (!slot.drawable || (overlay && !slot.drawsOnOverlay)) continue;
    try {
      slot.drawable->Draw(list);
    } catch (...) {
      ReportException(std::current_exception(), dynamic_cast<const Object*>(slot.drawable));
    }
  }
  const BatchList& batches = list.Finish();
  stats.drawCalls += static_cast<int>(batches.batches().size());
  stats.quads += static_cast<int>(batches.batchedVertexCount() / 4);
  stats.overdraw += batches.coverage();
  return batches;
}

void RenderSystem::ApplyImageEffect(const DrawPass& pass, const Material& effect, const PixelRect& viewport,
                                    std::unique_ptr<RenderTexture>& source) {
  if (!source || source->size() != Vector2(viewport.width, viewport.height)) {
    source = std::make_unique<RenderTexture>(viewport.width, viewport.height, Sampling{.mipmaps = true});
  }
  Gpu& gpu = Gpu::Get();
  gpu.CopyTarget(pass, viewport, *source);
  gpu.Clear(pass, viewport, Color::Clear());
  Mesh cover;
  cover.AddRect(kWholeView, {0, 0, 1, 1});
  mList.Reset({});
  mList.BeginItem(0, {});
  mList.Add(cover, Matrix4(1), {source.get(), &effect});
  gpu.Draw(pass, mList.Finish(), viewport);
}

}  // namespace jorvel
