// Digests, AES and unguessable bytes, over OpenSSL. Safe to call from any thread.
#pragma once

#include <optional>

#include "engine/base/bytes.h"

namespace jorvel {

Bytes Md5(ByteSpan data);
Bytes Sha1(ByteSpan data);
Bytes Sha256(ByteSpan data);
Bytes HmacMd5(ByteSpan key, ByteSpan data);
Bytes HmacSha256(ByteSpan key, ByteSpan data);
Bytes Pbkdf2Sha1(ByteSpan password, ByteSpan salt, int iterations, size_t length);

// From the system, not from the engine's seeded generator.
Bytes SecureRandomBytes(size_t count);

inline constexpr size_t kAesBlockSize = 16;

enum class AesPadding { Pkcs7, None };

// The key has 16, 24 or 32 bytes and the vector 16; otherwise these throw std::invalid_argument, as encrypting a part
// of a block without padding does. Decrypting gives nothing for a part of a block or for wrong padding.
Bytes AesCbcEncrypt(ByteSpan key, ByteSpan iv, ByteSpan plain, AesPadding padding = AesPadding::Pkcs7);
std::optional<Bytes> AesCbcDecrypt(ByteSpan key, ByteSpan iv, ByteSpan cipher, AesPadding padding = AesPadding::Pkcs7);
Bytes AesEcbEncrypt(ByteSpan key, ByteSpan plain, AesPadding padding = AesPadding::None);

}  // namespace jorvel
