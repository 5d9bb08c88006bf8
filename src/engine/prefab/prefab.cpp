#include "engine/prefab/prefab.h"

#include <fmt/format.h>

#include "engine/prefab/prefab_node.h"

namespace jorvel {
namespace {

// Keeps what a prefab asked for while it loaded, so that instances need no outside source and share those assets.
class KeptAssets : public AssetSource {
 public:
  explicit KeptAssets(AssetSource& source) : mSource(&source) {}

  void Close() { mSource = nullptr; }

  std::shared_ptr<Asset> FindAsset(std::string_view kind, std::string_view name) override {
    std::shared_ptr<Asset>& asset = mAssets[fmt::format("{}:{}", kind, name)];
    if (!asset && mSource) asset = mSource->FindAsset(kind, name);
    return asset;
  }

 private:
  AssetSource* mSource;
  std::unordered_map<std::string, std::shared_ptr<Asset>> mAssets;
};

// Makes the whole tree before it sets any field, since a field may name any object or component in it.
class Builder {
 public:
  explicit Builder(AssetSource& assets) : mAssets(assets) {}

  void Build(const PrefabNode& node, SceneObject& root) {
    Fill(node, root);
    for (const auto& [part, component] : mComponents) SetFields(*part, *component);
  }

 private:
  void Fill(const PrefabNode& node, SceneObject& object) {
    node.Place(object);
    for (const PrefabNode::Part& part : node.parts)
      mComponents.emplace_back(&part, &object.AddComponent(part.type->make));
    for (const PrefabNode& childNode : node.children) {
      SceneObject& child = *SceneObject::Create(childNode.name, object.transform(), childNode.active);
      child.SetLayer(object.layer());
      Fill(childNode, child);
      if (object.transform().isRect()) child.transform().MakeRect();
    }
  }

  void SetFields(const PrefabNode::Part& part, Component& component) {
    for (const FieldInfo& field : part.type->table().fields) {
      const auto setting = part.settings.find(field.name);
      const bool given = setting != part.settings.end();
      if (field.required && (!given || setting->second.value.IsNull())) {
        part.source.Fail(fmt::format("{} needs '{}' to be bound", part.type->name, field.name));
      }
      if (!given) continue;
      Ref<Transform> fileRoot = component.transform();
      for (int i = 0; i < setting->second.depthInFile; ++i) fileRoot = fileRoot->parent();
      FieldContext context{mAssets, &component.sceneObject(), &fileRoot->sceneObject()};
      field.read(dynamic_cast<void*>(&component), setting->second.value, context);
    }
  }

  AssetSource& mAssets;
  std::vector<std::pair<const PrefabNode::Part*, Component*>> mComponents;
};

using ComponentPairs = std::vector<std::pair<Component*, Component*>>;

void CopyTree(const SceneObject& original, SceneObject& copy, CloneMap& clones, ComponentPairs& components) {
  copy.SetLayer(original.layer());
  copy.SetTag(original.tag());
  copy.transform().CopyPlacement(original.transform());
  clones.Add(original, copy);
  clones.Add(original.transform(), copy.transform());
  for (const auto& component : original.components().subspan(1)) {
    Component& twin = copy.AddComponentLike(*component);
    twin.SetEnabled(component->enabled());
    clones.Add(*component, twin);
    components.emplace_back(component.get(), &twin);
  }
  for (const Transform* child : original.transform().children()) {
    const SceneObject& source = child->sceneObject();
    CopyTree(source, *SceneObject::Create(source.name(), copy.transform(), source.activeSelf()), clones, components);
  }
}

}  // namespace

REGISTER_ASSET(Prefab);

std::shared_ptr<Prefab> Prefab::Load(const Value& source, AssetSource& assets) {
  const auto root = std::make_shared<PrefabNode>();
  root->Merge(source, 0, assets);
  const auto kept = std::make_shared<KeptAssets>(assets);
  const auto prefab = std::make_shared<Prefab>();
  prefab->mRoot = root;
  prefab->mAssets = kept;
  if (!ReadAs<bool>(source["abstract"])) prefab->InstantiateInactive()->DiscardDormant();
  kept->Close();
  return prefab;
}

Ref<SceneObject> Prefab::InstantiateInactive(Ref<Transform> parent) const {
  const Ref<SceneObject> instance = SceneObject::Create(name().substr(name().rfind('/') + 1), nullptr, false);
  if (parent) instance->SetLayer(parent->sceneObject().layer());
  try {
    Builder(*mAssets).Build(*mRoot, *instance);
  } catch (...) {
    instance->DiscardDormant();
    throw;
  }
  instance->transform().SetParent(parent, false);
  return instance;
}

Ref<SceneObject> Prefab::Instantiate(Ref<Transform> parent) const {
  const Ref<SceneObject> instance = InstantiateInactive(parent);
  instance->SetActive(mRoot->active);
  return instance;
}

Ref<SceneObject> Clone(const SceneObject& original, Ref<Transform> parent) {
  // Built as a root, since `parent` may lie inside the original.
  const Ref<SceneObject> copy = SceneObject::Create(original.name(), nullptr, false);
  CloneMap clones;
  ComponentPairs components;
  CopyTree(original, *copy, clones, components);
  for (const auto& [from, to] : components) {
    if (const ComponentType* type = ComponentType::Of(*from)) {
      type->table().Copy(dynamic_cast<void*>(to), dynamic_cast<void*>(from), clones);
    }
  }
  copy->transform().SetParent(parent, false);
  copy->SetActive(original.activeSelf());
  return copy;
}

}  // namespace jorvel
