#include "engine/render/screen_painter.h"

#include "engine/render/gl/gpu.h"
#include "engine/render/render_texture.h"

namespace jorvel {
namespace {

const Color kTint{1, 0, 1, 0.35f};

bool SameLayout(const ScreenFrame& a, const ScreenFrame& b) {
  if (a.size != b.size || a.clearsToBlack != b.clearsToBlack || a.viewCount != b.viewCount) return false;
  return std::ranges::equal(a.shown(), b.shown(),
                            [](const ScreenFrame::View& x, const ScreenFrame::View& y) { return x.LaysOutLike(y); });
}

}  // namespace

ScreenPainter::ScreenPainter() = default;
ScreenPainter::~ScreenPainter() = default;

bool ScreenPainter::Paint(Vector2Int size) {
  const ScreenFrame& before = mFrames[mLast];
  ScreenFrame& after = mFrames[1 - mLast];
  RenderSystem::Get().BuildScreen(size, after);
  mLast = 1 - mLast;

  const PixelRect whole{0, 0, size.x, size.y};
  const bool fresh = !mPicture || mPicture->size() != Vector2(size);
  if (fresh) {
    mPicture = std::make_unique<RenderTexture>(size.x, size.y);
    // What a pass costs follows the picture's size.
    mRepainted = DamageRects::ForRepaints(size);
  }
  mRepainted.Clear();
  const bool partly = !fresh && !std::exchange(mForgotten, false) && FindDamage(before, after);
  if (partly && mRepainted.empty()) return false;
  mForgotten = false;
  if (!partly || mRepainted.area() > DamageRects::kWholeShare * size.x * size.y) {
    mRepainted.Clear();
    mRepainted.Add(whole);
  }

  Gpu& gpu = Gpu::Get();
  for (const PixelRect& rect : mRepainted.rects()) {
    gpu.LimitTo(rect == whole ? std::nullopt : std::optional(rect));
    RenderSystem::Get().PaintScreen(after, mPicture.get(), &mEffectSources);
  }
  gpu.LimitTo(std::nullopt);
  return true;
}

bool ScreenPainter::FindDamage(const ScreenFrame& before, const ScreenFrame& after) {
  if (!SameLayout(before, after)) return false;
  const PixelRect whole{0, 0, after.size.x, after.size.y};
  // A change in a view is spread by its own effect and by those of the views above it, which are given it too. One
  // that no effect spreads is hidden by what the views above paint opaquely. (Under an effect, what is hidden is still
  // repainted, so that the picture that the effect reads stays whole.)
  int reach = 0;
  mCovers.clear();
  for (size_t i = after.viewCount; i-- > 0;) {
    const ScreenFrame::View& view = after.views[i];
    reach += view.EffectReach();
    mChanges.Find(before.views[i].painted, view.painted, view.viewport, [&](PixelRect rect) {
      rect = PixelRect{rect.x - reach, rect.y - reach, rect.width + 2 * reach, rect.height + 2 * reach};
      if (reach == 0) {
        for (const PixelRect& cover : mCovers) rect = Uncovered(rect, cover);
      }
      mRepainted.Add(rect.Intersection(whole));
    });
    if (reach == 0) AddCovers(view);
  }
  return true;
}

void ScreenPainter::AddCovers(const ScreenFrame::View& view) {
  // Small covers hide little, and are not worth their look-up.
  constexpr float kLeastShareOfView = 0.01f;
  const PixelRect& viewport = view.viewport;
  mViewCovers.clear();
  view.painted.AddCovers(kLeastShareOfView * kWholeView.width * kWholeView.height, mViewCovers);
  const Vector2 half = Vector2(viewport.width, viewport.height) * 0.5f;
  for (const Rect& box : mViewCovers) {
    // The pixels that lie wholly inside, less one each way for the rounding of the edges.
    const Vector2Int low = Vector2Int(glm::ceil((box.min() + 1.0f) * half)) + 1;
    const Vector2Int high = Vector2Int(glm::floor((box.max() + 1.0f) * half)) - 1;
    const PixelRect inside{viewport.x + low.x, viewport.y + low.y, high.x - low.x, high.y - low.y};
    if (!inside.empty()) mCovers.push_back(inside);
  }
}

void ScreenPainter::TintRepainted() const {
  if (!mPicture) return;
  const Vector2 size = mPicture->size();
  Mesh cover;
  for (const PixelRect& rect : mRepainted.rects()) {
    const Vector2 min = Vector2(rect.x, rect.y) / size * 2.0f - 1.0f;
    const Vector2 max = Vector2(rect.x + rect.width, rect.y + rect.height) / size * 2.0f - 1.0f;
    cover.AddRect(Rect::FromCorners(min, max), {0, 0, 1, 1});
  }
  DrawList list;
  list.Reset({});
  list.BeginItem(0, {});
  list.Add(cover, Matrix4(1), {.tint = kTint});
  Gpu::Get().Draw(list.Finish(), {0, 0, mPicture->width(), mPicture->height()});
}

}  // namespace jorvel
