#include "game/city/list/city_list_popup.h"

#include "engine/render/sprite_atlas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/text.h"
#include "game/assets/catalog/baked_content.h"
#include "game/city/city_constants.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/start_up/load_table.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/stages/city_datas.h"
#include "game/master/story_datas.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/option.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/stage_saves.h"
#include "support/awake.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using Zone = Define::City::TimeZone;
using testing::ElementsAre;
using testing::IsEmpty;

class CityListPopupTest : public ScreenTest {
 protected:
  CityListPopupTest() {
    auto partners = std::make_shared<PartnerDatas>();
    for (const auto& [id, area] : {std::pair{20011, 1}, {20012, 9}, {20015, 1}, {20021, 2}}) {
      partners->datas[id] = {.id = id, .areaid = area};
    }
    Masters().mPartnerDatas = partners;
    Open(1, Zone::Day);
    player().mMaxCityIDNight = 1;
  }

  static void Open(int city, Zone zone) {
    auto& cities = *save().mCitys;
    cities.GetCitySaveData(city)->SetOpen(zone);
  }

  Ref<CityListPopup> Show(int beginCity = 1) {
    mSelected.clear();
    // The popup is kept between openings: listen to it once.
    mSubscriptions.Clear();
    const Ref<CityListPopup> popup = ScreenTest::Open<CityListPopup>(Key::CityListPopup, [&](CityListPopup& list) {
      mSubscriptions +=
          list.OnSelectCity().Subscribe([this](const std::pair<int, Zone>& to) { mSelected.push_back(to); });
      list.StartTask(list.InitPopup(beginCity, {}, {}));
    });
    StepFrames(2);
    return popup;
  }

  static std::vector<int> ListedCities(const CityListPopup& popup) {
    std::vector<int> cities;
    for (const auto& [index, row] : popup.ScrollCtrl()->CityData()) cities.push_back(row.CityId);
    return cities;
  }

  static const CityListCellItem& Row(const CityListPopup& popup, int city) {
    for (const auto& [index, row] : popup.ScrollCtrl()->CityData()) {
      if (row.CityId == city) return row;
    }
    throw std::runtime_error("no such row");
  }

  // What the row that shows the city has drawn at that path.
  static std::string RowText(int city, std::string_view path) {
    for (const Ref<CityListScrollItem>& row : SceneObject::FindAllOfType<CityListScrollItem>()) {
      if (row->CityID == city) return row->transform().Find(path)->GetComponent<Text>()->text();
    }
    throw std::runtime_error("no row shows that city");
  }

  // Where the row that shows the city has drawn that part, on the screen.
  static Rect RowRect(int city, std::string_view path) {
    for (const Ref<CityListScrollItem>& row : SceneObject::FindAllOfType<CityListScrollItem>()) {
      if (row->CityID == city) return RectUtility::ScreenRect(*row->transform().Find(path));
    }
    throw std::runtime_error("no row shows that city");
  }

  std::vector<std::pair<int, Zone>> mSelected;
  Subscriptions mSubscriptions;
};

TEST_F(CityListPopupTest, ListsTheOpenedCitiesWithTheirPartnersAndCounts) {
  Open(2, Zone::Night);
  save().mCitys->GetCitySaveData(3);  // a save, but opened in neither zone
  Open(Define::City::CITY_ID_JORVEL, Zone::Night);
  save()
      .mStages->GetPuzzleStageSave(1001001, Zone::Day)
      ->SetStatus(Data::User::PuzzleStageSave::PUZZLESTAGESTATUS::CLEAR);
  save().mStages->GetPuzzleStageSave(1001001, Zone::Day)->SetStar(3);
  save()
      .mStages->GetPuzzleStageSave(1001002, Zone::Day)
      ->SetStatus(Data::User::PuzzleStageSave::PUZZLESTAGESTATUS::CLEAR);
  save().mStages->GetPuzzleStageSave(1001002, Zone::Day)->SetStar(1);
  // The game's own story table, whose scenes name their icons.
  Finish(LoadTable(Key::StoryDemoData, &MasterTables::mStoryDemoDatas));

  const Ref<CityListPopup> popup = Show();
  EXPECT_THAT(ListedCities(*popup), ElementsAre(1, 2));
  const CityListCellItem& first = Row(*popup, 1);
  // 20012 belongs to no city's row.
  ASSERT_EQ(first.Partner.size(), 2u);
  EXPECT_EQ(first.Star.at(Zone::Day).at(Define::Jorvel::Aim::At), 4);
  EXPECT_EQ(first.Star.at(Zone::Day).at(Define::Jorvel::Aim::Target), 3 * kStagesPerCity);
  EXPECT_EQ(first.Progress.at(Zone::Day).at(Define::Jorvel::Aim::At), 2);
  EXPECT_EQ(first.Todo.at(Define::Jorvel::Aim::Target), 18);
  // Each story scene of the city has its icon in the atlas: a missing one draws a blank square.
  ASSERT_FALSE(first.StoryDemo.empty());
  for (const CityListCellItem::StoryDemoEntry& scene : first.StoryDemo) EXPECT_TRUE(scene.icon) << scene.storyId;
  EXPECT_EQ(RowText(1, "Panel/Day/Stars/Count"), "4/180");
  EXPECT_EQ(RowText(1, "Panel/Todo/Count"), "0/18");
  // The story scenes start at the row's left edge, and the last stays clear of the to-do count.
  EXPECT_LT(RowRect(1, "Panel/Stories/E0").center().x, RowRect(1, "Panel/Partner").center().x);
  for (const std::string_view part : {"Panel/Todo/Icon", "Panel/Todo/Count"}) {
    EXPECT_FALSE(RowRect(1, "Panel/Stories/E3").Overlaps(RowRect(1, part))) << part;
  }
  EXPECT_EQ(save().mOption->GetBadgeValue(Define::Jorvel::BadgeType::Map), 0);
  StepSeconds(1);
  Shot("city_list_en");
  // With a second city an arrow shows, and swings in every frame.
  EXPECT_EQ(BusyWaits(), 1) << AwakeWork();
  PressBack();
  UseLanguage(LANGUAGE::JAPANESE);
  Show();
  StepSeconds(1);
  Shot("city_list_ja");
}

TEST_F(CityListPopupTest, AReopenedListShowsWhatHasChangedSince) {
  Ref<CityListPopup> popup = Show();
  EXPECT_FALSE(Row(*popup, 1).Partner.at(0).owned);
  EXPECT_EQ(TextAt("Row/Panel/Day/Stages/Count"), "0/60");
  // One city shows no arrow: the list waits for no frame until the back key closes it.
  EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
  PressBack();
  EXPECT_THAT(OpenPopups(), IsEmpty());

  save().mItem->AddItem(20011, 1, 0);
  save()
      .mStages->GetPuzzleStageSave(1001001, Zone::Day)
      ->SetStatus(Data::User::PuzzleStageSave::PUZZLESTAGESTATUS::CLEAR);
  popup = Show();
  EXPECT_TRUE(Row(*popup, 1).Partner.at(0).owned);
  // The row was bound to the same city before, and still draws the new numbers.
  EXPECT_EQ(TextAt("Row/Panel/Day/Stages/Count"), "1/60");
  EXPECT_EQ(Find<Image>("Row/Panel/Slots/S0/Move/Icon")->color(), Color::White());
}

// The clouds drift and Tolby bobs by less than a pixel a frame: they ask for a frame only at their poses, twenty a
// second, and at the same moments, so that the open map shows a third of the game's frames.
TEST_F(CityListPopupTest, TheDriftingCloudsAndTolbysBobAskForAThirdOfTheGamesFrames) {
  Show();
  StepSeconds(1);
  constexpr int kFrames = 180;
  for (const char* animator : {"CityListPopup/Window/Clouds", "CityListPopup/Window/Tolby"}) {
    const int busy = FramesBusyWith(animator, kFrames, [this] { StepFrames(1); });
    EXPECT_GT(busy, 0) << animator << " still moves";
    EXPECT_LE(busy, kFrames / 3 + 1) << animator;
  }
  EXPECT_LE(FramesBusyWith("CityListPopup/Window/", kFrames, [this] { StepFrames(1); }), kFrames / 3 + 1)
      << "the clouds' poses fall in Tolby's frames";
}

TEST_F(CityListPopupTest, ZoneButtonsTravelCloseOrExplain) {
  Open(2, Zone::Day);
  player().SetCurrentCityID(1);
  player().SetCurrentTimeZone(Zone::Day);

  // The zone where the player is already: the list closes and goes nowhere.
  Show();
  Tap("Row/Panel/Day/Go");
  EXPECT_THAT(OpenPopups(), IsEmpty());
  EXPECT_THAT(mSelected, IsEmpty());

  // The night of a city whose day is not yet cleared, before any night has opened, says how nights open.
  Show();
  Tap("Row/Panel/Night/Go");
  EXPECT_EQ(OpenPopups().back(), "CommonPopupSS");
  EXPECT_THAT(Texts(), testing::Contains(LocalizeManager::GetWording("CITY_ENTER_NIGHTMODE1")));
  Tap("BtnOK");

  // Another city by day: Tolby flies there first.
  const Ref<CityListPopup> popup = UntilPopup<CityListPopup>(Key::CityListPopup);
  popup->ScrollCtrl()->JumpTo(1);
  StepSeconds(1);
  EXPECT_EQ(popup->SelectCityId(), 2);
  Tap("Row/Panel/Day/Go");
  EXPECT_THAT(mSelected, IsEmpty());
  StepSeconds(2);
  EXPECT_THAT(mSelected, ElementsAre(std::pair(2, Zone::Day)));
  EXPECT_THAT(OpenPopups(), IsEmpty());
}

TEST_F(CityListPopupTest, SpecialModeButtonCountsDownOrExplainsWhyItIsShut) {
  Show();
  Tap("Jorvel");
  EXPECT_THAT(Texts(), testing::Contains(LocalizeManager::GetWording("CITY_JORVEL_BODY")));
  Tap("BtnOK");
  PressBack();

  Masters().mCityDatas->datas[Define::City::CITY_ID_JORVEL] = {.cityid = Define::City::CITY_ID_JORVEL};
  auto& mode = *save().mJorvelModeSaves;
  mode.IsOpen = true;
  mode.mRankingStarted = true;
  mode.mRankingEndTime = DateTimeUtil::Now() + TimeSpan::FromSeconds(2 * 3600 + 30 * 60 + 20);
  Show();
  EXPECT_EQ(TextAt("Jorvel/Remain/Time"), "2:31");
  EXPECT_EQ(Find<CanvasGroup>("Jorvel/Remain")->alpha(), 1);
}

// A replayed story plays over its city's picture, which each city's daytime backdrop atlas holds.
TEST_F(CityListPopupTest, EachCityWithStagesHasThePictureItsStoriesReplayOver) {
  BakedContent content;
  for (int city = 1; city <= 3; ++city) {
    const auto atlas = content.Load<SpriteAtlas>(fmt::format("PuzzleBg{:03}Atlas", 2 * city - 1));
    EXPECT_TRUE(atlas && atlas->GetSprite("walking_on_the_map_1")) << city;
  }
}

}  // namespace
}  // namespace jorvel
