// My room's album, opened from photo mode, leads back into photo mode as the player framed it.
#include "game/city/map/city_controller.h"
#include "game/photo/photogram_controller.h"
#include "support/launch_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

using Framing = CityController::PhotogramFraming;

class AlbumFromPhotoModeTest : public LaunchTest {
 protected:
  static Ref<CityController> Map() {
    const auto maps = SceneObject::FindAllOfType<CityController>();
    return maps.empty() ? nullptr : maps.front();
  }

  // The turn of the city's ring, which puts the stage in view before the camera.
  static float RingAngle() { return Map()->StageRoot()->localEulerAngles().y; }

  // The city of a player who has photo mode, in photo mode.
  void OpenPhotoMode() {
    Launch();
    Play("include " + (SourceDir() / "tests/playthroughs/steps/into_city.drive").string() +
         "\nprogress 1001046\ngoto City\nuntil state City\nsettle"
         "\ntap Left/Photograph/Button\nuntil node Frame/Back\nwait 2");
  }

  // Frames a shot of its own: a few stages back and between two, nearer, and lower.
  Framing FrameAShot() {
    Play("drag 250 700 450 700\nwait 5");
    Map()->PhotogramCtrl()->SetPinchValue(0.3f);
    Play("drag 345 500 345 800\nwait 2");
    const std::optional<Framing> framing = Map()->CurrentPhotogramFraming();
    EXPECT_TRUE(framing);
    return framing.value_or(Framing());
  }

  static void ExpectFramedAs(const Framing& expected) {
    const std::optional<Framing> framing = Map() ? Map()->CurrentPhotogramFraming() : std::nullopt;
    ASSERT_TRUE(framing) << "not in photo mode";
    EXPECT_NEAR(framing->scrollPage, expected.scrollPage, 0.01f);
    EXPECT_NEAR(framing->zoom, expected.zoom, 0.01f);
    EXPECT_NEAR(framing->cameraHeight, expected.cameraHeight, 0.01f);
    EXPECT_NEAR(framing->partnerStage, expected.partnerStage, 0.5f);
    EXPECT_EQ(framing->startStage, expected.startStage);
  }
};

// The room's Back from the album button, and the back key, return to photo mode framed as it was; leaving photo mode
// then puts the partner back at the stage where it began, as it always does.
TEST_F(AlbumFromPhotoModeTest, TheAlbumsBackReturnsToPhotoModeFramedAsItWas) {
  OpenPhotoMode();
  const Framing framed = FrameAShot();
  const float ring = RingAngle();
  EXPECT_NE(framed.scrollPage, framed.startStage) << "the shot looks where photo mode began";
  for (const char* leave : {"tap SafeArea/Back", "back"}) {
    SCOPED_TRACE(leave);
    Play("tap PhotographFocus/Album\nuntil state Collection\nwait 2\n" + std::string(leave) +
         "\nuntil state City\nuntil node Frame/Back\nwait 2");
    ExpectFramedAs(framed);
    EXPECT_NEAR(RingAngle(), ring, 0.01f);
  }
  Play("tap Frame/Back\nuntil node Left/Photograph/Button\nsettle");
  ASSERT_TRUE(Map());
  EXPECT_FALSE(Map()->CurrentPhotogramFraming());
  EXPECT_EQ(Map()->ScrollPage, framed.startStage);
}

// A room entered from the city, after photo mode was left, leads back to the city.
TEST_F(AlbumFromPhotoModeTest, ARoomEnteredFromTheCityLeadsBackToTheCity) {
  OpenPhotoMode();
  Play(
      "tap Frame/Back\nuntil node Left/Photograph/Button\nsettle\ntap Contents/MyRoom/Button\nuntil state Collection"
      "\nuntil popup TutorialImagePopup\ntap BtnOK\nwait 2\ntap SafeArea/Back\nuntil state City\nsettle\nuntil node "
      "Left/Photograph/Button");
  ASSERT_TRUE(Map());
  EXPECT_FALSE(Map()->CurrentPhotogramFraming());
}

}  // namespace
}  // namespace jorvel
