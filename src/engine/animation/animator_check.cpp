/*
 * Walks a tree of objects from the root down and gathers a line of text for each thing that a clip
 * or a component asks for and does not find. The clips examined at an object are those of its own
 * animator's controller, and their tracks are looked up with the function that the pose uses to
 * bind them. A fault stops nothing: the checks append to one list, which comes back in the order
 * of the walk, a parent before its children.
 */
#include "engine/animation/animator_check.h"

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_pose.h"
#include "engine/prefab/component_type.h"

namespace jorvel {
namespace {

using Clips = std::vector<std::shared_ptr<AnimationClip>>;
using Faults = std::vector<std::string>;

void CheckTracks(SceneObject& object, const AnimationClip& clip, Faults& faults) {
  for (const AnimationTrack& track : clip.tracks()) {
    SceneObject* target = FindTrackTarget(object, track);
    const std::string prefix = track.source.empty() ? "" : track.source + ": ";
    // `optional` excuses a missing object alone; where the object is there, the track must still
    // find its property.
    if (!target && !track.optional) {
      faults.push_back(fmt::format("{}{} has no child '{}'", prefix, object.Path(), track.path));
    } else if (target && !FindAnimatedProperty(*target, track.property)) {
      faults.push_back(fmt::format("{}{} has no '{}' to animate", prefix, target->Path(), track.property));
    }
  }
}

void CheckHandlers(SceneObject& object, const AnimationClip& clip, Faults& faults) {
  for (const AnimationEvent& event : clip.events()) {
    const auto handles = [&](const auto& component) { return HasHandler(*component, event.handler); };
    // One component that handles the event is enough, and children are not asked.
    if (std::ranges::none_of(object.components(), handles)) {
      faults.push_back(fmt::format("{} has no handler for the event '{}' of the clip '{}'", object.Path(),
                                   event.handler, clip.name()));
    }
  }
}

void CheckAwaitedEvents(const Component& component, const Clips& clips, Faults& faults) {
  const ComponentType* type = ComponentType::Of(component);
  if (!type) return;
  for (const std::string_view event : type->table().awaitedClipEvents) {
    if (std::ranges::none_of(clips, [event](const auto& clip) { return clip->HasEvent(event); })) {
      faults.push_back(
          fmt::format("{}: {} waits for the event '{}', which no clip sends", component.Path(), type->name, event));
    }
  }
}

void CheckTree(SceneObject& object, Faults& faults) {
  const Ref<Animator> animator = object.GetComponent<Animator>();
  const Clips clips = animator && animator->controller() ? animator->controller()->clips() : Clips();
  for (const auto& clip : clips) {
    CheckTracks(object, *clip, faults);
    CheckHandlers(object, *clip, faults);
  }
  // Runs even without an animator: the clip list is then empty, so each event that a component
  // awaits is reported.
  for (const auto& component : object.components()) CheckAwaitedEvents(*component, clips, faults);
  for (Transform* child : object.transform().children()) CheckTree(child->sceneObject(), faults);
}

}  // namespace

std::vector<std::string> FindAnimatorFaults(SceneObject& root) {
  Faults faults;
  CheckTree(root, faults);
  return faults;
}

}  // namespace jorvel
