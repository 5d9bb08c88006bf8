#include "support/gl_refusals.h"

#include <epoxy/gl.h>

#include "engine/render/gl/gpu.h"

namespace jorvel {

GlRefusal::GlRefusal(Of what) : mUse(what == Of::Reads ? GL_PIXEL_PACK_BUFFER : GL_PIXEL_UNPACK_BUFFER) {
  Gpu::Get();
  constexpr GLsizeiptr kBytes = 4;
  glGenBuffers(1, &mBuffer);
  glBindBuffer(mUse, mBuffer);
  glBufferData(mUse, kBytes, nullptr, GL_STREAM_DRAW);
}

GlRefusal::~GlRefusal() {
  glBindBuffer(mUse, 0);
  glDeleteBuffers(1, &mBuffer);
}

void GlRefusal::LeaveAnErrorUnasked() {
  Gpu::Get();
  glEnable(GL_NONE);
}

}  // namespace jorvel
