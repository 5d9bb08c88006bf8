/*
 * Keeps rectangles in step with the layout controllers on them. Enabled controllers register with
 * one system, and `Flush` looks for those that are dirty or whose stamp has changed. From each it
 * climbs to the top of the chain of groups, measures from the leaves up, arranges from the top
 * down, and stamps the result as clean. The `Layout` functions read an object's wishes, mark
 * controllers dirty or force a rebuild at once.
 */
#include "engine/ui/layout/layout.h"

#include <bit>
#include <climits>
#include <cmath>

#include "engine/scene/engine.h"
#include "engine/ui/components_of.h"
#include "engine/ui/layout/layout_group.h"

namespace jorvel {

// Finds stale layouts by comparing, for each enabled controller, the sizes that it was last laid out from.
// So moving, resizing and reordering objects need tell nobody.
class LayoutSystem : public System {
 public:
  static LayoutSystem& Get() { return Engine::Get<LayoutSystem>(); }

  void Add(LayoutController& controller) { mControllers.push_back(&controller); }
  // The list holds plain pointers, so a controller has to leave it before it is destroyed;
  // `OnDisable` does that.
  void Remove(LayoutController& controller) { std::erase(mControllers, &controller); }

  void Flush() {
    // One layout can resize the rectangle of another that is no part of it.
    constexpr int kMaxPasses = 4;
    // A `Flush` called from inside a layout returns here, and the outer one carries on.
    if (std::exchange(mFlushing, true)) return;
    // Ends at the first pass that finds nothing stale. The limit stops two layouts that keep
    // upsetting each other from looping for ever; what is still stale waits for the next `Flush`.
    for (int pass = 0; pass < kMaxPasses && RebuildStale(); ++pass) {
    }
    mFlushing = false;
  }

  // Lays out an object and the chain of groups below it.
  static void Rebuild(Transform& root) {
    Guarded(&root, [&] {
      // Widths are settled for the whole chain before any height is measured, since a height may
      // depend on a width, as with wrapped text.
      for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        Measure(root, axis);
        Arrange(root, axis);
      }
    });
    // Stamps are taken after arranging; otherwise the sizes that this layout has just set would
    // look like new changes.
    MarkClean(root);
  }

  static bool HasGroup(Transform* node) { return node && FindEnabled<LayoutGroup>(node->sceneObject()); }

 private:
  bool RebuildStale() {
    bool rebuilt = false;
    // Goes by index because a layout may enable or disable controllers, which changes the list
    // during the loop.
    for (size_t i = 0; i < mControllers.size(); ++i) {
      LayoutController& controller = *mControllers[i];
      if (!controller.mDirty && controller.mStamp == controller.TakeStamp()) continue;
      // A group sizes its children, so work has to start at the highest group of an unbroken
      // chain. The rebuild also cleans the controllers that it reaches below, and the loop then
      // passes over them.
      Transform* root = &controller.transform();
      while (HasGroup(root->parent().get())) root = root->parent().get();
      Rebuild(*root);
      rebuilt = true;
    }
    return rebuilt;
  }

  template <class Visit>
  static void ForEachGroupChild(Transform& node, Visit visit) {
    if (!HasGroup(&node)) return;
    for (Transform* child : node.children()) {
      if (child->sceneObject().activeSelf()) visit(*child);
    }
  }

  static void Measure(Transform& node, Axis axis) {
    // Children come first because a group's wishes are worked out from theirs.
    ForEachGroupChild(node, [&](Transform& child) { Measure(child, axis); });
    ForEachEnabled<LayoutController>(node.sceneObject(),
                                     [&](LayoutController& each) { each.CalculateLayoutInput(axis); });
    // A group that leaves its children their sizes has to see the fitted ones.
    Fit(node, axis);
  }

  static void Arrange(Transform& node, Axis axis) {
    // Fitting runs again because the parent group may have just resized this node. It must come
    // before the node's own groups share out its space.
    Fit(node, axis);
    ForEachEnabled<LayoutGroup>(node.sceneObject(), [&](LayoutGroup& group) { group.SetLayout(axis); });
    ForEachGroupChild(node, [&](Transform& child) { Arrange(child, axis); });
  }

  static void Fit(Transform& node, Axis axis) {
    ForEachEnabled<LayoutController>(node.sceneObject(), [&](LayoutController& each) {
      // Groups are left out because their `SetLayout` places children, which has to wait for
      // `Arrange`.
      if (!dynamic_cast<LayoutGroup*>(&each)) each.SetLayout(axis);
    });
  }

  static void MarkClean(Transform& node) {
    ForEachEnabled<LayoutController>(node.sceneObject(), [](LayoutController& each) {
      each.mDirty = false;
      each.mStamp = each.TakeStamp();
    });
    ForEachGroupChild(node, MarkClean);
  }

  std::vector<LayoutController*> mControllers;
  bool mFlushing = false;
};

void LayoutStamp::Add(Vector2 value) {
  // Packs the exact bits, x in the high half, so swapped sides differ: (1, 2) gives
  // 0x3F80000040000000.
  Add(uint64_t{std::bit_cast<uint32_t>(value.x)} << 32 | std::bit_cast<uint32_t>(value.y));
}

void LayoutController::OnEnable() {
  LayoutSystem::Get().Add(*this);
  Layout::MarkDirty(transform());
}

void LayoutController::OnDisable() {
  LayoutSystem::Get().Remove(*this);
  Layout::MarkDirty(transform());
}

LayoutStamp LayoutController::TakeStamp() {
  LayoutStamp stamp;
  // The own size is in every stamp; `Watch` adds whatever else a controller depends on.
  stamp.Add(transform().rect().size());
  Watch(stamp);
  return stamp;
}

namespace Layout {
namespace {

// The winning wish so far for one of the three sizes.
struct Wish {
  float size = 0;
  // The lowest possible priority lets the first real wish win, whatever its own priority.
  int priority = INT_MIN;

  void Consider(float otherSize, int otherPriority) {
    // A negative size is no wish. Otherwise the higher priority wins, and equals take the larger:
    // 50 at priority 0, then 30 and 40 at priority 1, end as 40.
    if (otherSize < 0 || otherPriority < priority) return;
    size = otherPriority > priority ? otherSize : std::max(size, otherSize);
    priority = otherPriority;
  }
};

void MarkControllersDirty(Transform& rect) {
  ForEachEnabled<LayoutController>(rect.sceneObject(), [](LayoutController& each) { each.SetDirty(); });
}

void RebuildBelow(Transform& node) {
  const bool isGroup = LayoutSystem::HasGroup(&node);
  for (Transform* child : node.children()) {
    if (!child->sceneObject().activeSelf()) continue;
    // `Rebuild` goes down only through groups, so a group's children are already done, while those
    // of a plain object each need their own start.
    if (!isGroup) LayoutSystem::Rebuild(*child);
    RebuildBelow(*child);
  }
}

}  // namespace

LayoutSizes SizesOf(Transform& rect, Axis axis) {
  Wish min, preferred, flexible;
  float most = INFINITY;
  ForEachEnabled<ILayoutElement>(rect.sceneObject(), [&](ILayoutElement& element) {
    const LayoutSizes sizes = element.GetLayoutSizes(axis);
    min.Consider(sizes.min, element.layoutPriority());
    preferred.Consider(sizes.preferred, element.layoutPriority());
    flexible.Consider(sizes.flexible, element.layoutPriority());
    // The smallest maximum applies whatever its element's priority.
    if (sizes.max >= 0) most = std::min(most, sizes.max);
  });
  // The minimum beats the maximum: min 80, preferred 200 and max 60 give a preferred size of 80.
  return {min.size, std::max(min.size, std::min(preferred.size, most)), flexible.size};
}

void MarkDirty(Transform& rect) {
  MarkControllersDirty(rect);
  // One level up is enough, since the flush climbs the rest of the way itself.
  if (rect.parent()) MarkControllersDirty(*rect.parent());
}

void ForceRebuild(Transform& rect) {
  LayoutSystem::Rebuild(rect);
  RebuildBelow(rect);
  // The groups above may have to make room.
  if (rect.parent()) MarkControllersDirty(*rect.parent());
}

void Flush() { LayoutSystem::Get().Flush(); }

void SetSize(Transform& rect, Axis axis, float size) {
  Vector2 wanted = rect.rect().size();
  // Changes this axis only; the other side keeps its present size.
  Along(wanted, axis) = size;
  if (wanted != rect.rect().size()) rect.SetSize(wanted);
}

}  // namespace Layout
}  // namespace jorvel
