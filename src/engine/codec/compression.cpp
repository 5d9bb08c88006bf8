/*
 * Packs and unpacks whole buffers in memory, with LZ4 inside a MessagePack extension or with zlib
 * in the gzip format. WrapLz4 records the plain length ahead of the block, and UnwrapLz4 needs
 * that length to size its output before decompressing. Gunzip trusts no recorded length and grows
 * its result chunk by chunk under the caller's limit.
 */
#include "engine/codec/compression.h"

#include <lz4.h>
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <new>

#include "engine/base/value.h"
#include "engine/codec/message_pack.h"

namespace jorvel {
namespace {

constexpr size_t kMinWrappedSize = 64;
constexpr int8_t kLz4Extension = 99;
// One code byte and four value bytes, which holds only because WrapLz4 writes the length with
// WriteWideInt32, whatever its value. A shorter integer form would make the announced extension
// size wrong.
constexpr size_t kLengthFieldSize = 5;
// LZ4 cannot expand a block further than this, so a 10-byte block that declares more than 2550
// bytes is refused before anything is allocated.
constexpr size_t kBestLz4Ratio = 255;
// Adding 16 to the window bits makes zlib write and expect a gzip header and trailer instead of
// its own.
constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr int kZlibMemoryLevel = 8;

}  // namespace

Bytes WrapLz4(ByteSpan messagePack) {
  if (messagePack.size() < kMinWrappedSize) return {messagePack.begin(), messagePack.end()};
  if (messagePack.size() > LZ4_MAX_INPUT_SIZE) throw std::length_error("Too many bytes for one LZ4 block");

  const int plainSize = static_cast<int>(messagePack.size());
  std::string block(LZ4_compressBound(plainSize), '\0');
  block.resize(
      LZ4_compress_default(AsText(messagePack).data(), block.data(), plainSize, static_cast<int>(block.size())));

  MessagePackWriter writer;
  writer.WriteWideExtensionHeader(kLz4Extension, kLengthFieldSize + block.size());
  writer.WriteWideInt32(plainSize);
  writer.WriteRaw(AsBytes(block));
  return writer.Take();
}

Bytes UnwrapLz4(ByteSpan bytes, size_t maxSize) {
  MessagePackReader outer(bytes);
  if (bytes.empty() || outer.PeekType() != MessagePackType::Extension) return {bytes.begin(), bytes.end()};
  const MessagePackExtension extension = outer.ReadExtension();
  if (extension.type != kLz4Extension) return {bytes.begin(), bytes.end()};

  MessagePackReader inner(extension.body);
  const int64_t declared = inner.ReadInteger(sizeof(int64_t), true);
  const ByteSpan block = inner.rest();
  const size_t limit = std::min({maxSize, block.size() * kBestLz4Ratio, size_t{LZ4_MAX_INPUT_SIZE}});
  if (declared < 0 || static_cast<size_t>(declared) > limit) throw ValueError("LZ4: impossible length");

  Bytes plain(declared);
  const int size = LZ4_decompress_safe(AsText(block).data(), reinterpret_cast<char*>(plain.data()),
                                       static_cast<int>(block.size()), static_cast<int>(declared));
  // A block that decodes cleanly but to fewer bytes than declared is refused as well as one that
  // LZ4 rejects with a negative result.
  if (size != declared) throw ValueError("LZ4: damaged block");
  return plain;
}

Bytes Gzip(ByteSpan plain) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kZlibMemoryLevel, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::bad_alloc();
  }
  Bytes packed(deflateBound(&stream, plain.size()));
  stream.next_in = plain.data();
  stream.avail_in = plain.size();
  stream.next_out = packed.data();
  stream.avail_out = packed.size();
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

std::optional<Bytes> Gunzip(ByteSpan packed, size_t maxSize) {
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) throw std::bad_alloc();
  stream.next_in = packed.data();
  stream.avail_in = packed.size();

  Bytes plain;
  std::array<uint8_t, 1 << 14> chunk;
  int status = Z_OK;
  // Input that is cut short ends the loop with a status other than Z_STREAM_END. The size test
  // lets the result pass the limit by at most one chunk before unpacking stops.
  while (status == Z_OK && plain.size() <= maxSize) {
    stream.next_out = chunk.data();
    stream.avail_out = chunk.size();
    status = inflate(&stream, Z_NO_FLUSH);
    plain.insert(plain.end(), chunk.data(), stream.next_out);
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END || plain.size() > maxSize) return std::nullopt;
  return plain;
}

uint32_t Crc32(ByteSpan bytes, uint32_t soFar) {
  // zlib answers a null pointer with the initial checksum, so an empty span could otherwise reset
  // a running value.
  return bytes.empty() ? soFar : static_cast<uint32_t>(crc32_z(soFar, bytes.data(), bytes.size()));
}

}  // namespace jorvel
