// The states of an animator, the clip that each plays and the ways between them. Shared by all who use it.
// docs/engine/motion.md gives the YAML.
#pragma once

#include <optional>

#include "engine/animation/animation_clip.h"

namespace jorvel {

// The CRC-32 of a name, read as a signed number: how states and parameters are addressed.
constexpr int32_t AnimatorHash(std::string_view name) {
  uint32_t crc = ~0u;
  for (const char character : name) {
    crc ^= static_cast<uint8_t>(character);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320u : 0);
  }
  return static_cast<int32_t>(~crc);
}

struct AnimatorParameterInfo {
  enum class Type { Bool, Int, Float, Trigger };

  std::string name;
  int32_t hash = 0;
  Type type = Type::Trigger;
  double initial = 0;
};

struct AnimatorCondition {
  enum class Test { Equal, NotEqual, Less, Greater };

  size_t parameter = 0;
  Test test = Test::NotEqual;
  double value = 0;

  bool HoldsFor(double actual) const;
};

struct AnimatorTransition {
  size_t to = 0;
  // All must hold.
  std::vector<AnimatorCondition> conditions;
  // The normalised time that the state must reach first. A looping state offers a time up to 1 again in each loop.
  std::optional<float> exitTime;
  // Seconds.
  float fade = 0;
};

struct AnimatorState {
  // The name under which a `StateBehaviour` is registered, and its settings.
  struct Behaviour {
    std::string name;
    Value settings;
  };

  std::string name;
  int32_t shortNameHash = 0;
  int32_t fullPathHash = 0;             // Of "LAYER.STATE".
  std::shared_ptr<AnimationClip> clip;  // Never null.
  float speed = 1;
  // What the state before it animated stays as it is, rather than going back to rest.
  bool keepPose = false;
  std::vector<AnimatorTransition> transitions;
  std::vector<Behaviour> behaviours;
};

struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;  // The first is where the layer starts.
  std::vector<AnimatorTransition> anyStateTransitions;

  // By short or full-path hash; null when there is none.
  const AnimatorState* FindState(int32_t hash) const;
};

class AnimatorController : public Asset {
 public:
  static constexpr std::string_view kKind = "controller";
  static constexpr std::string_view kBaseLayerName = "Base Layer";

  static std::shared_ptr<AnimatorController> Load(const Value& source, AssetSource& assets);
  // One state, named as the clip is.
  static std::shared_ptr<AnimatorController> ForClip(std::shared_ptr<AnimationClip> clip);

  std::span<const AnimatorParameterInfo> parameters() const { return mParameters; }
  std::span<const AnimatorLayer> layers() const { return mLayers; }
  // Each once, in the order of the states.
  std::vector<std::shared_ptr<AnimationClip>> clips() const;

 private:
  std::vector<AnimatorParameterInfo> mParameters;
  std::vector<AnimatorLayer> mLayers;
};

}  // namespace jorvel
