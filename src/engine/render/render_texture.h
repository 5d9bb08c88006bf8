// A texture that a camera draws into. Its pixels live only on the GPU, and start transparent.
#pragma once

#include "engine/render/texture.h"

namespace jorvel {

// The pixels of a render texture as they were when asked for. To be polled: they arrive with the next frame.
class ReadBack {
 public:
  bool done() const;
  // Throws before `done()`.
  const Bitmap& pixels() const;

 private:
  friend class RenderTexture;
  explicit ReadBack(Bitmap pixels);

  Bitmap mPixels;
  int64_t mRequestFrame;
};

class RenderTexture final : public Texture {
 public:
  // Throws std::invalid_argument on a size out of range.
  RenderTexture(int width, int height, Sampling sampling = {});

  Bitmap ReadPixels() const override;
  ReadBack RequestReadBack() const { return ReadBack(ReadPixels()); }
};

}  // namespace jorvel
