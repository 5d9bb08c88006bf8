// The built-in resources: the few assets that are found by name alone, outside any bundle.
#pragma once

#include "engine/prefab/asset.h"
#include "engine/scene/engine.h"

namespace jorvel {

// A file that is kept as it is, whether text or not.
class TextAsset : public Asset {
 public:
  static constexpr std::string_view kKind = "bytes";
  // From a string or from binary.
  static std::shared_ptr<TextAsset> Load(const Value& stored, AssetSource& assets);

  explicit TextAsset(Bytes bytes) : mBytes(std::move(bytes)) {}

  ByteSpan bytes() const { return mBytes; }
  std::string_view text() const { return AsText(mBytes); }

 private:
  Bytes mBytes;
};

class Resources : public System, public AssetTable {
 public:
  static Resources& Get() { return Engine::Get<Resources>(); }
};

}  // namespace jorvel
