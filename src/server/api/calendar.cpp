// Schedules and login bonuses, from the content and the clock.

#include "server/accounts.h"
#include "server/clock_marks.h"
#include "server/identifiers.h"

namespace jorvel::server {
namespace {

// The game holds its schedules for a while, and starts one by its own clock.
constexpr int64_t kPublishedAhead = kSecondsPerDay;

// Puts the server's origin before each language's part that is a path on it.
std::string WithAddresses(const Call& call, std::string text) {
  for (size_t start = 0;; ++start) {
    const std::string_view rest = std::string_view(text).substr(start);
    if (rest.starts_with("/Web/") || rest.starts_with("/AppResource/")) text.insert(start, call.request.origin);
    start = text.find('|', start);
    if (start == text.npos) return text;
  }
}

void FillIn(const Call& call, const Schedule& schedule, Value& value) {
  if (value.IsArray()) {
    for (Value& element : value.EditArray()) FillIn(call, schedule, element);
  } else if (value.IsMap()) {
    for (Value::Entry& entry : value.EditMap()) FillIn(call, schedule, entry.value);
  } else if (value == "$ScheduleID") {
    value = Call::Number(schedule.ScheduleID);
  } else if (value == "$ValidAt") {
    value = schedule.ValidAt;
  } else if (value == "$InvalidAt") {
    value = schedule.InvalidAt;
  } else if (value.IsString()) {
    value = WithAddresses(call, value.AsString());
  }
}

ScheduleResponse GetSchedules(Call& call) {
  ScheduleResponse response;
  for (const ScheduleSource& source : call.content.schedules) {
    for (const Occurrence& run : source.when.Around(call.now, kPublishedAhead)) {
      Schedule schedule{source.IdOf(run), source.category, source.type, run.validAt, run.invalidAt, run.bufferedAt, ""};
      Value manifest = source.manifest;
      FillIn(call, schedule, manifest);
      schedule.Manifest = WriteJson(manifest);
      response.Schedules.push_back(std::move(schedule));
    }
  }
  return response;
}

LoginBonusTables TableOf(const Call& call, const LoginBonusSource& source, const Occurrence& run) {
  LoginBonusTables table = source.table;
  table.ValidAt = run.validAt;
  table.InvalidAt = run.invalidAt;
  for (std::string* picture :
       {&table.TitleImage, &table.PresentImage, &table.DecorationImage1, &table.DecorationImage2, &table.Banner}) {
    *picture = WithAddresses(call, *picture);
  }
  for (LoginBonusItems& item : table.Items) item.PickupImage = WithAddresses(call, item.PickupImage);
  return table;
}

void Grant(Call& call, const LoginBonusSource& source, LoginBonusTables& table, int32_t day, DaysDone& paid) {
  table.GrantedIdx = day;
  table.NowGranted = true;
  paid.Do(call.GameDay());
  call.db.Run(
      "REPLACE INTO login_bonuses(account, group_id, valid_at, granted, day, done) VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
      {call.account, table.GroupID, table.ValidAt, day, *paid.Latest(), paid.Text()});
  if (call.bonusSessions) {
    (*call.bonusSessions)[{call.account, table.GroupID}] = {{HashOf(call.request.session)}, call.GameDay()};
  }
  Mail mail{.Title = source.mailTitle, .MailType = Mail::kLoginBonus};
  for (const LoginBonusItems& item : table.Items) {
    if (item.Idx == day) mail.Items.push_back({item.ItemID, item.ItemNum});
  }
  SendMail(call, call.account, std::move(mail));
}

// Whether the fetch that granted today's day comes again from its session, having lost its answer.
bool IsSentAgain(const Call& call, const LoginBonusTables& table) {
  if (!call.bonusSessions) return false;
  const auto granted = call.bonusSessions->find({call.account, table.GroupID});
  return granted != call.bonusSessions->end() && granted->second.second == call.GameDay() &&
         granted->second.first.contains(HashOf(call.request.session));
}

// Grants the next day on a game day that is due one (server/clock_marks.h): no day is paid twice, a clock set back
// pays nothing, and one once far ahead holds back no day after it is set right. False once the player has completed
// the campaign.
bool Advance(Call& call, const LoginBonusSource& source, LoginBonusTables& table) {
  const Value last =
      call.db.Row("SELECT granted, day, done FROM login_bonuses WHERE account = ?1 AND group_id = ?2 AND valid_at = ?3",
                  {call.account, table.GroupID, table.ValidAt});
  DaysDone paid;
  if (!last.IsNull()) {
    table.GrantedIdx = last["granted"].AsInt();
    paid = DaysDone(last["day"].AsInt64(), last["done"].IsNull() ? "" : last["done"].AsString());
    const int64_t latest = *paid.Latest();
    if (!paid.IsDue(call.GameDay())) {
      if (*paid.Latest() != latest) {
        call.db.Run("UPDATE login_bonuses SET day = ?3 WHERE account = ?1 AND group_id = ?2",
                    {call.account, table.GroupID, *paid.Latest()});
      }
      table.NowGranted = IsSentAgain(call, table);
      return true;
    }
  }
  const bool complete = table.GrantedIdx >= table.Items.back().Idx;
  if (complete && !source.repeats) return false;
  Grant(call, source, table, complete ? 1 : table.GrantedIdx + 1, paid);
  return true;
}

GetLoginBonusResponse GetLoginBonuses(Call& call) {
  GetLoginBonusResponse response;
  for (const LoginBonusSource& source : call.content.loginBonuses) {
    for (const Occurrence& run : source.when.Around(call.now)) {
      LoginBonusTables table = TableOf(call, source, run);
      if (run.IsRunning(call.now) && Advance(call, source, table)) response.LoginBonus.push_back(std::move(table));
    }
  }
  return response;
}

// The fetch has already granted the bonus, since the game never sends this.
ResponseBase PostLoginBonusesACK(Call&) { return {}; }

}  // namespace

std::vector<Route> CalendarRoutes() {
  using enum wire::API;
  return {{GETSCHEDULES, GetSchedules}, {GETLOGINBONUSES, GetLoginBonuses}, {POSTLOGINBONUSESACK, PostLoginBonusesACK}};
}

}  // namespace jorvel::server
