/*
 * Drives a city camera with queued touches and checks what its raycast reports in city mode and in
 * photo mode. The fixture builds a perspective camera and two box targets, then waits until the
 * camera stands in city mode and can change mode. Each touch helper queues one event and steps
 * frames, so its effects are in place before the next statement. Listeners append to three lists
 * that are not cleared within a test, so checks after a switch to photo mode also count what the
 * city part left there.
 */
#include "game/city/map/camera/city_camera.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/city/map/camera/raycast_listener.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

using Mode = CityObject::StateMode;

// A camera in front of two tappable boxes, as the map stands: the ring 22 units ahead, 5.1 below.
class CityCameraTest : public EngineTest {
 protected:
  CityCameraTest() {
    const Ref<SceneObject> eye = SceneObject::Create("LookAt");
    eye->AddComponent<Camera>()->SetOrthographic(false);
    mCamera = eye->AddComponent<CityCamera>();
    CitySetting::LookAtSetting setting;
    // The targets at z -95 are 22 units ahead of this position, and a test expects the camera to
    // end up exactly here.
    setting.m_CityDefaultPosition = {0, 5.1f, -117};
    mCamera->SetSetting(setting);
    mCamera->RestoredSetting();
    mFront = MakeTarget("Front", {0, 0, -95});
    mSide = MakeTarget("Side", {6.6f, 0, -94.8f});
    mCamera->OnFinishHitRaycast().Subscribe([this](Ref<Collider> collider) { finished.push_back(collider); });
    // A constructor cannot use the fatal ASSERT macros, so a failed wait is recorded and the test
    // body still runs.
    EXPECT_TRUE(StepUntil([this] { return mCamera->Mode() == Mode::City && mCamera->CanChangeMode(); }));
    StepFrames();
  }

  Ref<CityCameraRaycastEventListener> MakeTarget(std::string name, Vector3 at) {
    const Ref<SceneObject> target = SceneObject::Create(std::move(name));
    target->transform().SetPosition(at);
    target->AddComponent<BoxCollider>()->SetSize({3, 3, 1});
    const Ref<CityCameraRaycastEventListener> listener = target->AddComponent<CityCameraRaycastEventListener>();
    // The target's name is recorded rather than the listener, so a test can tell which box heard
    // the ray.
    listener->OnEnterRay().Subscribe([this, target] { entered.push_back(target->name()); });
    listener->OnExitRay().Subscribe([this, target] { exited.push_back(target->name()); });
    return listener;
  }

  // Projects through the camera as it stands at the call, so a point must be asked for again after
  // photo mode has changed the zoom.
  Vector2 ScreenOf(const Ref<CityCameraRaycastEventListener>& target) const {
    return Vector2(mCamera->Eye()->WorldToScreenPoint(target->transform().position()));
  }

  void Press(Vector2 at, int finger = 0) {
    Input::Get().QueueTouchDown(finger, at);
    StepFrames();
  }
  void Drag(Vector2 to, int finger = 0) {
    Input::Get().QueueTouchMove(finger, to);
    StepFrames();
  }
  void Release(Vector2 at, int finger = 0) {
    Input::Get().QueueTouchUp(finger, at);
    StepFrames();
  }

  // Leaves the camera in photo mode and ready for touches. A failed ASSERT here returns from this
  // helper only, and the calling test goes on.
  void EnterPhotoMode() {
    // Photo mode sends its zoom once the camera has entered; until then the camera keeps the city's framing.
    mCamera->ChangeMode(Mode::Photogram, true);
    StepFrames(3);
    EXPECT_FALSE(mCamera->CanChangeMode());
    mCamera->OnUpdatePhotogramPinch(0.5f);
    ASSERT_TRUE(StepUntil([this] { return mCamera->CanChangeMode(); }));
    StepFrames();
  }

  Ref<CityCamera> mCamera;
  Ref<CityCameraRaycastEventListener> mFront;
  Ref<CityCameraRaycastEventListener> mSide;
  std::vector<std::string> entered;
  std::vector<std::string> exited;
  std::vector<Ref<Collider>> finished;
};

TEST_F(CityCameraTest, ATapThatBeginsAndEndsOnAnObjectIsHeardByIt) {
  EXPECT_EQ(mCamera->transform().localPosition(), Vector3(0, 5.1f, -117));
  Press(ScreenOf(mFront));
  EXPECT_TRUE(mCamera->IsHittingRaycast());
  // A release 4 pixels from the press still counts as a tap; the next test shows that 11 pixels is
  // too far in the city.
  Release(ScreenOf(mFront) + Vector2(4, 0));
  EXPECT_THAT(entered, testing::ElementsAre("Front"));
  EXPECT_THAT(exited, testing::ElementsAre("Front"));
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0], mFront->GetComponent<Collider>());
  EXPECT_FALSE(mCamera->IsHittingRaycast());
}

TEST_F(CityCameraTest, ADragOfElevenPixelsIsNoTapInTheCityButIsOneInPhotoMode) {
  Press(ScreenOf(mFront));
  Drag(ScreenOf(mFront) + Vector2(11, 0));
  Release(ScreenOf(mFront) + Vector2(11, 0));
  // Entering is told at the press, before it is known whether the touch will be a tap, so a drag
  // leaves an enter without an exit.
  EXPECT_THAT(entered, testing::ElementsAre("Front"));
  EXPECT_TRUE(exited.empty());
  EXPECT_TRUE(finished.empty());
  EXPECT_FALSE(mCamera->IsHittingRaycast());

  EnterPhotoMode();
  Press(ScreenOf(mFront));
  Drag(ScreenOf(mFront) + Vector2(11, 0));
  Release(ScreenOf(mFront) + Vector2(11, 0));
  // The list was still empty after the city drag, so this single entry comes from the photo mode
  // tap.
  EXPECT_THAT(exited, testing::ElementsAre("Front"));
}

TEST_F(CityCameraTest, ASecondFingerCancelsTheTap) {
  Press(ScreenOf(mFront));
  // The second finger goes down while the first is still held; lifting the first over its own
  // target then tells nothing.
  Press(ScreenOf(mSide), 1);
  Release(ScreenOf(mFront));
  EXPECT_TRUE(exited.empty());
  EXPECT_TRUE(finished.empty());
}

TEST_F(CityCameraTest, AReleaseOnAnotherObjectEndsTheTapWithNothingInTheCityAndSilentlyInPhotoMode) {
  Press(ScreenOf(mFront));
  Release(ScreenOf(mSide));
  EXPECT_TRUE(exited.empty());
  ASSERT_EQ(finished.size(), 1u);
  // In the city the end is still announced, but with an empty reference, so subscribers have to
  // expect one.
  EXPECT_FALSE(finished[0]);

  EnterPhotoMode();
  Press(ScreenOf(mFront));
  Release(ScreenOf(mSide));
  // The count stays at the one entry from the city, which shows that photo mode announced nothing
  // for the same gesture.
  EXPECT_EQ(finished.size(), 1u);
}

TEST_F(CityCameraTest, NothingIsToldWhileNotifyingIsOff) {
  mCamera->CanRaycastNotify = false;
  Press(ScreenOf(mFront));
  // The flag silences the listeners only; the camera still tracks that its ray is on a target.
  EXPECT_TRUE(mCamera->IsHittingRaycast());
  Release(ScreenOf(mFront));
  EXPECT_TRUE(entered.empty());
  EXPECT_TRUE(finished.empty());
}

// The landmarks' boxes are plain triggers, no bodies: the view volume itself must notice them. It reaches as deep as
// its settings are sized for, so the ring's far side, behind the centre, is never in frame.
TEST_F(CityCameraTest, TheViewVolumeTakesInATriggerAheadButNotOneBeyondTheRingsCentre) {
  // The flag is shared with both handlers and cleared on exit, so it tells whether the box is in
  // the volume now, not whether it ever was.
  const auto trigger = [](std::string name, Vector3 at) {
    const Ref<SceneObject> object = SceneObject::Create(std::move(name));
    object->transform().SetPosition(at);
    const Ref<BoxCollider> box = object->AddComponent<BoxCollider>();
    box->SetSize({5, 5, 1});
    box->SetTrigger(true);
    auto inView = std::make_shared<bool>(false);
    box->onTriggerEnter.Add(box, [inView](Ref<Collider>) { *inView = true; });
    box->onTriggerExit.Add(box, [inView](Ref<Collider>) { *inView = false; });
    return inView;
  };
  const auto ahead = trigger("Ahead", {0, 5.1f, -80});
  // Both boxes sit at the camera's height and straight ahead, so depth alone separates them: 37
  // units for the first, 177 for this one.
  const auto beyond = trigger("Beyond", {0, 5.1f, 60});
  StepFrames(2);
  EXPECT_TRUE(*ahead);
  EXPECT_FALSE(*beyond);
  EnterPhotoMode();
  StepFrames(2);
  EXPECT_TRUE(*ahead);
  EXPECT_FALSE(*beyond);
}

TEST(CityCameraAspectTest, TheScreensShapeIsMeasuredFromATallPhoneToATablet) {
  EXPECT_NEAR(CityCamera::AspectRatioOf(1125, 2436), 0, 1e-5);
  EXPECT_NEAR(CityCamera::AspectRatioOf(1536, 2048), 1, 1e-5);
  // The scale is linear in width over height: 0.5625 lies between 0.4618 for the phone and 0.75
  // for the tablet, and 0.1007 / 0.2882 gives 0.3494.
  EXPECT_NEAR(CityCamera::AspectRatioOf(1080, 1920), 0.3494f, 1e-4);
}

}  // namespace
}  // namespace jorvel
