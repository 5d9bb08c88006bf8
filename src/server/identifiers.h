// The ids and secrets that the server hands out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jorvel::server {

inline constexpr size_t kFriendIdLength = 12;

// The same number for the same inputs, on every machine.
uint64_t Scramble(std::initializer_list<int64_t> inputs);

// These two are public, and follow from the draw.
std::string MakeFriendId(uint64_t draw);
std::string MakeSupportId(uint64_t draw);

// These two are unguessable. A transfer code's drawn part has 40 bits, in letters that are hard to mistake for one
// another; the code adds more of them (api/transfers.cpp).
std::string MakeToken();
std::string MakeTransferCode();
// `number` modulo 32 to the power of `letters`, in as many of those letters; and back, nothing for another letter.
std::string SpellNumber(uint64_t number, size_t letters);
std::optional<uint64_t> NumberSpelt(std::string_view letters);

// What the database holds in a secret's place.
std::string HashOf(std::string_view secret);
// A support id or transfer code as the server wrote it: in capitals, without spaces or hyphens.
std::string AsIssued(std::string_view typed);

}  // namespace jorvel::server
