// The ciphers of the game's files and texts, and digests of files. The keys are those of `Settings::keys`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/bytes.h"

namespace jorvel {

// AES-128-CBC with PKCS #7 padding: the saves, the photo records and the stage files.
namespace CryptUtils {

Bytes EncryptRJ128(ByteSpan plain);
// Of the padding, only the last byte is looked at. Nothing when the bytes cannot be cipher text.
std::optional<Bytes> TryDecryptRJ128(ByteSpan cipher);
// Throws ValueError instead.
Bytes DecryptRJ128(ByteSpan cipher);

}  // namespace CryptUtils

// AES-256-CBC, with the cipher text in Base64.
class CryptionManager {
 public:
  CryptionManager();
  // Of 32 and 16 bytes.
  CryptionManager(std::string key, std::string iv) : Key(std::move(key)), IV(std::move(iv)) {}

  std::string Encrypt(std::string_view plain) const;
  // Empty after any failure.
  std::string Decrypt(std::string_view encrypted) const;
  // Throws ValueError.
  Bytes Decrypt_ByteArray(std::string_view encrypted) const;

  std::string Key;
  std::string IV;
};

// The digest of a missing file is the empty text.
namespace CryptograpUtil {

// MD5, in lower case. Throws std::system_error when the file cannot be read.
std::string getFileHash(const std::filesystem::path& file);
// SHA-256 despite its name, in upper case. Nothing when the file cannot be read.
std::optional<std::string> GetFileCRC(const std::filesystem::path& file);

}  // namespace CryptograpUtil

}  // namespace jorvel
