#include "engine/render/screen_painter.h"

#include "engine/render/gl/gpu.h"
#include "engine/render/render_texture.h"

namespace jorvel {
namespace {

// Beyond this share of the picture, one whole repaint costs less than repainting the parts, each of which draws
// every list again.
constexpr double kWholeShare = 0.6;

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

  mRepainted.Clear();
  const PixelRect whole{0, 0, size.x, size.y};
  const bool fresh = !mPicture || mPicture->size() != Vector2(size);
  if (fresh) mPicture = std::make_unique<RenderTexture>(size.x, size.y);
  const bool partly = !fresh && !std::exchange(mForgotten, false) && FindDamage(before, after);
  if (partly && mRepainted.empty()) return false;
  mForgotten = false;
  const bool effects = std::ranges::any_of(after.shown(), [](const ScreenFrame::View& view) { return view.effect; });
  if (!partly || effects || mRepainted.area() > kWholeShare * size.x * size.y) {
    mRepainted.Clear();
    mRepainted.Add(whole);
  }

  Gpu& gpu = Gpu::Get();
  for (const PixelRect& rect : mRepainted.rects()) {
    gpu.LimitTo(rect == whole ? std::nullopt : std::optional(rect));
    RenderSystem::Get().PaintScreen(after, mPicture.get());
  }
  gpu.LimitTo(std::nullopt);
  return true;
}

bool ScreenPainter::FindDamage(const ScreenFrame& before, const ScreenFrame& after) {
  if (!SameLayout(before, after)) return false;
  for (size_t i = 0; i < after.viewCount; ++i) {
    const PixelRect& viewport = after.views[i].viewport;
    FindChanges(before.views[i].painted, after.views[i].painted,
                [&](Vector2 min, Vector2 max) { mRepainted.Add(PixelsOf(min, max, viewport)); });
  }
  return true;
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
