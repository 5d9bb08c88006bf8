/*
 * Keeps a stored string's or binary value's bytes as an asset, without parsing them.
 */
#include "engine/prefab/resources.h"

namespace jorvel {

std::shared_ptr<TextAsset> TextAsset::Load(const Value& stored, AssetSource&) {
  return std::make_shared<TextAsset>(stored.IsString() ? ToBytes(stored.AsString()) : stored.AsBinary());
}

REGISTER_ASSET(TextAsset);

}  // namespace jorvel
