// What names an asset to the resource manager: a key or an address.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "game/assets/keys/addressable_keys.h"

namespace jorvel {

// An asset that has no key goes by its name, such as "kit/Dialog".
struct AssetAddress {
  AssetAddress(AddressableKeyEnum key) : text(AddressableKeyHelper::GetAddress(key)) {}
  AssetAddress(const std::convertible_to<std::string_view> auto& address) : text(std::string_view(address)) {}

  std::string text;
};

}  // namespace jorvel
