// The idle city asks for no frame of its own: what it shows moves only with the clips that show a new pose, and what
// it follows wakes it when it changes.
#include "engine/scene/agenda.h"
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
  // Those of the always-on managers and the driver: the map's camera, schedules, missions, mails and lives wait for a
  // frame no more.
  int waiting = 0;
  if (const size_t at = work.find(" waiting for a frame"); at != std::string::npos) {
    const size_t start = work.find_last_of(" (", at - 1) + 1;
    waiting = std::stoi(work.substr(start, at - start));
  }
  EXPECT_LE(waiting, 6) << work;
}

}  // namespace
}  // namespace jorvel
