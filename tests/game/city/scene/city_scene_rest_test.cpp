// The idle city asks for no frame of its own: what it shows moves only with the clips that show a new pose, and what
// it follows wakes it when it changes.
#include "engine/scene/agenda.h"
#include "game/save/items/item.h"
#include "support/awake.h"
#include "support/launch_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

using testing::HasSubstr;
using testing::Not;

class CityRestTest : public LaunchTest {};

TEST_F(CityRestTest, NothingOfTheIdleCityKeepsTheNextFrameBusy) {
  Launch();
  Play("include " + (SourceDir() / "tests/playthroughs/steps/into_city.drive").string());
  Play("clear 3");
  Play("wait 5");
  const std::string work = fmt::format("{}", fmt::join(Agenda::Get().ListWork(), "; "));
  // By class in waits and components, by path in clips and tweens. A sale's badge throbs as long as it shows.
  for (const char* source :
       {"BillboardVertical", "jorvel::CockpitHeader::", "jorvel::CockpitFooter::", "jorvel::CitySceneController::",
        "jorvel::CityAvatar::", "jorvel::MailDataManager::", "jorvel::MissionManager::", "jorvel::PhotographManager::",
        "View_MissionNotice", "Heart/Sale"}) {
    EXPECT_THAT(work, Not(HasSubstr(source)));
  }
  // Nor does anything else of the city or the always-on managers wait for a frame: the back key, the mail grant, the
  // end of infinite life and the photographing views wait for what changes them.
  EXPECT_EQ(BusyWaits(), 0) << work;
  // And the back key still asks whether to go to the title.
  Play("back\nuntil popup GotoTitleConfirmPopup");
}

// Infinite life's count wakes the game only as its seconds turn, in the city and on a board: what keeps frames busy
// there is what moves, the header's pulsing heart.
TEST_F(CityRestTest, InfiniteLifeKeepsNoFrameBusyInTheCityOrOnABoard) {
  Launch();
  Play("include " + (SourceDir() / "tests/playthroughs/steps/into_city.drive").string());
  Play("clear 3");
  Data::UserData::Instance().mItem->AddInfinityLifeTime(3600);
  Play("wait 5");
  EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
  EXPECT_EQ(AwakeComponents(), "") << AwakeWork();
  Play("tap City_Layout/Stage/Button\nuntil popup StagePlayPopup\ntap BtnPlay\nuntil state Puzzle\nwait 10");
  EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
}

// The screens that the city opens by taps follow only the back key between the player's moves, and it still leads
// back to the city.
TEST_F(CityRestTest, TheScreensOffTheCityRestAndTheBackKeyStillLeavesThem) {
  Launch();
  Play("include " + (SourceDir() / "tests/playthroughs/steps/into_city.drive").string());
  // What a screen shows first for the player to answer keeps no frame busy either while it waits.
  const struct {
    const char* component;
    const char* open;
    const char* answer;
  } cases[] = {
      {"FriendSceneController", "tap Menu/Button\nuntil popup MenuPopup\ntap BtnFriend\nuntil state Friend", ""},
      {"CollectionScreen", "tap Contents/MyRoom/Button\nuntil state Collection\nuntil popup TutorialImagePopup",
       "tap BtnOK"},
  };
  for (const auto& [component, open, answer] : cases) {
    SCOPED_TRACE(component);
    Play(open);
    Play("wait 1");
    EXPECT_THAT(AwakeWork(), Not(HasSubstr("waits ("))) << AwakeWork();
    if (*answer) Play(std::string(answer) + "\nwait 3");
    EXPECT_FALSE(IsAwake(component));
    // Nor does the partner's play in the room wait for the next frame between the poses of its clips.
    EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
    Play("back\nuntil state City\nsettle");
  }
}

// The arrows of the paged popups swing by a clip of thirty poses a second: each such popup shows half the game's
// frames.
TEST_F(CityRestTest, ThePagedPopupsArrowsSwingAtThirtyPosesASecond) {
  Launch();
  Play("include " + (SourceDir() / "tests/playthroughs/steps/into_city.drive").string());
  Play("settle");
  const struct {
    const char* open;
    const char* arrow;
  } cases[] = {
      {"tap Contents/Mail/Button\nuntil popup MailBoxPopup", "MailBoxPopup/Window/Content/Body/CursorRight/Arrow"},
      {"tap Contents/ToDo/Button\nuntil popup MissionPopup", "MissionPopup/Window/Content/Body/CursorRight"},
  };
  constexpr int kFrames = 180;
  for (const auto& [open, arrow] : cases) {
    SCOPED_TRACE(arrow);
    Play(std::string(open) + "\nwait 2");
    int busy = 0;
    int frames = 0;
    Until([&] {
      busy += AwakeWork().find(arrow) != std::string::npos;
      return ++frames >= kFrames;
    });
    EXPECT_GT(busy, 0) << "it still swings";
    EXPECT_LE(busy, kFrames / 2 + 1);
    Play("back\nwait 1");
  }
}

}  // namespace
}  // namespace jorvel
