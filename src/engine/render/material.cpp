/*
 * Reads materials from stored values, and keeps one shared material for each shader.
 */
#include "engine/render/material.h"

#include <map>

#include "engine/prefab/field_value.h"

namespace jorvel {

std::shared_ptr<Material> Material::Load(const Value& stored, AssetSource& assets) {
  stored.AllowOnly({"shader", "color", "amount", "mask"});
  // Built before the other keys are read, so that its own defaults serve as their fallbacks.
  auto material = std::make_shared<Material>(ReadAs<Shader>(stored["shader"]));
  material->color = ReadAs(stored["color"], material->color);
  material->amount = ReadAs(stored["amount"], material->amount);
  if (const Value* mask = stored.Find("mask")) material->mask = assets.Require<Texture>(*mask);
  return material;
}
REGISTER_ASSET(Material);

const std::shared_ptr<Material>& Material::Standard(Shader shader) {
  // Filled once, on the first call, with an entry for each member of `Shader`; `at` throws for a
  // value outside the enum.
  static const auto materials = [] {
    std::map<Shader, std::shared_ptr<Material>> all;
    for (const EnumMember& member : EnumMembers<Shader>()) {
      const auto each = static_cast<Shader>(member.value);
      all[each] = std::make_shared<Material>(each);
    }
    return all;
  }();
  return materials.at(shader);
}

// The copy still shares its `mask` texture with the original.
std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

}  // namespace jorvel
