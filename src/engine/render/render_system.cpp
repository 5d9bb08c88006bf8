#include "engine/render/render_system.h"

#include "engine/render/camera.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/renderer.h"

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

// Clearing everything is far cheaper than clearing a part.
void Clear(const PixelRect& part, const PixelRect& whole, Color color) {
  part == whole ? Gpu::Get().ClearAll(color) : Gpu::Get().Clear(part, color);
}

bool Clears(const Camera& camera) { return camera.clearMode() == ClearMode::SolidColor; }

}  // namespace

PixelRect Letterbox(Vector2 inner, Vector2Int outer) {
  const float scale = std::min(outer.x / inner.x, outer.y / inner.y);
  Vector2Int size = glm::max(Vector2Int(glm::round(inner * scale)), Vector2Int(1));
  // A bar of one pixel is only rounding.
  for (int axis : {0, 1}) {
    if (outer[axis] - size[axis] == 1) ++size[axis];
  }
  return {(outer.x - size.x) / 2, (outer.y - size.y) / 2, size.x, size.y};
}

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

void RenderSystem::Add(Drawable* drawable) {
  if (drawable->mRenderSlot >= 0) return;
  drawable->mRenderSlot = static_cast<int>(mDrawables.size());
  mDrawables.push_back(drawable);
}

void RenderSystem::Remove(Drawable* drawable) {
  if (drawable->mRenderSlot < 0) return;
  mDrawables[std::exchange(drawable->mRenderSlot, -1)] = nullptr;
  ++mGaps;
}

void RenderSystem::CloseGaps() {
  if (mGaps * 4 <= mDrawables.size()) return;
  std::erase(mDrawables, nullptr);
  for (size_t slot = 0; slot < mDrawables.size(); ++slot) mDrawables[slot]->mRenderSlot = static_cast<int>(slot);
  mGaps = 0;
}

void RenderSystem::Run(Phase phase) {
  if (phase != Phase::Render) return;
  RaiseVisibilityEvents();
  CloseGaps();
  for (const Camera* camera : CamerasByDepth(true)) DrawToTexture(*camera);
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
  const PixelRect whole{0, 0, size.x, size.y};
  const PixelRect screen = Letterbox(Screen::size(), size);
  std::span<Camera* const> cameras = CamerasByDepth(false);
  // A camera that clears the whole screen hides those before it.
  for (size_t i = cameras.size(); i-- > 1;) {
    if (!Clears(*cameras[i]) || ViewportOf(*cameras[i], screen) != screen) continue;
    cameras = cameras.subspan(i);
    break;
  }

  Gpu& gpu = Gpu::Get();
  gpu.SetTarget(target);
  if (cameras.empty() || !Clears(*cameras[0]) || ViewportOf(*cameras[0], screen) != whole) gpu.ClearAll(Color::Black());
  mStats = {};
  for (const Camera* camera : cameras) {
    const PixelRect viewport = ViewportOf(*camera, screen);
    if (viewport.empty()) continue;
    if (Clears(*camera)) Clear(viewport, whole, camera->backgroundColor().WithAlpha(1));
    DrawCamera(*camera, viewport, mStats);
  }
  DrawEverything(OverlayView(), screen, mStats);
}

void RenderSystem::DrawToTexture(const Camera& camera) {
  const RenderTexture& target = *camera.targetTexture();
  const PixelRect whole{0, 0, target.width(), target.height()};
  const PixelRect viewport = ViewportOf(camera, whole);
  if (viewport.empty()) return;
  Gpu::Get().SetTarget(&target);
  if (Clears(camera)) Clear(viewport, whole, camera.backgroundColor());
  RenderStats unused;
  DrawCamera(camera, viewport, unused);
  Gpu::Get().UpdateMipmaps(target);
  // Otherwise what it draws would wait to be sent until the window is drawn or a picture read back, which the frames of
  // the driver do not do: a partner's figure drawn in every frame held a megabyte more each frame.
  Gpu::Get().Flush();
}

void RenderSystem::DrawCamera(const Camera& camera, const PixelRect& viewport, RenderStats& stats) {
  DrawEverything(ViewOf(camera), viewport, stats);
  if (camera.imageEffect()) ApplyImageEffect(*camera.imageEffect(), viewport);
}

RenderStats RenderSystem::MeasureScreen() {
  RenderStats stats;
  for (const Camera* camera : CamerasByDepth(false)) BuildBatches(ViewOf(*camera), stats);
  BuildBatches(OverlayView(), stats);
  return stats;
}

void RenderSystem::DrawEverything(const DrawView& view, const PixelRect& viewport, RenderStats& stats) {
  const BatchList& batches = BuildBatches(view, stats);
  Gpu::Get().Draw(batches, viewport);
}

const BatchList& RenderSystem::BuildBatches(const DrawView& view, RenderStats& stats) {
  mList.Reset(view);
  for (size_t slot = 0; slot < mDrawables.size(); ++slot) {
    try {
      if (mDrawables[slot]) mDrawables[slot]->Draw(mList);
    } catch (...) {
      ReportException(std::current_exception(), dynamic_cast<const Object*>(mDrawables[slot]));
    }
  }
  const BatchList& batches = mList.Finish();
  stats.drawCalls += static_cast<int>(batches.batches().size());
  stats.quads += static_cast<int>(batches.batchedVertexCount() / 4);
  stats.overdraw += batches.coverage();
  return batches;
}

void RenderSystem::ApplyImageEffect(const Material& effect, const PixelRect& viewport) {
  if (effect.shader == Shader::Blur && effect.amount <= 0) return;
  if (!mEffectSource || mEffectSource->size() != Vector2(viewport.width, viewport.height)) {
    mEffectSource = std::make_unique<RenderTexture>(viewport.width, viewport.height, Sampling{.mipmaps = true});
  }
  Gpu& gpu = Gpu::Get();
  gpu.CopyTarget(viewport, *mEffectSource);
  gpu.Clear(viewport, Color::Clear());
  Mesh cover;
  cover.AddRect(kWholeView, {0, 0, 1, 1});
  mList.Reset({});
  mList.BeginItem(0, {});
  mList.Add(cover, Matrix4(1), {mEffectSource.get(), &effect});
  gpu.Draw(mList.Finish(), viewport);
}

}  // namespace jorvel
