/*
 * Fills a bag from prefab content or from a dump, and writes it back as a dump, MessagePack or
 * JSON. Both ways in meet in ReadKind(), which starts from an empty value of the wanted kind and
 * reads into it; on the way out the Write() overloads mirror it. The binary and JSON forms are
 * wrappers round ToData() and FromData(). Entries are reached through storage(), which may be
 * another bag or null, so the methods here go through it instead of using m_Content directly.
 */
#include "game/core/variables/value_bag.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/prefab/field_value.h"
#include "game/core/util/util.h"
#include "game/core/variables/variable.h"

namespace jorvel {
namespace {

using AnyValue = ValueBag::AnyValue;
using Kind = ValueBag::Kind;
using ContentData = Types::Variable::DeclarationsData::CollectionData::ContentData;

template <size_t... Index>
AnyValue EmptyOfKind(Kind kind, std::index_sequence<Index...>) {
  // Builds one empty value per alternative and picks by number, which works only while `Kind` and
  // AnyValue keep the same order. A kind outside the list throws std::out_of_range.
  return std::array{AnyValue(std::in_place_index<Index>)...}.at(static_cast<size_t>(kind));
}

// A dump writes its values as content does, so this reads both.
AnyValue ReadKind(Kind kind, const Value& source, FieldContext& context) {
  AnyValue value = EmptyOfKind(kind, std::make_index_sequence<std::variant_size_v<AnyValue>>());
  std::visit(
      [&]<class T>(T& held) {
        if constexpr (std::same_as<T, Bounds>) {
          const auto [center, extents] = ReadAs<std::array<Vector3, 2>>(source);
          // Bounds travel as a list of two vectors, centre then extents, the same order in which
          // Write() puts them.
          held = {center, extents};
        } else if constexpr (std::same_as<T, std::shared_ptr<Asset>>) {
          // Nil leaves the pointer empty, which is also how Write() dumps an asset.
          if (!source.IsNull()) source.Fail("an asset is named by its kind, as in {sprite: ui/Star}");
        } else {
          ReadField(held, source, context);
        }
      },
      value);
  return value;
}

AnyValue ReadEntry(const Value& source, FieldContext& context) {
  // Integers are tested before other numbers, so 3 is held as an int and 3.5 as a float.
  if (source.IsInt()) return source.AsInt();
  if (source.IsNumber()) return source.AsFloat();
  if (source.IsBool()) return source.AsBool();
  // Bare text lands here too and is read as a GameObject, so a string has to be written as
  // {String: Hello}.
  if (!source.IsMap()) return ReadKind(Kind::GameObject, source, context);
  if (source.AsMap().size() != 1) source.Fail("expected one kind and its value, as in {String: Hello}");
  const auto& [kindName, value] = source.AsMap().front();
  // A key that names no `Kind` is taken as a kind of asset, so {sprite: ui/Star} goes on to the
  // asset table.
  if (const std::optional<Kind> kind = EnumFromName<Kind>(kindName)) return ReadKind(*kind, value, context);
  return context.assets.RequireAsset(kindName, value);
}

Value Write(const Bounds& bounds) { return ToValue(std::array{bounds.center, bounds.extents}); }

Value Write(const AnimationCurve& curve) {
  Value keys = Value::Map();
  // Time and ease share the map key, and the curve's value at that time stands beside it.
  for (const auto& key : curve.keys()) keys.Set(fmt::format("{} {}", key.time, EnumName(key.ease)), key.value);
  return keys;
}

Value Write(const std::shared_ptr<Asset>&) { return {}; }

template <class T>
Value Write(const Ref<T>&) {
  return {};
}

// Overload resolution prefers the more specific forms above, so this takes only the kinds without
// one.
Value Write(const auto& plain) { return ToValue(plain); }

}  // namespace

ValueBag::Content ValueBag::Content::FromValue(const Value& value, FieldContext& context) {
  Content content;
  for (const auto& [name, source] : value.AsMap()) content.entries.push_back({name, ReadEntry(source, context)});
  return content;
}

void ValueBag::Content::Remap(const CloneMap& clones) {
  for (TypeData& entry : entries) std::visit([&](auto& held) { RemapField(held, clones); }, entry.Held);
}

std::vector<std::string> ValueBag::Keys() const {
  std::vector<std::string> keys;
  for (const TypeData& entry : entries()) keys.push_back(entry.Name);
  return keys;
}

Kind ValueBag::GetTypeName(std::string_view name) const {
  const TypeData* entry = Find(name);
  return entry ? entry->DefineType() : Kind::Int;
}

std::optional<AnyValue> ValueBag::Get(std::string_view name, Kind kind) const {
  const TypeData* entry = Find(name);
  return entry && entry->DefineType() == kind ? std::optional(entry->Held) : std::nullopt;
}

Types::Variable ValueBag::ToData() const {
  Types::Variable dump;
  if (!storage()) return dump;
  auto& contents = dump.Declarations.emplace().Collection.emplace().Contents;
  for (const TypeData& entry : entries()) {
    // Created with the first entry, so an empty bag dumps a collection with no contents, which
    // FromData() reads back as no entries.
    if (!contents) contents.emplace();
    const Value value = std::visit([](const auto& held) { return Write(held); }, entry.Held);
    contents->push_back({.Name = entry.Name, .Value = {{value, std::string(Util::GetTypeString(entry.DefineType()))}}});
  }
  return dump;
}

Bytes ValueBag::ToBinary(bool zip) const {
  // A bag without storage gives no bytes, and FromBinary() in turn takes no bytes as an empty
  // dump.
  if (!storage()) return {};
  return zip ? ToLz4MessagePack(ToData()) : ToMessagePack(ToData());
}

std::string ValueBag::ToJson() const { return MessagePackToJson(ToBinary(false)); }

void ValueBag::FromData(const Types::Variable& dump) {
  AssetTable noAssets;
  FieldContext context{noAssets};
  // Everything is read into this local first and moved into the bag at the end, so a throw halfway
  // leaves the old entries in place. Unlike Store(), this does not consult m_IsReadOnly or
  // m_CanAddData.
  Content content;
  if (dump.Declarations && dump.Declarations->Collection && dump.Declarations->Collection->Contents) {
    for (const ContentData& item : *dump.Declarations->Collection->Contents) {
      if (!item.Value) throw ValueError(fmt::format("the variable '{}' has no value", item.Name));
      const Kind kind = Define::Jorvel::DefineTypeHelper::ConvertTypeString(item.Value->Type);
      content.entries.push_back({item.Name, ReadKind(kind, item.Value->Value, context)});
    }
  }
  if (ValueBag* bag = storage()) bag->m_Content = std::move(content);
}

void ValueBag::FromBinary(ByteSpan bytes, bool unzip) {
  if (bytes.empty()) return FromData({});
  using Dump = std::optional<Types::Variable>;
  // An empty optional becomes an empty dump, which clears the bag.
  FromData((unzip ? FromLz4MessagePack<Dump>(bytes) : FromMessagePack<Dump>(bytes)).value_or(Types::Variable()));
}

void ValueBag::FromJson(std::string_view text) { FromBinary(JsonToMessagePack(text), false); }

// Nothing means that the value is not a reference to an object at all. An empty reference still
// comes back as a value, so Get() can return it instead of throwing.
std::optional<Ref<Object>> ValueBag::ObjectIn(const AnyValue& held) {
  if (const auto* object = std::get_if<Ref<Object>>(&held)) return *object;
  if (const auto* object = std::get_if<Ref<SceneObject>>(&held)) return Ref<Object>(*object);
  if (const auto* component = std::get_if<Ref<Component>>(&held)) return Ref<Object>(*component);
  return std::nullopt;
}

std::span<ValueBag::TypeData> ValueBag::entries() const {
  ValueBag* bag = storage();
  // The span points into the vector of the bag, so it and the pointers from Find() last only until
  // an entry is added or the contents are replaced.
  return bag ? bag->m_Content.entries : std::span<TypeData>();
}

ValueBag::TypeData* ValueBag::Find(std::string_view name) const {
  const std::span<TypeData> all = entries();
  const auto found = std::ranges::find(all, name, &TypeData::Name);
  return found == all.end() ? nullptr : &*found;
}

void ValueBag::Store(std::string_view name, AnyValue value) {
  ValueBag* bag = storage();
  // The flags are those of the bag that holds the entries, which need not be this one.
  if (!bag || bag->m_IsReadOnly) return;
  if (TypeData* entry = Find(name)) {
    // The whole variant is replaced, so an entry that held an int may hold text afterwards.
    entry->Held = std::move(value);
  } else if (bag->m_CanAddData) {
    bag->m_Content.entries.push_back({std::string(name), std::move(value)});
  }
}

void ValueBag::FailToRead(std::string_view name) const {
  if (!IsDefined(name)) throw std::invalid_argument(fmt::format("There is no variable '{}'", name));
  // Also reached when an asset is of another class than the one asked for; the message then names
  // the entry's own kind.
  throw std::invalid_argument(fmt::format("The variable '{}' is of kind {}", name, EnumName(GetTypeName(name))));
}

}  // namespace jorvel
