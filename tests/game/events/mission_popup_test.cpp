#include "game/events/missions/popup/mission_popup.h"

#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/text.h"
#include "game/events/missions/popup/mission_list_item.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/mission_saves.h"
#include "game/ui/widgets/button.h"
#include "support/awake.h"
#include "support/queued_logs.h"
#include "support/screen_test.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

using Mode = MissionPopup::Mode;
using Status = Data::User::MissionSave::MISSIONSTATUS;
using Define::ActionLog::KIND;
using Define::Item::Id;

constexpr int kBeyondEveryGoal = 1000;
constexpr int kDailyPlays = 2000001, kDailyPieces = 2000002, kDailyMissiles = 2000003, kAllDaily = 2000006;

class MissionPopupTest : public ScreenTest {
 protected:
  MissionPopupTest() {
    player().mCurrentCityID = 1;
    EXPECT_TRUE(StepUntil([] { return missions().IsCheckingMission(); }));
    missions().RefreshCityMission();
  }

  static MissionManager& missions() { return MissionManager::Instance(); }
  static Data::User::MissionSave& progress(int id) { return *save().mMissions->GetMissionSave(id); }
  static void Clear(int id) {
    progress(id).SetValue(kBeyondEveryGoal);
    progress(id).SetStatus(Status::CLEAR);
  }
  // A tap that does not wait for the screen to come to rest, before or after.
  void TapAtOnce(std::string_view path) {
    Input::Get().QueueTap(*ScreenReader::FindTapPoint(*Find(path)));
    StepFrames(1);
  }

  static int Coins() { return save().mItem->GetItemNum(Id::FreeCoin); }

  Ref<MissionPopup> OpenList(Mode mode) {
    missions().UpdateNeedCloseCounts(true, true, false, true);
    const Ref<MissionPopup> popup =
        Open<MissionPopup>(AddressableKeyEnum::MissionPopup, [mode](MissionPopup& list) { list.InitPopup(mode, {}); });
    EXPECT_TRUE(StepUntil([popup, mode] { return popup->IsListComplete(mode); }));
    return popup;
  }

  static std::vector<int> Ids(const MissionPopup& popup, Mode mode) {
    std::vector<int> ids;
    for (const Ref<MissionListItem>& item : popup.Items(mode)) ids.push_back(item->Data().id);
    return ids;
  }
};

TEST_F(MissionPopupTest, ClaimingAllSumsEachItemIntoOneGrantAndRebuildsTheTab) {
  for (const int id : {kDailyPlays, kDailyPieces, kDailyMissiles}) Clear(id);
  const int coins = Coins();
  const Ref<MissionPopup> popup = OpenList(Mode::DAILY);
  const std::vector<int> shown = Ids(*popup, Mode::DAILY);
  ASSERT_EQ(shown.size(), 6u);
  // Those waiting for their claim come first, by descending id; then the rest, the higher priority first.
  EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 4),
            (std::vector<int>{kDailyMissiles, kDailyPieces, kDailyPlays, kAllDaily}));
  Shot("mission_popup_daily");

  Tap("BtnAllGet");
  EXPECT_EQ(Coins(), coins + 15);
  for (const int id : {kDailyPlays, kDailyPieces, kDailyMissiles}) EXPECT_TRUE(progress(id).IsClosed());
  const auto gains = QueuedLogs(KIND::item_get_coins);
  ASSERT_EQ(gains.size(), 3u);
  for (const auto& gain : gains) {
    EXPECT_EQ(gain["num_before"], coins);
    EXPECT_EQ(gain["num_after"], coins + 5);
    EXPECT_EQ(gain["source"], 9);
  }
  EXPECT_EQ(QueuedLogs(KIND::clear_todo).size(), 3u);
  UntilPopup<PopupBase>(AddressableKeyEnum::GetItemListPopup);
  EXPECT_THAT(Texts(), testing::Contains("15"));
  Tap("BtnOK");
  StepFrames();
  EXPECT_TRUE(StepUntil([popup] { return popup->IsListComplete(Mode::DAILY) && !popup->Items(Mode::DAILY).empty(); }));
  EXPECT_EQ(Ids(*popup, Mode::DAILY).back(), kDailyPlays);
  EXPECT_FALSE(Find<JORVEL::Button>("BtnAllGet")->interactable());
}

TEST_F(MissionPopupTest, OneClaimGrantsTheRewardOnceAndLogsTheTab) {
  Clear(kDailyPlays);
  const int coins = Coins();
  const Ref<MissionPopup> popup = OpenList(Mode::DAILY);
  const MissionDatas::MissionData& mission = popup->Items(Mode::DAILY).front()->Data();
  ASSERT_EQ(mission.id, kDailyPlays);
  Tap("MissionListItem/Sheet/BtnGet");
  EXPECT_EQ(Coins(), coins + 5);
  EXPECT_TRUE(progress(kDailyPlays).IsClosed());
  // A second tap before the rebuild finds the mission claimed already.
  popup->Get(mission, Mode::DAILY);
  EXPECT_EQ(Coins(), coins + 5);
}

TEST_F(MissionPopupTest, MissionsAreOrderedByClaimStatePriorityAndId) {
  const auto mission = [](int id, int priority, Status status) {
    auto data =
        std::make_shared<MissionDatas::MissionData>(MissionDatas::MissionData{.id = id, .priorityid = priority});
    data->SaveData()->SetStatus(status);
    return data;
  };
  const struct {
    std::shared_ptr<MissionDatas::MissionData> a, b;
    bool aFirst;
  } cases[] = {
      {mission(2900001, 0, Status::CLEAR), mission(2900002, 9, Status::NOTCLEAR), true},
      {mission(2900003, 9, Status::CLOSE), mission(2900004, 0, Status::NOTCLEAR), false},
      {mission(2900005, 3, Status::NOTCLEAR), mission(2900006, 1, Status::NOTCLEAR), true},
      {mission(2900007, 1, Status::NOTCLEAR), mission(2900008, 1, Status::NOTCLEAR), false},
  };
  for (const auto& [a, b, aFirst] : cases) {
    EXPECT_EQ(MissionPopup::SortingLogic(*a, *b) < 0, aFirst) << a->id << " against " << b->id;
    EXPECT_EQ(MissionPopup::SortingLogic(*b, *a) < 0, !aFirst) << b->id << " against " << a->id;
  }
}

// Rows are built once for each opening: shown again with nothing changed, a tab keeps them.
TEST_F(MissionPopupTest, ATabShownAgainKeepsItsRows) {
  const Ref<MissionPopup> popup = OpenList(Mode::DAILY);
  Tap("Tabs/TabCity");
  EXPECT_TRUE(StepUntil([popup] { return popup->IsListComplete(Mode::CITY); }));
  const size_t built = popup->Items(Mode::CITY).size();
  EXPECT_GT(built, 6u);
  // Shown once more with nothing changed, it keeps its rows.
  const Ref<MissionListItem> first = popup->Items(Mode::CITY).front();
  Tap("Tabs/TabDaily");
  Tap("Tabs/TabCity");
  StepFrames(3);
  EXPECT_EQ(popup->Items(Mode::CITY).front(), first);
  Shot("mission_popup_city");
  // The rows follow the scroll in the frames that move it, and ask for none of their own.
  EXPECT_FALSE(IsAwake("MissionPopup"));
}

// The cursors swing while the list shows; put away for next time, it keeps no frame busy, and they swing again when it
// comes back.
TEST_F(MissionPopupTest, TheCursorsSwingOnlyWhileTheListShows) {
  // At thirty poses a second, a swing asks for one frame in two.
  const auto swinging = [this] {
    return FramesBusyWith("MissionPopup/Window/Content/Body/Cursor", 2, [this] { StepFrames(1); }) > 0;
  };
  OpenList(Mode::DAILY);
  EXPECT_TRUE(swinging());
  PressBack();
  ASSERT_THAT(OpenPopups(), testing::IsEmpty());
  StepFrames(2);
  EXPECT_FALSE(swinging()) << AwakeWork();
  OpenList(Mode::DAILY);
  EXPECT_TRUE(swinging());
  const float x = Find("Body/CursorRight")->transform().localPosition().x;
  StepSeconds(0.2);
  EXPECT_NE(Find("Body/CursorRight")->transform().localPosition().x, x);
}

// In Japanese, whose titles are the longest, a title of two lines fits its box at its size, and the box keeps off the
// card's top, the event's name and the stages beneath it, on the daily tab and the event tab.
TEST_F(MissionPopupTest, ATitleOfTwoLinesKeepsClearOfTheCardsTopAndWhatIsAboveAndBelowIt) {
  constexpr float kRim = 10;  // Of the card's height, in the units of its prefab.
  UseLanguage(LANGUAGE::JAPANESE);
  int twoLines = 0;
  for (const Mode mode : {Mode::DAILY, Mode::EVENT}) {
    const Ref<MissionPopup> popup = OpenList(mode);
    if (mode == Mode::EVENT) Shot("mission_popup_event_ja");
    for (const Ref<MissionListItem>& item : popup->Items(mode)) {
      const Ref<Transform> sheet = item->transform().Find("Sheet");
      const Ref<Text> desc = sheet->Find("Desc")->sceneObject().GetComponent<Text>();
      SCOPED_TRACE(desc->plainText());
      if (desc->layout().lines.size() > 1) ++twoLines;
      EXPECT_TRUE(desc->layout().fits);
      const Rect card = RectUtility::ScreenRect(*sheet);
      const Rect title = RectUtility::ScreenRect(desc->transform());
      const Rect stages = RectUtility::ScreenRect(*sheet->Find("Range"));
      const float rim = kRim * card.height / item->transform().rect().height;
      EXPECT_LE(title.y + title.height, card.y + card.height - rim);
      EXPECT_GE(title.y, stages.y + stages.height);
      if (const Ref<Transform> event = sheet->Find("Event"); event && event->sceneObject().activeInHierarchy()) {
        EXPECT_LE(title.y + title.height, RectUtility::ScreenRect(*event).y);
      }
    }
    PressBack();
    Settle();
  }
  EXPECT_GT(twoLines, 1);
}

}  // namespace
}  // namespace jorvel
