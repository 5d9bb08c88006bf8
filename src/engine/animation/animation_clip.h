// Keyed changes to an object and its children, with events on the way. Clips are shared by all who play them.
// docs/engine/motion.md gives the YAML.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/prefab/asset.h"
#include "engine/tween/curve.h"

namespace jorvel {

class Sprite;

// Calls the named handler of the components beside the animator.
struct AnimationEvent {
  float time = 0;
  std::string handler;
  Value argument;

  bool operator==(const AnimationEvent&) const = default;
};

struct AnimationTrack {
  // How a key's value relates to the value that the property has at rest.
  enum class Mode { Replace, Add, Multiply };

  // From the animator's object; empty for that object itself.
  std::string path;
  // It is no fault when the object is missing.
  bool optional = false;
  std::string property;
  Mode mode = Mode::Replace;
  // Which of the property's numbers the keys drive.
  glm::bvec4 channels{false};
  // For a sprite track, the keys are indices into `sprites`.
  Curve<Vector4> keys;
  std::vector<std::shared_ptr<Sprite>> sprites;
  // "file:line", when known.
  std::string source;
};

class AnimationClip : public Asset {
 public:
  static constexpr std::string_view kKind = "clip";

  static std::shared_ptr<AnimationClip> Load(const Value& source, AssetSource& assets);

  // In seconds; at least one frame.
  float length() const { return mLength; }
  float frameRate() const { return mFrameRate; }
  bool isLooping() const { return mLooping; }
  std::span<const AnimationTrack> tracks() const { return mTracks; }
  // In order of time.
  std::span<const AnimationEvent> events() const { return mEvents; }

  bool HasEvent(std::string_view handler) const;
  // A time outside the clip is moved to its nearer end. An event that the clip holds already is not added again.
  void AddEvent(AnimationEvent event);

 private:
  float mLength = 0;
  float mFrameRate = 60;
  bool mLooping = false;
  std::vector<AnimationTrack> mTracks;
  std::vector<AnimationEvent> mEvents;
};

}  // namespace jorvel
