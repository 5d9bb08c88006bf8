/*
 * Answers which event of a kind is on, and waits until its name or partner is on the screen. Both
 * commands read their words with ReadAsked and find the schedule with EventOn, which looks at the
 * clock and the schedules afresh on each call. ReadEvent fails when no event is on, while
 * UntilEvent keeps stepping frames until one is on and shown, or the driver's patience ends.
 */
#include "tools/drive/event_commands.h"

#include <fmt/format.h>

#include <sstream>

#include "game/core/define/language.h"
#include "game/core/time/date_time_util.h"
#include "game/events/notice_manifest.h"
#include "game/events/present_carnival_data.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/events/schedules/schedule_manifests.h"
#include "game/flow/game_main.h"
#include "game/master/manifests.h"
#include "game/shop/item_helper.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

using Define::Schedule::EVENTTYPE;

struct Kind {
  std::string_view word;
  EVENTTYPE type;
};

// The error text in ReadAsked spells these words out by hand, so a new row needs a change there
// too.
constexpr Kind kKinds[] = {{"carnival", EVENTTYPE::PRESENTCARNIVAL},
                           {"missions", EVENTTYPE::EVENTMISSION},
                           {"boostrush", EVENTTYPE::BOOSTRUSH}};

struct Asked {
  Kind kind;
  // The words after the kind.
  std::vector<std::string> rest;
};

Asked ReadAsked(const std::string& argument) {
  std::istringstream words(argument);
  std::string word;
  words >> word;
  // An empty argument leaves the word empty, which matches no row and fails like an unknown kind.
  const auto kind = std::ranges::find(kKinds, word, &Kind::word);
  if (kind == std::ranges::end(kKinds)) throw DriveError("say carnival, missions or boostrush");
  Asked asked{*kind, {}};
  for (std::string more; words >> more;) asked.rest.push_back(more);
  return asked;
}

// Of the schedules that the game last fetched, the event of that kind that is on now, the latest begun when there
// are more. Null when there is none.
ScheduleManager::SchedulePtr EventOn(EVENTTYPE type) {
  if (!ScheduleManager::HasInstance()) return nullptr;
  const int64_t now = DateTimeUtil::NowSeconds();
  ScheduleManager::SchedulePtr found;
  for (const auto& [id, schedule] : ScheduleManager::Instance().KnownSchedules()) {
    const bool ofKind =
        ScheduleHelper::GetTypeFromScheduleCategory(schedule->ScheduleCategory) == Define::Schedule::CATEGORY::EVENT &&
        ScheduleHelper::GetEventTypeFromScheduleType(schedule->ScheduleType) == type;
    // Of two that began at 100 and 200, the second is taken. When both began together, the one met
    // first stays.
    if (ofKind && ScheduleManager::IsValid(*schedule, now) && (!found || schedule->ValidAt > found->ValidAt)) {
      found = schedule;
    }
  }
  return found;
}

ScheduleManager::SchedulePtr EventOnOrFail(const Kind& kind) {
  if (ScheduleManager::SchedulePtr schedule = EventOn(kind.type)) return schedule;
  throw DriveError(fmt::format("the game's schedules have no {} on", kind.word));
}

// The title that the game shows for it, in the game's language.
std::string NameOf(const ScheduleManager::Schedule& schedule) {
  const auto manifest = ReadManifest<EventManifest>(schedule);
  // Without a manifest the name is empty, which UntilEvent takes as not shown yet.
  return manifest ? NoticeTextIn(CurrentLanguage(), manifest->info_title) : "";
}

// Empty until the carnival that is on has its data loaded.
std::string CarnivalPartner(const ScheduleManager::Schedule& carnival) {
  const auto& current = ScheduleManager::Instance().mCurrentSchedule_PresentCarnival;
  const auto& data = GameMain::Statics().mPresentCarnivalData;
  // The ids must agree, or data loaded for another carnival could give its partner for this one.
  if (!current || current->ScheduleID != carnival.ScheduleID || !data) return "";
  return ItemHelper::GetName(data->MainRewardItemID);
}

}  // namespace

void ReadEvent(Driver& driver, const std::string& argument, Value& answer) {
  const auto [kind, words] = ReadAsked(argument);
  const bool over = !words.empty() && words[0] == "over";
  if (words.size() > 2 || (!words.empty() && !over)) throw DriveError("after the kind, only: over [SECONDS]");
  // Read before the schedule is looked up, so a bad number fails whether or not an event is on.
  const double after = words.size() == 2 ? Driver::Numbers(words[1], 1)[0] : 0;
  const ScheduleManager::SchedulePtr schedule = EventOnOrFail(kind);
  const int64_t endsIn = schedule->InvalidAt - DateTimeUtil::NowSeconds();
  answer.Set("name", NameOf(*schedule));
  answer.Set("id", schedule->ScheduleID);
  answer.Set("ends_in", endsIn);
  if (const std::string partner = kind.type == EVENTTYPE::PRESENTCARNIVAL ? CarnivalPartner(*schedule) : "";
      !partner.empty()) {
    answer.Set("partner", partner);
  }
  // Comes last, so the answer tells of the event as it was before the jump. With 600 seconds to
  // the end, `over 30` skips 630 in one frame.
  if (over) driver.Skip(static_cast<double>(endsIn) + after);
}

void UntilEvent(Driver& driver, const std::string& argument, Value& answer) {
  const auto [kind, words] = ReadAsked(argument);
  const bool partner = words.size() == 1 && words[0] == "partner";
  // `carnival partner` passes; `missions partner` fails here, before any frame is run.
  if (!words.empty() && !(partner && kind.type == EVENTTYPE::PRESENTCARNIVAL)) {
    throw DriveError("after the kind, only: partner, of the carnival");
  }
  std::string wanted;
  const auto shown = [&] {
    const ScheduleManager::SchedulePtr schedule = EventOn(kind.type);
    // Set again at each check, so if one event gives way to another during the wait, the new one
    // is looked for. The last value is the one that was seen, and goes into the answer.
    wanted = !schedule ? "" : partner ? CarnivalPartner(*schedule) : NameOf(*schedule);
    const auto holdsIt = [&](const std::string& text) { return text.find(wanted) != std::string::npos; };
    // An empty string is found in any text, so without the first test the wait would end as soon
    // as anything was written on the screen.
    return !wanted.empty() && std::ranges::any_of(ScreenReader::Texts(), holdsIt);
  };
  driver.Until(shown, fmt::format("the {} of the {} that is on", partner ? "partner" : "name", kind.word));
  answer.Set(partner ? "partner" : "name", wanted);
}

}  // namespace jorvel
