// The MD5 digest of a text or a number, computed once.
#pragma once

#include <string>

#include "engine/base/bytes.h"

namespace jorvel {

class QTXMD5 {
 public:
  explicit QTXMD5(std::string_view text);
  // Of its four bytes, the lowest first.
  explicit QTXMD5(int32_t number);

  const Bytes& Hash() const { return mHashBytes; }
  // 32 lower-case hexadecimal digits.
  std::string ToString() const;

 private:
  Bytes mHashBytes;
};

}  // namespace jorvel
