// The photo mode's views, each driven through its modes on its own, as the photo mode controller drives them.
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/widgets/slider.h"
#include "game/assets/keys/layer_names.h"
#include "game/core/scene/scene_extensions.h"
#include "game/photo/popups/film_purchase_popup.h"
#include "game/photo/views/photogram_focus.h"
#include "game/photo/views/photogram_horizontal_scroll.h"
#include "game/photo/views/photogram_select_frame.h"
#include "game/save/items/item.h"
#include "game/save/progress/photograph_save.h"
#include "game/save/user_data.h"
#include "game/shop/shop_test.h"
#include "game/ui/scroll/scroll_position_controller.h"

namespace jorvel {
namespace {

using Mode = PhotogramObject::StateMode;
using testing::ElementsAre;

// Common ground for the views: a shop test with one orthographic camera, under which the views are
// instantiated. A view takes a new mode only while CanChangeMode holds, so MakeView and Enter both
// run frames until it does.
class PhotoViewsTest : public ShopTest {
 protected:
  PhotoViewsTest() {
    mCameraObject = SceneObject::Create("PhotoCamera");
    mCamera = mCameraObject->AddComponent<Camera>();
    mCamera->SetOrthographic(true);
    // The orthographic size is half the visible height: 1383 / 2 = 691.5. One world unit then
    // covers one pixel of a screen 1383 high, which the size checks below rely on.
    mCamera->SetOrthographicSize(691.5f);
  }

  // Empties the purse before filling it, so the balance is exactly `coins` whatever the player
  // started with.
  void SetCoinsTo(int coins) {
    items().SubCoin(items().Coin());
    items().AddItem(Define::Item::Id::FreeCoin, coins, 0);
  }

  template <class T>
  Ref<T> MakeView(const AssetAddress& key) {
    const Ref<T> view = Instantiate(key, &mCameraObject->transform())->template GetComponentInChildren<T>();
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
    // function has to return the view.
    EXPECT_TRUE(StepUntil([view] { return view->CanChangeMode(); }));
    return view;
  }

  // Asks for the mode, as the controller does, and runs until the view can change again.
  template <class T>
  void Enter(const Ref<T>& view, Mode mode) {
    // A refused mode fails here at once instead of running into the wait. A failing ASSERT leaves
    // only Enter, though; the test that called it goes on.
    ASSERT_TRUE(view->ChangeMode(mode));
    ASSERT_TRUE(StepUntil([view] { return view->CanChangeMode(); }));
  }

  Ref<SceneObject> mCameraObject;
  Ref<Camera> mCamera;
};

// ---- The viewfinder

class PhotogramFocusTest : public PhotoViewsTest {
 protected:
  PhotogramFocusTest() {
    mFocus = MakeView<PhotogramFocus>(Key::PhotographFocus);
    mFocus->SetFrameInOutMoveValue(kFooterHeight);
    mFocus->SetupCanvasCamera(mCamera, mCamera);
    // The area is given by its centre, (0, 90), and its size. The frame is a square as wide as the
    // area less the margin: 691 - 64 = 627.
    mFocus->SetFocusAreaRect({0, kBandY, 691, kBandHeight}, kMargin);
  }

  Ref<Transform> Part(std::string_view path) const { return mFocus->transform().Find(path); }

  static constexpr float kFooterHeight = 160;
  static constexpr float kBandY = 90;
  static constexpr float kBandHeight = 900;
  static constexpr float kMargin = 64;
  Ref<PhotogramFocus> mFocus;
};

TEST_F(PhotogramFocusTest, TheFrameGrowsInFromSleepAndGoesBackOutAndTheMasksFollowIt) {
  const float side = 691 - kMargin;
  // The size is known as soon as the area is set, before a mode has been entered.
  EXPECT_EQ(mFocus->FocusSize(), Vector2(side, side));
  // Hidden below the screen until the frame comes in.
  const Vector2 footer = Part("Footer/Buttons")->anchoredPosition() + Vector2(0, kFooterHeight);
  Enter(mFocus, Mode::Sleep);
  EXPECT_EQ(Part("Focus")->sizeDelta(), Vector2(1300, 1300)) << "the first Sleep jumps to the out size";
  EXPECT_FALSE(Part("Footer/Buttons/Shutter")->sceneObject().activeSelf());

  Enter(mFocus, Mode::Focus);
  EXPECT_EQ(Part("Focus")->sizeDelta(), Vector2(side, side));
  EXPECT_EQ(Part("Focus")->anchoredPosition().y, kBandY);
  // The buttons have risen by the 160 units of kFooterHeight from where they stood at the start;
  // the Sleep at the end lowers them by the same amount.
  EXPECT_EQ(Part("Footer/Buttons")->anchoredPosition().y, footer.y);
  EXPECT_TRUE(Part("Footer/Buttons/Shutter")->sceneObject().activeSelf());
  // Each strip reaches two units into the frame; the top one from the screen's top edge down to the frame.
  const float top = Part("Mask/Top")->sizeDelta().y;
  // With a side of 627 the frame's top edge is at 90 + 313.5 = 403.5 and the screen's at 691.5, so
  // the strip is 288 + 2 = 290 high.
  EXPECT_FLOAT_EQ(top, 2 + 1383 / 2.0f - (kBandY + side / 2));
  // The value is negative because the strip is stretched over its parent and gives the difference:
  // -756 - 4 = -760. That leaves 1383 - 760 = 623, the frame's 627 less the two units that the top
  // and the bottom strip each cover.
  EXPECT_FLOAT_EQ(Part("Mask/Left")->sizeDelta().y, -(1383 - side) - 4);
  // The zoom bar sits halfway between the area's bottom edge and the frame's. The area ends at 90
  // - 450 = -360, the gap up to the frame is (900 - 627) / 2 = 136.5, and half of that gives -360
  // + 68.25 = -291.75.
  EXPECT_FLOAT_EQ(Part("Zoom")->anchoredPosition().y, kBandY - kBandHeight / 2 + (kBandHeight - side) / 4);
  // Canvases with a higher order are drawn later. While a dialog is open the footer drops from
  // 5002 to 2, and it has to return afterwards.
  mFocus->SetOnPopupDialog(true);
  EXPECT_EQ(Part("Footer")->GetComponent<Canvas>()->sortingOrder(), 2);
  mFocus->SetOnPopupDialog(false);
  EXPECT_EQ(Part("Footer")->GetComponent<Canvas>()->sortingOrder(), 5002);
  Shot("photo_focus");

  Enter(mFocus, Mode::Sleep);
  EXPECT_EQ(Part("Focus")->sizeDelta(), Vector2(1300, 1300));
  EXPECT_EQ(Part("Footer/Buttons")->anchoredPosition().y, footer.y - kFooterHeight);
}

TEST_F(PhotogramFocusTest, WithoutFilmTheShutterSleepsUntilFilmIsBoughtThroughItsButton) {
  UseLanguage(LANGUAGE::JAPANESE);
  // Adding the negative of the current count brings the film to exactly zero, however much the
  // player starts with.
  items().AddItem(Define::Item::Id::Film, -items().FilmCount(), 0);
  SetCoinsTo(500);
  int shots = 0;
  mFocus->PrePhotograph().Subscribe(mFocus, [&] { ++shots; });
  mFocus->CanExec = true;
  Enter(mFocus, Mode::Sleep);
  Enter(mFocus, Mode::Focus);
  EXPECT_EQ(TextAt("Film/Count"), "x0");
  EXPECT_TRUE(IsShown("Film/Buy"));
  Tap("Footer/Buttons/Shutter");
  EXPECT_EQ(shots, 0);
  Shot("photo_focus_no_film_ja");

  Tap("Film/Buy");
  UntilPopup<FilmPurchasePopup>(Key::FilmPurchasePopup);
  Tap("FilmPurchasePopup/Window/Buttons/BtnOK");
  // The purchase ends with a second popup, which needs its own tap before the viewfinder can be
  // reached again.
  Tap("CommonPopupSS/Window/Buttons/Single/BtnOK");
  EXPECT_TRUE(StepUntil([] { return !IsShown("Film/Buy"); }));
  EXPECT_EQ(TextAt("Film/Count"), "x5");
  Tap("Footer/Buttons/Shutter");
  // The subscription has been there since before the first tap, so a count of one also shows that
  // the tap without film was dropped and not held back until film arrived.
  EXPECT_EQ(shots, 1);

  // Past 999 the count says so.
  items().AddItem(Define::Item::Id::Film, 1500, 0);
  StepFrames(2);
  EXPECT_EQ(TextAt("Film/Count"), "x999+");
}

TEST_F(PhotogramFocusTest, OnlyTheFirstZoomChangeOfAFrameIsReportedAndASetValueIsNot) {
  std::vector<float> reported;
  mFocus->OnZoomValueChanged().Subscribe(mFocus, [&](float value) { reported.push_back(value); });
  Enter(mFocus, Mode::Sleep);
  Enter(mFocus, Mode::Focus);
  const Ref<Slider> slider = Part("Zoom/Slider")->GetComponent<Slider>();
  // 0.3 is reported and 0.6, in the same frame, is dropped. The step begins a new frame, so 0.9 is
  // reported again. The 0.1 moves the slider but does not reach the subscriber.
  slider->SetValue(0.3f);
  slider->SetValue(0.6f);
  StepFrames(1);
  slider->SetValue(0.9f);
  mFocus->SetZoomValue(0.1f);
  EXPECT_THAT(reported, ElementsAre(0.3f, 0.9f));
  EXPECT_FLOAT_EQ(slider->value(), 0.1f);
}

TEST_F(PhotogramFocusTest, AShotIsAPictureOfTheFrameUnlessItTurnsIntoAHappening) {
  std::vector<std::shared_ptr<Texture>> pictures;
  int happenings = 0;
  mFocus->OnCreatePhotoTexture().Subscribe(mFocus, [&](const std::shared_ptr<Texture>& t) { pictures.push_back(t); });
  mFocus->OnHappening().Subscribe(mFocus, [&] { ++happenings; });
  Enter(mFocus, Mode::Sleep);
  Enter(mFocus, Mode::Focus);
  Enter(mFocus, Mode::Photographing);
  ASSERT_EQ(pictures.size(), 1u);
  // The camera spans the frame; the screen of the tests is the reference's own height, one pixel a unit.
  const int side = static_cast<int>(691 - kMargin);
  EXPECT_EQ(pictures[0]->width(), side);
  EXPECT_EQ(pictures[0]->height(), side);
  EXPECT_EQ(mFocus->PhotographArea, Vector2(side, side));
  // A live shot leaves the screen size at zero. Drawing from a record is what needs it, and the
  // picture test below sets it by hand for that.
  EXPECT_EQ(mFocus->PhotographScreenSize, Vector2Int(0, 0));

  // In happening mode, about three shots in ten become happenings: the city takes over and lets the shot go on.
  Data::User::PhotographSave& album = *Data::UserData::Instance().mPhotograph;
  // The save may already hold happenings, so the final check compares with this starting value.
  const int history = album.HappeningHistory;
  // The outcome is left to chance. Of 40 shots about 12 should be happenings and 28 pictures; the
  // bounds of more than 3 for either leave ample room for an uneven run, while the sums below must
  // match exactly.
  for (int i = 0; i < 40; ++i) {
    Enter(mFocus, Mode::Focus);
    mFocus->SetHappeningMode();
    // Not Enter, which would wait for CanChangeMode: a happening withholds that until the flag
    // below is set, so the wait would run out.
    ASSERT_TRUE(mFocus->ChangeMode(Mode::Photographing));
    StepFrames(4);
    // The flag is false only when this shot has become a happening. Setting it plays the city's
    // part and lets the view finish.
    if (!mFocus->CanStepHappeningPhotographing) {
      EXPECT_FALSE(mFocus->CanChangeMode()) << "the shot waits for the city";
      mFocus->CanStepHappeningPhotographing = true;
    }
    ASSERT_TRUE(StepUntil([this] { return mFocus->CanChangeMode(); }));
  }
  EXPECT_GT(happenings, 3);
  EXPECT_GT(static_cast<int>(pictures.size()) - 1, 3);
  // The one picture taken before the loop is subtracted. Each round must end as either a happening
  // or a picture, never as both or neither.
  EXPECT_EQ(happenings + static_cast<int>(pictures.size()) - 1, 40);
  EXPECT_EQ(album.HappeningHistory, history + happenings);
}

// The city's camera looks at a wall of coloured tiles, some under the frame and some beyond each of its edges; the
// picture must be the screen's own pixels under the frame, at its place and size.
TEST_F(PhotogramFocusTest, APictureIsWhatTheScreenShowsUnderTheFrame) {
  const int ui = LayerNameHelper::GetLayer(LayerNameEnum::UI);
  SetLayerRecursively(mFocus, ui);
  mCamera->SetCullingMask(1u << ui);
  // Clearing would wipe out the city that the other camera has already drawn. The two culling
  // masks split the layers, so the viewfinder is seen by this camera alone and the tiles by the
  // other.
  mCamera->SetClearMode(ClearMode::Nothing);
  const Ref<SceneObject> eyeObject = SceneObject::Create("CityEye");
  const Ref<Camera> eye = eyeObject->AddComponent<Camera>();
  eye->SetOrthographic(false);
  // Cameras draw in order of depth, and the city has to come first to lie beneath the viewfinder.
  eye->SetDepth(-1);
  eye->SetCullingMask(~(1u << ui));
  eye->SetBackgroundColor(Color::Black());
  std::vector<Ref<SceneObject>> tiles;
  for (int row = -6; row <= 6; ++row) {
    for (int column = -3; column <= 3; ++column) {
      // No two tiles share a colour, so a picture that is shifted or scaled shows up in the
      // comparison. Red differs by row and green by column, even where they wrap: row 1 gives 280
      // % 256 = 24, and column 3 gives 360, stored as 104. The added 128 keeps blue positive, with
      // 47 as its lowest value.
      const Color32 colour{static_cast<uint8_t>(40 * (row + 6) % 256), static_cast<uint8_t>(60 * (column + 3)),
                           static_cast<uint8_t>((row * 7 + column * 13 + 128) % 256), 255};
      const Ref<SceneObject> tile = SceneObject::Create("Tile");
      tile->transform().SetPosition({column * 18.0f, row * 11.0f, 10});
      tile->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(std::make_shared<Texture>(Bitmap(9, 5, colour))));
      tile->transform().SetLocalScale(Vector3(1.8f));
      tiles.push_back(tile);
    }
  }
  std::vector<std::shared_ptr<Texture>> pictures;
  mFocus->OnCreatePhotoTexture().Subscribe(mFocus, [&](const std::shared_ptr<Texture>& t) { pictures.push_back(t); });
  // The city's camera as the map leaves it, and as a zoom in photo mode leaves it: drawn nearer and lower, turned a
  // little, and with a field of view 1.5 times narrower. The picture follows whatever that camera shows.
  struct Eye {
    const char* name;
    Vector3 position;
    float turn;
    float fieldOfView;
  };
  for (const Eye& placed : {Eye{"plain", {0, 0, -100}, 0, 70}, Eye{"zoomed", {4, -9, -66}, -6, 70 / 1.5f}}) {
    SCOPED_TRACE(placed.name);
    pictures.clear();
    // The end of the previous round moved the area down by 200, so it is put back before the next
    // shot.
    mFocus->SetFocusAreaRect({0, kBandY, 691, kBandHeight}, kMargin);
    eyeObject->transform().SetPosition(placed.position);
    eyeObject->transform().SetLocalEulerAngles({placed.turn, 0, 0});
    eye->SetFieldOfView(placed.fieldOfView);
    mFocus->SetPhotographingCameraSetting(eye);
    Enter(mFocus, Mode::Sleep);
    Enter(mFocus, Mode::Focus);
    // Taken while the frame is in place. The screen is read only after Sleep, when the frame has
    // gone out again and no longer marks the spot.
    const Vector3 middle = mCamera->WorldToScreenPoint(Part("Focus")->position());
    Enter(mFocus, Mode::Photographing);
    ASSERT_EQ(pictures.size(), 1u);
    const Bitmap picture = pictures[0]->ReadPixels();
    const int side = static_cast<int>(691 - kMargin);
    ASSERT_EQ(picture.width(), side);
    // With the viewfinder put away, the screen shows the city alone.
    Enter(mFocus, Mode::Sleep);
    StepFrames(1);
    // The rectangle starts at its corner, half a side from the middle: across, 345.5 - 313.5 = 32.
    // Rounding removes the small errors of the projection, which could otherwise move the whole
    // comparison by a pixel.
    const Bitmap framed =
        RenderSystem::Get().ReadScreen({std::round(middle.x - side / 2.0f), std::round(middle.y - side / 2.0f),
                                        static_cast<float>(side), static_cast<float>(side)});
    Shot(std::string("photo_focus_picture_") + placed.name);
    int unlike = 0;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) unlike += picture.Pixel(x, y) == framed.Pixel(x, y) ? 0 : 1;
    }
    // Pixels must match exactly to count as alike. Fewer than 3931 of the 393129 may differ, which
    // allows for tile edges that fall differently but not for a shifted picture.
    EXPECT_LT(unlike, side * side / 100) << "pixels unlike the screen's";

    // Drawn again from its record, as the album does, the frame keeps the place it had at the shot, though the
    // viewfinder now stands elsewhere.
    mFocus->SetFocusAreaRect({0, kBandY - 200, 691, kBandHeight}, kMargin);
    mFocus->PhotographScreenSize = {691, 1383};
    Enter(mFocus, Mode::DirectPhotographing);
    ASSERT_EQ(pictures.size(), 2u);
    // No tolerance here: the second drawing must repeat the first byte for byte. Had it used the
    // area as it now stands, 200 units lower, other tiles would be in the picture.
    EXPECT_TRUE(std::ranges::equal(pictures[1]->ReadPixels().bytes(), picture.bytes()));
  }
}

// ---- The frame choice

class PhotogramSelectFrameTest : public PhotoViewsTest {
 protected:
  PhotogramSelectFrameTest() {
    for (const int frame : {45001, 49001}) items().AddPhotoFrame(frame);
    mView = MakeView<PhotogramSelectFrame>(Key::PhotographSelectFrame);
    mView->SetupCanvasCamera(mCamera);
    mView->SetPhotoFrameRect({0, 90, 691, 900}, 64);
    mView->OnSelectingFrame().Subscribe(mView, [this](int id) { mChosen.push_back(id); });
    mView->CanLoadFrameIcon = true;
  }

  std::vector<int> Keys() const {
    std::vector<int> keys;
    for (const auto& [id, sprite] : mView->FrameIcons()) keys.push_back(id);
    return keys;
  }
  // 0 means that nothing has been published yet; it must stay distinct from -1, which is the
  // choice of no frame.
  int LastChosen() const { return mChosen.empty() ? 0 : mChosen.back(); }

  Ref<PhotogramSelectFrame> mView;
  std::vector<int> mChosen;
};

TEST_F(PhotogramSelectFrameTest, TheStripOffersNoFrameAndTheOwnedOnesAndTheArrowsChooseAmongThem) {
  UseLanguage(LANGUAGE::JAPANESE);
  Enter(mView, Mode::SelectFrame);
  // Built from the table and the player's items rather than from the two frames added above, so
  // frames that a new player already owns are counted too. -1, for no frame, comes first.
  std::vector<int> expected{-1};
  for (const auto& [id, frame] : Masters().mPhotoFrameDatas->datas) {
    if (items().HasPhotoFrame(id)) expected.push_back(id);
  }
  EXPECT_EQ(Keys(), expected);
  EXPECT_TRUE(StepUntil([this] { return LastChosen() == -1; })) << "the row rests on no frame";
  EXPECT_EQ(mView->SelectFrameID(), -1);
  const auto picture = std::make_shared<Texture>(Bitmap(64, 64, Color32{120, 200, 255, 255}));
  mView->SetPhotoImageTexture(picture, Color::White());
  Tap("Strip/Next");
  EXPECT_TRUE(StepUntil([this, &expected] { return LastChosen() == expected[1]; }));
  // The controller lays the chosen frame's picture over the shot.
  const std::shared_ptr<SpriteAtlas> atlas = Load<SpriteAtlas>(fmt::format("PhotoFrame{}", expected[1]));
  mView->SetPhotoFrameSprite(atlas->GetSprite("Frame"));
  Shot("photo_select_frame_ja");

  // A frame won while photo mode is open joins the strip at its next opening, once.
  items().AddPhotoFrame(46002);
  items().AddPhotoFrame(46002);
  // The frame is listed already, before the strip opens again, and adding it twice has not doubled
  // it.
  EXPECT_EQ(std::ranges::count(Keys(), 46002), 1);
  Enter(mView, Mode::Sleep);
  EXPECT_FALSE(mView->MainTexture()) << "leaving the choice lets the shot go";
  Enter(mView, Mode::SelectFrame);
  // The reopened strip starts from no frame again and does not return to the frame chosen earlier.
  EXPECT_TRUE(StepUntil([this] { return LastChosen() == -1; }));
  const Ref<PhotogramSelectFrameScroll> strip =
      mView->transform().Find("Strip")->GetComponent<PhotogramSelectFrameScroll>();
  // Indices start at 0, so this is the last cell. The frame just won is expected there although
  // 49001, a higher number, is owned as well: it joins at the end and is not sorted in by number.
  strip->Scroll(static_cast<float>(Keys().size() - 1), 0);
  EXPECT_TRUE(StepUntil([this] { return LastChosen() == 46002; }));
}

// Cells are recycled as the row moves: wherever it comes to rest, the frame shown there is the one published.
TEST_F(PhotogramSelectFrameTest, WhereverTheRowRestsItsOwnFrameIsTheOneChosen) {
  for (const auto& [id, frame] : Masters().mPhotoFrameDatas->datas) items().AddPhotoFrame(id);
  Enter(mView, Mode::SelectFrame);
  const std::vector<int> keys = Keys();
  // No frame, plus the 17 of the table.
  ASSERT_EQ(keys.size(), 18u);
  const Ref<PhotogramSelectFrameScroll> strip =
      mView->transform().Find("Strip")->GetComponent<PhotogramSelectFrameScroll>();
  // The order mixes long jumps, both ends and a step to the neighbouring cell, so that cells are
  // reused in both directions. A cell still holding its former frame would publish the wrong key.
  for (const int index : {5, 0, 17, 9, 10, 3, 16, 0}) {
    strip->Scroll(static_cast<float>(index), 0);
    EXPECT_TRUE(StepUntil([&] { return LastChosen() == keys[index]; }, 3)) << index;
    EXPECT_EQ(mView->SelectFrameID(), keys[index]);
  }
}

TEST_F(PhotogramSelectFrameTest, KeepingWritesThePictureFliesItIntoTheAlbumAndReportsItOnce) {
  Enter(mView, Mode::SelectFrame);
  EXPECT_TRUE(StepUntil([this] { return LastChosen() == -1; }));
  const auto picture = std::make_shared<Texture>(Bitmap(64, 64, Color32{120, 200, 255, 255}));
  mView->SetPhotoImageTexture(picture, Color::White());
  std::vector<std::string> heard;
  PhotogramSelectFrame::WriteCallback written;
  // The test stands in for the controller that writes the file. It keeps the callback instead of
  // calling it, so it decides when the writing is over and can look at the view while it is still
  // busy.
  mView->OnWritePhotograph().Subscribe(mView, [&](const auto& request) {
    heard.push_back(std::get<0>(request));
    EXPECT_EQ(std::get<1>(request), picture);
    written = std::get<3>(request);
  });
  std::optional<std::tuple<std::string, int, std::string>> stored;
  mView->OnStoreAlbum().Subscribe(mView, [&](const auto& report) { stored = report; });
  int cancels = 0;
  mView->OnCancelStorePhoto().Subscribe(mView, [&] { ++cancels; });

  Tap("Buttons/BtnKeep");
  EXPECT_TRUE(heard.empty()) << "the buttons wait for the controller";
  mView->CanClickButtons = true;
  Tap("Buttons/BtnRetake");
  EXPECT_EQ(cancels, 1);
  Tap("Buttons/BtnKeep");
  Tap("Buttons/BtnKeep");
  // The second tap came while the first was being kept, so it asked for no second write.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].starts_with("Save/PhotoImage/"));
  EXPECT_TRUE(mView->IsBusy());
  Tap("Buttons/BtnRetake");
  EXPECT_EQ(cancels, 1) << "nothing answers while a photograph is kept";
  StepFrames(105);
  Shot("photo_store_anim");
  written("HASH");
  // The report comes only after the callback has delivered the hash, which is passed on unchanged
  // as the last part.
  EXPECT_TRUE(StepUntil([&] { return stored.has_value(); }));
  // The record takes the picture's file name but goes to another folder: Save/PhotoImage/X becomes
  // Save/Photo/X.
  EXPECT_EQ(std::get<0>(*stored), "Save/Photo/" + heard[0].substr(std::string("Save/PhotoImage/").size()));
  EXPECT_EQ(std::get<1>(*stored), -1);
  EXPECT_EQ(std::get<2>(*stored), "HASH");
  EXPECT_TRUE(IsShown("PhotographSelectFrame/Album"));
}

// The map lets the buttons go as soon as the coordinator may change mode again, which is the frame in which the choice
// has settled: that go-ahead holds.
TEST_F(PhotogramSelectFrameTest, TheGoAheadThatComesAsTheChoiceSettlesIsKept) {
  mView->SetPhotoImageTexture(std::make_shared<Texture>(Bitmap(64, 64, Color32{1, 2, 3, 255})), Color::White());
  int writes = 0;
  mView->OnWritePhotograph().Subscribe(mView, [&] { ++writes; });
  Enter(mView, Mode::SelectFrame);
  // Set right after Enter returns, with no frame in between. The frames that follow give the view
  // the chance to finish settling; if that cleared the flag, the tap would write nothing.
  mView->CanClickButtons = true;
  StepFrames(3);
  Tap("Buttons/BtnKeep");
  EXPECT_EQ(writes, 1);
}

// ---- The touch strip

class PhotogramHorizontalScrollTest : public PhotoViewsTest {
 protected:
  PhotogramHorizontalScrollTest() {
    mStrip = MakeView<PhotogramHorizontalScroll>("photo/PhotogramScroll");
    // Every published zoom is kept in order, so back() is the latest and an empty list means that
    // none has come.
    mStrip->OnUpdatePinchValue().Subscribe(mStrip, [this](float value) { mPinch.push_back(value); });
  }

  Ref<PhotogramHorizontalScroll> mStrip;
  std::vector<float> mPinch;
};

TEST_F(PhotogramHorizontalScrollTest, FocusFromSleepJumpsToTheKeptIndexAndTheDefaultZoom) {
  EXPECT_EQ(mStrip->Mode(), Mode::Sleep);
  // The band that the viewfinder centres its frame in.
  const Rect band = mStrip->GetContainerRect();
  EXPECT_EQ(band.y, 90);
  EXPECT_EQ(band.height, 900);
  EXPECT_GT(band.width, 0);
  mStrip->StartScrollSystem(60, 0);
  float position = -1;
  mStrip->OnUpdateScroll().Subscribe(mStrip, [&](const std::pair<float, float>& update) { position = update.first; });
  // Asked for while asleep, the scroll is only remembered; the next Focus carries it out.
  mStrip->Scroll(3.5f, 0, Ease::InOutCubic);
  Enter(mStrip, Mode::Focus);
  EXPECT_FLOAT_EQ(position, 3.5f);
  ASSERT_FALSE(mPinch.empty());
  EXPECT_FLOAT_EQ(mPinch.back(), 0.8f);
  Enter(mStrip, Mode::SelectFrame);
  // This one is asked for while awake, so it takes effect at once and Focus has nothing left to
  // apply.
  mStrip->Scroll(7, 0, Ease::InOutCubic);
  Enter(mStrip, Mode::Focus);
  EXPECT_FLOAT_EQ(position, 7) << "only a Focus after Sleep jumps";
  Enter(mStrip, Mode::Sleep);
  Enter(mStrip, Mode::Focus);
  // The remembered 3.5 was used up by the first Focus. Without a new one the strip falls back to
  // index 1, not to the 7 where it last stood.
  EXPECT_FLOAT_EQ(position, 1) << "no index was kept while asleep";
}

TEST_F(PhotogramHorizontalScrollTest, TwoFingersPinchTheZoomAndTheWheelStandsInForThem) {
  mStrip->StartScrollSystem(60, 0);
  Enter(mStrip, Mode::Focus);
  // A known starting value, since a pinch changes the zoom relative to where it stands.
  mStrip->ForceSetPinchValue(0.5f);
  EXPECT_FLOAT_EQ(mPinch.back(), 0.5f);
  Input& input = Input::Get();
  input.QueueTouchDown(0, {300, 700});
  input.QueueTouchDown(1, {400, 700});
  StepFrames(3);
  EXPECT_EQ(mStrip->CurrentTouchMode(), PhotogramHorizontalScroll::TouchMode::Pinch);
  // The fingers go from 100 to 150 units apart, and 50 units add 0.25: 0.5 becomes 0.75.
  input.QueueTouchMove(1, {450, 700});
  StepFrames(3);
  EXPECT_NEAR(mPinch.back(), 0.75f, 1e-4) << "50 units more between the fingers";
  input.QueueTouchUp(0, {300, 700});
  input.QueueTouchUp(1, {450, 700});
  StepFrames(3);
  EXPECT_EQ(mStrip->CurrentTouchMode(), PhotogramHorizontalScroll::TouchMode::None);

  input.QueueWheel({345, 700}, {0, -2});
  StepFrames(2);
  // The wheel goes on from the pinched value, and two steps down take off 0.1: 0.75 - 0.1 = 0.65.
  EXPECT_NEAR(mPinch.back(), 0.65f, 1e-4);
  // A value of -3 ends up as 1, not as 0.
  mStrip->ForceSetPinchValue(-3);
  EXPECT_FLOAT_EQ(mPinch.back(), 1);
}

// Pauses are counted, and a Resume before the start does not take back the Pause before it.
// Starting still leaves the drag usable. The next Pause adds to the one left over, so the first
// Resume changes nothing yet and the second frees the drag.
TEST_F(PhotogramHorizontalScrollTest, APauseBeforeTheStartNeedsASecondResumeOfALaterPause) {
  const Ref<ScrollPositionController> drag = mStrip->GetComponent<ScrollPositionController>();
  ASSERT_TRUE(drag);
  mStrip->PauseScrollSystem();
  mStrip->ResumeScrollSystem();
  mStrip->StartScrollSystem(60, 0);
  EXPECT_TRUE(drag->CanOperate());
  mStrip->PauseScrollSystem();
  EXPECT_FALSE(drag->CanOperate());
  mStrip->ResumeScrollSystem();
  EXPECT_FALSE(drag->CanOperate());
  mStrip->ResumeScrollSystem();
  EXPECT_TRUE(drag->CanOperate());
}

}  // namespace
}  // namespace jorvel
