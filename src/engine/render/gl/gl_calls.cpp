/*
 * Drains the current context's error flags into one line of text, and clears a texture by way of a
 * framebuffer that lasts for that call alone. The clear asks for no errors itself, so one that it
 * raises waits for the next `TakeErrors`.
 */
#include "engine/render/gl/gl_calls.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

namespace jorvel {
namespace {

// GL's name for an error that it records.
const char* NameOf(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_CONTEXT_LOST: return "GL_CONTEXT_LOST";
    default: return "an error of its own";
  }
}

}  // namespace

std::string TakeErrors() {
  // Bounds the loop, which a lost context that never answers GL_NO_ERROR would otherwise keep
  // going forever.
  constexpr int kErrorKinds = 7;
  std::string errors;
  for (int kind = 0; kind < kErrorKinds; ++kind) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    errors += fmt::format("{}{}", errors.empty() ? "" : ", ", NameOf(error));
  }
  return errors;
}

void ClearWhole(unsigned name, Color color) {
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  GLboolean writes[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, writes);
  const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
  unsigned framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
  // Scissor and colour mask both restrict glClear, so either could leave part of the texture
  // unwritten.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Not put back afterwards: a later clear sets its own colour, as `Gpu::ClearColor` does.
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(writes[0], writes[1], writes[2], writes[3]);
  if (scissored) glEnable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glDeleteFramebuffers(1, &framebuffer);
}

}  // namespace jorvel
