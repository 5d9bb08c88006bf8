// The LZ4 wrapper of MessagePack bodies, gzip, and the CRC-32 that goes with it.
#pragma once

#include <optional>

#include "engine/base/bytes.h"

namespace jorvel {

inline constexpr size_t kDefaultMaxUnpackedSize = size_t{64} << 20;

// A body of 64 bytes or more becomes a MessagePack extension of type 99: its length, then one LZ4 block.
// A shorter one stays as it is.
Bytes WrapLz4(ByteSpan messagePack);
// Bytes that do not start with that extension are returned as they are. Throws ValueError on a damaged block.
Bytes UnwrapLz4(ByteSpan bytes, size_t maxSize = kDefaultMaxUnpackedSize);

Bytes Gzip(ByteSpan plain);
// Empty when the bytes are damaged, cut short, or would unpack to more than `maxSize`.
std::optional<Bytes> Gunzip(ByteSpan packed, size_t maxSize = kDefaultMaxUnpackedSize);

// Pass the result so far to continue over more bytes.
uint32_t Crc32(ByteSpan bytes, uint32_t soFar = 0);

}  // namespace jorvel
