// Lists of assets that content fills, and that code reads by position or by name. An asset's name counts without its
// folder. Of two with one name, the first is found. A position outside the list throws std::out_of_range.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/resources.h"

namespace jorvel {

// Null when no entry bears the name. Empty entries are passed over.
template <class T>
std::shared_ptr<T> FindByShortName(const std::vector<std::shared_ptr<T>>& assets, std::string_view name) {
  const auto found = std::ranges::find_if(assets, [name](const std::shared_ptr<T>& asset) {
    return asset && std::string_view(asset->name()).substr(asset->name().rfind('/') + 1) == name;
  });
  return found == assets.end() ? nullptr : *found;
}

class TextContainer : public Asset {
 public:
  static constexpr std::string_view kKind = "texts";
  static std::shared_ptr<TextContainer> Load(const Value& stored, AssetSource& assets);

  int Count() const { return static_cast<int>(assetList.size()); }
  const std::shared_ptr<TextAsset>& operator[](int n) const { return assetList.at(n); }
  // Also removes the empty entries, for good.
  std::shared_ptr<TextAsset> GetTextAsset(std::string_view name);

  static void Describe(ComponentFields<TextContainer>& f);

 private:
  std::vector<std::shared_ptr<TextAsset>> assetList;
};

template <class T>
class ObjectContainer : public Component {
 public:
  int Count() const { return static_cast<int>(objectList.size()); }
  const std::shared_ptr<T>& operator[](int n) const { return objectList.at(n); }
  std::shared_ptr<T> GetObject(std::string_view name) const { return FindByShortName(objectList, name); }
  bool CheckTag(std::string_view tagName) const { return Tag == tagName; }

  static void Describe(ComponentFields<ObjectContainer>& f) {
    f("Tag", &ObjectContainer::Tag);
    f("objectList", &ObjectContainer::objectList);
  }

  std::string Tag;

 private:
  std::vector<std::shared_ptr<T>> objectList;
};

class PrefabContainer : public ObjectContainer<Prefab> {
 public:
  // A new instance, under this object unless a parent is given. Throws std::invalid_argument when there is no prefab.
  Ref<SceneObject> GetInstantiateObject(std::string_view name) const;
  Ref<SceneObject> GetInstantiateObject(int index, Ref<SceneObject> parent = nullptr) const;
};

class ClipContainer : public ObjectContainer<AudioClip> {};

}  // namespace jorvel
