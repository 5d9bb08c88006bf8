/*
 * Binds the tracks of a layer's states to slots, one for each pair of path and property, so that
 * states driving the same property share its rest value. `Show` computes each slot from rest and
 * writes it; `Leave` passes what the old state drove on to the next one, either to go back to rest
 * or to be kept.
 */
#include "engine/animation/animator_pose.h"

#include <map>

#include "engine/scene/transform.h"

namespace jorvel {

SceneObject* FindTrackTarget(SceneObject& root, const AnimationTrack& track) {
  if (track.path.empty()) return &root;
  const Ref<Transform> found = root.transform().Find(track.path);
  return found ? &found->sceneObject() : nullptr;
}

AnimatorPose::AnimatorPose(SceneObject& root, const AnimatorLayer& layer) {
  std::map<std::pair<std::string_view, std::string_view>, size_t> slotIndices;
  for (const AnimatorState& state : layer.states) {
    // Added for each state, even one that binds nothing, since `Show` finds the list by state
    // index.
    std::vector<BoundTrack>& bound = mTracksByState.emplace_back();
    for (const AnimationTrack& track : state.clip->tracks()) {
      auto slot = slotIndices.find({track.path, track.property});
      if (slot == slotIndices.end()) {
        SceneObject* target = FindTrackTarget(root, track);
        std::optional<AnimatedProperty> property =
            target ? FindAnimatedProperty(*target, track.property) : std::nullopt;
        if (!property) continue;
        slot = slotIndices.insert({{track.path, track.property}, mSlots.size()}).first;
        mSlots.push_back(MakeSlot(std::move(*property), track.property));
      }
      // Points into the clip, which must therefore outlive the pose.
      bound.push_back({&track, slot->second});
    }
  }
}

AnimatorPose::Slot AnimatorPose::MakeSlot(AnimatedProperty property, std::string_view name) {
  Slot slot;
  // Being active or showing a sprite has no halfway value, so these switch at once during a fade.
  slot.blends = name != kActiveProperty && name != kSpriteProperty;
  if (property.getSprite) {
    slot.restSprite = property.getSprite();
  } else {
    slot.rest = slot.fadeFrom = property.numbers.get();
  }
  slot.property = std::move(property);
  return slot;
}

void AnimatorPose::Leave(bool keepPose, bool willFade) {
  for (Slot& slot : mSlots) {
    slot.returning = slot.returning || slot.driven || slot.kept;
    // With `keepPose`, channels due to return become kept and are not written unless the new state
    // drives them. Kept ones rejoin `returning` at the next `Leave`, so their way back to rest is
    // only put off.
    slot.kept = keepPose ? std::exchange(slot.returning, glm::bvec4(false)) : glm::bvec4(false);
    slot.driven = glm::bvec4(false);
    if (willFade && slot.blends && slot.property.owner) slot.fadeFrom = slot.property.numbers.get();
  }
}

void AnimatorPose::Show(size_t stateIndex, float clipTime, float weight) {
  for (Slot& slot : mSlots) {
    slot.value = slot.rest;
    slot.sprite = nullptr;
  }
  for (const auto& [track, slot] : mTracksByState[stateIndex]) Sample(*track, clipTime, mSlots[slot]);
  // Writes the slots that this state does not drive too, as some may be returning to rest.
  for (Slot& slot : mSlots) Write(slot, weight);
}

void AnimatorPose::Sample(const AnimationTrack& track, float time, Slot& slot) {
  Vector4 value = track.keys.Evaluate(time);
  if (!track.sprites.empty()) slot.sprite = &track.sprites[static_cast<size_t>(value.x)];
  // `slot.value` is the rest value, or the result of an earlier track on the same slot: at rest
  // 10, a track adding 3 gives 13.
  if (track.mode == AnimationTrack::Mode::Add) value += slot.value;
  if (track.mode == AnimationTrack::Mode::Multiply) value *= slot.value;
  slot.value = glm::mix(slot.value, value, track.channels);
  slot.driven = slot.driven || track.channels;
}

void AnimatorPose::Write(Slot& slot, float weight) {
  const glm::bvec4 channels = slot.driven || slot.returning;
  if (!glm::any(channels) || !slot.property.owner) return;
  // `channels` was taken before this, so the full rest value is still written once; later calls
  // leave those channels alone.
  if (weight >= 1) slot.returning = glm::bvec4(false);
  if (slot.property.setSprite) {
    slot.property.setSprite(slot.sprite ? *slot.sprite : slot.restSprite);
    return;
  }
  const Vector4 value = weight < 1 && slot.blends ? LerpUnclamped(slot.fadeFrom, slot.value, weight) : slot.value;
  // Channels neither driven nor returning are written back as they were just read, so values set
  // by other code survive.
  slot.property.numbers.set(glm::mix(slot.property.numbers.get(), value, channels));
}

}  // namespace jorvel
