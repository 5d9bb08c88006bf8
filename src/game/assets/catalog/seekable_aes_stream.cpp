/*
 * Enciphers and deciphers by XOR with a keystream that depends only on the key and the byte
 * position. The constructor derives the key and prepares one AES context; `Read` and `Write` then
 * pass their bytes and the base stream's position to `ApplyKeystream`. No position is kept here,
 * so seeking the base stream is enough to move the cipher too.
 */
#include "game/assets/catalog/seekable_aes_stream.h"

#include <openssl/evp.h>

#include <bit>
#include <cstring>
#include <system_error>

#include "engine/codec/crypto.h"

namespace jorvel::Types {
namespace {

constexpr int kKeyIterations = 100;
constexpr size_t kBlocksAtOnce = 256;

// The number is written as it lies in memory.
static_assert(std::endian::native == std::endian::little);

// PBKDF1 with SHA-1. The cipher takes the first 16 bytes.
Bytes DeriveKey(std::string_view password, ByteSpan salt) {
  Bytes digest = ToBytes(password);
  digest.insert(digest.end(), salt.begin(), salt.end());
  // The first round hashes the password followed by the salt, and each later one hashes the
  // 20-byte digest before it.
  for (int i = 0; i < kKeyIterations; ++i) digest = Sha1(digest);
  return digest;
}

// A word at a time, which keeps unoptimised builds usable.
void Xor(uint8_t* bytes, const uint8_t* mask, size_t count) {
  size_t i = 0;
  for (uint64_t a = 0, b = 0; i + sizeof a <= count; i += sizeof a) {
    // `memcpy` allows for addresses that are not aligned, as the mask may start at any byte of a
    // block. For 20 bytes, two words are done here and the last four bytes singly below.
    std::memcpy(&a, bytes + i, sizeof a);
    std::memcpy(&b, mask + i, sizeof b);
    a ^= b;
    std::memcpy(bytes + i, &a, sizeof a);
  }
  for (; i < count; ++i) bytes[i] ^= mask[i];
}

}  // namespace

SeekableAesStream::SeekableAesStream(std::shared_ptr<Stream> baseStream, std::string_view password, ByteSpan salt)
    : mBaseStream(std::move(baseStream)), mEncryptor(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free) {
  const Bytes key = DeriveKey(password, salt);
  // ECB is used only to encrypt counter blocks. XOR undoes itself, so reading needs no decrypting
  // context.
  if (!mEncryptor || !EVP_EncryptInit_ex(mEncryptor.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr)) {
    throw std::runtime_error("AES is not available");
  }
  EVP_CIPHER_CTX_set_padding(mEncryptor.get(), 0);
}

size_t SeekableAesStream::Read(std::span<uint8_t> buffer) {
  // Taken before the read, which moves the position on.
  const int64_t position = Position();
  const size_t count = mBaseStream->Read(buffer);
  // Only the bytes that were really read are deciphered, since the base stream may return fewer
  // than asked.
  ApplyKeystream(buffer.first(count), position);
  return count;
}

void SeekableAesStream::Write(std::span<uint8_t> buffer) {
  ApplyKeystream(buffer, Position());
  mBaseStream->Write(buffer);
}

void SeekableAesStream::Dispose() {
  // Without the context, later reads and writes throw in `ApplyKeystream`, even if the base stream
  // is left open.
  mEncryptor.reset();
  if (autoDisposeBaseStream) mBaseStream->Dispose();
}

void SeekableAesStream::ApplyKeystream(std::span<uint8_t> bytes, int64_t position) {
  if (!mEncryptor) throw std::system_error(std::make_error_code(std::errc::bad_file_descriptor));
  // A counter block is its number, from 1, and eight zeros.
  uint64_t number = position / kAesBlockSize + 1;
  // Position 35 lies in block 3, with 3 bytes of its keystream to skip.
  size_t skipped = position % kAesBlockSize;
  uint64_t counters[2 * kBlocksAtOnce] = {};
  uint8_t keystream[sizeof counters];
  while (!bytes.empty()) {
    // One pass makes at most 4096 bytes of keystream. From position 35, a request for 5000 bytes
    // takes 4093 in the first pass, using 256 blocks, and the other 907 in the second, using 57.
    const size_t count = std::min(bytes.size(), sizeof keystream - skipped);
    const size_t blocks = (skipped + count + kAesBlockSize - 1) / kAesBlockSize;
    // Only the even words are set; the odd ones keep the zeros of the second half of each block.
    for (size_t i = 0; i < blocks; ++i) counters[2 * i] = number++;
    int written = 0;
    EVP_EncryptUpdate(mEncryptor.get(), keystream, &written, reinterpret_cast<const uint8_t*>(counters),
                      static_cast<int>(blocks * kAesBlockSize));
    Xor(bytes.data(), keystream + skipped, count);
    bytes = bytes.subspan(count);
    // Every pass but the last ends on a block boundary, so only the first has bytes to skip.
    skipped = 0;
  }
}

}  // namespace jorvel::Types
