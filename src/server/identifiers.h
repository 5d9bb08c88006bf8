// The ids and secrets that the server hands out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jorvel::server {

inline constexpr size_t kFriendIdLength = 12;

// The same number for the same inputs, on every machine.
uint64_t Scramble(std::initializer_list<int64_t> inputs);

// These two are public, and follow from the draw.
std::string MakeFriendId(uint64_t draw);
std::string MakeSupportId(uint64_t draw);

// These two are unguessable. A transfer code has 60 bits, in letters that are hard to mistake for one another.
std::string MakeToken();
std::string MakeTransferCode();

// What the database holds in a secret's place.
std::string HashOf(std::string_view secret);
// A support id or transfer code as the server wrote it: in capitals, without spaces or hyphens.
std::string AsIssued(std::string_view typed);

}  // namespace jorvel::server
