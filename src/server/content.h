// What the server publishes. Every file of content/server/ is a part of one `Content`; the baker joins and checks them.
// docs/server.md has the syntax.
#pragma once

#include <filesystem>
#include "engine/base/date_time.h"
#include "wire/schedule_records.h"
#include "wire/social_records.h"

namespace jorvel::server {

inline constexpr int64_t kSecondsPerHour = 3600;
inline constexpr int64_t kSecondsPerDay = 24 * kSecondsPerHour;
// The game gives ids from 90000000 to login bonuses.
inline constexpr int32_t kMaxScheduleId = 8999;

// One run of something on the calendar, in Unix seconds.
struct Occurrence {
  int64_t number = 0;
  int64_t validAt = 0;
  int64_t invalidAt = 0;
  int64_t bufferedAt = 0;

  bool IsRunning(int64_t now) const { return validAt <= now && now < invalidAt; }
};

// When something runs. The default is always.
struct Window {
  DateTime from = DateTime::UnixEpoch();
  // 0 is for ever.
  double days = 0;
  // From one start to the next; 0 runs once.
  double everyDays = 0;
  // After each end, the time in which its results are still handled.
  double graceDays = 0;

  // Those that are running or in their grace, and those that start within `lead` seconds.
  std::vector<Occurrence> Around(int64_t now, int64_t lead = 0) const;

  static void Describe(MapFields<Window>& f);
};

struct ScheduleSource {
  int32_t id = 0;
  std::string category;
  std::string type;
  Window when;
  Value manifest;

  // Each occurrence has its own, so that the game starts each with a fresh event save.
  std::string IdOf(const Occurrence& occurrence) const;

  static void Describe(MapFields<ScheduleSource>& f);
};

struct LoginBonusSource {
  Window when;
  // Starts again at the first day after the last.
  bool repeats = false;
  // "Japanese|English".
  std::string mailTitle;
  Jorvel_App_API::LoginBonusTables table;

  static void Describe(MapFields<LoginBonusSource>& f);
};

struct ComputerPlayerSource {
  std::string name;
  int32_t icon = 0;
  int32_t partner = 0;
  // The latest stages by day and by night; 0 for none.
  int32_t stage = 0;
  int32_t nightStage = 0;

  static void Describe(MapFields<ComputerPlayerSource>& f);
};

struct Content {
  // Within the baked tree, and outside the part of it that is served.
  static constexpr std::string_view kFile = "server/content.bytes";

  std::vector<ScheduleSource> schedules;
  std::vector<LoginBonusSource> loginBonuses;
  std::vector<Jorvel_App_API::Items> welcomeBackItems;
  std::vector<ComputerPlayerSource> computerPlayers;
  std::vector<std::string> forbiddenWords;

  // Throws std::runtime_error with one line.
  static Content Load(const std::filesystem::path& tree);

  // Throws ValueError, naming file and line, on what the game could not use.
  void Add(const Value& part);
  // Throws ValueError when the parts together lack something.
  void CheckComplete() const;

  // Whatever the case, the width of the letters or what is put between them.
  bool HasForbiddenWord(std::string_view text) const;

  static void Describe(MapFields<Content>& f);
};

}  // namespace jorvel::server
