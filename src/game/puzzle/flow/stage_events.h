// The timed events as they apply to the stage that is being played.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace jorvel {

struct PresentCarnivalData;

namespace ActionLog {
struct RankingGroup;
}
namespace Data::User {
class BoostRushSave;
class PresentCarnivalSave;
}  // namespace Data::User

namespace StageEvents {

struct Carnival {
  std::string scheduleId;
  std::shared_ptr<const PresentCarnivalData> data;
  std::shared_ptr<Data::User::PresentCarnivalSave> save;
};

// Each gives nothing unless the stage counts for the event, and the event is running at this moment.
std::shared_ptr<Data::User::BoostRushSave> RunningBoostRush();
std::optional<Carnival> RunningCarnival();

// The player's place in the special mode's ranking, for the log; all 0 while none runs.
ActionLog::RankingGroup Standing();

// The number that the player sees. In the special mode, it moves on with the win.
int StageNumber();
// Whether the carnival's points are worth more on this stage.
bool IsChanceStage();

}  // namespace StageEvents
}  // namespace jorvel
