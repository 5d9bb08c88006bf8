#include "engine/ui/canvas_system.h"

#include <ranges>
#include <unordered_map>

#include "engine/base/prefetch.h"
#include "engine/render/camera.h"
#include "engine/render/projected_quads.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/components_of.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/masks.h"
#include "engine/ui/rect_utility.h"

namespace jorvel {
namespace {

constexpr auto kObjectBytes = static_cast<std::ptrdiff_t>(sizeof(SceneObject));
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The components of one object that matter to a canvas. The first two are found even when disabled.
struct Parts {
  Canvas* canvas = nullptr;
  GraphicRaycaster* raycaster = nullptr;
  Graphic* graphic = nullptr;
  CanvasGroup* group = nullptr;
  RectMask* rectMask = nullptr;
  Mask* mask = nullptr;

  explicit Parts(Transform& transform) {
    // The transform comes first, and is none of these.
    for (const auto& each : transform.sceneObject().components().subspan(1)) {
      Component& component = *each;
      if (Take(canvas, component) || Take(raycaster, component)) continue;
      TakeEnabled(group, component) || TakeEnabled(rectMask, component) || TakeEnabled(mask, component) ||
          TakeEnabled(graphic, component);
    }
  }

  // Whether the walk of the canvas around this object stops here.
  bool EndsOuterCanvas() const { return canvas && (!canvas->enabled() || canvas->overrideSorting()); }
  bool Clips() const { return rectMask || (mask && graphic); }

  // All but `Graphic` are final, which makes their casts one comparison.
  template <class T>
  static bool Take(T*& slot, Component& component) {
    T* match = dynamic_cast<T*>(&component);
    if (match && !slot) slot = match;
    return match != nullptr;
  }
  // A component's class is told by its first bytes, and whether it is enabled lies further on, most often in another
  // line of memory: that is asked only of one that matches.
  template <class T>
  static bool TakeEnabled(T*& slot, Component& component) {
    T* match = dynamic_cast<T*>(&component);
    if (match && !slot && component.enabled()) slot = match;
    return match != nullptr;
  }
};

Canvas* OuterCanvas(Canvas& canvas) {
  Transform* parent = canvas.transform().parent().get();
  return parent ? Canvas::Of(*parent) : nullptr;
}

bool IsShown(Canvas* canvas) { return !canvas || (canvas->enabled() && IsShown(OuterCanvas(*canvas))); }

// Whether the canvas is sorted among the sprites by itself.
bool IsDrawnAlone(Canvas& canvas) {
  Canvas* outer = OuterCanvas(canvas);
  return !outer || (canvas.overrideSorting() && IsShown(outer));
}

// Whether a canvas is sorted by itself, and if so its root canvas and the enabled groups above it, appended to `groups`
// from the nearest. Found in one walk up, each object's components looked through once, where asking each question in
// turn walks up several times: a world canvas at a stage point lies eight or nine objects deep.
bool TakeGroupsIfDrawnAlone(Canvas& canvas, Canvas*& root, std::vector<const CanvasGroup*>& groups) {
  const size_t first = groups.size();
  root = &canvas;
  bool outer = false;
  bool outerShown = true;
  for (Transform* at = canvas.transform().parent().get(); at; at = at->parent().get()) {
    Canvas* own = nullptr;
    CanvasGroup* group = nullptr;
    for (const auto& each : at->sceneObject().components().subspan(1)) {
      if (!Parts::Take(own, *each)) Parts::TakeEnabled(group, *each);
    }
    if (group) groups.push_back(group);
    if (!own) continue;
    // Drawn in its outer canvas's place.
    if (!std::exchange(outer, true) && !canvas.overrideSorting()) break;
    outerShown = outerShown && own->enabled();
    root = own;
  }
  if (outer && (!canvas.overrideSorting() || !outerShown)) {
    groups.resize(first);
    return false;
  }
  return true;
}

// What the groups make of what lies beneath them, given from the nearest.
CanvasGroup::Effect Combined(std::span<const CanvasGroup* const> groups) {
  // The group nearest the root applies first.
  CanvasGroup::Effect effect;
  for (const CanvasGroup* group : groups | std::views::reverse) effect = group->Combine(effect);
  return effect;
}

CanvasGroup::Effect GroupsAbove(Canvas& canvas) {
  Transform* parent = canvas.transform().parent().get();
  return parent ? CanvasGroup::EffectOn(*parent) : CanvasGroup::Effect{};
}

GraphicRaycaster* RaycasterOf(Canvas* canvas) {
  if (!canvas) return nullptr;
  GraphicRaycaster* own = Parts(canvas->transform()).raycaster;
  return own ? own : RaycasterOf(OuterCanvas(*canvas));
}

// Whether the canvas's camera, if it needs one, shows it on the screen.
bool IsOnScreen(Canvas& canvas) {
  const Camera* camera = canvas.eventCamera();
  if (!camera) return canvas.renderMode() != RenderMode::World;
  return camera->isActiveAndEnabled() && !camera->targetTexture() &&
         canvas.sceneObject().IsInLayerMask(camera->cullingMask());
}

Rect BoundsOf(const Mesh& mesh) {
  Vector2 min(mesh.vertices.front().position);
  Vector2 max = min;
  for (const Vertex& vertex : mesh.vertices) {
    min = glm::min(min, Vector2(vertex.position));
    max = glm::max(max, Vector2(vertex.position));
  }
  return Rect::FromCorners(min, max);
}

// The box in the world around all that a world canvas's tree may draw, and what that was learnt from: its placement
// and everything under it. While those hold, a canvas whose box lies out of a camera's view would add nothing to its
// list, and is not walked: of a city's hundred and twenty stage points, a few are on the screen at a time.
struct Reach {
  // Rounding aside, a little further than anything that shows.
  static constexpr float kMargin = 1.0f / 64;

  bool known = false;
  uint32_t placement = 0;
  uint32_t tree = 0;
  Vector3 min{kInfinity};
  Vector3 max{-kInfinity};

  bool Holds(const Transform& root) const { return known && root.treeVersion() == tree && root.version() == placement; }

  void Begin(const Transform& root) {
    *this = {.known = true, .placement = root.version(), .tree = root.treeVersion()};
  }

  void Take(const Mesh& mesh, const Matrix4& toWorld) {
    if (mesh.vertices.empty()) return;
    Vector3 low(kInfinity);
    Vector3 high(-kInfinity);
    for (const Vertex& vertex : mesh.vertices) {
      low = glm::min(low, vertex.position);
      high = glm::max(high, vertex.position);
    }
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 local((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
      const Vector3 world = toWorld * Vector4(local, 1);
      min = glm::min(min, world);
      max = glm::max(max, world);
    }
  }

  // Whether all of it lies beyond one side of the view, in front of the eye, as a list tells what to leave out; in
  // doubt, false.
  bool IsOutOf(const Matrix4& worldToClip) const {
    if (min.x > max.x) return true;
    Vector2 low(kInfinity);
    Vector2 high(-kInfinity);
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 world((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
      const Vector4 clip = worldToClip * Vector4(world, 1);
      const std::optional<Vector2> onScreen = ScreenPlaceOf(clip);
      if (!onScreen) return false;
      low = glm::min(low, *onScreen);
      high = glm::max(high, *onScreen);
    }
    const Vector2 viewMin = kWholeView.min() - kMargin;
    const Vector2 viewMax = kWholeView.max() + kMargin;
    return high.x < viewMin.x || high.y < viewMin.y || low.x > viewMax.x || low.y > viewMax.y;
  }
};

// What drawing a canvas that is sorted by itself needs to know beside its tree: the same in every list of a moment
// that holds the scene still.
struct DrawnCanvas {
  Canvas* canvas = nullptr;
  RenderMode mode = RenderMode::Overlay;
  const Camera* camera = nullptr;
  int layer = 0;
  CanvasGroup::Effect groups;
  // Kept from one moment to the next.
  Reach* reach = nullptr;

  DrawnCanvas(Canvas& drawn, const Canvas& root, CanvasGroup::Effect above, Reach& kept)
      : canvas(&drawn),
        mode(root.rootsRenderMode()),
        camera(root.rootsEventCamera()),
        layer(drawn.sceneObject().layer()),
        groups(above),
        reach(&kept) {}

  bool IsDrawnIn(const DrawList& list) const { return Canvas::IsDrawnIn(list, mode, camera, layer); }
};

// Draws one canvas into a list.
class Painter {
 public:
  Painter(DrawList& list, const DrawnCanvas& drawn) : mList(list), mDrawn(drawn) {}

  // Into `reach`, when given, also the box around all that the tree may draw, whatever it draws now.
  void Paint(Reach* reach = nullptr) {
    Transform& root = mDrawn.canvas->transform();
    if (reach) reach->Begin(root);
    mReach = reach;
    mList.BeginItem(mDrawn.canvas->sortingOrder(), root.position());
    Paint(root, Parts(root), mDrawn.groups, std::nullopt);
  }

 private:
  // `clip` bounds the rect masks in force; graphics outside it are skipped.
  void Paint(Transform& node, const Parts& parts, CanvasGroup::Effect groups, std::optional<Rect> clip) {
    if (parts.group) groups = parts.group->Combine(groups);
    const bool masks = parts.mask && parts.graphic;
    if (mReach && parts.graphic) mReach->Take(parts.graphic->mesh(), node.localToWorld());
    if (parts.graphic && (!masks || parts.mask->showMaskGraphic())) PaintGraphic(*parts.graphic, groups.alpha, clip);

    if (parts.rectMask) {
      mList.PushClip(node.rect(), node.localToWorld());
      const Rect bounds = BoundsOnCanvas(node.rect(), node);
      clip = clip ? clip->Intersection(bounds) : bounds;
    }
    if (masks) mList.PushMask(parts.graphic->mesh(), node.localToWorld(), parts.graphic->mainTexture());
    // Each child's object lies in a block of its own: asked for all at once, they are waited for together.
    const std::span<Transform* const> children = node.children();
    for (const Transform* child : children) Prefetch(&child->sceneObject(), 0, kObjectBytes);
    for (Transform* child : children) {
      if (!child->sceneObject().activeSelf()) continue;
      const Parts childParts(*child);
      if (!childParts.EndsOuterCanvas()) Paint(*child, childParts, groups, clip);
    }
    if (masks) mList.PopMask();
    if (parts.rectMask) mList.PopClip();
  }

  void PaintGraphic(Graphic& graphic, float alpha, const std::optional<Rect>& clip) {
    Color tint = graphic.tint();
    tint.a *= alpha;
    if (tint.a <= 0 || graphic.mesh().empty()) return;
    if (clip && !clip->Overlaps(BoundsOnCanvas(BoundsOf(graphic.mesh()), graphic.transform()))) return;
    graphic.Draw(mList, graphic.transform().localToWorld(), tint);
  }

  // Only a canvas that clips asks, and few do.
  Rect BoundsOnCanvas(const Rect& rect, Transform& node) {
    if (!mToCanvasAxes) mToCanvasAxes = glm::mat4_cast(glm::inverse(mDrawn.canvas->transform().rotation()));
    return RectUtility::TransformedBounds(rect, *mToCanvasAxes * node.localToWorld());
  }

  DrawList& mList;
  const DrawnCanvas& mDrawn;
  std::optional<Matrix4> mToCanvasAxes;
  Reach* mReach = nullptr;
};

// What a hit test needs to know of a canvas besides the point; the rest is left out when it is not on the screen.
struct CanvasView {
  Canvas* canvas = nullptr;
  Camera* camera = nullptr;
  bool onScreen = false;
  CanvasGroup::Effect groups;
  GraphicRaycaster* raycaster = nullptr;
};

CanvasView ViewOf(Canvas& canvas) {
  CanvasView view{.canvas = &canvas, .camera = canvas.eventCamera(), .onScreen = IsOnScreen(canvas)};
  if (view.onScreen) {
    view.groups = GroupsAbove(canvas);
    view.raycaster = RaycasterOf(&canvas);
  }
  return view;
}

using PartsMemo = std::unordered_map<const Transform*, Parts>;

// Finds the frontmost graphic of one canvas at a screen point.
class Picker {
 public:
  Picker(const CanvasView& view, Vector2 point, const Ray& ray, PartsMemo* memo)
      : mView(view), mPoint(point), mRay(ray), mMemo(memo) {}

  std::optional<PointerHit> Pick() {
    Camera* camera = mView.camera;
    if (!mView.onScreen || (camera && !camera->pixelRect().Contains(mPoint))) return std::nullopt;
    Transform& root = mView.canvas->transform();
    Graphic* graphic = Pick(root, PartsOf(root), mView.groups, mView.raycaster);
    if (!graphic) return std::nullopt;
    float distance = root.position().z;
    if (camera) {
      const Transform& eye = camera->transform();
      distance = glm::dot(root.position() - eye.position(), eye.forward());
    }
    return PointerHit{&graphic->sceneObject(), camera, mView.canvas->sortingOrder(), distance};
  }

 private:
  Parts PartsOf(Transform& node) {
    if (!mMemo) return Parts(node);
    if (const auto known = mMemo->find(&node); known != mMemo->end()) return known->second;
    return mMemo->emplace(&node, Parts(node)).first->second;
  }

  Graphic* Pick(Transform& node, const Parts& parts, CanvasGroup::Effect groups, const GraphicRaycaster* raycaster) {
    if (parts.group) groups = parts.group->Combine(groups);
    if (parts.canvas && parts.raycaster) raycaster = parts.raycaster;

    Graphic* found = nullptr;
    if (!parts.Clips() || Meets(node, node.rect())) {
      for (Transform* child : node.children() | std::views::reverse) {
        if (!child->sceneObject().activeSelf()) continue;
        const Parts childParts = PartsOf(*child);
        if (!childParts.EndsOuterCanvas()) found = Pick(*child, childParts, groups, raycaster);
        if (found) break;
      }
    }
    if (!found && parts.graphic && groups.blocksRaycasts && Hits(*parts.graphic, raycaster)) found = parts.graphic;
    return found && PassesFilters(node) ? found : nullptr;
  }

  bool Hits(Graphic& graphic, const GraphicRaycaster* raycaster) const {
    if (!raycaster || !raycaster->enabled() || !graphic.raycastTarget()) return false;
    if (!Meets(graphic.transform(), graphic.hitRect())) return false;
    return !raycaster->ignoreReversedGraphics() || glm::dot(graphic.transform().forward(), mRay.direction) > 0;
  }

  bool Meets(Transform& node, const Rect& rect) const {
    const std::optional<Vector2> local = RectUtility::RayToLocalPoint(node, mRay);
    return local && rect.Contains(*local);
  }

  bool PassesFilters(Transform& node) const {
    bool passes = true;
    ForEachEnabled<IRaycastFilter>(node.sceneObject(), [&](IRaycastFilter& filter) {
      passes = passes && filter.IsRaycastLocationValid(mPoint, mView.camera);
    });
    return passes;
  }

  const CanvasView& mView;
  Vector2 mPoint;
  Ray mRay;
  PartsMemo* mMemo;
};

}  // namespace

// What hit tests learnt while the scene was held still: the canvases drawn alone, and each object's parts.
struct CanvasSystem::Memo {
  std::optional<std::vector<CanvasView>> canvases;
  PartsMemo parts;
};

// The canvases that are drawn alone, as the lists of one moment that holds the scene still found them: a screen's
// cameras and overlay all draw the same canvases, each in those of its lists that show it. Which canvases those are,
// their roots and the groups above each change only with the canvases, the groups and the objects' parents, and are
// kept until one of them changes: the walks up from each canvas to the scene's root cost more than all the rest that a
// moment learns.
struct CanvasSystem::Drawn {
  struct Alone {
    Canvas* canvas = nullptr;
    Canvas* root = nullptr;
    // Its part of `groups`.
    uint32_t firstGroup = 0;
    uint32_t endGroup = 0;
    Reach reach;
  };

  uint64_t moment = 0;
  std::vector<DrawnCanvas> canvases;
  bool known = false;
  std::vector<Alone> alone;
  std::vector<const CanvasGroup*> groups;
  uint64_t learnt = 0;

  void Learn(std::span<Canvas* const> all) {
    alone.clear();
    groups.clear();
    for (Canvas* canvas : all) {
      const auto first = static_cast<uint32_t>(groups.size());
      Canvas* root = nullptr;
      if (TakeGroupsIfDrawnAlone(*canvas, root, groups)) {
        alone.push_back({canvas, root, first, static_cast<uint32_t>(groups.size()), {}});
      }
    }
    known = true;
    ++learnt;
  }
};

// It lives as long as the two systems do, so it never has to leave them.
CanvasSystem::CanvasSystem() : mDrawn(std::make_unique<Drawn>()) {
  RenderSystem::Get().Add(this);
  EventSystem::Get().AddRaycaster(this);
}

CanvasSystem::~CanvasSystem() = default;

CanvasSystem::HeldStill::HeldStill() { ++Get().mHeldStill; }

CanvasSystem::HeldStill::~HeldStill() {
  if (--Get().mHeldStill == 0) Get().mMemo.reset();
}

bool CanvasSystem::IsVisible(Graphic& graphic) {
  Canvas* canvas = graphic.canvas();
  if (!graphic.isActiveAndEnabled() || !canvas || !IsShown(canvas) || !IsOnScreen(*canvas)) return false;
  if (graphic.alpha() * graphic.tint().a * CanvasGroup::EffectOn(graphic.transform()).alpha <= 0 ||
      graphic.mesh().empty())
    return false;

  const Camera* camera = canvas->eventCamera();
  Rect shown = RectUtility::ScreenRect(graphic.transform(), BoundsOf(graphic.mesh()), camera);
  shown = shown.Intersection(Screen::rect());
  for (Transform* node = &graphic.transform(); node; node = node->parent().get()) {
    const Parts parts(*node);
    if (parts.Clips()) shown = shown.Intersection(RectUtility::ScreenRect(*node, node->rect(), camera));
    if (parts.EndsOuterCanvas()) break;
  }
  return shown.width > 0 && shown.height > 0;
}

void CanvasSystem::Add(Canvas& canvas) {
  ForgetPlaces();
  mCanvases.push_back(&canvas);
}

void CanvasSystem::Remove(Canvas& canvas) {
  ForgetPlaces();
  std::erase(mCanvases, &canvas);
}

void CanvasSystem::ForgetPlaces() {
  mMemo.reset();
  mDrawn->known = false;
}

uint64_t CanvasSystem::placesLearnt() const { return mDrawn->learnt; }

void CanvasSystem::QueueRebuild(Graphic& graphic) {
  if (!std::exchange(graphic.mQueued, true)) mStaleGraphics.emplace_back(&graphic);
}

void CanvasSystem::Run(Phase phase) {
  mMemo.reset();
  if (phase == Phase::Layout) UpdateCanvases();
}

void CanvasSystem::UpdateCanvases() {
  for (Canvas* canvas : mCanvases) canvas->UpdatePlacement();
  Layout::Flush();
  // What a rebuild makes stale again waits for the next frame.
  for (size_t count = mStaleGraphics.size(); count > 0 && !mStaleGraphics.empty(); --count) {
    const Ref<Graphic> graphic = mStaleGraphics.front();
    mStaleGraphics.pop_front();
    if (!graphic) continue;
    graphic->mQueued = false;
    if (graphic->isActiveAndEnabled()) Guarded(graphic.get(), [&] { graphic->mesh(); });
  }
}

void CanvasSystem::Draw(DrawList& list) {
  const uint64_t moment = RenderSystem::Get().listsHeldStill();
  if (moment == 0 || moment != mDrawn->moment) {
    mDrawn->moment = moment;
    if (!mDrawn->known) mDrawn->Learn(mCanvases);
    mDrawn->canvases.clear();
    for (Drawn::Alone& alone : mDrawn->alone) {
      const auto groups = std::span(mDrawn->groups).subspan(alone.firstGroup, alone.endGroup - alone.firstGroup);
      mDrawn->canvases.emplace_back(*alone.canvas, *alone.root, Combined(groups), alone.reach);
    }
  }
  std::optional<Matrix4> worldToClip;
  for (const DrawnCanvas& drawn : mDrawn->canvases) {
    if (!drawn.IsDrawnIn(list)) continue;
    if (drawn.mode != RenderMode::World) {
      Painter(list, drawn).Paint();
      continue;
    }
    if (!worldToClip) worldToClip = list.view().projection * list.view().worldToView;
    const Reach& reach = *drawn.reach;
    if (!reach.Holds(drawn.canvas->transform())) {
      Painter(list, drawn).Paint(drawn.reach);
    } else if (!reach.IsOutOf(*worldToClip)) {
      Painter(list, drawn).Paint();
    }
  }
}

std::optional<PointerHit> CanvasSystem::Raycast(Vector2 screenPoint) {
  if (mHeldStill > 0 && !mMemo) mMemo = std::make_unique<Memo>();
  if (mMemo && !mMemo->canvases) {
    mMemo->canvases.emplace();
    for (Canvas* canvas : mCanvases) {
      if (IsDrawnAlone(*canvas)) mMemo->canvases->push_back(ViewOf(*canvas));
    }
  }
  // Canvases mostly share a camera, and so the ray.
  std::vector<std::pair<const Camera*, Ray>> rays;
  const auto rayFor = [&](const Camera* camera) {
    const auto known = std::ranges::find(rays, camera, &std::pair<const Camera*, Ray>::first);
    if (known != rays.end()) return known->second;
    return rays.emplace_back(camera, RectUtility::ScreenPointToRay(screenPoint, camera)).second;
  };

  std::optional<PointerHit> front;
  const auto pick = [&](const CanvasView& view) {
    const std::optional<PointerHit> hit =
        Picker(view, screenPoint, rayFor(view.camera), mMemo ? &mMemo->parts : nullptr).Pick();
    if (hit && !(front && hit->IsBehind(*front))) front = hit;
  };
  if (mMemo) {
    for (const CanvasView& view : *mMemo->canvases) pick(view);
  } else {
    for (Canvas* canvas : mCanvases) {
      if (IsDrawnAlone(*canvas)) pick(ViewOf(*canvas));
    }
  }
  return front;
}

}  // namespace jorvel
