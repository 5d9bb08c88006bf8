/*
 * Merges descriptions of objects into a tree of nodes, and gives a live object the placement that
 * its node ended up with. Merging recurses from an object through its children, and each
 * description overrides what the earlier ones left, so the order of merging decides the result.
 * Names of components and fields are checked while merging, but the values of properties are read
 * only when an object is placed.
 */
#include "engine/prefab/prefab_node.h"

#include <fmt/format.h>

#include "engine/prefab/prefab.h"
#include "engine/scene/layers.h"

namespace jorvel {
namespace {

// Keys that a merge stores unread. A new one must be added here as well as in `Place`, or it is
// taken for a component.
constexpr std::string_view kProperties[] = {"layer", "tag",   "at",     "rotation", "scale",
                                            "size",  "pivot", "anchor", "stretch",  "margins"};

bool IsRemoval(const Value& value) { return value == Value("remove"); }

// A point of a rectangle, by name or as fractions.
Vector2 ReadPoint(const Value& value) {
  static const std::map<std::string_view, Vector2> kNamed{
      {"top-left", {0, 1}},    {"top", {0.5f, 1}},       {"top-right", {1, 1}},
      {"left", {0, 0.5f}},     {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}},
      {"bottom-left", {0, 0}}, {"bottom", {0.5f, 0}},    {"bottom-right", {1, 0}}};
  if (!value.IsString()) return ReadAs<Vector2>(value);
  const auto found = kNamed.find(value.AsString());
  if (found == kNamed.end()) value.Fail("expected a point such as center, top or bottom-left");
  return found->second;
}

// Four numbers are the lower and the upper anchor; a point puts both in one place. Stretching
// comes second and overrides its axes: top with x goes from (0.5, 1) twice to (0, 1) and (1, 1).
void PlaceAnchors(Transform& transform, const Value& anchor, const Value& stretch) {
  if (anchor.IsArray() && anchor.AsArray().size() == 4) {
    const auto corners = ReadAs<Vector4>(anchor);
    transform.SetAnchors({corners.x, corners.y}, {corners.z, corners.w});
  } else if (!anchor.IsNull()) {
    transform.SetAnchors(ReadPoint(anchor), ReadPoint(anchor));
  }
  if (stretch.IsNull()) return;
  const std::string& axes = stretch.AsString();
  if (axes != "x" && axes != "y" && axes != "both") stretch.Fail("expected x, y or both");
  const glm::bvec2 stretched(axes != "y", axes != "x");
  transform.SetAnchors(glm::mix(transform.anchorMin(), Vector2(0), stretched),
                       glm::mix(transform.anchorMax(), Vector2(1), stretched));
  // Drops the size along a stretched axis, so that the edges lie on the anchors until margins move
  // them.
  transform.SetSizeDelta(glm::mix(transform.sizeDelta(), Vector2(0), stretched));
}

// Margins count only along an axis whose anchors are apart.
void PlaceMargins(Transform& transform, const Value& value) {
  const auto margins = ReadAs<Vector4>(value);
  // Where only x is stretched, margins of 10, 20, 30, 40 set the lower x offset to 10 and the
  // upper to -30, and leave y as it was.
  const glm::bvec2 stretched = glm::notEqual(transform.anchorMin(), transform.anchorMax());
  transform.SetOffsets(glm::mix(transform.offsetMin(), Vector2(margins.x, margins.y), stretched),
                       glm::mix(transform.offsetMax(), -Vector2(margins.z, margins.w), stretched));
}

Value Concatenate(const Value& first, const Value& second) {
  // A single value counts as a list of one, so appending [PlaySe] to OK gives [OK, PlaySe].
  Value list = first.IsArray() || first.IsNull() ? first : Value(Value::Array{first});
  for (const Value& item : second.IsArray() ? second.AsArray() : Value::Array{second}) list.EditArray().push_back(item);
  list.TakeSourceOf(second);
  return list;
}

}  // namespace

void PrefabNode::Merge(const Value& description, int depth, AssetSource& assets) {
  if (const Value* use = description.Find("use")) {
    // The used prefab replaces the whole node, so it has to come before any part or child. It is
    // merged ahead of the loop below, which lets the other keys override it wherever they stand.
    if (!parts.empty() || !children.empty()) use->Fail("an object that is being overridden cannot use a prefab");
    const std::string ownName = name;
    *this = assets.Require<Prefab>(*use)->root();
    // The parent finds this child by its name, which the copy has just overwritten.
    name = ownName;
  }
  for (const auto& [key, value] : description.AsMap()) {
    if (key == "active") {
      active = value.AsBool();
    } else if (key == "children") {
      for (const auto& [path, child] : value.AsMap()) MergeChild(path, child, depth + 1, assets);
    } else if (std::ranges::find(kProperties, key) != std::end(kProperties)) {
      properties.Set(key, value);
    } else if (key != "use" && key != "order" && key != "abstract") {
      // Any other key must name a component, so a misspelt property fails here as an unknown one.
      MergePart(key, value, depth);
    }
  }
}

void PrefabNode::MergePart(const std::string& typeName, const Value& settings, int depth) {
  const ComponentType* type = ComponentType::Named(typeName);
  if (!type) settings.Fail(fmt::format("unknown component '{}'", typeName));
  auto part = std::ranges::find(parts, type, &Part::type);
  if (IsRemoval(settings)) {
    if (part == parts.end()) settings.Fail(fmt::format("there is no {} to remove", typeName));
    parts.erase(part);
    return;
  }
  // A new component goes last, while an override keeps the place and the other settings of the one
  // it finds.
  if (part == parts.end()) part = parts.insert(part, {.type = type});
  part->source.TakeSourceOf(settings);
  for (const auto& [key, value] : settings.AsMap()) {
    const bool appends = key.starts_with('+');
    const std::string field = key.substr(appends);
    if (!type->table().FindField(field)) value.Fail(fmt::format("{} has no field '{}'", typeName, field));
    Setting& setting = part->settings[field];
    // The depth is stored with the value, since paths start from the file that gave it: for a
    // depth of 2, the builder climbs two parents to that file's root.
    setting = {appends ? Concatenate(setting.value, value) : value, depth};
  }
}

void PrefabNode::MergeChild(std::string_view path, const Value& description, int depth, AssetSource& assets) {
  const size_t slash = path.find('/');
  const std::string_view childName = path.substr(0, slash);
  auto child = std::ranges::find(children, childName, &PrefabNode::name);
  const bool mustExist = slash != std::string_view::npos || IsRemoval(description);
  // Only the last name of a path may make a new child; those before it must exist, and so must a
  // child to be removed.
  if (mustExist && child == children.end()) description.Fail(fmt::format("there is no child '{}'", childName));

  // Each name adds a level: from a root at depth 0, Panel/OK reaches Panel at 1 and OK at 2.
  if (slash != std::string_view::npos) return child->MergeChild(path.substr(slash + 1), description, depth + 1, assets);
  if (IsRemoval(description)) {
    children.erase(child);
    return;
  }
  if (child == children.end()) child = children.insert(child, {.name = std::string(childName)});
  child->Merge(description, depth, assets);
  if (const Value* order = description.Find("order")) {
    PrefabNode moved = std::move(*child);
    children.erase(child);
    // The child is already out of the list, so the size is the last place it can take: among four
    // children, an order of 9 becomes 3.
    children.insert(children.begin() + std::clamp<int>(order->AsInt(), 0, children.size()), std::move(moved));
  }
}

void PrefabNode::Place(SceneObject& object) const {
  Transform& transform = object.transform();
  if (const Value* layer = properties.Find("layer")) object.SetLayer(Layers::FromValue(*layer));
  if (const Value* tag = properties.Find("tag")) object.SetTag(tag->AsString());
  // Set while the transform is no rect yet, so that for a rect it becomes the anchored position.
  if (const Value* at = properties.Find("at")) transform.SetLocalPosition(ReadAs<Vector3>(*at));
  if (const Value* scale = properties.Find("scale")) transform.SetLocalScale(ReadAs(*scale, Vector3(1)));
  if (const Value* angles = properties.Find("rotation")) {
    transform.SetLocalEulerAngles(angles->IsNumber() ? Vector3(0, 0, angles->AsFloat()) : ReadAs<Vector3>(*angles));
  }
  if (const Value* size = properties.Find("size")) transform.SetSizeDelta(ReadAs<Vector2>(*size));
  if (const Value* pivot = properties.Find("pivot")) transform.SetPivot(ReadPoint(*pivot));
  // Comes after the size, which stretching may reset, and before the margins, which depend on the
  // anchors. With neither key given it changes nothing.
  PlaceAnchors(transform, properties["anchor"], properties["stretch"]);
  if (const Value* margins = properties.Find("margins")) PlaceMargins(transform, *margins);
}

}  // namespace jorvel
