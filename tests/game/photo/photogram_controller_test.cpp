#include "game/photo/photogram_controller.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/actionlog/action_log_manager.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/photo/photogram_landmark.h"
#include "game/photo/photograph_manager.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/photograph_save.h"
#include "game/ui/popups/popup_manager.h"
#include "support/awake.h"
#include "support/queued_logs.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using Mode = PhotogramObject::StateMode;
using testing::ElementsAre;

class PhotogramControllerTest : public ScreenTest {
 protected:
  PhotogramControllerTest() {
    Masters().mPhotoFrameDatas = std::make_shared<PhotoFrameDatas>();
    mPhoto = Instantiate<PhotogramController>(Key::PhotogramController);
    mPhoto->OnExitPhotogram().Subscribe([this](GameStateManager::GameStateType to) { mExits.push_back(to); });
    EXPECT_TRUE(StepUntil([this] { return mPhoto->CanChangeMode(); }));
  }

  // Enters Focus from Sleep, as the map does, and keeps each tutorial step for the test to complete.
  void EnterFocus() {
    mPhoto->OnStepFirstTutorial().Subscribe([this](const PhotogramController::TutorialStep& step) {
      mSteps.push_back(step.first);
      mPending = step.second;
    });
    ASSERT_TRUE(mPhoto->ChangeMode(Mode::Sleep));
    ASSERT_TRUE(StepUntil([this] { return mPhoto->CanChangeMode(); }));
    ASSERT_TRUE(mPhoto->ChangeMode(Mode::Focus));
  }

  Ref<PhotogramController> mPhoto;
  std::vector<GameStateManager::GameStateType> mExits;
  std::vector<int> mSteps;
  std::optional<Observer<Unit>> mPending;
};

TEST_F(PhotogramControllerTest, TheFirstTutorialHasThreeStepsThatEachWaitForTheMap) {
  player().OtherFlag.On(Define::OtherFlag::Id::OpenPhotoMode);
  save().mCitys->OpenedPhotoMode = false;
  int focused = 0;
  mPhoto->OnPhotographFocus().Subscribe([&] { ++focused; });
  EnterFocus();
  for (int step = 1; step <= 3; ++step) {
    ASSERT_TRUE(StepUntil([&] { return static_cast<int>(mSteps.size()) == step; }));
    StepFrames(3);
    ASSERT_EQ(static_cast<int>(mSteps.size()), step);
    // Busy while a step is open: neither the back key nor another mode gets through.
    EXPECT_TRUE(mPhoto->IsBusy());
    EXPECT_FALSE(mPhoto->ChangeMode(Mode::Sleep));
    EXPECT_EQ(focused, 0);
    mPending->Complete();
  }
  EXPECT_TRUE(StepUntil([&] { return focused == 1; }));
  EXPECT_THAT(mSteps, ElementsAre(1, 2, 3));
  EXPECT_EQ(focused, 1);
  EXPECT_FALSE(mPhoto->IsBusy());
}

TEST_F(PhotogramControllerTest, WithoutTheTutorialFocusIsReadyAtOnceAndTheFooterLeadsBack) {
  save().mCitys->OpenedPhotoMode = true;
  int focused = 0;
  mPhoto->OnPhotographFocus().Subscribe([&] { ++focused; });
  EnterFocus();
  StepFrames(70);
  EXPECT_TRUE(mSteps.empty());
  EXPECT_EQ(focused, 1);
  Tap("Frame/Back");
  EXPECT_THAT(mExits, ElementsAre(GameStateManager::GameStateType::City));

  // A popup over photo mode puts the footer under it, and keeps the coordinator from changing mode.
  const Ref<Canvas> footer = Find<Canvas>("CockpitPhotographFooter");
  EXPECT_EQ(footer->sortingOrder(), 1 + PhotogramController::kFooterFrontOrder);
  std::vector<bool> heard;
  mPhoto->OnActionAnyoneDialog().Subscribe([&](bool open) { heard.push_back(open); });
  mPhoto->SetOnPopupDialog(true);
  EXPECT_EQ(footer->sortingOrder(), 1);
  EXPECT_TRUE(mPhoto->IsBusy());
  mPhoto->SetOnPopupDialog(false);
  EXPECT_EQ(footer->sortingOrder(), 1 + PhotogramController::kFooterFrontOrder);
  EXPECT_THAT(heard, ElementsAre(true, false));
}

TEST_F(PhotogramControllerTest, AStoredPhotographLeadsToTheNextShotWhileTheAlbumHasRoom) {
  save().mCitys->OpenedPhotoMode = true;
  EnterFocus();
  ASSERT_TRUE(StepUntil([this] { return !mPhoto->IsBusy(); }));
  ASSERT_TRUE(mPhoto->ChangeMode(Mode::SelectFrame));
  ASSERT_TRUE(StepUntil([this] { return !mPhoto->IsBusy(); }));
  mPhoto->TransitionStoredOrDelete();
  EXPECT_EQ(mPhoto->Mode(), Mode::Focus);
  EXPECT_TRUE(mExits.empty());
}

// A stored photograph that fills the album asks what next, and photo mode ends once, however that popup goes: a
// popup that cannot be loaded leads back to the city as its Cancel does, rather than leaving the player in the frame.
TEST_F(PhotogramControllerTest, AFullAlbumsPopupEndsPhotoModeOnceHoweverItGoes) {
  struct Case {
    int steps;  // the extensions that the album may still have: with none, it only leads to the album
    const char* popup;
    const char* tap;  // nothing: the popup cannot be loaded
  };
  const Case cases[] = {
      {0, "ConfirmFullAlbumPopup", "ConfirmFullAlbumPopup/Window/Buttons/BtnCancel"},
      {0, "ConfirmFullAlbumPopup", nullptr},
      {1, "ExpansionAlbumPopup", nullptr},
  };
  struct LoadAgain {
    ~LoadAgain() { PopupManager::FailLoads(""); }
  } loadAgain;
  save().mCitys->OpenedPhotoMode = true;
  Data::User::PhotographSave& album = *save().mPhotograph;
  album.DefaultPhotoNum = 0;
  album.AcquirePhotographStep = 10;
  for (const Case& test : cases) {
    SCOPED_TRACE(fmt::format("{} {}", test.popup, test.tap ? "cancelled" : "not loaded"));
    album.MaxPhotographStep = test.steps;
    mExits.clear();
    EnterFocus();
    ASSERT_TRUE(StepUntil([this] { return !mPhoto->IsBusy(); }));
    ASSERT_TRUE(mPhoto->ChangeMode(Mode::SelectFrame));
    ASSERT_TRUE(StepUntil([this] { return !mPhoto->IsBusy(); }));
    if (!test.tap) PopupManager::FailLoads(test.popup);
    mPhoto->TransitionStoredOrDelete();
    if (test.tap) {
      UntilPopup(AssetAddress(test.popup));
      Tap(test.tap);
    }
    StepSeconds(1);
    PopupManager::FailLoads("");
    EXPECT_THAT(mExits, ElementsAre(GameStateManager::GameStateType::City));
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_FALSE(mPhoto->IsBusy()) << "the footer takes taps again";
  }
}

TEST_F(PhotogramControllerTest, AStoreThatCouldNotBeWrittenIsReportedAndLeadsBackToTheViewfinder) {
  save().mCitys->OpenedPhotoMode = true;
  EnterFocus();
  ASSERT_TRUE(StepUntil([this] { return !mPhoto->IsBusy(); }));
  ASSERT_TRUE(mPhoto->ChangeMode(Mode::SelectFrame));
  ASSERT_TRUE(StepUntil([this] { return !mPhoto->IsBusy(); }));
  mPhoto->ReportStoreFailure();
  UntilPopup(Key::CommonPopupSS);
  EXPECT_EQ(TextAt("CommonPopupSS/Window/Content/Body/Viewport/Text"),
            "This photo could not be saved. Please check the free space on your computer.");
  EXPECT_TRUE(mPhoto->IsBusy()) << "nothing else is taken while the player reads it";
  EXPECT_EQ(mPhoto->Mode(), Mode::SelectFrame);
  Tap("Single/BtnOK");
  StepFrames();
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_EQ(mPhoto->Mode(), Mode::Focus);
  EXPECT_TRUE(mExits.empty()) << "the player stays in photo mode";
}

TEST_F(PhotogramControllerTest, TheBackKeyInFrameSelectionAsksFirstAndAThrownPhotographIsLogged) {
  save().mCitys->OpenedPhotoMode = true;
  EnterFocus();
  ASSERT_TRUE(StepUntil([this] { return !mPhoto->IsBusy(); }));
  ASSERT_TRUE(mPhoto->ChangeMode(Mode::SelectFrame));
  ASSERT_TRUE(StepUntil([this] { return !mPhoto->IsBusy(); }));
  // Until the map has finished the shot, the back key does nothing.
  PressBack();
  EXPECT_TRUE(OpenPopups().empty());

  player().mHiddenCharaIDarray = {102, 103};
  mPhoto->ActivateSelectFrame();
  // Then the footer takes taps, and nothing waits for a frame until the key comes.
  StepFrames(2);
  EXPECT_TRUE(Find<CanvasGroup>("CockpitPhotographFooter")->blocksRaycasts());
  EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
  PressBack();
  EXPECT_THAT(OpenPopups(), ElementsAre("CommonPopupSS"));
  EXPECT_EQ(TextAt("CommonPopupSS/Window/Content/Body/Viewport/Text"), "Throw this photo away and take another?");
  Tap("BtnOK");
  EXPECT_EQ(mPhoto->Mode(), Mode::Focus);
  // One record for each secret that was in frame, marked as thrown away.
  const std::vector<Value> logs = QueuedLogs(Define::ActionLog::KIND::photo_mode);
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0]["hidden_id"], 102);
  EXPECT_EQ(logs[1]["hidden_id"], 103);
  EXPECT_EQ(logs[1]["save_type"], 1);
}

TEST_F(PhotogramControllerTest, ModesReachTheLandmarksOnlyOnceTheCoordinatorHasSettled) {
  const Ref<PhotogramLandmark> landmark = SceneObject::Create("Landmark")->AddComponent<PhotogramLandmark>();
  StepFrames();
  mPhoto->Landmarks = {landmark};
  save().mCitys->OpenedPhotoMode = true;
  ASSERT_TRUE(mPhoto->ChangeMode(Mode::Sleep));
  StepFrames(2);
  EXPECT_EQ(landmark->Mode(), Mode{});
  ASSERT_TRUE(mPhoto->ChangeMode(Mode::Focus));
  StepFrames(2);
  EXPECT_EQ(landmark->Mode(), Mode::Focus);

  landmark->sceneObject().SetActive(true);
  mPhoto->SetVisibleLandmark(landmark->UniqueID() + 1, false);
  EXPECT_TRUE(landmark->sceneObject().activeSelf());
}

TEST_F(PhotogramControllerTest, ItsPartOfASnapshotNamesItsObjectsBelowTheMap) {
  const std::string root = mPhoto->transform().Path() + "/";
  const auto data = mPhoto->GetTransformData(root);
  std::vector<std::string> keys;
  for (const auto& [path, pose] : data) keys.push_back(path);
  // The coordinator's own entry is the root itself with the root taken out; the focus frame adds its own after.
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[0], mPhoto->transform().Path());
  EXPECT_EQ(keys[1], "UICamera");
  const auto* camera = dynamic_cast<const CityTransformData::CameraTransformData*>(data.at("UICamera").get());
  ASSERT_TRUE(camera);
  EXPECT_FLOAT_EQ(camera->OrthoGraphicSize, 691.5f);
}

}  // namespace
}  // namespace jorvel
