/*
 * Makes public ids that follow from a draw and secrets that come from secure random bytes. All but
 * the friend id, the token and the digests are spelt in one alphabet of 32 letters, which lacks I,
 * O, 0 and 1. `AsIssued` brings typed text back to that form, which must happen before hashing or
 * `NumberSpelt`, since both tell capitals from small letters.
 */
#include "server/identifiers.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/codec/byte_text.h"
#include "engine/codec/crypto.h"

namespace jorvel::server {
namespace {

constexpr std::string_view kLetters = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr size_t kSupportIdLength = 10;
constexpr size_t kTransferCodeLength = 8;
constexpr size_t kTokenBytes = 32;

std::string Spell(ByteSpan bytes) {
  std::string text;
  // 32 divides 256, so the remainder favours no letter and each byte gives five even bits.
  for (const uint8_t byte : bytes) text += kLetters[byte % kLetters.size()];
  return text;
}

}  // namespace

uint64_t Scramble(std::initializer_list<int64_t> inputs) {
  // The space keeps {1, 23} apart from {12, 3}.
  const Bytes digest = Sha256(AsBytes(fmt::format("{}", fmt::join(inputs, " "))));
  return std::accumulate(digest.begin(), digest.begin() + sizeof(uint64_t), uint64_t{0},
                         [](uint64_t sum, uint8_t byte) { return sum << 8 | byte; });
}

std::string MakeFriendId(uint64_t draw) {
  constexpr uint64_t kSmallest = 100'000'000'000;
  // Always twelve digits, from 100000000000 to 999999999999, with no leading zero.
  return std::to_string(kSmallest + draw % (9 * kSmallest));
}

std::string MakeSupportId(uint64_t draw) {
  return Spell(Sha256(AsBytes(std::to_string(draw)))).substr(0, kSupportIdLength);
}

std::string MakeToken() { return ToHex(SecureRandomBytes(kTokenBytes)); }

std::string MakeTransferCode() { return Spell(SecureRandomBytes(kTransferCodeLength)); }

std::string SpellNumber(uint64_t number, size_t letters) {
  std::string text(letters, kLetters[0]);
  // Filled from the last place: 35 in three letters gives 5, then 3, then 2, so "235".
  for (size_t place = letters; place-- > 0; number /= kLetters.size()) text[place] = kLetters[number % kLetters.size()];
  return text;
}

std::optional<uint64_t> NumberSpelt(std::string_view letters) {
  uint64_t number = 0;
  for (const char letter : letters) {
    const size_t digit = kLetters.find(letter);
    if (digit == kLetters.npos) return std::nullopt;
    // Twelve letters fit in 64 bits; longer text can wrap round.
    number = number * kLetters.size() + digit;
  }
  return number;
}

std::string HashOf(std::string_view secret) { return ToHex(Sha256(AsBytes(secret))); }

std::string AsIssued(std::string_view typed) {
  std::string text;
  for (const unsigned char c : typed) {
    if (!std::isspace(c) && c != '-') text += static_cast<char>(std::toupper(c));
  }
  return text;
}

}  // namespace jorvel::server
