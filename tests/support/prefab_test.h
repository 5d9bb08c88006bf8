// A fixture for tests that build their objects from a few lines of YAML.
#pragma once

#include "engine/prefab/prefab.h"
#include "support/engine_test.h"
#include "tools/bake/yaml.h"

namespace jorvel {

class PrefabTest : public EngineTest {
 protected:
  using EngineTest::EngineTest;

  // Gives `mAssets` an asset that later YAML can name.
  void Define(std::string_view kind, const std::string& name, const std::string& yaml) {
    mAssets.AddStored(kind, name, ParseYaml(yaml, name + ".yaml"));
  }

  // An instance named "Root".
  Ref<SceneObject> Build(const std::string& yaml, Ref<Transform> parent = nullptr) {
    Define(Prefab::kKind, "Root", yaml);
    return mAssets.Find<Prefab>("Root")->Instantiate(parent);
  }

  // The component of the active object with that name or path.
  template <class T = Transform>
  static Ref<T> At(std::string_view path) {
    return SceneObject::Find(path)->GetComponent<T>();
  }

  AssetTable mAssets;
};

}  // namespace jorvel
