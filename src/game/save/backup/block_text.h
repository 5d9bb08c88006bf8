// A block of the server backup is a record as compressed MessagePack, written in upper-case hexadecimal.
#pragma once

#include "engine/base/log.h"
#include "engine/codec/byte_text.h"
#include "engine/codec/record.h"

namespace jorvel {

template <class Block>
std::string ToBlockText(const Block& block) {
  return ToUpperHex(ToLz4MessagePack(block));
}

// Null when the text is no such block. Either case is read, and a last digit without a partner is ignored.
template <class Block>
std::shared_ptr<Block> FromBlockText(std::string_view text) {
  try {
    const std::optional<Bytes> bytes = FromHex(text.substr(0, text.size() / 2 * 2));
    if (!bytes) throw ValueError("it is not hexadecimal");
    return std::make_shared<Block>(FromLz4MessagePack<Block>(*bytes));
  } catch (const ValueError& error) {
    Log::Warning("A backup block cannot be read: {}", error.what());
    return nullptr;
  }
}

}  // namespace jorvel
