/*
 * Reads the stage points' settings asset from stored data through the fields named in Describe,
 * and picks the button controller for an effect kind.
 */
#include "game/city/map/points/city_stage_point_setting.h"

#include "engine/animation/animator_controller.h"
#include "engine/prefab/fields.h"

namespace jorvel {

REGISTER_ASSET(CityStagePointSetting);

void CityStagePointSetting::Describe(ComponentFields<CityStagePointSetting>& f) {
  f("m_EffectController", &CityStagePointSetting::m_EffectController);
  f("m_EffectDelayTime", &CityStagePointSetting::m_EffectDelayTime);
}

std::shared_ptr<CityStagePointSetting> CityStagePointSetting::Load(const Value& stored, AssetSource& assets) {
  auto setting = std::make_shared<CityStagePointSetting>();
  FieldContext context{assets};
  ReadField(*setting, stored, context);
  return setting;
}

std::shared_ptr<AnimatorController> CityStagePointSetting::CloneClearEffectController(EffectFrom kind) const {
  // The kind's own entry only decides whether there is a result. With entries for Locked and Hide,
  // Locked gets Hide's controller and Unlocked gets null; without a Hide entry every kind gets
  // null.
  if (!m_EffectController.contains(kind)) return nullptr;
  const auto hide = m_EffectController.find(EffectFrom::Hide);
  return hide == m_EffectController.end() ? nullptr : hide->second;
}

}  // namespace jorvel
