#include "game/native/qtx_md5.h"

#include "engine/codec/byte_text.h"
#include "engine/codec/crypto.h"

namespace jorvel {

QTXMD5::QTXMD5(std::string_view text) : mHashBytes(Md5(AsBytes(text))) {}

QTXMD5::QTXMD5(int32_t number) {
  Bytes bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(number >> shift));
  mHashBytes = Md5(bytes);
}

std::string QTXMD5::ToString() const { return ToHex(mHashBytes); }

}  // namespace jorvel
