#include "engine/render/gl/shaders.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <array>

#include "engine/render/gl/gl_surface.h"

namespace jorvel {
namespace {

// Each corner as projected: GL cuts what lies before the near plane or beyond the far one, as `LiesWhereDrawn`
// (projected_quads.h) says, and nothing clamps depth.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aEdge;
out vec2 vUv;
out vec4 vColor;
out vec2 vEdge;
void main() {
  gl_Position = aPosition;
  vUv = aUv;
  vColor = aColor;
  vEdge = aEdge;
})";

// Every colour in these shaders is premultiplied, but for uColor. A software renderer pays for each instruction at
// each pixel, so every material has a program of its own, and one without a texture samples nothing.
constexpr const char* kFragmentInputs = R"(
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uAmount;
in vec2 vUv;
in vec4 vColor;
in vec2 vEdge;
out vec4 oColor;
)";

constexpr const char* kPlain = "oColor = TEXEL;";

constexpr const char* kTinted = "oColor = TEXEL * vColor;";

constexpr const char* kMaskShape = "if (TEXEL.a < 0.5) discard; oColor = vec4(0);";

constexpr const char* kGreyscale = R"(
  vec4 c = TEXEL * vColor;
  oColor = vec4(mix(c.rgb, vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114))), uAmount), c.a);)";

constexpr const char* kSolidColor = R"(
  vec4 c = TEXEL * vColor;
  oColor = vec4(mix(c.rgb, uColor.rgb * c.a, uColor.a), c.a);)";

constexpr const char* kBacked = R"(
  vec4 c = TEXEL;
  oColor = vec4(c.rgb + uColor.rgb * (1.0 - c.a), 1) * vColor;)";

constexpr const char* kMaskFade = R"(
  const float softness = 0.05;
  float cover = clamp((TEXEL.a - uAmount * (1.0 + softness)) / softness + 1.0, 0.0, 1.0);
  oColor = vec4(uColor.rgb, 1) * (uColor.a * vColor.a * cover);)";

constexpr const char* kEvenFade = "oColor = vec4(uColor.rgb, 1) * (uColor.a * vColor.a * (1.0 - uAmount));";

constexpr const char* kDistanceField = R"(
  float field = TEXEL.a;
  float ramp = max(length(vec2(dFdx(field), dFdy(field))), 0.002) + vEdge.y;
  oColor = vColor * clamp((field - vEdge.x) / ramp + 0.5, 0.0, 1.0);)";

constexpr const char* kBlur = R"(
  vec2 stride = 0.25 * uAmount / vec2(textureSize(uTexture, 0));
  float level = log2(max(0.25 * uAmount, 1.0));
  vec4 sum = vec4(0);
  for (int y = -2; y <= 2; ++y) {
    for (int x = -2; x <= 2; ++x) {
      sum += float((3 - abs(x)) * (3 - abs(y))) * textureLod(uTexture, vUv + vec2(x, y) * stride, level);
    }
  }
  oColor = sum / 81.0 * vColor;)";

// What nearly every screen draws with. Each program that the software renderer compiles holds on to its code.
constexpr std::array kCommonBodies{kPlain, kTinted, kMaskShape};

const char* BodyFor(const DrawState& state, bool tinted) {
  if (state.purpose != DrawState::Purpose::Paint) return kMaskShape;
  switch (state.shader) {
    case Shader::Default:
    case Shader::Additive: return tinted ? kTinted : kPlain;
    case Shader::Greyscale: return kGreyscale;
    case Shader::SolidColor: return kSolidColor;
    case Shader::Backed: return kBacked;
    case Shader::MaskFade: return state.material->mask ? kMaskFade : kEvenFade;
    case Shader::DistanceField: return kDistanceField;
    case Shader::Blur: return kBlur;
  }
  return kPlain;
}

void AttachShader(GLuint program, GLenum stage, std::string_view source) {
  const std::string whole =
      fmt::format("#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n{}", source);
  const char* text = whole.c_str();
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  glAttachShader(program, shader);
  glDeleteShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return;
  char reason[256] = "";
  glGetShaderInfoLog(shader, sizeof reason, nullptr, reason);
  const std::string_view lines = reason;
  throw GraphicsError(fmt::format("cannot draw: a shader was refused ({})", lines.substr(0, lines.find('\n'))));
}

}  // namespace

unsigned CompileProgram(std::string_view vertexSource, std::string_view fragmentSource) {
  const GLuint program = glCreateProgram();
  try {
    AttachShader(program, GL_VERTEX_SHADER, vertexSource);
    AttachShader(program, GL_FRAGMENT_SHADER, fragmentSource);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) throw GraphicsError("cannot draw: a shader program does not link");
  } catch (const GraphicsError&) {
    // The next draw that needs it compiles it again: nothing of this one is kept.
    glDeleteProgram(program);
    throw;
  }
  return program;
}

const Shaders::Program& Shaders::ProgramFor(const char* body, bool textured) {
  Program& program = mPrograms[{body, textured}];
  if (program.id == 0) {
    // The bias keeps the sharp level until the picture is halved, which is as far as a bilinear filter stays smooth.
    const char* texel = textured ? "texture(uTexture, vUv, -0.5)" : "vec4(1)";
    program.id = CompileProgram(kVertexShader,
                                fmt::format("#define TEXEL {}\n{}void main() {{ {} }}", texel, kFragmentInputs, body));
    program.color = glGetUniformLocation(program.id, "uColor");
    program.amount = glGetUniformLocation(program.id, "uAmount");
  }
  return program;
}

void Shaders::CompileCommon() {
  for (const char* body : kCommonBodies) {
    for (const bool textured : {true, false}) ProgramFor(body, textured);
  }
}

void Shaders::Use(const BatchList::Batch& batch) {
  const DrawState& state = batch.state;
  const Program& program = ProgramFor(BodyFor(state, batch.tinted), state.sampled() != nullptr);
  glUseProgram(program.id);
  if (const Material* material = state.material) {
    glUniform4f(program.color, material->color.r, material->color.g, material->color.b, material->color.a);
    glUniform1f(program.amount, state.shader == Shader::Blur ? material->amount : Clamp01(material->amount));
  }
}

}  // namespace jorvel
