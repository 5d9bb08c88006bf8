// Bags of named values (see `ValueBag`): on an object, for a whole scene, and as an asset.
#pragma once

#include "game/core/variables/value_bag.h"

namespace jorvel {

// Names the parts of a list item or a screen, so that code finds them without walking the tree.
class Variables : public Component, public ValueBag {
 public:
  static void Describe(ComponentFields<Variables>& f);
};

// Stands for the `Variables` on its own object; without one it is an empty bag that takes nothing.
class SceneVariables : public Component, public ValueBag {
 public:
  // The one that the current scene's controller has published; empty when there is none.
  static Ref<SceneVariables> Instance();
  static void SetInstance(Ref<SceneVariables> instance);

 private:
  ValueBag* storage() const override;

  mutable Ref<Variables> m_Variable;
};

// The asset is the map of entries. It is shared, so it refuses every `Set`.
class VariablesContainer : public Asset, public ValueBag {
 public:
  static constexpr std::string_view kKind = "variables";

  static std::shared_ptr<VariablesContainer> Load(const Value& stored, AssetSource& assets);

  VariablesContainer() { m_IsReadOnly = true; }
};

using ReadOnlyVariables = VariablesContainer;

}  // namespace jorvel
