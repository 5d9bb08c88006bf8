// How much the engine adds to the cost of drawing: a whole frame of moving sprites, against the same quads in one
// bare draw call.

#include <epoxy/gl.h>

#include <chrono>
#include <random>

#include "engine/render/camera.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "tools/bench/benchmark.h"

namespace jorvel {
namespace {

// The camera's half height is half of this height, so one world unit is one pixel and the places
// drawn in BuildScene are pixels from the centre.
constexpr Vector2Int kScreen{540, 1080};
constexpr int kSpriteCount = 2000;
constexpr int kSpriteSide = 32;
constexpr int kRounds = 400;

Bitmap SoftDisc() {
  Bitmap disc(kSpriteSide, kSpriteSide);
  for (int y = 0; y < kSpriteSide; ++y) {
    for (int x = 0; x < kSpriteSide; ++x) {
      // Distance of the pixel's centre from the disc's, in radii. Alpha is 1 at half a radius and
      // still about 0.13 in the corner pixels, where the distance is 1.37.
      const float distance = glm::length((Vector2(x, y) + 0.5f) / (kSpriteSide / 2.0f) - 1.0f);
      disc.SetPixel(x, y, Color32::From({1, distance, 0.3f, 1.5f - distance}));
    }
  }
  return disc;
}

// Returns where the sprites start. None ever leaves the screen, so none is culled.
std::vector<Vector2> BuildScene(const Bitmap& picture) {
  const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
  camera->SetOrthographicSize(kScreen.y / 2.0f);
  camera->transform().SetLocalPosition({0, 0, -10});

  // The seed is fixed, so that runs lay out the same scene.
  std::mt19937 generator(1);
  const auto randomPlace = [&] {
    std::uniform_real_distribution<float> share(-0.5f, 0.5f);
    // The sprite's side is taken off the range: x stays within 254 of the centre, and 16 more for
    // half a sprite just meets the edge at 270.
    return Vector2{share(generator), share(generator)} * Vector2(kScreen - kSpriteSide);
  };
  const auto sprite = Sprite::Create(std::make_shared<Texture>(picture));
  std::vector<Vector2> places;
  for (int i = 0; i < kSpriteCount; ++i) {
    const Ref<SpriteRenderer> renderer = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    renderer->SetSprite(sprite);
    const Vector2 start = places.emplace_back(randomPlace());
    // Each axis moves at most 20 towards a second valid place, so the end stays between two places
    // on the screen. From x 250 towards -100, the sprite turns at 230.
    const Vector2 end = start + glm::clamp(randomPlace() - start, -20.0f, 20.0f);
    renderer->transform().SetLocalPosition({start, 0});
    renderer->transform().TweenLocalMove({end, 0}, 1).Loops(Tween::kForever, LoopType::Yoyo);
  }
  return places;
}

// The least that GL needs for those quads. Its objects go with the context.
class BareQuads {
 public:
  // Needs the engine's GL context to be current. The picture is taken by value because it is
  // premultiplied here, while the caller's stays as it was.
  BareQuads(Bitmap picture, const std::vector<Vector2>& places) {
    mProgram = CompileProgram(
        "layout(location = 0) in vec4 a; out vec2 uv; void main() { gl_Position = vec4(a.xy, 0, 1); uv = a.zw; }",
        "uniform sampler2D t; in vec2 uv; out vec4 color; void main() { color = texture(t, uv); }");

    picture.Premultiply();
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSpriteSide, kSpriteSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.Row(0));
    // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps: without this line
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    std::vector<Vector4> vertices;
    std::vector<GLuint> indices;
    for (const Vector2& place : places) {
      // The indices go in before the quad's own vertices, so the size is still its first vertex:
      // the second quad gets 4 5 6 4 6 7.
      for (GLuint corner : {0, 1, 2, 0, 2, 3}) indices.push_back(vertices.size() + corner);
      for (const Vector2& uv : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
        // From pixels about the centre to clip space: a right edge at 254 + 16 = 270 becomes 270 *
        // 2 / 540 = 1.
        vertices.emplace_back((place + (uv - 0.5f) * Vector2(kSpriteSide)) * 2.0f / Vector2(kScreen), uv);
      }
    }
    glGenVertexArrays(1, &mVertexArray);
    // Bound before the buffers are filled, since the vertex array records the index buffer and the
    // attribute's source. Draw then binds it alone.
    glBindVertexArray(mVertexArray);
    FillBuffer(GL_ARRAY_BUFFER, std::as_bytes(std::span(vertices)));
    FillBuffer(GL_ELEMENT_ARRAY_BUFFER, std::as_bytes(std::span(indices)));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  }

  void Draw() const {
    glViewport(0, 0, kScreen.x, kScreen.y);
    glUseProgram(mProgram);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glBindVertexArray(mVertexArray);
    glDrawElements(GL_TRIANGLES, kSpriteCount * 6, GL_UNSIGNED_INT, nullptr);
  }

 private:
  // Leaves the buffer bound, as the attribute pointer and the vertex array need.
  static void FillBuffer(GLenum kind, std::span<const std::byte> bytes) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(kind, buffer);
    glBufferData(kind, bytes.size(), bytes.data(), GL_STATIC_DRAW);
  }

  GLuint mProgram = 0;
  GLuint mTexture = 0;
  GLuint mVertexArray = 0;
};

void MeasureSprites(BenchReport& report) {
  Engine engine({.screenSize = kScreen});
  Gpu& gpu = Gpu::Get();
  const RenderTexture target(kScreen.x, kScreen.y);
  const Bitmap picture = SoftDisc();
  const BareQuads bare(picture, BuildScene(picture));

  // The engine's own part, which the main thread does alone before the GPU is given anything. It is slight beside
  // the rasterising, which swings with the machine's load, and is what the engine can cut.
  ScreenFrame built;
  std::vector<double> engineTimes;
  const auto frame = [&] {
    const auto start = std::chrono::steady_clock::now();
    // The clock moves by one fixed step however long the frame took, so the tweens advance alike
    // on a slow machine and a fast one.
    engine.Step(Engine::kFixedStep, Time::realTime() + Engine::kFixedStep);
    RenderSystem::Get().BuildScreen(kScreen, built);
    engineTimes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    RenderSystem::Get().PaintScreen(built, {&target});
    // GL may only queue the work; waiting for it here brings the rasterising into the measured
    // time.
    gpu.Finish();
  };
  const auto floor = [&] {
    gpu.ClearAll({&target}, Color::Black());
    bare.Draw();
    gpu.Finish();
  };
  const std::vector<double> times = MedianMilliseconds(kRounds, {frame, floor});
  report.Add("sprites_ms", times[0]);
  report.Add("sprites_floor_ms", times[1]);
  report.Add("sprites_ratio", times[0] / times[1]);
  report.Add("sprites_draw_calls", RenderSystem::Get().stats().drawCalls);
  // Puts just the median in its place, without a full sort. The index comes from the number of
  // frames recorded, not from kRounds.
  std::ranges::nth_element(engineTimes, engineTimes.begin() + engineTimes.size() / 2);
  report.Add("sprites_engine_ms", engineTimes[engineTimes.size() / 2]);
}

const Benchmark kSprites("sprites", "a frame of 2,000 tweened sprites, against one bare draw call", MeasureSprites);

}  // namespace
}  // namespace jorvel
