// One object of a loaded prefab, with every `use` and override merged in.
#pragma once

#include "engine/prefab/component_type.h"

namespace jorvel {

struct PrefabNode {
  struct Setting {
    Value value;
    // How many levels above this object the root of the file is that gave the value.
    int depthInFile = 0;
  };

  struct Part {
    const ComponentType* type = nullptr;
    // Where the component was last mentioned, for messages.
    Value source;
    std::map<std::string, Setting, std::less<>> settings;
  };

  // Applies the description of an object, `depth` levels below the root of its file, on top of what this holds.
  void Merge(const Value& description, int depth, AssetSource& assets);
  // Gives `object` the node's placement, layer and tag.
  void Place(SceneObject& object) const;

  std::string name;
  bool active = true;
  Value properties;
  std::vector<Part> parts;
  std::vector<PrefabNode> children;

 private:
  void MergePart(const std::string& typeName, const Value& settings, int depth);
  void MergeChild(std::string_view path, const Value& description, int depth, AssetSource& assets);
};

}  // namespace jorvel
