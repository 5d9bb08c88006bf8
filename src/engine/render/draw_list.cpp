#include "engine/render/draw_list.h"

#include <bit>
#include <cstring>
#include <limits>

#include "engine/render/projected_quads.h"

namespace jorvel {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The box on screen around some projected points.
struct ViewBox {
  Vector2 min{kInfinity};
  Vector2 max{-kInfinity};
  bool anyInFront = false;
  bool anyBehind = false;
  // Whether a point has no place on the screen, though it lies before the eye or cannot be told to lie behind it.
  bool anyUnplaced = false;

  void Add(const Vector4& point) {
    if (const std::optional<Vector2> onScreen = ScreenPlaceOf(point)) [[likely]] {
      Take(*onScreen);
    } else if (point.w <= 0) {
      anyBehind = true;
    } else {
      anyUnplaced = true;
    }
  }

  void Take(Vector2 onScreen) {
    anyInFront = true;
    min = glm::min(min, onScreen);
    max = glm::max(max, onScreen);
  }

  // A shape that reaches behind the eye may cover anything, as may one with a point that has no place on the screen.
  void LimitTo(const Rect& clip) {
    const bool unbounded = anyUnplaced || (anyInFront && anyBehind);
    min = unbounded ? clip.min() : glm::max(min, clip.min());
    max = unbounded ? clip.max() : glm::min(max, clip.max());
  }

  bool empty() const { return !(min.x < max.x && min.y < max.y); }
};

[[gnu::noinline]] Color32 PremultipliedTinted(Color32 color, const Color& tint, bool additive) {
  const Color straight = color.ToColor() * tint;
  const float alpha = Clamp01(straight.a);
  return Color32::From((straight * alpha).WithAlpha(additive ? 0 : alpha));
}

// Asked once for each mesh, whose colour is most often opaque and untinted: that answer costs less than a call.
inline Color32 Premultiplied(Color32 color, const Color& tint, bool additive) {
  if (tint == Color::White() && color.a == 255 && !additive) return color;
  return PremultipliedTinted(color, tint, additive);
}

uint16_t ToShare(float value) { return static_cast<uint16_t>(Clamp01(value) * 65535); }

// An edge as `ProjectedVertex::edge` holds it, in one word.
uint32_t ToShares(Vector2 edge) {
  const std::array<uint16_t, 2> shares{ToShare(edge.x), ToShare(edge.y)};
  return std::bit_cast<uint32_t>(shares);
}

// Four floats worked on at once. glm works a product out a component at a time, which the compiler turns into two at
// a time, loading the matrix again for every point; here each of a matrix's columns is held whole. Each lane is worked
// out as glm works out that component, in the same order, so that every result is the same to the bit.
using Lanes = float __attribute__((vector_size(16)));

Lanes ToLanes(const Vector4& value) {
  Lanes lanes;
  std::memcpy(&lanes, &value, sizeof lanes);
  return lanes;
}

// What takes a mesh's points to clip space: a view's matrix times a mesh's.
class ToClip {
 public:
  // Each column as glm's product gives it: ((a0 b0 + a1 b1) + a2 b2) + a3 b3.
  ToClip(const Matrix4& worldToClip, const Matrix4& toWorld) {
    const std::array<Lanes, 4> a{ToLanes(worldToClip[0]), ToLanes(worldToClip[1]), ToLanes(worldToClip[2]),
                                 ToLanes(worldToClip[3])};
    for (int column = 0; column < 4; ++column) {
      const Vector4& b = toWorld[column];
      mColumns[column] = a[0] * b.x + a[1] * b.y + a[2] * b.z + a[3] * b.w;
    }
  }

  // As glm's product with the point and a w of 1 gives it: (c0 x + c1 y) + (c2 z + c3), c3 times 1 being c3 itself.
  Vector4 operator()(const Vector3& point) const {
    const Lanes lanes = (mColumns[0] * point.x + mColumns[1] * point.y) + (mColumns[2] * point.z + mColumns[3]);
    Vector4 result;
    std::memcpy(&result, &lanes, sizeof result);
    return result;
  }

 private:
  std::array<Lanes, 4> mColumns;
};

bool ReadsMaterial(Shader shader) {
  return shader != Shader::Default && shader != Shader::Additive && shader != Shader::DistanceField;
}

// How a mesh is projected into a run.
struct Projection {
  Color tint;
  bool additive;
  Rect clip;
  // Every program multiplies what it paints by the vertex colour, premultiplied, so a mesh that is transparent at every
  // corner leaves the picture as it was, such as a panel that is there only to catch taps: it is left out. A mask's
  // shape is not painted, and counts whatever its colour.
  bool dropsUnseen;
};

// Appends the mesh's vertices, and sets all of the run but its state's texture, material, shader and masks. False,
// with nothing appended, when the mesh has no quad or none of it shows inside the clip.
bool ProjectInto(QuadRun& run, BatchList& batches, const ToClip& toClip, const Mesh& mesh,
                 const Projection& projection) {
  const auto count = static_cast<uint32_t>(mesh.vertices.size() / 4 * 4);
  if (count == 0) return false;
  const uint32_t first = batches.vertexCount();
  ProjectedVertex* out = batches.AddVertices(count);
  ViewBox box;
  // Colours and edges are compared as words: most meshes have one of each for all their vertices.
  const auto word = [](Color32 color) { return std::bit_cast<uint32_t>(color); };
  uint32_t lastColor = word(mesh.vertices[0].color);
  Color32 shade = Premultiplied(mesh.vertices[0].color, projection.tint, projection.additive);
  bool tinted = shade != Color32::White();
  uint32_t anyAlpha = 0;
  Vector2 lastEdge = mesh.vertices[0].edge;
  uint32_t edge = ToShares(lastEdge);
  for (const Vertex& vertex : std::span(mesh.vertices).first(count)) {
    const uint32_t color = word(vertex.color);
    anyAlpha |= color;
    if (color != lastColor) [[unlikely]] {
      tinted = true;
      lastColor = color;
      shade = Premultiplied(vertex.color, projection.tint, projection.additive);
    }
    if (vertex.edge != lastEdge) [[unlikely]] {
      lastEdge = vertex.edge;
      edge = ToShares(lastEdge);
    }
    const Vector4 position = toClip(vertex.position);
    box.Add(position);
    out->position = position;
    out->uv = vertex.uv;
    out->color = shade;
    std::memcpy(out->edge, &edge, sizeof edge);
    ++out;
  }
  const bool showsAny = (anyAlpha & word({0, 0, 0, 255})) != 0;
  box.LimitTo(projection.clip);
  if (box.empty() || (projection.dropsUnseen && !showsAny)) {
    batches.DropVertices(count);
    return false;
  }
  run.state.clip = projection.clip;
  run.firstVertex = first;
  run.vertexCount = count;
  run.min = box.min;
  run.max = box.max;
  run.tinted = tinted;
  return true;
}

}  // namespace

void DrawList::Reset(const DrawView& view) {
  mView = view;
  mWorldToClip = view.projection * view.worldToView;
  mItems.clear();
  mRuns.clear();
  mSpriteMasks.clear();
  mOpenMasks.clear();
  mClips.resize(1);
  mBatches.Clear();
}

void DrawList::BeginItem(int sortingOrder, Vector3 worldPosition) {
  EndItem();
  const Matrix4& view = mView.worldToView;
  const float depth = glm::dot(Vector3(view[0].z, view[1].z, view[2].z), worldPosition);
  const auto next = static_cast<uint32_t>(mRuns.size());
  // Filled in place: an item made beside and copied in is read back before its parts are all written.
  Item& item = mItems.emplace_back();
  item.sortingOrder = sortingOrder;
  item.depth = isOverlay() || std::isnan(depth) ? 0 : depth;
  item.firstRun = next;
  item.endRun = next;
}

void DrawList::EndItem() {
  while (!mOpenMasks.empty()) PopMask();
  mClips.resize(1);
  if (!mItems.empty() && mItems.back().firstRun == mItems.back().endRun) mItems.pop_back();
}

void DrawList::AddToItem(const QuadRun& run) {
  if (run.vertexCount == 0) return;
  if (mItems.empty()) throw std::logic_error("a mesh was added to a draw list before any item");
  mRuns.push_back(run);
  ++mItems.back().endRun;
}

QuadRun DrawList::Project(const Mesh& mesh, const Matrix4& toWorld, Color tint, bool additive, const Rect& clip) {
  QuadRun run;
  ProjectInto(run, mBatches, ToClip(mWorldToClip, toWorld), mesh, {tint, additive, clip, false});
  return run;
}

void DrawList::Add(const Mesh& mesh, const Matrix4& toWorld, const DrawStyle& style) {
  if (style.tint.a <= 0) return;
  const Shader shader = style.material ? style.material->shader : Shader::Default;
  // Made in place, since a run made beside and copied in is read back before its parts are all written.
  QuadRun& run = mRuns.emplace_back();
  if (!ProjectInto(run, mBatches, ToClip(mWorldToClip, toWorld), mesh,
                   {style.tint, shader == Shader::Additive, mClips.back(), true})) {
    mRuns.pop_back();
    return;
  }
  if (mItems.empty()) {
    mRuns.pop_back();
    throw std::logic_error("a mesh was added to a draw list before any item");
  }
  run.state.texture = style.texture;
  run.state.material = ReadsMaterial(shader) ? style.material : nullptr;
  run.state.shader = shader == Shader::Additive ? Shader::Default : shader;
  run.state.maskInteraction = style.maskInteraction;
  run.state.maskDepth = static_cast<uint8_t>(mOpenMasks.size());
  ++mItems.back().endRun;
}

void DrawList::PushClip(const Rect& rect, const Matrix4& toWorld) {
  const Matrix4 toClip = mWorldToClip * toWorld;
  ViewBox box;
  for (float x : {rect.x, rect.max().x}) {
    for (float y : {rect.y, rect.max().y}) box.Add(toClip * Vector4(x, y, 0, 1));
  }
  box.LimitTo(mClips.back());
  mClips.push_back(box.empty() ? Rect{} : Rect::FromCorners(box.min, box.max));
}

void DrawList::PopClip() {
  if (mClips.size() > 1) mClips.pop_back();
}

void DrawList::PushMask(const Mesh& shape, const Matrix4& toWorld, const Texture* texture) {
  QuadRun run = Project(shape, toWorld, Color::White(), false, mClips.back());
  run.state.texture = texture;
  run.state.purpose = DrawState::Purpose::OpenMask;
  run.state.maskDepth = static_cast<uint8_t>(mOpenMasks.size());
  AddToItem(run);
  mOpenMasks.push_back(run);
  // Nothing outside the shape's box can show, so it need not be shaded at all.
  mClips.push_back(Rect::FromCorners(run.min, run.max));
}

void DrawList::PopMask() {
  if (mOpenMasks.empty()) return;
  QuadRun run = mOpenMasks.back();
  mOpenMasks.pop_back();
  PopClip();
  // Only the pixels that the shape opened pass the stencil test, so its texture need not be read again.
  run.state.texture = nullptr;
  run.state.purpose = DrawState::Purpose::CloseMask;
  ++run.state.maskDepth;
  AddToItem(run);
}

void DrawList::AddSpriteMask(const Mesh& shape, const Matrix4& toWorld, const Texture* texture) {
  QuadRun run = Project(shape, toWorld, Color::White(), false, kWholeView);
  run.state.texture = texture;
  run.state.purpose = DrawState::Purpose::SpriteMask;
  if (run.vertexCount > 0) mSpriteMasks.push_back(run);
}

const BatchList& DrawList::Finish() {
  EndItem();
  const auto paintsEarlier = [](const Item& a, const Item& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.depth != b.depth ? a.depth > b.depth : a.firstRun < b.firstRun;
  };
  if (!std::ranges::is_sorted(mItems, paintsEarlier)) std::ranges::sort(mItems, paintsEarlier);

  const auto heedsSpriteMasks = [](const QuadRun& run) { return run.state.maskInteraction != MaskInteraction::None; };
  if (!mSpriteMasks.empty() && std::ranges::any_of(mRuns, heedsSpriteMasks)) {
    for (const QuadRun& mask : mSpriteMasks) mBatches.Append(mask);
  }
  for (const Item& item : mItems) {
    for (uint32_t run = item.firstRun; run < item.endRun; ++run) mBatches.Append(mRuns[run]);
  }
  mItems.clear();
  mSpriteMasks.clear();
  return mBatches;
}

}  // namespace jorvel
