// Writes the clips of one animator layer to the objects. It remembers each property's value at rest: a property goes
// back to it when a state follows that does not drive it, and relative tracks are measured from it.
#pragma once

#include "engine/animation/animated_property.h"
#include "engine/animation/animator_controller.h"

namespace jorvel {

// Null when the track's path leads nowhere.
SceneObject* FindTrackTarget(SceneObject& root, const AnimationTrack& track);

class AnimatorPose {
 public:
  // Takes the objects, as they are now, to be at rest. Tracks that find nothing to drive are left out.
  AnimatorPose(SceneObject& root, const AnimatorLayer& layer);

  // Before the first `Show` of another state.
  void Leave(bool keepPose, bool willFade);
  // `weight` runs from 0, the pose that was left, to 1, the state's own.
  void Show(size_t stateIndex, float clipTime, float weight);

 private:
  struct Slot {
    AnimatedProperty property;
    bool blends = true;
    Vector4 rest{0};
    Vector4 fadeFrom{0};
    Vector4 value{0};
    std::shared_ptr<Sprite> restSprite;
    const std::shared_ptr<Sprite>* sprite = nullptr;  // The key that a track asks for.
    glm::bvec4 driven{false};
    glm::bvec4 returning{false};  // Driven by an earlier state, and not yet back at rest.
    glm::bvec4 kept{false};       // Driven by an earlier state, and left as it was while this one plays.
  };

  struct BoundTrack {
    const AnimationTrack* track = nullptr;
    size_t slot = 0;
  };

  static Slot MakeSlot(AnimatedProperty property, std::string_view name);
  static void Sample(const AnimationTrack& track, float time, Slot& slot);
  static void Write(Slot& slot, float weight);

  std::vector<Slot> mSlots;
  std::vector<std::vector<BoundTrack>> mTracksByState;
};

}  // namespace jorvel
