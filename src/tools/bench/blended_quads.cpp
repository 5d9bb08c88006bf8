/*
 * Draws a chosen number of full-screen textured quads with plain GL calls. The constructor
 * compiles the shaders, uploads one half-transparent picture and stores the vertices of all the
 * quads in one buffer; Draw sets the state that it relies on, issues the calls and waits for them.
 */
#include "tools/bench/blended_quads.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/render/bitmap.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/render_texture.h"

namespace jorvel {
namespace {

constexpr int kPictureSide = 256;

// Half see-through, so that each quad blends with what lies below.
Bitmap Picture() {
  Bitmap picture(kPictureSide, kPictureSide);
  for (int y = 0; y < kPictureSide; ++y) {
    for (int x = 0; x < kPictureSide; ++x) {
      // Pixel (128, 0) is (0.5, 0, 0.5, 0.5) here, and about (0.25, 0, 0.25, 0.5) once
      // premultiplied.
      picture.SetPixel(x, y, Color32::From({x / float(kPictureSide), y / float(kPictureSide), 0.5f, 0.5f}));
    }
  }
  picture.Premultiply();
  return picture;
}

}  // namespace

BlendedQuads::BlendedQuads(int count) : mCount(count) {
  // The result is not used; the call comes first because the GL calls below need a context.
  Gpu::Get();
  mProgram = CompileProgram(
      "layout(location = 0) in vec2 a; out vec2 uv; void main() { gl_Position = vec4(a, 0, 1); uv = a * 0.5 + 0.5; }",
      "uniform sampler2D t; in vec2 uv; out vec4 color; void main() { color = texture(t, uv); }");
  const Bitmap picture = Picture();
  glGenTextures(1, &mTexture);
  glBindTexture(GL_TEXTURE_2D, mTexture);
  // Reads all 256 rows from the address of row 0, so they must lie in memory without gaps.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPictureSide, kPictureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.Row(0));
  // There is one mipmap level; the default minifying filter expects more and would leave the
  // texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

  std::vector<Vector2> corners;
  for (int quad = 0; quad < count; ++quad) {
    for (const Vector2& corner :
         {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, -1), Vector2(1, 1), Vector2(-1, 1)}) {
      corners.push_back(corner);
    }
  }
  GLuint buffer = 0;
  glGenVertexArrays(1, &mVertexArray);
  glBindVertexArray(mVertexArray);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // The buffer's name is not kept: the attribute pointer set below ties the buffer to the vertex
  // array, which is all that Draw binds.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Vector2)), corners.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
}

void BlendedQuads::Draw(const RenderTexture& target) const {
  Gpu& gpu = Gpu::Get();
  // Cleared, and left bound for the calls below.
  gpu.ClearAll({&target}, Color::Black());
  // A scissor, stencil test or color mask left over from other drawing could drop pixels and make
  // the quads look cheaper.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, target.width(), target.height());
  glUseProgram(mProgram);
  glBindTexture(GL_TEXTURE_2D, mTexture);
  glBindVertexArray(mVertexArray);
  // One draw call a quad, as separate layers of a screen would be.
  for (int quad = 0; quad < mCount; ++quad) glDrawArrays(GL_TRIANGLES, quad * 6, 6);
  // Without this wait a timer around Draw would measure little more than the issuing of the
  // commands.
  gpu.Finish();
}

}  // namespace jorvel
