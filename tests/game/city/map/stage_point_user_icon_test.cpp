#include "game/city/map/camera/city_camera.h"
#include "game/city/map/camera/raycast_listener.h"
#include "game/city/map/points/city_stage_point.h"
#include "game/core/variables/variables.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

class StagePointUserIconTest : public ScreenTest {};

// The map reads taps straight from the screen, also through a popup: a second tap where the icon lies must not stack
// a second info popup on the first.
TEST_F(StagePointUserIconTest, AnotherPlayersIconOpensTheirInfoOnceUntilItCloses) {
  const Ref<CityStagePoint> point = Instantiate<CityStagePoint>("city/points/CityStagePoint");
  const Ref<Variables> balloon = Instantiate<Variables>(Key::StageUserBalloon);
  const Ref<CityCamera> camera = SceneObject::Create("Camera")->AddComponent<CityCamera>();
  Data::User::UserInfoOther other;
  other.FriendID = "F0001";
  other.UserName = "Nessly";
  point->CanOpenDialog = true;
  point->SetItemIcon(balloon, other, {0, 3, 0});
  // The icon's frame, beside the point's own tap zones.
  Ref<CityCameraRaycastEventListener> listener;
  for (const Ref<CityCameraRaycastEventListener>& each :
       point->GetComponentsInChildren<CityCameraRaycastEventListener>(true)) {
    if (each->sceneObject().name() == "Frame") listener = each;
  }
  ASSERT_TRUE(listener);

  listener->OnRaycastExit(camera.get());
  UntilPopup(Key::UserInfoPopup);
  listener->OnRaycastExit(camera.get());
  Settle();
  EXPECT_EQ(OpenPopups().size(), 1u);

  Tap("Window/BtnClose");
  Settle();
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_TRUE(StepUntil([&point] { return point->CanOpenDialog; }));
  listener->OnRaycastExit(camera.get());
  UntilPopup(Key::UserInfoPopup);
  EXPECT_EQ(OpenPopups().size(), 1u);
}

}  // namespace
}  // namespace jorvel
