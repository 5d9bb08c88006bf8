// The idle city asks for no frame of its own: what it shows moves only with the clips that show a new pose, and what
// it follows wakes it when it changes.
#include "engine/animation/animator.h"
#include "engine/scene/agenda.h"
#include "game/save/items/item.h"
#include "support/awake.h"
#include "support/launch_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

using testing::HasSubstr;
using testing::Not;

class CityRestTest : public LaunchTest {
 protected:
  // A new player's game, played into the city.
  void LaunchIntoCity() {
    Launch();
    Play("include " + (SourceDir() / "tests/playthroughs/steps/into_city.drive").string());
  }
};

TEST_F(CityRestTest, NothingOfTheIdleCityKeepsTheNextFrameBusy) {
  LaunchIntoCity();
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
  LaunchIntoCity();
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
  LaunchIntoCity();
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
  LaunchIntoCity();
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

// Under a menu that covers the map, such as the shop, the map's clips stand still: the cable cars, the birds and the
// partner ask for no frame that would show nothing. Once the menu has closed they go on.
TEST_F(CityRestTest, UnderAMenuThatCoversTheMapItsClipsStandStillAndGoOnOnceItCloses) {
  LaunchIntoCity();
  Play("clear 3");
  const Ref<SceneObject> car =
      SceneObject::Find("CitySceneController/CityController_001_01/Background/Scenery/Near/CableCar4");
  ASSERT_TRUE(car);
  // The ride moves for 16 s of every 20, so that it has moved in any 5 s.
  const auto moves = [&] {
    const Vector3 from = car->transform().localPosition();
    Play("wait 5");
    return car->transform().localPosition() != from;
  };
  Play("tap Contents/Shop/Button\nuntil popup ShopPopup\nwait 1");
  EXPECT_THAT(AwakeWork(), Not(HasSubstr("CityController_001_01")));
  EXPECT_FALSE(moves());
  Play("back\nuntil gone ShopPopup\nsettle");
  EXPECT_TRUE(moves());
}

// The shop lays its own header over the city's: beneath it the city's Sale badge stands still, and only the shop's own
// throbs. Once the shop has closed the city's throbs again.
TEST_F(CityRestTest, UnderTheShopTheCityHeadersSaleBadgeStandsStillAndThrobsAgainOnceItCloses) {
  LaunchIntoCity();
  Play("clear 3");
  const std::string cityBadge = "DefaultCanvas/CockpitHeader/SafeArea/Root/Contents/Coin/Sale";
  const std::string shopBadge = "ShopPopup/CockpitHeader/SafeArea/Root/Contents/Coin/Sale";
  const Ref<SceneObject> badge = SceneObject::Find(cityBadge);
  ASSERT_TRUE(badge);
  // Over two seconds, the city's badge's new poses and the frames that each badge keeps busy. The throb grows a badge
  // for 0.4 s of every 1.6 and holds it still between.
  struct Seen {
    int cityPoses = 0;
    int cityBusy = 0;
    int shopBusy = 0;
  };
  const auto watch = [&] {
    Seen seen;
    float last = badge->transform().localScale().x;
    int looks = 0;
    Until([&] {
      const std::string work = AwakeWork();
      seen.cityBusy += work.find(cityBadge) != std::string::npos;
      seen.shopBusy += work.find(shopBadge) != std::string::npos;
      const float now = badge->transform().localScale().x;
      seen.cityPoses += now != last;
      last = now;
      return ++looks > 120;
    });
    return seen;
  };
  const Seen inTheCity = watch();
  EXPECT_GT(inTheCity.cityPoses, 0);
  EXPECT_GT(inTheCity.cityBusy, 0);
  Play("tap Contents/Shop/Button\nuntil popup ShopPopup\nwait 1");
  const Seen underTheShop = watch();
  EXPECT_EQ(underTheShop.cityPoses, 0);
  EXPECT_EQ(underTheShop.cityBusy, 0);
  EXPECT_GT(underTheShop.shopBusy, 0);
  Play("back\nuntil gone ShopPopup\nsettle");
  const Seen afterIt = watch();
  EXPECT_GT(afterIt.cityPoses, 0);
  EXPECT_GT(afterIt.cityBusy, 0);
}

// Clips that move well under a pixel a frame show a new pose only twenty times a second, on the partner's frames: a
// kite far off and the sign that leads back to the last city. A cable car near the camera moves over a pixel a frame at
// its fastest, and shows every frame.
TEST_F(CityRestTest, TheCitysGentleMotionsShowTwentyPosesASecondAndTheCableCarsEveryFrame) {
  LaunchIntoCity();
  const struct {
    const char* progress;
    const char* path;
    float (*pose)(const Transform&);
    int most;
    int least;
  } cases[] = {
      {"progress 1003040", "CitySceneController/CityController_003_01/Background/Scenery/Near/Kite1",
       [](const Transform& t) { return t.localPosition().y; }, 41, 38},
      {"", "CitySceneController/CityController_003_01/StageRoot/Points/PrevCity/Sign/Root/Sign",
       [](const Transform& t) { return t.localEulerAngles().z; }, 41, 38},
      {"progress 1001040", "CitySceneController/CityController_001_01/Background/Scenery/Near/CableCar1",
       [](const Transform& t) { return t.localPosition().x; }, 120, 110},
  };
  for (const auto& [progress, path, pose, most, least] : cases) {
    SCOPED_TRACE(path);
    if (*progress) Play(std::string(progress) + "\ngoto City\nuntil state City\nsettle");
    const Ref<SceneObject> object = SceneObject::Find(path);
    ASSERT_TRUE(object);
    // A clip on the object itself is counted early in its loop: a cable car's two seconds or more before its ride stops
    // at the top.
    if (const Ref<Animator> ride = object->GetComponent<Animator>()) {
      Until([&] {
        const float share = ride->GetCurrentStateInfo().normalizedTime;
        return share - std::floor(share) > 0.05f && share - std::floor(share) < 0.25f;
      });
    }
    // Two seconds of frames.
    const int changes = NewPoses(120, [&] { return pose(object->transform()); }, [this](auto holds) { Until(holds); });
    EXPECT_LE(changes, most);
    EXPECT_GE(changes, least);
  }
}

}  // namespace
}  // namespace jorvel
