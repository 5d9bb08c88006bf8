// The AR menu and the AR camera in the running game: where back leads, what the camera says when it cannot start,
// and what a kit that does start offers.
#include "engine/render/sprite_atlas.h"
#include "engine/ui/widgets/slider.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/res_manager.h"
#include "game/master/collection/ar_decoration_datas.h"
#include "game/master/master_tables.h"
#include "game/photo/ar/ar_menu_screen.h"
#include "game/photo/ar/ar_snap_shot_screen.h"
#include "game/photo/ar/instant_track_manager.h"
#include "platform/device/local_device.h"
#include "support/awake.h"
#include "support/launch_test.h"

namespace jorvel {
namespace {

// A kit that starts at once, with a camera that zooms up to `maxZoom`.
class ReadyTracking : public ARTracking {
 public:
  void Start() override {
    camera.maxZoomLevel = maxZoom;
    sdkInitialized.Emit();
    cameraOpened.Emit();
  }
  void Reset() override {}

  float maxZoom = 3;
};

class ARScreensTest : public LaunchTest {
 protected:
  ARScreensTest() {
    Register();
    const Completion<> downloaded;
    AddressablePseudo::Instance().DownloadDependenciesAsObservable({"dl_ar"}).Subscribe({.completed = downloaded});
    Finish(downloaded);
  }

  void OpenMenu() {
    ARMenuScreen::mReturnState() = StateType::Debug;
    Play("goto ARMenu\nuntil state ARMenu\nuntil node Functions/SnapShot");
    Until([] { return !Menu()->IsBusy(); });
  }
  void OpenCamera() {
    OpenMenu();
    Play("tap Functions/SnapShot\nuntil state ARSnapShot\nuntil node Shot/BtnBack\nwait 1");
  }

  static Ref<ARMenuScreen> Menu() { return SceneObject::FindOfType<ARMenuScreen>(); }
  static Ref<ARSnapShotScreen> Camera() { return SceneObject::FindOfType<ARSnapShotScreen>(); }
  // Inactive ones too.
  static SceneObject& InCamera(std::string_view path) { return Camera()->transform().Find(path)->sceneObject(); }
  static bool Cached(AddressableKeyEnum key) {
    return ResManager::Instance().GetAddressableCacheAsset<SpriteAtlas>(key) != nullptr;
  }
};

TEST_F(ARScreensTest, TheMenuLoadsTheDecorationsOnceAndGoesBackWhereItWasOpenedFromThenToTheTitle) {
  Masters().mARDecorationDatas = nullptr;
  OpenMenu();
  ASSERT_TRUE(Masters().mARDecorationDatas);
  EXPECT_EQ(Masters().mARDecorationDatas->dict.size(), 2u);
  // The functions still to come take no tap.
  Play("tap Functions/Later/Func2");
  EXPECT_EQ(states().NextGameState, StateType::ARMenu);

  Play("tap Screen/BtnBack\nuntil state Debug");
  EXPECT_EQ(ARMenuScreen::mReturnState(), StateType::Title);
}

TEST_F(ARScreensTest, WithoutACameraTheSnapshotSaysSoAndBackLeadsToTheMenuWhileItWaits) {
  OpenCamera();
  EXPECT_EQ(Camera()->CurrentState(), ARSnapShotScreen::State::WAIT_INIT_TRACKING);
  Play("until text AR camera unavailable");
  EXPECT_FALSE(InCamera("Controls/Zoom").activeSelf());
  EXPECT_TRUE(Cached(AddressableKeyEnum::ARHudAtlas));
  EXPECT_TRUE(Cached(AddressableKeyEnum::ARStampAtlas));

  Play("tap CameraError/Window/BtnBack\nuntil state ARMenu\nuntil node Functions/SnapShot");
  // Both atlases stay between the two states, and go when the menu is left for another.
  EXPECT_TRUE(Cached(AddressableKeyEnum::ARStampAtlas));
  ARMenuScreen::mReturnState() = StateType::Title;
  Until([] { return Menu() && !Menu()->IsBusy(); });
  Play("back\nuntil state Title");
  EXPECT_FALSE(Cached(AddressableKeyEnum::ARHudAtlas));
  EXPECT_FALSE(Cached(AddressableKeyEnum::ARStampAtlas));
}

TEST_F(ARScreensTest, ARefusedPermissionLeavesTheMenuIdleAndOpensTheSettings) {
  OpenMenu();
  LocalDevice::Current().deniedPermissions = {Permission::Camera};
  LocalDevice::Current().refusedForGood = {Permission::Camera};
  Play("tap Functions/SnapShot\nuntil popup CommonPopupS\nback");
  Until([] { return !Menu()->IsBusy(); });
  EXPECT_EQ(states().CurrentState, StateType::ARMenu);
  EXPECT_THAT(LocalDevice::Current().requests, testing::Contains("open application settings"));
}

TEST_F(ARScreensTest, AKitThatStartsShowsTheZoomOnlyWhenItCanZoomAndSwitchesCameras) {
  for (const float maxZoom : {3.0f, 1.0f}) {
    SCOPED_TRACE(maxZoom);
    ARTracking::Install<ReadyTracking>().maxZoom = maxZoom;
    OpenCamera();
    Until([] { return !Camera()->IsBusy(); });
    EXPECT_FALSE(InCamera("CameraError").activeSelf());
    const Ref<Slider> zoom = InCamera("Controls/Zoom").GetComponent<Slider>();
    EXPECT_EQ(zoom->sceneObject().activeSelf(), maxZoom > 1);
    EXPECT_EQ(zoom->maxValue(), maxZoom);
    if (maxZoom > 1) {
      zoom->SetValue(2.5f);
      EXPECT_EQ(ARTracking::Current().camera.zoomLevel, 2.5f);
    }
    Play("tap BtnCamera");
    EXPECT_EQ(ARTracking::Current().camera.devicePosition, ARTracking::DevicePosition::Front);
    Play("tap Shot/BtnBack\nuntil state ARMenu");
  }
}

// While the player does nothing, nothing of the AR screens keeps a frame busy: neither the back key's watch, nor a wait
// for a camera that never opens, nor the pinch that follows two fingers. The back key is still heard.
TEST_F(ARScreensTest, TheScreensRestWhileNothingHappensAndStillHearTheBackKey) {
  const auto arAwake = [] {
    std::vector<std::string> busy;
    for (const char* name : {"ARMenuScreen", "ARSnapShotScreen", "AREditScreen", "ScaleController"}) {
      if (IsAwake(name)) busy.emplace_back(name);
    }
    return busy;
  };
  const struct {
    const char* what;
    bool kit;
    std::function<void()> open;
    StateType backTo;
  } cases[] = {
      {"the menu", false, [this] { OpenMenu(); }, StateType::Debug},
      {"the camera without a kit", false, [this] { OpenCamera(); }, StateType::ARMenu},
      {"the camera with a kit", true,
       [this] {
         OpenCamera();
         Until([] { return !Camera()->IsBusy(); });
       },
       StateType::ARMenu},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    if (test.kit) ARTracking::Install<ReadyTracking>();
    test.open();
    Play("wait 1");
    EXPECT_THAT(arAwake(), testing::IsEmpty());
    EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
    ARMenuScreen::mReturnState() = StateType::Debug;
    Play(fmt::format("back\nuntil state {}", test.backTo == StateType::Debug ? "Debug" : "ARMenu"));
  }
}

}  // namespace
}  // namespace jorvel
