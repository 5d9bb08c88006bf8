/*
 * Turns ordinary GL calls into recorded errors, by binding a buffer of four bytes for pixel
 * transfers or by giving a texture a format that cannot be drawn into.
 */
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
  // GL_NONE names no capability, so GL records GL_INVALID_ENUM, which stays until somebody calls
  // glGetError.
  glEnable(GL_NONE);
}

void GlRefusal::RefuseDrawingInto(const Texture& picture) {
  // The call below relies on this to leave the picture's texture bound.
  Gpu::Get().Send(picture);
  // Shared exponents, which GL samples but never draws into.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB9_E5, picture.width(), picture.height(), 0, GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV,
               nullptr);
}

}  // namespace jorvel
