#include "game/photo/photograph_generator.h"

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "support/content_test.h"

namespace jorvel {
namespace {

constexpr Color32 kRed{230, 40, 40, 255};

class PhotographGeneratorTest : public ContentTest {
 protected:
  PhotographGeneratorTest() {
    mGenerator = Instantiate(AddressableKeyEnum::PhotoGenerator)->GetComponent<PhotographGenerator>();
    EXPECT_TRUE(StepUntil([this] { return !mGenerator->IsBusy(); }));
  }

  std::shared_ptr<Texture> Frame(int frameId, Color background = Color::White()) {
    const auto shot = std::make_shared<Texture>(Bitmap(64, 64, kRed));
    return Finish(mGenerator->PhotographAsync(shot, frameId, {512, 512}, background));
  }

  Ref<PhotographGenerator> mGenerator;
};

TEST_F(PhotographGeneratorTest, TheShotFillsAPictureOfTheMainSizeAndTheCanvasIsPutAwayAgain) {
  const Ref<SceneObject> camera = mGenerator->GetComponentInChildren<Camera>(true)->sceneObject();
  camera->SetActive(false);
  const std::shared_ptr<Texture> picture = Frame(0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 512);
  EXPECT_EQ(picture->height(), 512);
  EXPECT_EQ(picture->ReadPixels().Pixel(256, 256), kRed);
  // What was off before the run is off again, and the camera renders nothing more.
  EXPECT_FALSE(camera->activeSelf());
  EXPECT_FALSE(mGenerator->GetComponentInChildren<Camera>(true)->enabled());
}

TEST_F(PhotographGeneratorTest, AFrameThatCannotBeHadLeavesThePictureBareAndAnUnknownOneIsAnError) {
  // The frame's atlas does not load: the picture has no frame, and is made all the same.
  EXPECT_TRUE(Frame(40001));
  const auto shot = std::make_shared<Texture>(Bitmap(64, 64, kRed));
  EXPECT_THROW(Finish(mGenerator->PhotographAsync(shot, 12345, {512, 512}, Color::White())), std::invalid_argument);
  EXPECT_FALSE(Finish(mGenerator->PhotographAsync(nullptr, 0, {512, 512}, Color::White())));
}

}  // namespace
}  // namespace jorvel
