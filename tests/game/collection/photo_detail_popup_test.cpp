/*
 * Drives the album's photograph viewer inside the room, from photographs written into the save to
 * the taps a player makes. A test fills the save folder first, since PhotographManager reads it in
 * Setup, then places the room and taps a cell of the grid; from there it taps by scene path and
 * compares the viewer, the album's cells and the manager with each other. Opening and closing take
 * frames to settle, so checks stand behind a step or a wait. The rule for which pages are loaded
 * is a pure function and is tested without a scene.
 */
#include "game/collection/album/photo_detail_popup.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/collection/album/collection_window_album.h"
#include "game/collection/album/photo_icon_item.h"
#include "game/collection/collection_screen.h"
#include "game/core/util/util.h"
#include "game/native/qtx_binary_streams.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/progress/photograph_save.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/widgets/button.h"
#include "platform/device/local_device.h"
#include "support/awake.h"
#include "support/queued_logs.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using Type = PhotographManager::PhotographType;
using Range = PhotoDetailPopup::ShowRange;

// Both ends of a range are inclusive. The window reaches three pages to each side and slides at an
// end instead of shrinking: page 17 of 20 would reach 14 to 20, so it becomes 13 to 19. Only an
// album of fewer than seven gets a shorter range, as four photographs give {0, 3}.
TEST(PhotoDetailRulesTest, SevenPagesAboutTheCurrentOneHoldTheirPictures) {
  struct Case {
    int page, count;
    Range range;
  };
  for (const auto& [page, count, range] : std::vector<Case>{{0, 20, {0, 6}},
                                                            {19, 20, {13, 19}},
                                                            {10, 20, {7, 13}},
                                                            {2, 20, {0, 6}},
                                                            {17, 20, {13, 19}},
                                                            {0, 4, {0, 3}},
                                                            {3, 4, {0, 3}},
                                                            {0, 1, {0, 0}},
                                                            {3, 7, {0, 6}},
                                                            {4, 8, {1, 7}}}) {
    EXPECT_EQ(PhotoDetailPopup::RangeAround(page, count), range) << "page " << page << " of " << count;
  }
}

// The room's album over `manual` photographs of photo mode and one of a story, the viewer opened on a cell by a tap.
class PhotoDetailPopupTest : public ScreenTest {
 protected:
  PhotoDetailPopupTest() {
    game().OfflineMode = true;
    player().TutorialFlag.On(Define::TutorialFlag::Id::MAP_FRIEND);
  }

  // Creation times are 1 for the story and 2, 3, 4 and so on for the rest, so no two tie, and the
  // two-digit names sort in the same order as the times. Setup comes last because it brings the
  // written files into the manager.
  void Fill(int manual) {
    QTXEncryptDataWriter("Save/Photo/story1.bytes")
        .WriteAll(CityTransformData::Serialize({.CreateTime = 1, .IsStory = true}));
    for (int i = 0; i < manual; ++i) {
      QTXEncryptDataWriter(fmt::format("Save/Photo/m{:02}.bytes", i))
          .WriteAll(CityTransformData::Serialize({.CreateTime = 2.0 + i, .IsStory = false}));
    }
    PhotographManager::Instance().Setup();
  }

  // `cell` is a position in the list of the opened type, stories for ALBUM_STORY and manual
  // photographs otherwise, and must exist there. The start mode is static and belongs to no room,
  // so it is set before the room is placed.
  Ref<PhotoDetailPopup> OpenOn(CollectionScreen::StartMode start, int cell) {
    CollectionScreen::SetStartMode(start, false);
    mRoom = Place("collection/CollectionRoom")->GetComponent<CollectionScreen>();
    StepSeconds(1);
    mAlbum = Find<CollectionWindowAlbum>("Pages/Album");
    const Type type = start == CollectionScreen::StartMode::ALBUM_STORY ? Type::Story : Type::Manual;
    (*mAlbum->GetItemList(type))[static_cast<size_t>(cell)]->OnClick_Select();
    const auto popup = UntilPopup<PhotoDetailPopup>(AddressableKeyEnum::PhotoDetailPopup);
    StepFrames(3);
    return popup;
  }

  // Positions of the pages that hold their photograph now. The viewer has one child for each
  // photograph, loaded or not, so a position here is also a page number.
  static std::vector<int> Loaded() {
    std::vector<int> pages;
    const auto items = Find("Window/Pager/Viewport/Pages")->GetComponentsInChildren<PhotoDetailItem>();
    for (size_t p = 0; p < items.size(); ++p) {
      if (items[p]->IsShow()) pages.push_back(static_cast<int>(p));
    }
    return pages;
  }

  // Both are empty until OpenOn has run.
  Ref<CollectionScreen> mRoom;
  Ref<CollectionWindowAlbum> mAlbum;
};

TEST_F(PhotoDetailPopupTest, TheCursorsTurnOnePageAndTheLoadedWindowFollowsAtTheEnds) {
  Fill(20);
  const auto popup = OpenOn(CollectionScreen::StartMode::ALBUM_MANUAL, 10);
  // Kept from the open view, because the same object is asked for its children after closing.
  const Ref<SceneObject> pages = Find("Window/Pager/Viewport/Pages");
  EXPECT_EQ(mRoom->GetState(), CollectionScreen::State::ALBUM_DETAIL);
  EXPECT_EQ(popup->PageNum(), 20);
  EXPECT_EQ(popup->CurrentPage(), 10);
  EXPECT_EQ(Loaded(), (std::vector<int>{7, 8, 9, 10, 11, 12, 13}));
  Shot("photo_detail_en");
  // Nine turns lead from page 10 to 19, the last of 20, where the loaded window stops at 13 to 19.
  for (int turn = 0; turn < 9; ++turn) Tap("Window/CursorR");
  EXPECT_EQ(popup->CurrentPage(), 19);
  StepSeconds(2);
  EXPECT_EQ(Loaded(), (std::vector<int>{13, 14, 15, 16, 17, 18, 19})) << "the pages left behind let go";
  EXPECT_FALSE(IsShown("Window/CursorR"));
  EXPECT_TRUE(IsShown("Window/CursorL"));
  // A cursor swings only while it shows, and neither once the view is put away.
  const auto swinging = [](const char* cursor) {
    return AwakeWork().find(std::string("PhotoDetailPopup/Window/") + cursor) != std::string::npos;
  };
  EXPECT_FALSE(swinging("CursorR")) << AwakeWork();
  EXPECT_TRUE(swinging("CursorL"));
  PressBack();
  StepFrames();
  EXPECT_EQ(mRoom->GetState(), CollectionScreen::State::IDLE);
  // Counted only after a frame has stepped, since destroyed objects leave with the frame.
  EXPECT_EQ(pages->transform().childCount(), 0) << "closing destroys the pages";
  StepFrames(2);
  EXPECT_FALSE(swinging("CursorL")) << AwakeWork();

  // Opened again past its last photograph, it shows the last one.
  PhotoDetailPopup::Show(mAlbum, Type::Manual, 25, {});
  EXPECT_EQ(UntilPopup<PhotoDetailPopup>(AddressableKeyEnum::PhotoDetailPopup), popup) << "the object is kept";
  StepFrames(3);
  // Position 25 is brought down to 19, the highest of the 20.
  EXPECT_EQ(popup->CurrentPage(), 19);
  EXPECT_EQ(pages->transform().childCount(), 20) << "and its pages built anew";
}

// The lock and the best shot each bar deletion, and each is tried alone: the lock is taken off
// again before the best shot is chosen, so the second half cannot pass because of the first.
TEST_F(PhotoDetailPopupTest, TheBestShotAndALockedPhotographCannotBeDeleted) {
  Fill(3);
  OpenOn(CollectionScreen::StartMode::ALBUM_MANUAL, 0);
  EXPECT_FALSE(LooksDisabled("Tools/BtnDelete"));
  EXPECT_TRUE(IsShown("Tools/BtnLockOff"));
  EXPECT_FALSE(IsShown("Tools/BtnLockOn"));

  Tap("Tools/BtnLockOff");
  // Mind the sense of the answer: CanEdit is true while the photograph is locked and false once
  // the lock is off.
  EXPECT_TRUE(PhotographManager::Instance().CanEdit(0)) << "locked";
  EXPECT_TRUE(IsShown("Tools/BtnLockOn"));
  EXPECT_TRUE(mAlbum->GetItem(Type::Manual, 0)->Locked());
  StepSeconds(0.2);  // the grey cover's fade
  EXPECT_TRUE(LooksDisabled("Tools/BtnDelete"));
  Tap("Tools/BtnDelete");
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"PhotoDetailPopup"}) << "a locked photograph asks nothing";
  Tap("Tools/BtnLockOn");
  EXPECT_FALSE(PhotographManager::Instance().CanEdit(0));

  Tap("Window/BtnBest");
  EXPECT_TRUE(mAlbum->IsBestShot(Type::Manual, 0));
  EXPECT_EQ(Find<Text>("Window/BtnBest/Label")->wording(), "COMMON_SETTING_PHOTO_BEST");
  // A photograph that is the best shot already cannot be chosen again, so its button stops
  // answering.
  EXPECT_FALSE(Find<JORVEL::Button>("Window/BtnBest")->interactable());
  EXPECT_TRUE(IsShown("Window/DecoBest"));
  StepSeconds(0.2);
  EXPECT_TRUE(LooksDisabled("Tools/BtnDelete"));
  Tap("Tools/BtnDelete");
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"PhotoDetailPopup"}) << "nor does the best shot";
  EXPECT_EQ(PhotographManager::Instance().Count(Type::Manual), 3);
}

// Opened on the middle one of photographs 0, 1 and 2. Deleting it moves 2 into position 1, so the
// page number stays while the picture changes, and the right cursor goes because this page is now
// the last.
TEST_F(PhotoDetailPopupTest, DeletingShowsTheNextPhotographAndTheLastOneClosesTheView) {
  Fill(3);
  const auto popup = OpenOn(CollectionScreen::StartMode::ALBUM_MANUAL, 1);
  Tap("Tools/BtnDelete");
  UntilPopup(AddressableKeyEnum::PhotoDeletePopup);
  Tap("Buttons/BtnCancel");
  EXPECT_EQ(PhotographManager::Instance().Count(Type::Manual), 3) << "cancel keeps it";

  Tap("Tools/BtnDelete");
  UntilPopup(AddressableKeyEnum::PhotoDeletePopup);
  Tap("Buttons/BtnDelete");
  EXPECT_EQ(PhotographManager::Instance().Count(Type::Manual), 2);
  EXPECT_EQ(popup->PageNum(), 2);
  EXPECT_EQ(popup->CurrentPage(), 1) << "the next photograph takes the page";
  // Positions close up after a deletion but IDs are not renumbered: position 1 now holds ID 2.
  EXPECT_EQ(mAlbum->GetItemList(Type::Manual)->at(1)->ID(), 2);
  EXPECT_FALSE(IsShown("Window/CursorR"));

  // Each round first backs out of the question and then deletes. With two left the viewer stands
  // on the last page and must fall back to the remaining photograph, as the next round taps its
  // delete button; with one left it closes.
  for (int left = 2; left > 0; --left) {
    Tap("Tools/BtnDelete");
    UntilPopup(AddressableKeyEnum::PhotoDeletePopup);
    PressBack();
    EXPECT_EQ(PhotographManager::Instance().Count(Type::Manual), left) << "the back key cancels";
    Tap("Tools/BtnDelete");
    UntilPopup(AddressableKeyEnum::PhotoDeletePopup);
    Tap("Buttons/BtnDelete");
  }
  EXPECT_TRUE(OpenPopups().empty()) << "the album's last photograph closes the view";
  StepFrames();
  EXPECT_EQ(mRoom->GetState(), CollectionScreen::State::IDLE);
}

TEST_F(PhotoDetailPopupTest, TheGridAndTheViewerShowEachPhotographsOwnPicture) {
  for (const auto& [name, shade] : {std::pair{"m00", uint8_t{40}}, std::pair{"m01", uint8_t{200}}}) {
    // Encoded once, so that the hash in the record and the file written below come from the same
    // bytes.
    const Bytes picture = Bitmap(8, 8, Color32{shade, shade, shade, 255}).EncodePng();
    QTXEncryptDataWriter(fmt::format("Save/Photo/{}.bytes", name))
        .WriteAll(
            CityTransformData::Serialize({.CreateTime = shade * 1.0, .TextureHash = Util::GenerateHash(picture)}));
    std::filesystem::create_directories(InDataFolder("Save/PhotoImage"));
    QTXDataBinaryWriter png(fmt::format("Save/PhotoImage/{}.png", name));
    png.WriteAll(picture);
    // Closed before Setup and the viewer look at the folder, so that the whole picture is on disk.
    png.Close();
  }
  PhotographManager::Instance().Setup();
  OpenOn(CollectionScreen::StartMode::ALBUM_MANUAL, 1);
  const auto& cells = *mAlbum->GetItemList(Type::Manual);
  // Pictures arrive over several frames, so both cells are waited for, and the pages likewise
  // below.
  EXPECT_TRUE(StepUntil([&] { return cells[0]->HasThumbnail() && cells[1]->HasThumbnail(); }));
  const auto pages = Find("Window/Pager/Viewport/Pages")->GetComponentsInChildren<PhotoDetailItem>();
  // Stops the test here if a page is missing, as the next line indexes both.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(StepUntil([&] { return pages[0]->HasPicture() && pages[1]->HasPicture(); }));
  PressBack();
  EXPECT_TRUE(cells[1]->HasThumbnail()) << "a cell in view keeps its picture when the viewer closes";
}

TEST_F(PhotoDetailPopupTest, AStoryPhotographHasNoLockNorDeleteButCanBeShared) {
  Fill(1);
  // Fill also wrote a manual photograph, so a page count of 1 shows that the viewer keeps to the
  // type it was opened on.
  const auto popup = OpenOn(CollectionScreen::StartMode::ALBUM_STORY, 0);
  EXPECT_TRUE(popup->IsStory());
  EXPECT_EQ(popup->PageNum(), 1);
  EXPECT_FALSE(IsShown("Window/CursorL")) << "one photograph has no cursor";
  EXPECT_FALSE(IsShown("Window/CursorR"));
  EXPECT_FALSE(IsShown("Tools/BtnLockOff"));
  EXPECT_FALSE(IsShown("Tools/BtnLockOn"));
  EXPECT_TRUE(LooksDisabled("Tools/BtnDelete"));
  Tap("Tools/BtnDelete");
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"PhotoDetailPopup"});
  // Its record names no story that could draw it, so each share says that nothing was shared.
  for (int share = 0; share < 2; ++share) {
    Tap("Tools/BtnShare");
    UntilPopup<CommonPopup>(AddressableKeyEnum::CommonPopup);
    PressBack();
  }
  EXPECT_TRUE(LocalDevice::Current().shares.empty());
  // The record is written for the tap and not for a success: two taps leave two records although
  // no share reached the device.
  const auto logs = QueuedLogs(Define::ActionLog::KIND::sns_posts);
  ASSERT_EQ(logs.size(), 2) << "one record a tap";
  EXPECT_EQ(logs[0]["place"], 4);
}

}  // namespace
}  // namespace jorvel
