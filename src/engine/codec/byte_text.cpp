/*
 * Converts between bytes and their text forms: fmt and the standard library handle hexadecimal,
 * OpenSSL handles Base64. Both readers check the length before they size the result, then let the
 * decoding call judge the digits. Percent encoding builds on the upper-case hexadecimal writer.
 */
#include "engine/codec/byte_text.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <charconv>

namespace jorvel {

std::string ToHex(ByteSpan bytes) { return fmt::format("{:02x}", fmt::join(bytes, "")); }
std::string ToUpperHex(ByteSpan bytes) { return fmt::format("{:02X}", fmt::join(bytes, "")); }

std::optional<Bytes> FromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Bytes bytes(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char* digits = text.data() + 2 * i;
    if (std::from_chars(digits, digits + 2, bytes[i], 16).ptr != digits + 2) return std::nullopt;
  }
  return bytes;
}

std::string ToBase64(ByteSpan bytes) {
  // Each started group of three bytes takes four characters, and OpenSSL appends a NUL: 4 bytes
  // need 8 + 1. The resize drops the NUL.
  Bytes text((bytes.size() + 2) / 3 * 4 + 1);
  text.resize(EVP_EncodeBlock(text.data(), bytes.data(), static_cast<int>(bytes.size())));
  return std::string(AsText(text));
}

std::optional<Bytes> FromBase64(std::string_view text) {
  std::string digits(text);
  std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  const size_t padding = digits.ends_with("==") ? 2 : digits.ends_with('=') ? 1 : 0;
  // OpenSSL takes '=' anywhere as a zero digit, and counts the padding among the bytes.
  if (digits.size() % 4 != 0 || digits.find('=') < digits.size() - padding) return std::nullopt;

  Bytes bytes(digits.size() / 4 * 3);
  const int count = EVP_DecodeBlock(bytes.data(), AsBytes(digits).data(), static_cast<int>(digits.size()));
  // A foreign character makes the count fall short or negative. Padding still counts here and is
  // cut afterwards: "QQ==" gives 3, then 1 byte.
  if (count != static_cast<int>(bytes.size())) return std::nullopt;
  bytes.resize(bytes.size() - padding);
  return bytes;
}

std::string PercentEncode(std::string_view text) {
  constexpr std::string_view kUnreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
  std::string encoded;
  for (const char& c : text) {
    // Works byte by byte, so a two-byte UTF-8 letter becomes two escapes, as in %C3%A9.
    encoded += kUnreserved.find(c) != kUnreserved.npos ? std::string(1, c) : "%" + ToUpperHex(AsBytes({&c, 1}));
  }
  return encoded;
}

}  // namespace jorvel
