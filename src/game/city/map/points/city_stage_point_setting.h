// The stage points' own settings asset (CityStage000_Setting): the button controller for each effect kind, and the
// delay between two points of an unlock run.
#pragma once

#include <memory>

#include "engine/prefab/asset.h"
#include "game/core/containers/serializable_dictionary.h"

namespace jorvel {

template <class T>
class ComponentFields;
class AnimatorController;

class CityStagePointSetting : public Asset {
 public:
  static constexpr std::string_view kKind = "city_stage_point_setting";

  // How a stage point looks: reachable or not yet, or not yet revealed. 0 until a point is first told.
  enum class EffectFrom : int32_t { Locked = 1, Unlocked = 2, Hide = 3 };
  using EffectController = SerializableDictionary<EffectFrom, std::shared_ptr<AnimatorController>>;

  static std::shared_ptr<CityStagePointSetting> Load(const Value& stored, AssetSource& assets);
  static void Describe(ComponentFields<CityStagePointSetting>& f);

  // One controller plays every button animation, so each kind that has an entry gets the one under Hide.
  std::shared_ptr<AnimatorController> CloneClearEffectController(EffectFrom kind) const;
  float EffectDelayTime() const { return m_EffectDelayTime; }

  EffectController m_EffectController;
  float m_EffectDelayTime = 0.3f;
};

}  // namespace jorvel
