/*
 * Lets a `ValueBag` sit on an object, stand for a whole scene or be loaded as an asset, with the
 * scene's published instance kept in `GameStatic`.
 */
#include "game/core/variables/variables.h"

#include "engine/prefab/fields.h"
#include "game/core/lifetime/game_static.h"

namespace jorvel {
namespace {

struct PublishedVariables {
  Ref<SceneVariables> instance;
};

}  // namespace

void Variables::Describe(ComponentFields<Variables>& f) {
  f("m_Content", &Variables::m_Content);
  f("m_IsReadOnly", &Variables::m_IsReadOnly);
  f("m_CanAddData", &Variables::m_CanAddData);
}
REGISTER_COMPONENT(Variables);

Ref<SceneVariables> SceneVariables::Instance() { return GameStatic<PublishedVariables>().instance; }

void SceneVariables::SetInstance(Ref<SceneVariables> instance) { GameStatic<PublishedVariables>().instance = instance; }

// Looks for the `Variables` beside it on first use and keeps what it finds. While there is none,
// the reference stays empty and the next call looks again, so one added later is still picked up.
ValueBag* SceneVariables::storage() const {
  if (!m_Variable) m_Variable = GetComponent<Variables>();
  return m_Variable.get();
}
REGISTER_COMPONENT(SceneVariables);

std::shared_ptr<VariablesContainer> VariablesContainer::Load(const Value& stored, AssetSource& assets) {
  FieldContext context{assets};
  const auto container = std::make_shared<VariablesContainer>();
  container->m_Content = Content::FromValue(stored, context);
  return container;
}
REGISTER_ASSET(VariablesContainer);

}  // namespace jorvel
