/*
 * Encrypts and decrypts byte blocks and Base64 texts with AES in CBC mode, and makes digests of
 * files. The `CryptUtils` functions look up the save key in the current settings at each call,
 * while a `CryptionManager` keeps its own key and vector from construction. In both, one function
 * does the decrypting and a thin one around it changes how failure is reported: by exception, by
 * an empty optional or by an empty text.
 */
#include "game/save/files/crypt_utils.h"

#include "engine/base/files.h"
#include "engine/base/value.h"
#include "engine/codec/byte_text.h"
#include "engine/codec/crypto.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

const KeySettings& Keys() { return Settings::Current().keys; }

}  // namespace

Bytes CryptUtils::EncryptRJ128(ByteSpan plain) {
  return AesCbcEncrypt(AsBytes(Keys().saveKey), AsBytes(Keys().saveVector), plain);
}

std::optional<Bytes> CryptUtils::TryDecryptRJ128(ByteSpan cipher) {
  // The cipher is told to leave the padding in place, because the lines below remove it by the
  // last byte alone.
  auto plain = AesCbcDecrypt(AsBytes(Keys().saveKey), AsBytes(Keys().saveVector), cipher, AesPadding::None);
  // The emptiness test must come before `back()`. The last byte is the number of bytes to cut and
  // may not exceed the size: 16 bytes ending in 5 leave 11, and ending in 16 leave none.
  if (!plain || plain->empty() || plain->back() > plain->size()) return std::nullopt;
  plain->resize(plain->size() - plain->back());
  return plain;
}

Bytes CryptUtils::DecryptRJ128(ByteSpan cipher) {
  std::optional<Bytes> plain = TryDecryptRJ128(cipher);
  if (!plain) throw ValueError("the bytes cannot be decrypted");
  return std::move(*plain);
}

CryptionManager::CryptionManager() : CryptionManager(Keys().textKey, Keys().textVector) {}

std::string CryptionManager::Encrypt(std::string_view plain) const {
  return ToBase64(AesCbcEncrypt(AsBytes(Key), AsBytes(IV), AsBytes(plain)));
}

std::string CryptionManager::Decrypt(std::string_view encrypted) const {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  try {
    const std::string plain(AsText(Decrypt_ByteArray(encrypted)));
    // A leading UTF-8 byte order mark is cut off, so callers get only the text itself.
    return plain.starts_with(kByteOrderMark) ? plain.substr(kByteOrderMark.size()) : plain;
  } catch (const std::exception&) {
    return {};
  }
}

Bytes CryptionManager::Decrypt_ByteArray(std::string_view encrypted) const {
  const std::optional<Bytes> cipher = FromBase64(encrypted);
  // Malformed Base64 and a failed decryption both end as an empty optional, and so in the same
  // exception.
  std::optional<Bytes> plain = cipher ? AesCbcDecrypt(AsBytes(Key), AsBytes(IV), *cipher) : std::nullopt;
  if (!plain) throw ValueError("the text cannot be decrypted");
  return std::move(*plain);
}

std::string CryptograpUtil::getFileHash(const std::filesystem::path& file) {
  std::error_code error;
  if (const auto contents = ReadFile(file, kDefaultMaxFileSize, &error)) return ToHex(Md5(*contents));
  if (error == std::errc::no_such_file_or_directory) return "";
  throw std::system_error(error, file.string());
}

std::optional<std::string> CryptograpUtil::GetFileCRC(const std::filesystem::path& file) {
  std::error_code error;
  if (const auto contents = ReadFile(file, kDefaultMaxFileSize, &error)) return ToUpperHex(Sha256(*contents));
  if (error == std::errc::no_such_file_or_directory) return "";
  // Unlike the empty text for a missing file, this tells the caller that the file could not be
  // read.
  return std::nullopt;
}

}  // namespace jorvel
