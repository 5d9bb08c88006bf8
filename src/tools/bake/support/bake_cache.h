// Keeps what is slow to make, such as pictures and sound, under a digest of all that it was made from.
// Any number of threads and bakers may share one folder, and it may be deleted at any time.
#pragma once

#include <filesystem>
#include <functional>

#include "engine/base/value.h"

namespace jorvel {

class CacheKey {
 public:
  // Raise a converter's version whenever it makes something else from the same inputs.
  CacheKey(std::string_view converter, int version);

  CacheKey& Add(std::string_view input);
  const std::string& text() const { return mText; }

 private:
  std::string mText;
};

class BakeCache {
 public:
  explicit BakeCache(std::filesystem::path folder) : mFolder(std::move(folder)) {}

  // Calls `make` unless its result is kept and intact.
  Value Get(const CacheKey& key, const std::function<Value()>& make) const;

 private:
  std::filesystem::path mFolder;
};

}  // namespace jorvel
