/*
 * Registers the container types for content, loads text containers and creates instances from
 * prefab containers. Lookups by name rely on FindByShortName, and instances are made through
 * ResManager.
 */
#include "game/assets/holders/containers.h"

#include "engine/prefab/fields.h"
#include "game/assets/res_manager.h"

namespace jorvel {

REGISTER_ASSET(TextContainer);
REGISTER_COMPONENT(PrefabContainer);
REGISTER_COMPONENT(ClipContainer);

void TextContainer::Describe(ComponentFields<TextContainer>& f) { f("assetList", &TextContainer::assetList); }

std::shared_ptr<TextContainer> TextContainer::Load(const Value& stored, AssetSource& assets) {
  const auto container = std::make_shared<TextContainer>();
  // The context carries the asset source, for the assets that the list refers to.
  FieldContext context{assets};
  ReadField(*container, stored, context);
  return container;
}

std::shared_ptr<TextAsset> TextContainer::GetTextAsset(std::string_view name) {
  // Later assets move up: in a list of null and A, A goes from position 1 to 0, so positions read
  // earlier may no longer fit.
  std::erase(assetList, nullptr);
  return FindByShortName(assetList, name);
}

Ref<SceneObject> PrefabContainer::GetInstantiateObject(std::string_view name) const {
  return ResManager::InstantiateGameObject(GetObject(name), transform());
}

Ref<SceneObject> PrefabContainer::GetInstantiateObject(int index, Ref<SceneObject> parent) const {
  return ResManager::InstantiateGameObject((*this)[index], parent ? parent->transform() : transform());
}

}  // namespace jorvel
