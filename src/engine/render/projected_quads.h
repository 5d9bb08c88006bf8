// The shape of a projected quad on the screen, as the GPU will fill it: its box, whether it is convex, how steeply it
// steps through its texture, and what an opaque one hides. Needs no GL.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/batch.h"

namespace jorvel {

// The least w at which GL draws a point where it falls. Below the smallest normal float it draws nothing, and llvmpipe
// draws nothing of a quad whose corners lie a little above it either (at 1.2e-38); from 1e-37 it draws them.
constexpr float kLeastDrawnW = 1e-37f;

// What `ScreenPlaceOf` gives a point whose w is other than 1.
std::optional<Vector2> DividedByW(const Vector4& point);

// Where a point in clip coordinates falls on the screen, in view coordinates: x and y over w. The renderer's one
// projection, which every box, cover and cull asks, so that a guard added here holds for them all. None for a point on
// the eye's plane or behind it, for one whose w is below `kLeastDrawnW` or not finite, and for one whose place is not a
// finite number: such a point may lie anywhere, or nowhere.
inline std::optional<Vector2> ScreenPlaceOf(const Vector4& point) {
  // An orthographic camera's w is 1, and dividing by it changes nothing: such a point, as every sprite's is, takes
  // its place without a divide, which lies out of line, since the compiler would otherwise divide for every point and
  // then choose between the two results.
  if (point.w != 1) [[unlikely]] {
    return DividedByW(point);
  }
  constexpr float kLargest = std::numeric_limits<float>::max();
  if (!(std::abs(point.x) <= kLargest && std::abs(point.y) <= kLargest)) return std::nullopt;
  return Vector2(point);
}

// How far out, in view coordinates each way, a corner of a cover may lie. A cover's edges are held against a box in
// float pixels, which err the more the farther out its corners lie: at 1,024 view units by up to a 15th of a pixel in a
// view of 1,080, well inside the quarter of a pixel that `Cover::PaintsCentres` leaves, at 16,384 by a pixel. llvmpipe
// draws a quad exactly farther out still, to some 1.7e7, and beyond 3.4e7 paints only one of its triangles.
constexpr float kGuardBand = 1024;

// Whether GL draws what lies at the corner where it falls on the screen, exactly: its place is known
// (`ScreenPlaceOf`), within the guard band (`kGuardBand`), and it lies within the depth range, as `-w <= z <= w`. GL
// cuts a triangle at the near and the far planes, so that a quad with a corner before the one or beyond the other
// paints only part of what lies between its corners, or nothing, and may be no cover; one with a corner behind the eye
// likewise. Within the guard band it cuts at the view's own edges, which the covers take the part inside of. gl/ draws
// each corner as projected, with no clamping of depth.
inline bool LiesWhereDrawn(const ProjectedVertex& corner) {
  const Vector4& at = corner.position;
  const std::optional<Vector2> place = ScreenPlaceOf(at);
  return place && std::abs(place->x) <= kGuardBand && std::abs(place->y) <= kGuardBand && -at.w <= at.z && at.z <= at.w;
}

// The box on screen of a quad whose every corner has a place there (`ScreenPlaceOf`), within its clip: all that it
// paints lies in it, though a corner beyond the near or the far plane leaves less; none for another quad, which may
// paint anywhere in its clip. Inline: the GPU asks it of every quad that it is given, and the call cost more than the
// box.
inline std::optional<Rect> ScreenBoxOf(std::span<const ProjectedVertex> corners, const Rect& clip) {
  Vector2 min(std::numeric_limits<float>::max());
  Vector2 max(std::numeric_limits<float>::lowest());
  for (const ProjectedVertex& corner : corners) {
    const std::optional<Vector2> place = ScreenPlaceOf(corner.position);
    if (!place) return std::nullopt;
    min = glm::min(min, *place);
    max = glm::max(max, *place);
  }
  return Rect::FromCorners(glm::max(min, clip.min()), glm::min(max, clip.max()));
}

// Whether GL draws the quad between its corners (`LiesWhereDrawn`) and its corners go round it one way, each turning
// the same way, so that its two triangles fill it without overlapping.
bool IsConvex(std::span<const ProjectedVertex> corners);

// At most how many texels a step of one pixel along a row or a column crosses anywhere on the quad, as GL reckons it to
// choose between the picture and its mipmaps: by its rules, the longer of the two steps, each as long as the change of
// both texture coordinates along it; Mesa's renderers take at most that. Across a triangle, the coordinates over depth
// and one over depth change evenly on the screen, so the rates at which the coordinates change are a part that changes
// evenly, longest at a corner, over one over depth squared, largest at the farthest corner. Exact for a flat quad, and
// infinite for one that reaches behind the eye. `toPixels` takes view coordinates to pixels.
float SteepestStep(std::span<const ProjectedVertex> corners, Vector2 textureSize, Vector2 toPixels);

// The box on screen of a quad that GL draws between its corners (`LiesWhereDrawn`) and that stands square to the view,
// every corner on its box's edges both ways, so that it fills its box and a step along a row or a column of pixels
// runs along one of its sides; none for any other quad.
std::optional<Rect> SquareBoxOf(std::span<const ProjectedVertex> corners);

// What a quad drawn later paints opaquely: a convex quad on the screen, in pixels, within a clip in view coordinates.
// Whether a quad of a batch in that state paints opaquely wherever what it samples is opaque: plain, unmasked, opaque
// at its corners and convex on the screen.
bool MayPaintOpaquely(const DrawState& state, std::span<const ProjectedVertex> corners);

// The texture coordinates that a quad may show over a box on the screen that lies inside it, as the box around them: at
// each corner of the box, as each of the quad's two triangles carries them there. None where one of the triangles
// would carry them behind the eye.
std::optional<Rect> TexturePartUnder(std::span<const ProjectedVertex> corners, const Rect& box);

// Which sides of a box, in view coordinates, lie at the view's own edges or beyond them: a scissor or a triangle's edge
// may leave the pixels along an edge to what is under them, but beyond the view's own edges nothing is left, so what is
// surely painted inside a box or a clip needs no margin there.
struct ViewEdges {
  glm::bvec2 low;
  glm::bvec2 high;
};
ViewEdges AtTheViewsEdges(const Rect& box);

// The part of a box, in view coordinates, `margin` inside each of its sides but those at the view's own edges.
Rect InsideButAtTheViewsEdges(const Rect& box, Vector2 margin);

// The pixels of a viewport that a clip, in its view coordinates, lets through: GL draws a clip as a scissor, each edge
// rounded to the nearest pixel's edge, and an edge beyond the view at the view's own, as a scissor far beyond would not
// fit an int. The GPU sets its scissors so. A clip turned inside out lets nothing through: its size is taken as 0,
// since GL refuses a scissor of a negative size and keeps the one before, through which the quad would paint.
PixelRect ScissorOf(const Rect& clip, const PixelRect& viewport);

// A pixel is surely painted inside a clip this many pixels from its edges but at the view's own, for the pixels along
// them that its scissor (`ScissorOf`) may leave to what is under them.
constexpr float kClipMargin = 2;

// The other way round, what a box may reach is taken this many pixels wider each way, where its edges fall between
// pixels: the pixels that a change may repaint, or that a quad may paint, and a limit as quads are held against it.
constexpr int kSparePixels = 1;

// A box hides under it when it lies inside both, a pixel away from their edges, for the pixels along them that a
// scissor or a triangle's edge may leave to what is under them; but the view's own edges leave nothing beyond.
class Cover {
 public:
  Cover() = default;
  // Of a convex quad, whose box within its clip is `box`.
  Cover(std::span<const ProjectedVertex> corners, const Rect& clip, const Rect& box, Vector2 toPixels);

  float area() const { return mArea; }
  bool Hides(const Rect& box) const;
  // Whether it paints every pixel whose centre lies in `centres`, in view coordinates: each such centre lies inside its
  // clip and a quarter of a pixel inside its edges, farther than the renderer's grid moves them.
  bool PaintsCentres(const Rect& centres) const;

 private:
  std::array<Vector2, 4> mCorners{};
  Rect mClip;
  Vector2 mToPixels{1};
  // Whether the box lies inside its clip and its corners that many pixels inside its edges.
  bool Inside(const Rect& box, float pixels) const;

  float mArea = 0;
  float mTurn = 1;
};

// The pixels of a view that quads drawn later paint opaquely, together: a row of tiles hides what lies under all of
// them, where none alone would hide it. A pixel is a quad's when its centre lies inside the quad, a little way from its
// edges for the rounding of its corners to the renderer's grid, and inside its clip, two pixels away from the clip's
// edges but at the view's own. Only quads that stand square to the view are taken. Needs no GL.
class CoverMask {
 public:
  // Forgets every pixel taken, for a view of that many pixels.
  void Reset(Vector2Int size);
  // Takes the pixels of an opaque quad; none of one that does not stand square to the view. `toPixels` takes view
  // coordinates to pixels.
  void Add(std::span<const ProjectedVertex> corners, const Rect& clip, Vector2 toPixels);
  // Whether every pixel that a quad within `box`, in view coordinates, may paint is taken, and those beside them.
  bool Hides(const Rect& box, Vector2 toPixels) const;

 private:
  // Of columns or rows, those whose centres lie between `low` and `high`, in pixels, from the first to the end.
  struct Span {
    int first = 0;
    int end = 0;
  };
  static Span Inside(float low, float high, int count);

  static constexpr int kWordBits = 64;
  Vector2Int mSize{0};
  int mWordsARow = 0;
  std::vector<uint64_t> mBits;
  // The rows in which any pixel is taken.
  Span mTakenRows;
};

}  // namespace jorvel
