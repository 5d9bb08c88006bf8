// Loaded content that components share: sprites, clips, prefabs, sounds. An asset is held by `std::shared_ptr`.
//
// A kind of asset names itself and says how it is made from its stored form:
//
//   class Clip : public Asset {
//    public:
//     static constexpr std::string_view kKind = "clip";
//     static std::shared_ptr<Clip> Load(const Value& stored, AssetSource& assets);
//   };
//   REGISTER_ASSET(Clip);  // in its .cpp
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/base/value.h"

namespace jorvel {

class Asset {
 public:
  virtual ~Asset() = default;

  const std::string& name() const { return mName; }
  void SetName(std::string name) { mName = std::move(name); }

 private:
  std::string mName;
};

// Where assets find each other by name.
class AssetSource {
 public:
  // Unlinks every SourceLink to it.
  virtual ~AssetSource();

  // Null when there is no such asset. Throws ValueError when there is one and it is malformed.
  virtual std::shared_ptr<Asset> FindAsset(std::string_view kind, std::string_view name) = 0;

  template <std::derived_from<Asset> T>
  std::shared_ptr<T> Find(std::string_view name) {
    return std::dynamic_pointer_cast<T>(FindAsset(T::kKind, name));
  }

  // The asset that `reference` names, or, when that is a map, one made from it on the spot. Throws when there is none.
  std::shared_ptr<Asset> RequireAsset(std::string_view kind, const Value& reference);

  template <std::derived_from<Asset> T>
  std::shared_ptr<T> Require(const Value& reference) {
    return std::static_pointer_cast<T>(RequireAsset(T::kKind, reference));
  }
};

// A source that is read through but not owned, which may go first: the link then holds null. It is kept where it is
// made, and neither copied nor moved.
class SourceLink {
 public:
  explicit SourceLink(AssetSource* source = nullptr) { Reset(source); }
  ~SourceLink() { Reset(nullptr); }
  SourceLink(const SourceLink&) = delete;
  SourceLink& operator=(const SourceLink&) = delete;

  void Reset(AssetSource* source);
  AssetSource* get() const { return mSource; }

 private:
  friend class AssetSource;

  AssetSource* mSource = nullptr;
};

// Makes an asset of a registered kind from its stored form. It is given the name unless it named itself.
std::shared_ptr<Asset> LoadAsset(std::string_view kind, std::string_view name, const Value& stored,
                                 AssetSource& assets);

// Assets held in memory, given ready-made or in their stored form.
class AssetTable : public AssetSource {
 public:
  // Names that the table lacks are looked up in `fallback`.
  explicit AssetTable(AssetSource* fallback = nullptr) : mFallback(fallback) {}
  void SetFallback(AssetSource* fallback) { mFallback.Reset(fallback); }

  template <std::derived_from<Asset> T>
  void Add(std::string name, std::shared_ptr<T> asset) {
    mEntries[{std::string(T::kKind), std::move(name)}] = {.asset = std::move(asset)};
  }
  // Loaded when it is first asked for.
  void AddStored(std::string_view kind, std::string name, Value stored);

  std::shared_ptr<Asset> FindAsset(std::string_view kind, std::string_view name) override;

 private:
  struct Entry {
    std::shared_ptr<Asset> asset;
    Value stored;
    bool loading = false;
  };

  SourceLink mFallback;
  std::map<std::pair<std::string, std::string>, Entry> mEntries;
};

namespace detail {
using AssetLoader = std::shared_ptr<Asset> (*)(const Value&, AssetSource&);
bool RegisterAssetKind(std::string_view kind, AssetLoader load);
}  // namespace detail

#define JORVEL_JOIN_NOW(a, b) a##b
#define JORVEL_JOIN(a, b) JORVEL_JOIN_NOW(a, b)

#define REGISTER_ASSET(Type)                                                                                  \
  [[maybe_unused]] static const bool JORVEL_JOIN(kAssetKind, __LINE__) = ::jorvel::detail::RegisterAssetKind( \
      Type::kKind,                                                                                            \
      [](const Value& stored, AssetSource& assets) -> std::shared_ptr<Asset> { return Type::Load(stored, assets); })

}  // namespace jorvel
