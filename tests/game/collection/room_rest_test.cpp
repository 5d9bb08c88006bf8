// The room keeps frames busy only for what it shows: a partner on a page out of view neither plays nor is drawn.
#include <fmt/format.h>

#include "engine/scene/agenda.h"
#include "support/launch_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

using testing::HasSubstr;
using testing::Not;

class RoomRestTest : public LaunchTest {
 protected:
  // Everything that kept a frame busy in the next three seconds, frame by frame.
  std::string WorkOverSeconds() {
    std::string work;
    int frames = 0;
    Until([&] {
      for (const std::string& line : Agenda::Get().ListWork()) work += line + "; ";
      return ++frames >= 180;
    });
    return work;
  }
};

TEST_F(RoomRestTest, OnlyThePartnerOfThePageInViewPlays) {
  Launch();
  Play("include " + (SourceDir() / "tests/playthroughs/steps/into_city.drive").string());
  Play("tap Contents/MyRoom/Button\nuntil state Collection\nuntil popup TutorialImagePopup\ntap BtnOK\nwait 2");
  constexpr const char* kOnCard = "Pages/MyData/UserInfoItem/Viewer/Partner/";
  constexpr const char* kOnPartnerPage = "Pages/Partner/Viewer/Partner/";
  const struct {
    const char* tab;
    bool cardPlays;
    bool partnerPagePlays;
  } cases[] = {
      {"", true, false},           {"Tabs/Partner", false, true}, {"Tabs/Album", false, false},
      {"Tabs/Icon", false, false}, {"Tabs/MyData", true, false},
  };
  for (const auto& [tab, cardPlays, partnerPagePlays] : cases) {
    SCOPED_TRACE(*tab ? tab : "the first page");
    if (*tab) Play(fmt::format("tap {}\nwait 2", tab));
    const std::string work = WorkOverSeconds();
    EXPECT_EQ(work.find(kOnCard) != std::string::npos, cardPlays) << work;
    EXPECT_EQ(work.find(kOnPartnerPage) != std::string::npos, partnerPagePlays) << work;
  }
  // A swipe from the card to the partners' page hands the play over as well.
  Play("drag 600 700 100 700\nwait 2");
  const std::string work = WorkOverSeconds();
  EXPECT_THAT(work, HasSubstr(kOnPartnerPage));
  EXPECT_THAT(work, Not(HasSubstr(kOnCard)));
}

}  // namespace
}  // namespace jorvel
