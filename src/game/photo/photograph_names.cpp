/*
 * Turns a photograph's plain name, a friend code and a time joined by "_", into digits, and reads
 * it back. Writing mixes the bytes with the key and then prints them; reading parses the digits,
 * mixes again and splits at the first "_". Both ways share `MixWithKey`, so a name can be read
 * only under the key that made it.
 */
#include "game/photo/photograph_names.h"

#include <charconv>

#include "game/core/define/jorvel_settings.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"

namespace jorvel::Define::City {
namespace {

constexpr std::string_view kNoFriendCode = "FriendCodeIsEmpty";
constexpr std::string_view kTimePattern = "yyyyMMddHHmmss";
constexpr size_t kDigitsPerByte = 3;

std::string MixWithKey(std::string text) {
  const std::string key = std::to_string(Jorvel::CRYPTO_KEY());
  // XOR undoes itself, so the same call scrambles and unscrambles. The key repeats over a longer
  // text.
  for (size_t i = 0; i < text.size(); ++i) text[i] ^= key[i % key.size()];
  return text;
}

// Empty for a name that is not a scrambled one.
std::string Unscramble(std::string_view name) {
  std::string mixed;
  for (; name.size() >= kDigitsPerByte; name.remove_prefix(kDigitsPerByte)) {
    uint8_t byte = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + kDigitsPerByte, byte);
    // "256" does not fit a byte and "12a" stops after two digits, so both are refused.
    if (error != std::errc() || end != name.data() + kDigitsPerByte) return {};
    mixed += static_cast<char>(byte);
  }
  // One or two characters left over mean that the length was no multiple of three.
  return name.empty() ? MixWithKey(mixed) : "";
}

DateTime ParseTime(std::string_view text) {
  if (text.size() != kTimePattern.size()) return {};
  const std::string iso = fmt::format("{}-{}-{}T{}:{}:{}", text.substr(0, 4), text.substr(4, 2), text.substr(6, 2),
                                      text.substr(8, 2), text.substr(10, 2), text.substr(12, 2));
  return DateTime::ParseIso(iso).value_or(DateTime());
}

}  // namespace

std::string ConvertPhotographFileName(std::string_view plain) {
  std::string name;
  // Padding keeps the groups even: byte 7 becomes "007". An unsigned byte never prints a minus
  // sign.
  for (const unsigned char byte : MixWithKey(std::string(plain))) name += fmt::format("{:0{}}", byte, kDigitsPerByte);
  return name;
}

std::string GeneratePhotographPath(std::string_view plain, std::string_view extension) {
  return ConvertPhotographFileName(plain).append(extension);
}

std::string GeneratePhotographPath(std::string_view extension) {
  const std::string_view code = Data::UserData::Instance().mPlayer->FriendCode;
  const std::string_view owner = IsNullOrWhitespace(code) ? kNoFriendCode : code;
  return GeneratePhotographPath(fmt::format("{}_{}", owner, DateTimeUtil::Now().Format(kTimePattern)), extension);
}

PhotographOrigin DecomposePhotographPath(std::string_view path) {
  const std::string plain = Unscramble(std::filesystem::path(path).stem().string());
  if (plain.empty()) return {std::string(kNoFriendCode), DateTime()};
  // Without a "_" the whole text counts as the friend code.
  const size_t gap = plain.find('_');
  return {plain.substr(0, gap), gap == std::string::npos ? DateTime() : ParseTime(plain.substr(gap + 1))};
}

}  // namespace jorvel::Define::City
