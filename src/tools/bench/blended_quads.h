// What a painted frame is held against: full-screen quads drawn by bare GL, each sampling a picture and blended over
// the one before, as the least that a screen of layered pictures could cost.
#pragma once

#include "engine/base/math.h"

namespace jorvel {

class RenderTexture;

class BlendedQuads {
 public:
  // Its objects go with the GL context.
  explicit BlendedQuads(int count);

  // Clears the target, draws the quads over it and waits until they are drawn.
  void Draw(const RenderTexture& target) const;

 private:
  int mCount;
  unsigned mProgram = 0;
  unsigned mTexture = 0;
  unsigned mVertexArray = 0;
};

}  // namespace jorvel
