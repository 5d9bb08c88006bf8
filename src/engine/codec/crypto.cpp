/*
 * Wraps OpenSSL's one-shot digest, HMAC, key derivation and random calls, and runs AES through a
 * cipher context that lives for one call. The AES functions share RunAes, where the presence of a
 * vector selects the mode and the key length selects the variant. Refusals become exceptions,
 * except that failed cipher data comes back from RunAes as nullopt, which Encrypt turns into an
 * exception and AesCbcDecrypt hands on.
 */
#include "engine/codec/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>
#include <stdexcept>

namespace jorvel {
namespace {

enum class Direction { Decrypt, Encrypt };

void Require(bool succeeded) {
  if (!succeeded) throw std::runtime_error("OpenSSL refused an operation");
}

int LengthOf(ByteSpan bytes) {
  // OpenSSL counts in int. The margin of one block keeps the output length, padding included,
  // within int too.
  if (bytes.size() > INT_MAX - kAesBlockSize) throw std::length_error("Too many bytes for OpenSSL");
  return static_cast<int>(bytes.size());
}

Bytes Digest(const EVP_MD* kind, ByteSpan data) {
  Bytes digest(EVP_MD_get_size(kind));
  Require(EVP_Digest(data.data(), data.size(), digest.data(), nullptr, kind, nullptr) == 1);
  return digest;
}

Bytes Hmac(const EVP_MD* kind, ByteSpan key, ByteSpan data) {
  Bytes digest(EVP_MD_get_size(kind));
  // An empty span may hold a null pointer, which OpenSSL's HMAC functions can take to mean the key
  // set earlier. With length 0 nothing is read through this pointer.
  const void* keyBytes = key.empty() ? static_cast<const void*>("") : key.data();
  Require(HMAC(kind, keyBytes, LengthOf(key), data.data(), data.size(), digest.data(), nullptr) != nullptr);
  return digest;
}

// Chained when there is a vector.
const EVP_CIPHER* AesFor(ByteSpan key, std::optional<ByteSpan> iv) {
  // OpenSSL receives only pointers to the key and vector, so a wrong length has to be caught here,
  // before it reads past their ends.
  if (iv && iv->size() != kAesBlockSize) throw std::invalid_argument("An AES vector has 16 bytes");
  switch (key.size()) {
    case 16: return iv ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24: return iv ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    case 32: return iv ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    default: throw std::invalid_argument("An AES key has 16, 24 or 32 bytes");
  }
}

std::optional<Bytes> RunAes(Direction direction, ByteSpan key, std::optional<ByteSpan> iv, ByteSpan input,
                            AesPadding padding) {
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                EVP_CIPHER_CTX_free);
  Require(context && EVP_CipherInit_ex(context.get(), AesFor(key, iv), nullptr, key.data(), iv ? iv->data() : nullptr,
                                       direction == Direction::Encrypt) == 1);
  EVP_CIPHER_CTX_set_padding(context.get(), padding == AesPadding::Pkcs7);

  // Padding adds up to one whole block: 16 plain bytes become 32 with Pkcs7.
  Bytes output(input.size() + kAesBlockSize);
  int body = 0;
  int tail = 0;
  if (EVP_CipherUpdate(context.get(), output.data(), &body, input.data(), LengthOf(input)) != 1) return std::nullopt;
  // A leftover part of a block shows up only here. Encrypting 20 bytes without padding fails with
  // 4 left over; decrypting also fails here on wrong padding.
  if (EVP_CipherFinal_ex(context.get(), output.data() + body, &tail) != 1) return std::nullopt;
  output.resize(body + tail);
  return output;
}

Bytes Encrypt(ByteSpan key, std::optional<ByteSpan> iv, ByteSpan plain, AesPadding padding) {
  std::optional<Bytes> cipher = RunAes(Direction::Encrypt, key, iv, plain, padding);
  if (!cipher) throw std::invalid_argument("AES without padding takes whole blocks");
  return std::move(*cipher);
}

}  // namespace

Bytes Md5(ByteSpan data) { return Digest(EVP_md5(), data); }
Bytes Sha1(ByteSpan data) { return Digest(EVP_sha1(), data); }
Bytes Sha256(ByteSpan data) { return Digest(EVP_sha256(), data); }
Bytes HmacMd5(ByteSpan key, ByteSpan data) { return Hmac(EVP_md5(), key, data); }
Bytes HmacSha256(ByteSpan key, ByteSpan data) { return Hmac(EVP_sha256(), key, data); }

Bytes Pbkdf2Sha1(ByteSpan password, ByteSpan salt, int iterations, size_t length) {
  Bytes key(length);
  Require(PKCS5_PBKDF2_HMAC_SHA1(AsText(password).data(), LengthOf(password), salt.data(), LengthOf(salt), iterations,
                                 LengthOf(key), key.data()) == 1);
  return key;
}

Bytes SecureRandomBytes(size_t count) {
  Bytes bytes(count);
  // Failure has to throw, or the caller would receive a buffer that was never filled with random
  // bytes.
  Require(RAND_bytes(bytes.data(), LengthOf(bytes)) == 1);
  return bytes;
}

Bytes AesCbcEncrypt(ByteSpan key, ByteSpan iv, ByteSpan plain, AesPadding padding) {
  // Even an empty vector arrives as a present optional, so it is refused for its length and does
  // not select the unchained mode.
  return Encrypt(key, iv, plain, padding);
}

std::optional<Bytes> AesCbcDecrypt(ByteSpan key, ByteSpan iv, ByteSpan cipher, AesPadding padding) {
  return RunAes(Direction::Decrypt, key, iv, cipher, padding);
}

Bytes AesEcbEncrypt(ByteSpan key, ByteSpan plain, AesPadding padding) {
  return Encrypt(key, std::nullopt, plain, padding);
}

}  // namespace jorvel
