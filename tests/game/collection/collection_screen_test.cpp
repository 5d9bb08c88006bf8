#include "game/collection/collection_screen.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/collection/album/collection_window_album.h"
#include "game/collection/album/photo_icon_item.h"
#include "game/collection/icon/collection_window_icon.h"
#include "game/collection/my_data/collection_window_my_data.h"
#include "game/collection/partner/collection_window_partner.h"
#include "game/collection/partner/partner_cells.h"
#include "game/master/collection/country_datas.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/items/item.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/progress/photograph_save.h"
#include "game/shop/items/item_screen.h"
#include "game/social/profile/user_info_item.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/scroll/snap_scroll_rect.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"
#include "support/screen_test.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

using Mode = CollectionScreen::Mode;
using Start = CollectionScreen::StartMode;
using StateType = GameStateManager::GameStateType;
using testing::ElementsAre;

// A room over small tables: partners of North America (two of them owned), Europe and the special area, and icons of
// both blocks (the last two of them a new player does not own). Uploads stay pending, as offline.
class CollectionScreenTest : public ScreenTest {
 protected:
  CollectionScreenTest() {
    game().OfflineMode = true;
    player().TutorialFlag.On(Define::TutorialFlag::Id::MAP_FRIEND);
    auto partners = std::make_shared<PartnerDatas>();
    for (const auto& [id, area, country, show] : std::vector<std::array<int, 4>>{{20001, 9, -1, 1},
                                                                                 {20011, 0, 1, 7},
                                                                                 {20012, 0, 1, 8},
                                                                                 {20013, 0, 1, 9},
                                                                                 {20021, 2, 2, 11},
                                                                                 {20101, 2, 2, 12},
                                                                                 {20081, 0, 8, 32}}) {
      partners->datas[id] = {.id = id, .areaid = area, .countryid = country, .showid = show};
    }
    Masters().mPartnerDatas = partners;
    auto icons = std::make_shared<PlayerIconDatas>();
    for (const int id : {30001, 30002, 37999, 38001, 38002}) icons->datas[id] = {.id = id, .showid = id};
    Masters().mPlayerIconDatas = icons;
    Data::User::Item& items = *save().mItem;
    for (const int id : {20001, 20012, 20013}) items.AddPartner(id);
    for (const int id : {30001, 30002, 38001}) items.AddItem(id, 1, 0);
    save().mCitys->GetCitySaveData(1);
    player().SetUsePartnerID(20001);
    player().SetUsePlayerIconID(30001);
  }

  Ref<CollectionScreen> OpenRoom(Start start = Start::MYDATA, bool onlyMode = false) {
    CollectionScreen::SetStartMode(start, onlyMode);
    const auto room = Place("collection/CollectionRoom")->GetComponent<CollectionScreen>();
    StepSeconds(1);
    return room;
  }

  static Ref<PartnerIconItem> PartnerCell(int id) {
    for (const auto& cell : Find("Pages/Partner")->GetComponentsInChildren<PartnerIconItem>()) {
      if (cell->data().id == id) return cell;
    }
    throw std::runtime_error("No cell of partner " + std::to_string(id));
  }

  static Ref<PlayerIconItem> IconCell(int id) {
    for (const auto& cell : Find("Pages/Icon")->GetComponentsInChildren<PlayerIconItem>()) {
      if (cell->data().id == id) return cell;
    }
    throw std::runtime_error("No cell of icon " + std::to_string(id));
  }

  static bool Pending() { return player().OtherFlag.IsOn(CollectionScreen::kChangeGeneral); }
};

TEST_F(CollectionScreenTest, TheArrowsTabsAndBackStayWithinThePages) {
  const auto room = OpenRoom();
  EXPECT_EQ(room->CurrentMode(), Mode::MYDATA);
  Tap("SafeArea/Left");
  EXPECT_EQ(room->CurrentMode(), Mode::MYDATA);
  for (const Mode next : {Mode::PARTNER, Mode::ALBUM, Mode::ICON, Mode::ICON}) {
    Tap("SafeArea/Right");
    EXPECT_EQ(room->CurrentMode(), next);
  }
  Tap("Tabs/Album");
  EXPECT_EQ(room->CurrentMode(), Mode::ALBUM);
  Tap("SafeArea/Back");
  EXPECT_EQ(room->GetState(), CollectionScreen::State::BACK);
  EXPECT_EQ(GameStateManager::Instance().NextGameState, StateType::City);
  EXPECT_FALSE(Pending()) << "nothing was changed";
}

TEST_F(CollectionScreenTest, TheWallIsPaperedFromTheRoomsOwnAtlas) {
  OpenRoom();
  const auto wall = Find("Wall")->GetComponent<Image>();
  ASSERT_TRUE(wall->sprite());
  EXPECT_EQ(wall->sprite()->name(), "Wallpaper");
  EXPECT_EQ(wall->color(), Color::White());
}

TEST_F(CollectionScreenTest, TheCardLeavesForTheItemScreenWhoseBackComesToTheRoom) {
  const auto room = OpenRoom();
  room->SetState(CollectionScreen::State::POPUP_WAIT);
  Tap("Buttons/Items");
  EXPECT_EQ(ItemScreen::ReturnGameState(), StateType::City) << "a busy room stays, and the item screen's way back too";
  EXPECT_NE(GameStateManager::Instance().NextGameState, StateType::Item);
  room->SetState(CollectionScreen::State::IDLE);
  Tap("Buttons/Items");
  EXPECT_EQ(room->GetState(), CollectionScreen::State::BACK);
  EXPECT_EQ(GameStateManager::Instance().NextGameState, StateType::Item);
  EXPECT_EQ(ItemScreen::ReturnGameState(), StateType::Collection);
}

TEST_F(CollectionScreenTest, TheBestShotButtonIsLockedUntilTheFortyFifthStage) {
  OpenRoom();
  const auto page = Find<CollectionWindowMyData>("Pages/MyData");
  for (const auto& [stage, open] : {std::pair{0, false}, {1001044, false}, {1001045, true}, {1002001, true}}) {
    player().mLatestClearStageID = stage;
    page->GetComponentInChildren<UserInfoItem>()->PresetShowContents(UserInfoItem::ShowMode::Player);
    page->UpdatePlayerInfo();
    StepFrames(3);
    EXPECT_EQ(Find<JORVEL::Button>("BestShot/Change")->interactable(), open) << stage;
    EXPECT_TRUE(IsShown("BestShot/Change")) << "shown, greyed, while locked";
  }
}

// The best shot's frame tells why it is empty, before photo mode opens and before a photograph is chosen, in lines that
// leave no letter alone and keep clear of the frame's edges, in either language.
TEST_F(CollectionScreenTest, TheEmptyBestShotSaysWhyInLinesClearOfItsFrame) {
  // Of the frame's width, at either side.
  constexpr float kMargin = 8;
  for (const LANGUAGE language : {LANGUAGE::ENGLISH, LANGUAGE::JAPANESE}) {
    UseLanguage(language);
    for (const bool photoMode : {false, true}) {
      player().OtherFlag.Set(Define::OtherFlag::Id::OpenPhotoMode, photoMode);
      const Ref<CollectionScreen> room = OpenRoom();
      const Ref<Text> message = Find<Text>("BestShot/Frame/Message");
      ASSERT_TRUE(IsShown("BestShot/Frame/Message")) << photoMode;
      EXPECT_EQ(message->plainText(), LocalizeManager::GetWording(photoMode ? "COMMON_ALBUM_UNLOCK_MESSAGE2"
                                                                            : "COMMON_ALBUM_UNLOCK_MESSAGE"));
      for (const Ref<Text>& lone : ScreenReader::LoneLetters()) EXPECT_NE(lone, message) << message->plainText();
      // The letters' ends in the frame's own units.
      Transform& frame = Find("BestShot/Frame")->transform();
      const auto inFrame = [&](float x) {
        return frame.InverseTransformPoint(message->transform().TransformPoint({x, 0, 0})).x;
      };
      for (const CharacterInfo& letter : message->layout().characters) {
        if (!letter.isVisible()) continue;
        EXPECT_GE(inFrame(letter.origin.x), frame.rect().x + kMargin) << message->plainText();
        EXPECT_LE(inFrame(letter.origin.x + letter.advance), frame.rect().max().x - kMargin) << message->plainText();
      }
      room->sceneObject().Destroy();
      StepFrames(1);
    }
  }
}

// Before photo mode opens, the album's note says so in an inset of its own: clear of the panel's rim below it and of
// the photographs' grid above it, on either of the album's pages.
TEST_F(CollectionScreenTest, ThePhotoModeNoteStandsClearOfTheGridAndOfThePanelsRim) {
  // The panel's rim is drawn about 12 units thick; the inset keeps as much again from it, and from the grid.
  constexpr float kAboveRim = 16;
  constexpr float kBelowGrid = 12;
  player().OtherFlag.Set(Define::OtherFlag::Id::OpenPhotoMode, false);
  for (const Start start : {Start::ALBUM_STORY, Start::ALBUM_MANUAL}) {
    const Ref<CollectionScreen> room = OpenRoom(start);
    ASSERT_TRUE(IsShown("Album/Unlock"));
    Transform& page = Find("Pages/Album")->transform();
    // A rect's lowest and highest y, in the page's units.
    const auto span = [&](std::string_view path) {
      Transform& part = Find(path)->transform();
      const float low = page.InverseTransformPoint(part.TransformPoint({0, part.rect().y, 0})).y;
      const float high = page.InverseTransformPoint(part.TransformPoint({0, part.rect().max().y, 0})).y;
      return std::pair(std::min(low, high), std::max(low, high));
    };
    const auto [noteLow, noteHigh] = span("Album/Unlock");
    EXPECT_GE(noteLow, span("Pages/Album/Panel").first + kAboveRim);
    const std::string_view grid = start == Start::ALBUM_STORY ? "Album/Story" : "Album/Manual";
    EXPECT_LE(noteHigh, span(grid).first - kBelowGrid) << grid;
    room->sceneObject().Destroy();
    StepFrames(1);
  }
}

// The player's card shows the stage that a friend's card of the same player shows, and says that it is the last won.
TEST_F(CollectionScreenTest, TheCardShowsTheLastStageWonAsAFriendSeesIt) {
  OpenRoom();
  const auto page = Find<CollectionWindowMyData>("Pages/MyData");
  player().mMaxCityID = 2;
  // Nothing won, three won, a city finished with the next one open, and the last open city finished.
  for (const auto& [cleared, shown] :
       {std::pair{0, "Stage 1"}, {1001003, "Stage 3"}, {1001060, "Stage 60"}, {1002060, "Stage 120"}}) {
    player().mLatestClearStageID = cleared;
    page->UpdatePlayerInfo();
    StepFrames(3);
    EXPECT_EQ(Find<Text>("User/Progress/Stage")->text(), shown) << cleared;
    EXPECT_EQ(IsShown("User/Progress/Cleared"), cleared != 0) << cleared;
  }
  EXPECT_EQ(TextAt("User/Progress/Cleared"), "Last cleared");
}

// Offline, a change of name only warns; the room takes taps again once the warning has gone, or if it never showed.
TEST_F(CollectionScreenTest, TheOfflineWarningOfANewNameLeavesTheRoomTakingTapsHoweverItGoes) {
  struct LoadAgain {
    ~LoadAgain() { PopupManager::FailLoads(""); }
  } loadAgain;
  const Ref<CollectionScreen> room = OpenRoom();
  Tap("User/Name/Edit");
  UntilPopup(Key::OfflineWarningPopup);
  EXPECT_TRUE(room->IsBusy());
  PressBack();
  EXPECT_TRUE(StepUntil([&] { return !room->IsBusy(); }));

  PopupManager::FailLoads("OfflineWarningPopup");
  Tap("User/Name/Edit");
  EXPECT_TRUE(StepUntil([&] { return !room->IsBusy(); }));
  EXPECT_THAT(OpenPopups(), testing::IsEmpty());
}

TEST_F(CollectionScreenTest, AChosenPartnerIsKeptAndSentWhenTheRoomIsLeft) {
  OpenRoom(Start::PARTNER);
  EXPECT_EQ(TextAt("Pages/Partner/Name/Label"), "Tolby");
  PartnerCell(20012)->OnClick_SelectBtn();
  EXPECT_EQ(player().mUsePartnerID, 20012);
  Tap("SafeArea/Back");
  EXPECT_TRUE(Pending());
  EXPECT_EQ(GameStateManager::Instance().NextGameState, StateType::City);
}

// The game is closed while the room is still open: the choice was saved as it was made, and marked for the next login
// to send.
TEST_F(CollectionScreenTest, AChoiceOutlastsACloseInTheRoom) {
  OpenRoom(Start::ICON);
  IconCell(30002)->OnClick_SelectBtn();
  // The partners' page, which is not in view, takes its choice all the same; neither page has been left.
  PartnerCell(20012)->OnClick_SelectBtn();
  RestartGame();
  EXPECT_EQ(player().mUsePlayerIconID, 30002);
  EXPECT_EQ(player().mUsePartnerID, 20012);
  EXPECT_TRUE(Pending());
}

TEST_F(CollectionScreenTest, AnIconChosenAndThenUnchosenSendsNothing) {
  OpenRoom(Start::ICON);
  EXPECT_EQ(TextAt("Preview/Count/Label"), "3/4") << "38002 is neither owned nor listed";
  IconCell(30002)->OnClick_SelectBtn();
  IconCell(37999)->OnClick_SelectBtn();
  EXPECT_EQ(player().mUsePlayerIconID, 30002) << "a locked icon cannot be chosen";
  IconCell(30001)->OnClick_SelectBtn();
  // Each choice is saved as it is made, for the next login to send should the game close in the room; leaving the
  // page with the first icon again sends nothing more.
  player().OtherFlag.Off(CollectionScreen::kChangeAll);
  Tap("Tabs/MyData");
  EXPECT_FALSE(Pending());

  Tap("Tabs/Icon");
  IconCell(38001)->OnClick_SelectBtn();
  Tap("Tabs/Partner");
  EXPECT_TRUE(Pending()) << "leaving the page sends the new icon";
  EXPECT_EQ(player().mUsePlayerIconID, 38001);
}

TEST_F(CollectionScreenTest, ALockedPartnerTellsItsCityAndCanTakeThePlayerThere) {
  const auto room = OpenRoom(Start::PARTNER);
  // London cannot be reached yet: the popup only closes.
  PartnerCell(20021)->OnClick_SelectBtn();
  UntilPopup(Key::PartnerPlacePopup);
  EXPECT_THAT(Texts(), testing::Contains("London, United Kingdom"));
  EXPECT_FALSE(IsShown("BtnGo"));
  Tap("Buttons/BtnClose");
  EXPECT_EQ(room->GetState(), CollectionScreen::State::IDLE);
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{});

  // A partner of a city that the table lacks leads nowhere.
  PartnerCell(20101)->OnClick_SelectBtn();
  StepSeconds(1);
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{});

  // The player's own city: nothing to change, but the room is left for it.
  PartnerCell(20011)->OnClick_SelectBtn();
  UntilPopup(Key::PartnerPlacePopup);
  Tap("BtnGo");
  EXPECT_EQ(player().mCurrentCityID, 1);
  EXPECT_EQ(player().mCurrentTimeZone, Define::City::TimeZone::Day);
  EXPECT_EQ(GameStateManager::Instance().NextGameState, StateType::City);
}

TEST_F(CollectionScreenTest, TheAlbumFromPhotoModeOffersOnlyItself) {
  const auto room = OpenRoom(Start::ALBUM_MANUAL, true);
  EXPECT_EQ(room->CurrentMode(), Mode::ALBUM);
  EXPECT_FALSE(IsShown("SafeArea/Tabs"));
  EXPECT_TRUE(IsShown("Pages/Album/Manual"));
  EXPECT_TRUE(IsShown("Pages/Album/Empty")) << "an empty album says so";
  Tap("SafeArea/Back");
  EXPECT_EQ(GameStateManager::Instance().NextGameState, StateType::City);
}

TEST_F(CollectionScreenTest, TheBestShotEmblemFollowsTheChoiceAndADeletedPhotographLeavesTheCount) {
  using Type = PhotographManager::PhotographType;
  for (const auto& [name, story] : {std::pair{"first", true}, {"m1", false}, {"m2", false}}) {
    QTXEncryptDataWriter(fmt::format("Save/Photo/{}.bytes", name))
        .WriteAll(CityTransformData::Serialize({.CreateTime = 1, .IsStory = story}));
  }
  PhotographManager::Instance().Setup();
  player().OtherFlag.Off(CollectionScreen::kChangeBestShot);
  const auto room = OpenRoom(Start::ALBUM_MANUAL);
  const auto album = Find<CollectionWindowAlbum>("Pages/Album");
  const int capacity = save().mPhotograph->MaxManualPhotographCount();
  EXPECT_EQ(TextAt("Pages/Album/Count/Label"), fmt::format("2/{}", capacity));
  EXPECT_TRUE(album->IsBestShot(Type::Story, 0)) << "the oldest story photograph is the best shot at first";

  const Ref<PhotoIconItem> chosen = album->GetItem(Type::Manual, 0);
  album->SetBestShot(Type::Manual, *chosen);
  EXPECT_EQ(Find("PhotoEmblem")->transform().parent(), &chosen->transform());
  EXPECT_EQ(PhotographManager::Instance().RecommendIndex(), (PhotographManager::PhotographKey{Type::Manual, 0}));
  EXPECT_TRUE(player().OtherFlag.IsOn(CollectionScreen::kChangeBestShot)) << "sent with the next login";

  album->DeletePhoto(Type::Manual, *album->GetItem(Type::Manual, 1));
  StepFrames(2);
  EXPECT_EQ(TextAt("Pages/Album/Count/Label"), fmt::format("1/{}", capacity));
  EXPECT_EQ(PhotographManager::Instance().Count(Type::Manual), 1);
  EXPECT_EQ(album->GetItem(Type::Manual, 1), nullptr);
  EXPECT_EQ(room->GetState(), CollectionScreen::State::IDLE);
}

// The room can be left for the item or friends screen and come back to without the album being read anew.
TEST_F(CollectionScreenTest, APhotographDeletedOnAnEarlierVisitLeavesNoEmptyCell) {
  using Type = PhotographManager::PhotographType;
  for (const auto& [name, taken] : {std::pair{"m0", 1.0}, {"m1", 2.0}, {"m2", 3.0}}) {
    QTXEncryptDataWriter(fmt::format("Save/Photo/{}.bytes", name))
        .WriteAll(CityTransformData::Serialize({.CreateTime = taken, .IsStory = false}));
  }
  PhotographManager::Instance().Setup();
  ASSERT_TRUE(PhotographManager::Instance().Remove(Type::Manual, 1));

  OpenRoom(Start::ALBUM_MANUAL);
  const auto album = Find<CollectionWindowAlbum>("Pages/Album");
  std::vector<std::string> shown;
  for (const auto& cell : *album->GetItemList(Type::Manual)) shown.push_back(cell->PhotoData()->FileName);
  EXPECT_THAT(shown, ElementsAre("m0", "m2"));
  EXPECT_EQ(album->GetItem(Type::Manual, 2)->PhotoData()->FileName, "m2");
}

// The best-shot change counts for the to-do list; that count must outlive a quit right after it.
TEST_F(CollectionScreenTest, ANewBestShotWritesTheToDoCountAtOnce) {
  using Type = PhotographManager::PhotographType;
  for (const auto& [name, story] : {std::pair{"first", true}, {"m1", false}}) {
    QTXEncryptDataWriter(fmt::format("Save/Photo/{}.bytes", name))
        .WriteAll(CityTransformData::Serialize({.CreateTime = 1, .IsStory = story}));
  }
  PhotographManager::Instance().Setup();
  OpenRoom(Start::ALBUM_MANUAL);
  const auto album = Find<CollectionWindowAlbum>("Pages/Album");
  // What a best-shot to-do would have counted by the time the album hands the change on.
  constexpr int kCounted = 3000009;
  save().mMissions->GetMissionSave(kCounted)->IncValue();
  album->SetBestShot(Type::Manual, *album->GetItem(Type::Manual, 0));
  RestartGame();
  EXPECT_EQ(save().mMissions->GetMissionSave(kCounted)->Value0(), 1);
}

TEST_F(CollectionScreenTest, AreasArePartnersGroupedByCountry) {
  const auto owned = [](int id) { return id == 20011; };
  // Area 1 has no partner; the special area is shown only while one of its partners is owned.
  EXPECT_THAT(CollectionWindowPartner::FilterAreas({0, 1, 2, 3, 4, 9}, *Masters().mPartnerDatas, owned),
              ElementsAre(0, 2));
  EXPECT_THAT(CollectionWindowPartner::FilterAreas({0, 1, 2, 3, 4, 9}, *Masters().mPartnerDatas,
                                                   [](int id) { return id == 20001; }),
              ElementsAre(0, 2, 9));

  auto countries = std::make_shared<CountryDatas>();
  countries->countrydatas[1] = {.id = 1, .showid = 2};
  Masters().mCountryDatas = countries;
  // Country 1 before country 8, which the table lacks; within a country, the partners' own order.
  std::vector<int> ids;
  for (const auto& partner : PartnerAreaView::SortedPartners(0, owned)) ids.push_back(partner.id);
  EXPECT_THAT(ids, ElementsAre(20011, 20012, 20013, 20081));
}

TEST(CollectionRulesTest, TheNextActionNeverRepeatsTheLast) {
  for (int last = -1; last < 6; ++last) {
    for (int drawn = 0; drawn < 6; ++drawn) {
      const int next = CollectionWindowPartner::NextActionIndex(drawn, last);
      EXPECT_NE(next, last);
      EXPECT_TRUE(next >= 0 && next < 6);
    }
  }
}

TEST(CollectionRulesTest, AlbumRowsAboutTheViewAreInView) {
  // 40 cells, four a row: ten rows.
  const struct {
    float scroll;
    int firstRow;
    int lastRow;
  } cases[] = {{1, 0, 6}, {0, 5, 9}, {0.5f, 3, 9}};
  for (const auto& [scroll, first, last] : cases) {
    for (int row = 0; row < 10; ++row) {
      EXPECT_EQ(CollectionWindowAlbum::IsRowInView(row * 4, 40, 4, scroll), first <= row && row <= last)
          << "scroll " << scroll << ", row " << row;
    }
  }
}

}  // namespace
}  // namespace jorvel
