// A sound, kept as its file (Ogg Vorbis or WAV) and decoded only while it is heard. Its stored form is `data: <bytes>`.
#pragma once

#include <optional>

#include "engine/prefab/asset.h"

namespace jorvel {

class AudioClip : public Asset {
 public:
  static constexpr std::string_view kKind = "sound";
  static std::shared_ptr<AudioClip> Load(const Value& value, AssetSource& source);

  explicit AudioClip(Bytes file) : mFile(std::make_shared<const Bytes>(std::move(file))) {}

  // In seconds. 0 for a file that cannot be read, which logs a warning once.
  double length() const;
  const std::shared_ptr<const Bytes>& file() const { return mFile; }

 private:
  std::shared_ptr<const Bytes> mFile;
  mutable std::optional<double> mLength;
};

}  // namespace jorvel
