/*
 * Gathers the published content from parsed parts, and later answers questions about it. `Add`
 * takes one part after another, checks schedules and login bonuses against those already gathered,
 * and appends what passes; `CheckComplete` belongs after the last part, since it judges the whole.
 * `Load` reads the joined result back from the baked tree without repeating those checks.
 * `Window::Around` then turns a window into dated occurrences, `ScheduleSource::IdOf` names them,
 * and `HasForbiddenWord` compares a text with words that `Add` has already folded.
 */
#include "server/content.h"

#include <fmt/format.h>
#include <utf8proc.h>

#include "engine/base/files.h"

namespace jorvel::server {
namespace {

// What runs for ever ends with the calendar that the game knows.
const int64_t kEndOfTime = DateTime::Max().ToUnixSeconds();
// A schedule's id is followed by four digits for the occurrence.
constexpr int64_t kOccurrencesPerId = 10'000;

// The game takes an unknown type for the first of its category, so a misspelling must not reach it.
constexpr std::string_view kScheduleKinds[] = {
    "Control/Setting",    "Notice/Important",  "Notice/Other", "Event/BoostRush", "Event/PresentCarnival",
    "Event/EventMission", "Campaign/Campaign", "Sale/Sale",    "Sale/Order",      "Sale/Daily",
    "Sale/OfferOrder"};

// Rounds to the nearest second, so that a window may use parts of a day: 0.5 gives 43200.
int64_t Seconds(double days) { return std::llround(days * kSecondsPerDay); }

void CheckWindow(const Window& window, const Value& source) {
  if (window.days < 0 || window.everyDays < 0 || window.graceDays < 0) source.Fail("a number of days is negative");
  // `days` of 0 is without end, so no next run could follow it. Equal numbers pass: 7 days in
  // every 7 run back to back, while 8 in every 7 would overlap.
  if (window.everyDays > 0 && (window.days == 0 || window.days > window.everyDays)) {
    source.Fail("what recurs needs `days`, and no more of them than `everyDays`");
  }
}

void AddSchedule(std::vector<ScheduleSource>& schedules, const Value& source) {
  auto schedule = FromValue<ScheduleSource>(source);
  const std::string kind = schedule.category + "/" + schedule.type;
  if (!std::ranges::count(kScheduleKinds, kind)) source.Fail(fmt::format("{} is no kind of schedule", kind));
  // With its four digits added, the highest id gives at most 89999999, just below the ids of login
  // bonuses.
  if (schedule.id < 1 || schedule.id > kMaxScheduleId) source.Fail(fmt::format("ids run from 1 to {}", kMaxScheduleId));
  // `schedules` also holds what earlier parts added, so an id is unique across parts and not only
  // within one.
  if (std::ranges::count(schedules, schedule.id, &ScheduleSource::id)) source.Fail("another schedule has this id");
  if (!schedule.manifest.IsMap()) source.Fail("a schedule needs a manifest");
  CheckWindow(schedule.when, source);
  schedules.push_back(std::move(schedule));
}

void AddLoginBonus(std::vector<LoginBonusSource>& bonuses, const Value& source) {
  auto bonus = FromValue<LoginBonusSource>(source);
  const auto sameGroup = [&](const LoginBonusSource& other) { return other.table.GroupID == bonus.table.GroupID; };
  if (std::ranges::any_of(bonuses, sameGroup)) source.Fail("another login bonus has this GroupID");
  if (bonus.table.Items.empty()) source.Fail("a login bonus needs Items");
  for (int32_t day = 0; const Jorvel_App_API::LoginBonusItems& item : bonus.table.Items) {
    // A day may have several items, so an index may repeat the one before it: 1, 1, 2 passes. 1, 3
    // fails for its gap, and a leading 0 fails because `day` is still 0 there.
    if (item.Idx != day + 1 && (item.Idx != day || day == 0)) source.Fail("the days must run from 1, in order");
    day = item.Idx;
  }
  CheckWindow(bonus.when, source);
  bonuses.push_back(std::move(bonus));
}

template <class T>
void Append(std::vector<T>& list, const Value& source) {
  for (const Value& element : source.AsArray()) list.push_back(FromValue<T>(element));
}

// Empty for text that is not UTF-8.
std::string Folded(std::string_view text) {
  // COMPAT turns full-width letters into plain ones, and IGNORE drops invisible characters such as
  // a zero-width space, which would otherwise split a word.
  constexpr auto kOptions = utf8proc_option_t(UTF8PROC_COMPOSE | UTF8PROC_COMPAT | UTF8PROC_CASEFOLD | UTF8PROC_IGNORE);
  uint8_t* mapped = nullptr;
  const utf8proc_ssize_t length = utf8proc_map(AsBytes(text).data(), std::ssize(text), &mapped, kOptions);
  const std::unique_ptr<uint8_t, decltype(&std::free)> owner(mapped, std::free);
  // On failure `length` is a negative error code and `mapped` is null, so the size is held at 0.
  std::string folded(AsText({mapped, static_cast<size_t>(std::max<utf8proc_ssize_t>(length, 0))}));
  // Bytes from 0x80 up are parts of longer characters and must stay; of ASCII, letters and digits
  // remain, so "B.a-D" becomes "bad".
  std::erase_if(folded, [](unsigned char c) { return c < 0x80 && !std::isalnum(c); });
  return folded;
}

}  // namespace

std::vector<Occurrence> Window::Around(int64_t now, int64_t lead) const {
  const int64_t first = from.ToUnixSeconds();
  const int64_t period = Seconds(everyDays);
  const int64_t grace = Seconds(graceDays);
  if (now + lead < first) return {};

  std::vector<Occurrence> found;
  // Starts at the latest run that has begun by `now + lead` and walks back. With 2 days in every
  // 7, 1 of grace, and `now` at day 8, run 1 (days 7 to 9) is found, and run 0, whose grace ended
  // at day 3, stops the walk. What does not recur has run 0 alone.
  for (int64_t number = period > 0 ? (now + lead - first) / period : 0; number >= 0; --number) {
    const int64_t start = first + number * period;
    const int64_t end = days > 0 ? std::min(start + Seconds(days), kEndOfTime) : kEndOfTime;
    const int64_t buffered = std::min(end + grace, kEndOfTime);
    // Earlier runs end no later than this one, so none of them can still count.
    if (buffered <= now) break;
    // The walk goes backwards; inserting at the front leaves the earliest run first.
    found.insert(found.begin(), {number, start, end, buffered});
  }
  return found;
}

std::string ScheduleSource::IdOf(const Occurrence& occurrence) const {
  // Schedule 12 gives "120003" for run 3. The remainder keeps the run within its four digits, so
  // run 10003 has that id again.
  return std::to_string(id * kOccurrencesPerId + occurrence.number % kOccurrencesPerId);
}

Content Content::Load(const std::filesystem::path& tree) {
  const std::filesystem::path file = tree / kFile;
  try {
    // Without bytes, control leaves the `try` and reaches the last throw, which tells an
    // unreadable file from a damaged one.
    if (const std::optional<Bytes> bytes = ReadFile(file)) return FromMessagePack<Content>(*bytes);
  } catch (const ValueError& error) {
    throw std::runtime_error(fmt::format("{} is damaged ({}); jorvel-bake makes it", file.string(), error.what()));
  }
  throw std::runtime_error(fmt::format("cannot read {}; jorvel-bake makes it", file.string()));
}

// Entries are appended as they pass, so a throw leaves the earlier ones of this part in place.
void Content::Add(const Value& part) {
  part.AllowOnly({"schedules", "loginBonuses", "welcomeBackItems", "computerPlayers", "forbiddenWords"});
  for (const Value& source : part["schedules"].AsArray()) AddSchedule(schedules, source);
  for (const Value& source : part["loginBonuses"].AsArray()) AddLoginBonus(loginBonuses, source);
  Append(welcomeBackItems, part["welcomeBackItems"]);
  Append(computerPlayers, part["computerPlayers"]);
  for (const Value& source : part["forbiddenWords"].AsArray()) {
    forbiddenWords.push_back(Folded(source.AsString()));
    // An empty word is found in any text. One made of ASCII punctuation alone, such as "--", folds
    // to that.
    if (forbiddenWords.back().empty()) source.Fail("this would forbid every name");
  }
}

void Content::CheckComplete() const {
  const auto isLastingSetting = [](const ScheduleSource& schedule) {
    // The category needs no test, since "Setting" is accepted only under "Control", nor does
    // `everyDays`, since `CheckWindow` refuses a recurrence without `days`.
    return schedule.type == "Setting" && schedule.when.days == 0 && schedule.when.from == DateTime::UnixEpoch();
  };
  if (std::ranges::none_of(schedules, isLastingSetting)) {
    throw ValueError("without a Control/Setting schedule that always runs, the game downloads nothing");
  }
}

// Matches inside longer words and across gaps too: "ham" is found in "Shampoo" and in "oh, am".
bool Content::HasForbiddenWord(std::string_view text) const {
  const std::string folded = Folded(text);
  return std::ranges::any_of(forbiddenWords, [&](const std::string& word) { return folded.find(word) != folded.npos; });
}

// The day counts stay as they were written, fractions included; `Around` rounds them to seconds.
void Window::Describe(MapFields<Window>& f) {
  f("from", &Window::from);
  f("days", &Window::days);
  f("everyDays", &Window::everyDays);
  f("graceDays", &Window::graceDays);
}

void ScheduleSource::Describe(MapFields<ScheduleSource>& f) {
  f("id", &ScheduleSource::id);
  f("category", &ScheduleSource::category);
  f("type", &ScheduleSource::type);
  f("when", &ScheduleSource::when);
  f("manifest", &ScheduleSource::manifest);
}

void LoginBonusSource::Describe(MapFields<LoginBonusSource>& f) {
  f("when", &LoginBonusSource::when);
  f("repeats", &LoginBonusSource::repeats);
  f("mailTitle", &LoginBonusSource::mailTitle);
  f("table", &LoginBonusSource::table);
}

void ComputerPlayerSource::Describe(MapFields<ComputerPlayerSource>& f) {
  f("name", &ComputerPlayerSource::name);
  f("icon", &ComputerPlayerSource::icon);
  f("partner", &ComputerPlayerSource::partner);
  f("stage", &ComputerPlayerSource::stage);
  f("nightStage", &ComputerPlayerSource::nightStage);
}

// `Add` allows these same five names in a part, so a new field needs its name in both places.
void Content::Describe(MapFields<Content>& f) {
  f("schedules", &Content::schedules);
  f("loginBonuses", &Content::loginBonuses);
  f("welcomeBackItems", &Content::welcomeBackItems);
  f("computerPlayers", &Content::computerPlayers);
  f("forbiddenWords", &Content::forbiddenWords);
}

}  // namespace jorvel::server
