#include "engine/render/screen_painter.h"

#include "engine/render/gl/gpu.h"
#include "engine/render/render_texture.h"

namespace jorvel {
namespace {

// Parts smaller than this share of the picture are repainted whole: an underlay spares them little.
constexpr double kLeastUnderlayShare = 1.0 / 64;
// An underlay reaches this far past the part that it is made for, since a part that changes again and again, such as
// a figure's idle, moves its edges a little from one frame to the next.
constexpr int kUnderlayMargin = 16;
// The changes under an underlay's quad, when it is made, cover at most this share of its part.
constexpr double kMostChangedUnderShare = 1.0 / 8;

bool Contains(const PixelRect& outer, const PixelRect& inner) { return outer.Intersection(inner) == inner; }
bool Meet(const PixelRect& a, const PixelRect& b) { return !a.Intersection(b).empty(); }

int64_t Area(const PixelRect& rect) { return int64_t{rect.width} * rect.height; }

bool SameLayout(const ScreenFrame& a, const ScreenFrame& b) {
  if (a.size != b.size || a.clearsToBlack != b.clearsToBlack || a.viewCount != b.viewCount) return false;
  return std::ranges::equal(a.shown(), b.shown(),
                            [](const ScreenFrame::View& x, const ScreenFrame::View& y) { return x.LaysOutLike(y); });
}

// Whether a quad of the list before `end` opens or closes a mask, which would reach the quads from `end` on.
bool MasksBefore(const BatchList& list, size_t end) {
  size_t quad = 0;
  for (const BatchList::Batch& batch : list.batches()) {
    if (quad >= end) return false;
    if (batch.state.purpose != DrawState::Purpose::Paint) return true;
    quad += batch.vertexCount / 4;
  }
  return false;
}

}  // namespace

ScreenPainter::ScreenPainter() = default;
ScreenPainter::~ScreenPainter() = default;

bool ScreenPainter::Paint(Vector2Int size) {
  try {
    return PaintChanges(size);
  } catch (...) {
    // The picture holds part of a frame, which no list of those kept tells: compared with them, later paints would
    // repaint only what changes after it, and leave the rest as this one left it.
    mForgotten = true;
    throw;
  }
}

bool ScreenPainter::PaintChanges(Vector2Int size) {
  const ScreenFrame& before = mFrames[mLast];
  ScreenFrame& after = mFrames[1 - mLast];
  RenderSystem::Get().BuildScreen(size, after);
  mLast = 1 - mLast;

  const PixelRect whole{0, 0, size.x, size.y};
  // A picture made in a context that has gone since holds nothing of the last paint.
  const bool fresh = !mPicture || mPicture->size() != Vector2(size) || !Gpu::Get().Holds(*mPicture);
  if (fresh) {
    mPicture = std::make_unique<RenderTexture>(size.x, size.y);
    // What a pass costs follows the picture's size.
    mRepainted = DamageRects::ForRepaints(size);
    mUnderlayRepairs = DamageRects::ForRepaints(size);
  }
  mRepainted.Clear();
  mPlacedChanges.clear();
  mUnderlaid = 0;
  mMadeUnderlay = false;
  const bool partly = !fresh && !std::exchange(mForgotten, false) && FindDamage(before, after);
  if (partly && mRepainted.empty()) {
    // What changed may be hidden in the picture, as under a sign drawn over the underlay's quad, and not in the
    // underlay, which would show it where the sign moves away.
    if (mUnderlay.holds) RepairUnderlay(after);
    return false;
  }
  mForgotten = false;
  if (!partly || mRepainted.CostAsMuchAs(whole)) {
    mRepainted.Clear();
    mRepainted.Add(whole);
    mUnderlay.holds = false;
  }

  // One underlay: the one kept, where a part lies in it, or else one for the largest part.
  const std::span<const PixelRect> rects = mRepainted.rects();
  const bool kept = mUnderlay.holds && std::ranges::any_of(rects, [&](const PixelRect& rect) {
                      return rect != whole && Contains(mUnderlay.rect, rect);
                    });
  const auto largest = std::ranges::max_element(rects, {}, [](const PixelRect& rect) { return Area(rect); });
  mMadeUnderlay = !kept && largest != rects.end() && *largest != whole && ReadyUnderlay(after, *largest);
  if (mUnderlay.holds && !mMadeUnderlay) RepairUnderlay(after);

  // The parts repainted from the underlay come first, their pixels copied before anything is drawn into the picture:
  // the copy waits until all that was asked to be drawn into it before has been drawn, which would have the renderer's
  // threads draw twice in the frame. Parts that overlap are each painted over their copy before the next is copied.
  Gpu& gpu = Gpu::Get();
  mUnderlaidRects.clear();
  std::ranges::copy_if(rects, std::back_inserter(mUnderlaidRects), [&](const PixelRect& rect) {
    return mUnderlay.holds && rect != whole && Contains(mUnderlay.rect, rect);
  });
  const bool apart = std::ranges::none_of(mUnderlaidRects, [&](const PixelRect& rect) {
    return std::ranges::any_of(mUnderlaidRects,
                               [&](const PixelRect& other) { return &other != &rect && Meet(rect, other); });
  });
  const DrawPass picture{mPicture.get()};
  if (apart) {
    for (const PixelRect& rect : mUnderlaidRects) gpu.CopyPixels(picture, *mUnderlay.picture, rect);
  }
  for (const PixelRect& rect : mUnderlaidRects) {
    if (!apart) gpu.CopyPixels(picture, *mUnderlay.picture, rect);
    RenderSystem::Get().PaintScreen(after, {mPicture.get(), rect}, &mEffectSources, {.from = mUnderlay.top});
  }
  mUnderlaid = static_cast<int>(mUnderlaidRects.size());
  for (const PixelRect& rect : rects) {
    if (std::ranges::find(mUnderlaidRects, rect) != mUnderlaidRects.end()) continue;
    RenderSystem::Get().PaintScreen(after, {mPicture.get(), rect == whole ? std::nullopt : std::optional(rect)},
                                    &mEffectSources);
  }
  return true;
}

bool ScreenPainter::ReadyUnderlay(const ScreenFrame& frame, const PixelRect& rect) {
  if (Area(rect) < kLeastUnderlayShare * frame.size.x * frame.size.y) return false;
  const PixelRect last = std::exchange(mLastLarge, rect);
  if (!Meet(rect, last)) return false;
  // Under the lowest change that the part holds, but for small ones under it: each repaint of the part paints all
  // that lies over the underlay, where a small change under it, such as a button pulsing at a figure's feet, is
  // painted into the underlay as it changes.
  std::ranges::sort(mPlacedChanges, {}, &PlacedChange::place);
  std::optional<PaintPlace> top;
  int64_t under = 0;
  for (const PlacedChange& change : mPlacedChanges) {
    if (!Meet(change.pixels, rect)) continue;
    if (!top) top = change.place;
    under += Area(change.pixels.Intersection(rect));
    if (under > kMostChangedUnderShare * Area(rect)) {
      top = change.place;
      break;
    }
  }
  if (!top || *top == PaintPlace{}) return false;
  // An effect is painted over all of its view, and a view's masks last through it.
  const std::span<const ScreenFrame::View> views = frame.shown().first(std::min(top->view + 1, frame.viewCount));
  if (std::ranges::any_of(views, [](const ScreenFrame::View& view) { return view.effect != nullptr; })) return false;
  if (top->quad > 0 && views.back().batches().usesStencil()) return false;

  const PixelRect whole{0, 0, frame.size.x, frame.size.y};
  const PixelRect area = PixelRect{rect.x - kUnderlayMargin, rect.y - kUnderlayMargin, rect.width + 2 * kUnderlayMargin,
                                   rect.height + 2 * kUnderlayMargin}
                             .Intersection(whole);
  const Vector2Int reach(area.x + area.width, area.y + area.height);
  if (!mUnderlay.picture || mUnderlay.picture->width() < reach.x || mUnderlay.picture->height() < reach.y) {
    mUnderlay.picture.reset();
    mUnderlay.picture = std::make_unique<RenderTexture>(reach.x, reach.y);
  }
  mUnderlay.rect = area;
  mUnderlay.top = *top;
  mUnderlay.holds = true;
  RenderSystem::Get().PaintScreen(frame, {mUnderlay.picture.get(), area}, nullptr, {.to = *top});
  return true;
}

void ScreenPainter::RepairUnderlay(const ScreenFrame& frame) {
  for (const PixelRect& part : mUnderlayRepairs.rects()) {
    RenderSystem::Get().PaintScreen(frame, {mUnderlay.picture.get(), part}, nullptr, {.to = mUnderlay.top});
  }
}

bool ScreenPainter::FindDamage(const ScreenFrame& before, const ScreenFrame& after) {
  if (!SameLayout(before, after)) return false;
  const PixelRect whole{0, 0, after.size.x, after.size.y};
  // A change in a view is spread by its own effect and by those of the views above it, which are given it too. One
  // that no effect spreads is hidden by what the views above paint opaquely. (Under an effect, what is hidden is still
  // repainted, so that the picture that the effect reads stays whole.)
  int reach = 0;
  mCovers.clear();
  mUnderlayRepairs.Clear();
  Underlay& underlay = mUnderlay;
  // A part inside the underlay is repainted from it, at a fraction of the cost, and so is not joined with what lies
  // beyond it, such as a cloud passing beside the figure: what reaches into it is repainted there from the underlay.
  mRepainted.KeepWhole(underlay.holds ? std::optional(underlay.rect) : std::nullopt);
  // What changes in the underlay under its quad is painted into it anew.
  const auto repair = [&](const PixelRect& pixels) { mUnderlayRepairs.Add(pixels.Intersection(underlay.rect)); };
  for (size_t i = after.viewCount; i-- > 0;) {
    const ScreenFrame::View& view = after.views[i];
    reach += view.EffectReach();
    const bool split = underlay.holds && i == underlay.top.view;
    mChanges.Find(
        before.views[i].painted, view.painted, view.viewport, [](const PixelRect&) {},
        split ? std::optional(underlay.top.quad) : std::nullopt);
    for (const ChangeFinder::Found& found : mChanges.found()) {
      // The underlay holds all of the views under its own.
      if (underlay.holds && i < underlay.top.view) repair(found.pixels);
      const PixelRect rect = PixelRect{found.pixels.x - reach, found.pixels.y - reach, found.pixels.width + 2 * reach,
                                       found.pixels.height + 2 * reach}
                                 .Intersection(whole);
      mPieces.assign(1, rect);
      if (reach == 0) {
        for (const PixelRect& cover : mCovers) CutCovered(cover);
      }
      for (const PixelRect& piece : mPieces) {
        mRepainted.Add(piece);
        if (!piece.empty()) mPlacedChanges.push_back({piece, {i, found.place}});
      }
    }
    if (split) {
      // A mask under the quad would reach the quads painted over the underlay.
      underlay.holds = mChanges.splitAfter() && !MasksBefore(view.batches(), *mChanges.splitAfter());
      if (underlay.holds) {
        underlay.top.quad = *mChanges.splitAfter();
        for (const PixelRect& pixels : mChanges.underSplit()) repair(pixels);
      }
    }
    if (reach == 0) AddCovers(view);
  }
  return true;
}

void ScreenPainter::AddCovers(const ScreenFrame::View& view) {
  // Small covers hide little, and are not worth their look-up.
  constexpr float kLeastShareOfView = 0.01f;
  mViewCovers.clear();
  const Vector2 toPixels = Vector2(view.viewport.width, view.viewport.height) * 0.5f;
  view.painted.AddCovers(kLeastShareOfView * kWholeView.width * kWholeView.height, toPixels, mViewCovers);
  for (const Rect& box : mViewCovers) {
    if (const PixelRect inside = PixelsInside(box, view.viewport); !inside.empty()) mCovers.push_back(inside);
  }
}

void ScreenPainter::CutCovered(const PixelRect& cover) {
  const int64_t passPixels = mRepainted.passPixels();
  for (size_t i = 0; i < mPieces.size();) {
    const PixelRect piece = mPieces[i];
    std::array<PixelRect, 4> left;
    const int count = CutAround(piece, cover, left);
    if (!WorthCutting(piece, cover, count, passPixels)) {
      ++i;
      continue;
    }
    mPieces[i] = mPieces.back();
    mPieces.pop_back();
    mPieces.insert(mPieces.end(), left.begin(), left.begin() + count);
  }
}

void ScreenPainter::TintRepainted(const Texture* target) const {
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
  Gpu::Get().Draw({target}, list.Finish(), {0, 0, mPicture->width(), mPicture->height()});
}

}  // namespace jorvel
