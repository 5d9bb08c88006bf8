#include "engine/render/material.h"

#include <map>

#include "engine/base/enum_names.h"

namespace jorvel {

const std::shared_ptr<Material>& Material::Standard(Shader shader) {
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

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(shader);
  copy->color = color;
  copy->amount = amount;
  copy->mask = mask;
  return copy;
}

}  // namespace jorvel
