#include "engine/prefab/prefab.h"

#include <fmt/format.h>

#include "engine/async/wait.h"
#include "engine/base/log.h"
#include "engine/prefab/prefab_node.h"
#include "engine/prefab/staged_build.h"
#include "engine/scene/scene.h"

namespace jorvel {

// A field that a prefab gives one of its components, and the value.
struct FieldBinding {
  const FieldInfo* field;
  const PrefabNode::Setting* setting;
};

// For each component that a build makes, in the order in which it makes them.
struct PrefabBindings {
  std::vector<std::vector<FieldBinding>> components;
};

namespace {

// Keeps what a prefab asked for while it loaded, so that instances need no outside source and share those assets.
class KeptAssets : public AssetSource {
 public:
  explicit KeptAssets(AssetSource& source) : mSource(&source) {}

  void Close() { mSource.Reset(nullptr); }

  // What was not asked for before the source went is missing.
  std::shared_ptr<Asset> FindAsset(std::string_view kind, std::string_view name) override {
    std::shared_ptr<Asset>& asset = mAssets[fmt::format("{}:{}", kind, name)];
    if (!asset && mSource.get()) asset = mSource.get()->FindAsset(kind, name);
    return asset;
  }

 private:
  SourceLink mSource;
  std::unordered_map<std::string, std::shared_ptr<Asset>> mAssets;
};

// Makes the whole tree before it sets any field, since a field may name any object or component in it. When given
// `followers`, it gathers there the objects that take their layer from the instance's parent. The first build of a
// prefab finds which fields each component is given and checks the required ones, and hands `bindings` what it found
// once it is whole; later builds follow them. It can go a part at a time: the objects in the order of a walk that
// fills each one's children before it moves on, then the fields component by component.
class Builder {
 public:
  Builder(AssetSource& assets, std::vector<Ref<SceneObject>>* followers, std::shared_ptr<PrefabBindings>& bindings)
      : mAssets(assets), mFollowers(followers), mBindings(bindings) {}

  void Begin(const PrefabNode& node, SceneObject& root) { mOpen.push_back({&node, &root, true}); }

  // Makes at most about `parts` objects and components, or gives as many components their fields; true once the
  // tree is whole.
  bool GoOn(size_t parts) {
    size_t done = 0;
    while (!mOpen.empty() && done < parts) done += Step();
    if (!mOpen.empty()) return false;
    if (mFieldsSet == 0 && !mBindings && !mFound) mFound = std::make_shared<PrefabBindings>();
    for (; mFieldsSet < mComponents.size() && done < parts; ++mFieldsSet, ++done) {
      const auto& [part, component] = mComponents[mFieldsSet];
      if (mFound) {
        mFound->components.push_back(Bind(*part, *component));
      } else {
        SetFields(mBindings->components[mFieldsSet], *component);
      }
    }
    if (mFieldsSet < mComponents.size()) return false;
    if (mFound) mBindings = std::move(mFound);
    return true;
  }

  void Build(const PrefabNode& node, SceneObject& root) {
    Begin(node, root);
    GoOn(SIZE_MAX);
  }

 private:
  // An object whose node is being made, with its children up to `nextChild`.
  struct Open {
    const PrefabNode* node;
    SceneObject* object;
    bool followsParent;
    bool entered = false;
    bool follows = false;
    size_t nextChild = 0;
  };

  // Fills the object on top, makes its next child, or closes it; says how many objects and components it made.
  size_t Step() {
    Open& open = mOpen.back();
    SceneObject& object = *open.object;
    if (!open.entered) {
      open.entered = true;
      open.follows = open.followsParent && !open.node->properties.Find("layer");
      if (open.follows && mFollowers) mFollowers->emplace_back(object);
      open.node->Place(object);
      for (const PrefabNode::Part& part : open.node->parts)
        mComponents.emplace_back(&part, &object.AddComponent(part.type->make));
      return open.node->parts.size();
    }
    if (open.nextChild < open.node->children.size()) {
      const PrefabNode& childNode = open.node->children[open.nextChild++];
      SceneObject& child = *SceneObject::Create(childNode.name, object.transform(), childNode.active);
      child.SetLayer(object.layer());
      mOpen.push_back({&childNode, &child, open.follows});
      return 1;
    }
    mOpen.pop_back();
    if (!mOpen.empty() && mOpen.back().object->transform().isRect()) object.transform().MakeRect();
    return 0;
  }

  // Finds the fields that the part gives, failing on a required one that it lacks, and sets each as it goes: in the
  // order in which the component describes them, as later builds do.
  std::vector<FieldBinding> Bind(const PrefabNode::Part& part, Component& component) {
    std::vector<FieldBinding> bound;
    for (const FieldInfo& field : part.type->table().fields) {
      const auto setting = part.settings.find(field.name);
      const bool given = setting != part.settings.end();
      if (field.required && (!given || setting->second.value.IsNull())) {
        part.source.Fail(fmt::format("{} needs '{}' to be bound", part.type->name, field.name));
      }
      if (!given) continue;
      bound.push_back({&field, &setting->second});
      SetField(bound.back(), component);
    }
    return bound;
  }

  void SetFields(const std::vector<FieldBinding>& bound, Component& component) {
    for (const FieldBinding& binding : bound) SetField(binding, component);
  }

  void SetField(const FieldBinding& binding, Component& component) {
    Ref<Transform> fileRoot = component.transform();
    for (int i = 0; i < binding.setting->depthInFile; ++i) fileRoot = fileRoot->parent();
    FieldContext context{mAssets, &component.sceneObject(), &fileRoot->sceneObject()};
    binding.field->read(dynamic_cast<void*>(&component), binding.setting->value, context);
  }

  AssetSource& mAssets;
  std::vector<Ref<SceneObject>>* mFollowers;
  std::shared_ptr<PrefabBindings>& mBindings;
  // What this build, the first, has found so far.
  std::shared_ptr<PrefabBindings> mFound;
  std::vector<std::pair<const PrefabNode::Part*, Component*>> mComponents;
  std::vector<Open> mOpen;
  size_t mFieldsSet = 0;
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

// How many prefabs this thread is merging. A prefab loaded while one is, for another that uses it, builds no instance
// of its own: the other's check covers it, and the instance would be thrown away.
thread_local int tMerging = 0;

// Once a build is whole, its instances need nothing that has not been asked for.
void CloseAfterBuild(AssetSource& assets) { static_cast<KeptAssets&>(assets).Close(); }

size_t CountObjects(const PrefabNode& node) {
  size_t count = 1;
  for (const PrefabNode& child : node.children) count += CountObjects(child);
  return count;
}

}  // namespace

REGISTER_ASSET(Prefab);

std::shared_ptr<Prefab> Prefab::Load(const Value& source, AssetSource& assets) {
  const bool forAnother = tMerging > 0;
  const auto root = std::make_shared<PrefabNode>();
  {
    struct Merging {
      Merging() { ++tMerging; }
      ~Merging() { --tMerging; }
    } merging;
    root->Merge(source, 0, assets);
  }
  const auto kept = std::make_shared<KeptAssets>(assets);
  const auto prefab = std::make_shared<Prefab>();
  prefab->mRoot = root;
  prefab->mAssets = kept;
  const bool abstract = ReadAs<bool>(source["abstract"]);
  prefab->mUnchecked = !abstract && (forAnother || CountObjects(*root) > kMostObjectsCheckedAtLoad);
  if (!abstract && !prefab->mUnchecked) {
    // Built as a root without a parent, as any instance is, so that it differs from one built later only in what
    // `TakeSpare` gives it.
    prefab->mSpare = prefab->Build(nullptr, &prefab->mSpareFollowers);
    prefab->mSpare->SetAside();
  }
  // One that is not built here asks for what its objects need as its first build makes them.
  if (!prefab->mUnchecked) kept->Close();
  return prefab;
}

Ref<SceneObject> Prefab::Build(Ref<Transform> parent, std::vector<Ref<SceneObject>>* followers) const {
  const Ref<SceneObject> instance = SceneObject::Create(name().substr(name().rfind('/') + 1), nullptr, false);
  if (parent) instance->SetLayer(parent->sceneObject().layer());
  try {
    Builder(*mAssets, followers, mBindings).Build(*mRoot, *instance);
  } catch (...) {
    instance->DiscardDormant();
    throw;
  }
  CloseAfterBuild(*mAssets);
  return instance;
}

// The spare was built before the prefab had its name, under no parent, and in the scene then active.
Ref<SceneObject> Prefab::TakeSpare(Ref<Transform> parent) const {
  const Ref<SceneObject> spare = std::exchange(mSpare, nullptr);
  const std::vector<Ref<SceneObject>> followers = std::exchange(mSpareFollowers, {});
  if (!spare || !spare->isSetAside()) return nullptr;
  spare->SetName(name().substr(name().rfind('/') + 1));
  const int layer = parent ? parent->sceneObject().layer() : 0;
  for (const Ref<SceneObject>& follower : followers) follower->SetLayer(layer);
  spare->MoveToScene(Scene::Active());
  return spare;
}

Ref<SceneObject> Prefab::InstantiateInactive(Ref<Transform> parent) const {
  Ref<SceneObject> instance = TakeSpare(parent);
  if (!instance) instance = Build(parent, nullptr);
  instance->transform().SetParent(parent, false);
  return instance;
}

Ref<SceneObject> Prefab::Instantiate(Ref<Transform> parent) const {
  const Ref<SceneObject> instance = InstantiateInactive(parent);
  instance->SetActive(mRoot->active);
  return instance;
}

Task<Ref<SceneObject>> StagedBuild::Instantiate(std::shared_ptr<const Prefab> prefab, Ref<Transform> parent,
                                                size_t partsAFrame) {
  return Build(std::move(prefab), std::move(parent), partsAFrame, true);
}

Task<Ref<SceneObject>> StagedBuild::InstantiateInactive(std::shared_ptr<const Prefab> prefab, Ref<Transform> parent,
                                                        size_t partsAFrame) {
  return Build(std::move(prefab), std::move(parent), partsAFrame, false);
}

Task<Ref<SceneObject>> StagedBuild::Build(std::shared_ptr<const Prefab> prefab, Ref<Transform> parent,
                                          size_t partsAFrame, bool wakes) {
  if (prefab->mSpare) co_return wakes ? prefab->Instantiate(parent) : prefab->InstantiateInactive(parent);
  // Discards what was made unless it is handed out whole, also when the task is dropped half-way.
  struct Unfinished {
    Ref<SceneObject> instance;
    ~Unfinished() {
      if (instance) instance->DiscardDormant();
    }
  };
  const bool underParent = parent != nullptr;
  Unfinished unfinished{SceneObject::Create(prefab->name().substr(prefab->name().rfind('/') + 1), nullptr, false)};
  SceneObject& instance = *unfinished.instance;
  if (parent) instance.SetLayer(parent->sceneObject().layer());
  Builder builder(*prefab->mAssets, nullptr, prefab->mBindings);
  builder.Begin(*prefab->mRoot, instance);
  for (;;) {
    bool whole = false;
    try {
      whole = builder.GoOn(partsAFrame);
    } catch (const ValueError& error) {
      // A large prefab is checked only now.
      Log::Warning("The prefab '{}' cannot be built: {}", prefab->name(), error.what());
      co_return nullptr;
    }
    if (whole) break;
    co_await NextFrame();
    if (!unfinished.instance || (underParent && !parent)) co_return nullptr;
  }
  CloseAfterBuild(*prefab->mAssets);
  instance.transform().SetParent(parent, false);
  if (wakes) instance.SetActive(prefab->mRoot->active);
  co_return std::exchange(unfinished.instance, nullptr);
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
