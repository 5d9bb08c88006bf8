#include "engine/render/draw_list.h"

#include <limits>

namespace jorvel {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The box on screen around some projected points.
struct ViewBox {
  Vector2 min{kInfinity};
  Vector2 max{-kInfinity};
  bool anyInFront = false;
  bool anyBehind = false;

  void Add(const Vector4& point) {
    if (point.w <= 0) {
      anyBehind = true;
      return;
    }
    anyInFront = true;
    const Vector2 onScreen = Vector2(point) * (1 / point.w);
    min = glm::min(min, onScreen);
    max = glm::max(max, onScreen);
  }

  // A shape that reaches behind the eye may cover anything.
  void LimitTo(const Rect& clip) {
    const bool unbounded = anyInFront && anyBehind;
    min = unbounded ? clip.min() : glm::max(min, clip.min());
    max = unbounded ? clip.max() : glm::min(max, clip.max());
  }

  bool empty() const { return !(min.x < max.x && min.y < max.y); }
};

Color32 Premultiplied(Color32 color, const Color& tint, bool additive) {
  if (tint == Color::White() && color.a == 255 && !additive) return color;
  const Color straight = color.ToColor() * tint;
  const float alpha = Clamp01(straight.a);
  return Color32::From((straight * alpha).WithAlpha(additive ? 0 : alpha));
}

uint16_t ToShare(float value) { return static_cast<uint16_t>(Clamp01(value) * 65535); }

// Every program multiplies what it paints by the vertex colour, premultiplied, so a mesh that is transparent at every
// corner leaves the picture as it was: such as a panel that is there only to catch taps.
bool ShowsNothing(const Mesh& mesh) {
  return std::ranges::all_of(mesh.vertices, [](const Vertex& vertex) { return vertex.color.a == 0; });
}

bool ReadsMaterial(Shader shader) {
  return shader != Shader::Default && shader != Shader::Additive && shader != Shader::DistanceField;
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
  mItems.push_back({sortingOrder, isOverlay() || std::isnan(depth) ? 0 : depth, next, next});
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
  const auto count = static_cast<uint32_t>(mesh.vertices.size() / 4 * 4);
  if (count == 0) return {};
  const uint32_t first = mBatches.vertexCount();
  const Matrix4 toClip = mWorldToClip * toWorld;
  ProjectedVertex* out = mBatches.AddVertices(count);
  ViewBox box;
  Color32 lastColor = mesh.vertices[0].color;
  Color32 shade = Premultiplied(lastColor, tint, additive);
  bool tinted = shade != Color32::White();
  for (const Vertex& vertex : std::span(mesh.vertices).first(count)) {
    if (vertex.color != lastColor) {
      tinted = true;
      lastColor = vertex.color;
      shade = Premultiplied(lastColor, tint, additive);
    }
    const Vector4 position = toClip * Vector4(vertex.position, 1);
    box.Add(position);
    *out++ = {position, vertex.uv, shade, {ToShare(vertex.edge.x), ToShare(vertex.edge.y)}};
  }
  box.LimitTo(clip);
  if (box.empty()) {
    mBatches.DropVertices(count);
    return {};
  }
  return {{.clip = clip}, first, count, box.min, box.max, tinted};
}

void DrawList::Add(const Mesh& mesh, const Matrix4& toWorld, const DrawStyle& style) {
  if (style.tint.a <= 0 || ShowsNothing(mesh)) return;
  const Shader shader = style.material ? style.material->shader : Shader::Default;
  QuadRun run = Project(mesh, toWorld, style.tint, shader == Shader::Additive, mClips.back());
  run.state.texture = style.texture;
  run.state.material = ReadsMaterial(shader) ? style.material : nullptr;
  run.state.shader = shader == Shader::Additive ? Shader::Default : shader;
  run.state.maskInteraction = style.maskInteraction;
  run.state.maskDepth = static_cast<uint8_t>(mOpenMasks.size());
  AddToItem(run);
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
