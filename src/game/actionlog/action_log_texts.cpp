// The small JSON texts inside records. Those who analyse the log rely on their exact bytes.
#include <fmt/ranges.h>

#include "engine/codec/json.h"
#include "game/actionlog/action_log_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/events/present_carnival_data.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_main.h"
#include "game/puzzle/puzzle_kinds.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

using Define::ActionLog::EVENT_KIND;

// In the order of `UserData::IMPORTANTSAVES`.
constexpr std::array kSaveFileKeys{"player", "item",       "mission",    "city",      "stage",     "storydemo",
                                   "photo",  "shop",       "jorvelmode", "event",     "actrecord", "actionlog",
                                   "option", "connection", "ad",         "orvoengine"};

// The name is only a view, so it must outlive the list being built. The literals passed in this
// file do.
struct Buff {
  std::string_view name;
  int64_t value;
};

// No elements give a pair of brackets, not an empty text, so a reader can tell "none" from "not
// known".
std::string List(const std::vector<std::string>& elements) { return fmt::format("[{}]", fmt::join(elements, ",")); }

// Keeps the order given and adds no spaces. Doubled braces in the format stand for single ones, so
// shuffle with 2 becomes [{"buff_type":"shuffle","value":2}].
std::string BuffList(std::initializer_list<Buff> buffs) {
  std::vector<std::string> elements;
  for (const auto& [name, value] : buffs)
    elements.push_back(fmt::format(R"({{"buff_type":"{}","value":{}}})", name, value));
  return List(elements);
}

std::string Campaign(EVENT_KIND kind, int eventId) {
  // The kind's number is the index, so EventNames must keep the order of EVENT_KIND, and a new
  // kind needs its name at the same place.
  const std::string_view name = Define::ActionLog::EventNames.at(static_cast<size_t>(kind));
  return fmt::format(R"({{"camp_name":"{}","event_id":{}}})", name, eventId);
}

// A kind beyond the counts' end counts as 0.
template <class... Kinds>
int64_t Sum(std::span<const int> counts, Kinds... kinds) {
  // With counts of 4 and 7, index 1 gives 7 and index 5 gives 0. Each count is widened to 64 bits
  // before the sum, so adding several cannot overflow an int.
  const auto at = [&](size_t index) -> int64_t { return index < counts.size() ? counts[index] : 0; };
  return (at(static_cast<size_t>(kinds)) + ...);
}

int64_t Missiles(std::span<const int> counts) {
  using enum Define::Puzzle::PO_KIND;
  return Sum(counts, MISSILE_H, MISSILE_V);
}

// The log has one number for mirror balls, so the six kinds are added together, both for those
// made and for those crushed.
int64_t MirrorBalls(std::span<const int> counts) {
  using enum Define::Puzzle::PO_KIND;
  return Sum(counts, MIRRORBALL_R, MIRRORBALL_G, MIRRORBALL_B, MIRRORBALL_Y, MIRRORBALL_O, MIRRORBALL_P);
}

// The name of the item's enumerator, which for a booster is that of its series and its kind; else its number.
std::string ItemName(Define::Item::Id item) {
  using Define::Item::Id;
  if (const auto kind = Define::Item::ItemIdToBoosterIdTbl(item)) {
    // Relies on the ids of a series lying together, with the paid ones before the free ones. The
    // tests must stay in this order, because a paid id would pass the second one as well.
    const char* series = item < Id::PaidBooster_Max ? "Paid" : item < Id::FreeBooster_Max ? "Free" : "FreeUnlimited";
    return fmt::format("{}{}", series, EnumName(*kind));
  }
  const std::string_view name = EnumName(item);
  return name.empty() ? std::to_string(static_cast<int>(item)) : std::string(name);
}

}  // namespace

std::string ActionLogManager::CreateParamterCampCategories() {
  // The braces choose the overload with a parameter and hand it default periods, the same that
  // stand for a missing schedule below. The flags in GameMain can still bring up a campaign.
  if (!ScheduleManager::HasInstance()) return CreateParamterCampCategories({});
  const auto periodOf = [](const ScheduleManager::SchedulePtr& schedule) {
    return schedule ? CampaignSchedules::Period{schedule->ValidAt, schedule->InvalidAt} : CampaignSchedules::Period{};
  };
  const ScheduleManager& schedules = ScheduleManager::Instance();
  // Passed by position: boost rush first, then present carnival.
  return CreateParamterCampCategories(
      {periodOf(schedules.mCurrentSchedule_BoostRush), periodOf(schedules.mCurrentSchedule_PresentCarnival)});
}

std::string ActionLogManager::CreateParamterCampCategories(const CampaignSchedules& schedules) {
  const GameMain& game = GameMain::Instance();
  if (game.OfflineMode) return "";
  const int64_t now = DateTimeUtil::NowSeconds();
  const auto& carnival = GameMain::Statics().mPresentCarnivalData;

  std::vector<std::string> campaigns;
  // Either condition is enough, so the flag lists the campaign even when the present time lies
  // outside its period.
  if (game.mPuzzleBoostRushValidStage || schedules.boostRush.Contains(now)) {
    campaigns.push_back(Campaign(EVENT_KIND::BoostRush, 0));
  }
  // The period counts only when the carnival's data is there, as the data supplies the event id.
  // The flag needs no data, and the id is then 0.
  if (game.mPuzzlePresentCarnivalValidStage || (carnival && schedules.presentCarnival.Contains(now))) {
    campaigns.push_back(Campaign(EVENT_KIND::PresentCarnival, carnival ? carnival->EventID : 0));
  }
  return List(campaigns);
}

std::string ActionLogManager::CreateParamterPuzzleBuffs(const PuzzleLog& log) {
  // All the entries are written, those at 0 too, so every record has the same list in the same
  // order.
  return BuffList({
      {"engine_id", log.engine_id},
      {"boostrush_level", log.boostrush_level},
      {"puzzleitem_doubleup", log.puzzleitem_doubleup},
      {"puzzleitem_doubleup_addnum", log.puzzleitem_doubleup_addnum},
      {"moviebonus", log.moviebonus},
      {"infinyty_ririvoball", log.infinyty_ririvoball},
      {"infinyty_fennickdouble", log.infinyty_fennickdouble},
      {"infinyty_heart", log.infinyty_heart},
  });
}

// Unlike the buffs, only what the log holds is listed, so a play without items gives empty
// brackets.
std::string ActionLogManager::CreateParamterPuzzleUseItems(const PuzzleLog& log) {
  std::vector<std::string> boosters;
  for (const auto& [item, count] : log.useItems) {
    boosters.push_back(fmt::format(R"({{"booster_name":"{}","value":{}}})", ItemName(item), count));
  }
  return List(boosters);
}

std::string ActionLogManager::CreateParamterPuzzleAct(const PuzzleCounters& counters) {
  using Kind = Define::Puzzle::PO_KIND;
  using Form = Define::Puzzle::PO_FORM;
  using enum Define::Puzzle::PO_SPMIXKIND;
  const auto made = counters.mMakeSPNums_forLog;
  const auto crushed = counters.mCrushNums_forLog;
  const auto mixes = counters.mTotalSPMixCrushNum;
  // Most mixes count their bonus kinds with the plain one: 2 STRIPExSTRIPE and 1
  // STRIPExSTRIPE_BNS1 give mix_missile2 3. The mixes of a mirror ball with a stripe or a bomb do
  // not: 2 MIRRORBALLxSTRIPE and 1 MIRRORBALLxSTRIPE_BNS1 give mix_mirrormissle 2 and mix_all 1.
  // The colours are read from mCrushNums, but clear_missile, clear_bomb and clear_mirror from
  // mCrushNums_forLog.
  return BuffList({
      {"clear_red", Sum(counters.mCrushNums, Kind::COLOR_R)},
      {"clear_green", Sum(counters.mCrushNums, Kind::COLOR_G)},
      {"clear_blue", Sum(counters.mCrushNums, Kind::COLOR_B)},
      {"clear_yellow", Sum(counters.mCrushNums, Kind::COLOR_Y)},
      {"clear_orange", Sum(counters.mCrushNums, Kind::COLOR_O)},
      {"clear_purple", Sum(counters.mCrushNums, Kind::COLOR_P)},
      {"form_fn", Sum(counters.mMakeSPFormNums_forLog, Form::FENNICK)},
      {"form_missile", Missiles(made)},
      {"form_bomb", Sum(made, Kind::BOMB)},
      {"form_mirror", MirrorBalls(made)},
      {"clear_fn", Sum(counters.mCrushFormNums_forLog, Form::FENNICK)},
      {"clear_missile", Missiles(crushed)},
      {"clear_bomb", Sum(crushed, Kind::BOMB)},
      {"clear_mirror", MirrorBalls(crushed)},
      {"clear_bonus_missile", counters.mMakeBonusMissileNum_forLog},
      {"mix_missile2", Sum(mixes, STRIPExSTRIPE, STRIPExSTRIPE_BNS1)},
      {"mix_missilebomb", Sum(mixes, BOMBxSTRIPE, BOMBxSTRIPE_BNS1)},
      {"mix_bomb2", Sum(mixes, BOMBxBOMB, BOMBxBOMB_BNS1, BOMBxBOMB_BNS2)},
      {"mix_mirrormissle", Sum(mixes, MIRRORBALLxSTRIPE)},
      {"mix_mirrorbomb", Sum(mixes, MIRRORBALLxBOMB)},
      {"mix_all", Sum(mixes, MIRRORBALLxSTRIPE_BNS1, MIRRORBALLxBOMB_BNS1)},
      {"mix_mirror2", Sum(mixes, MIRRORBALLxMIRRORBALL)},
      {"shuffle", counters.mShuffleCount_Organic},
  });
}

std::string ActionLogManager::CreateParamterBuckupResults(std::span<const bool> damaged) {
  std::vector<std::string> files;
  // Flags and keys are paired by index, and the shorter side ends the list. A save file added in
  // the middle of the flags needs its key at the same place, or all later results get the wrong
  // name.
  for (size_t i = 0; i < std::min(damaged.size(), kSaveFileKeys.size()); ++i) {
    // The d format writes a bool as 0 or 1 instead of false or true: damage at index 1 gives
    // {"item":1}.
    files.push_back(fmt::format(R"({{"{}":{:d}}})", kSaveFileKeys[i], damaged[i]));
  }
  // Stores the text in the live record and returns a copy of it. Nothing here marks the record as
  // changed, so the text reaches the file with the next save.
  return Data::UserData::Instance().mActionLogSaves->mBuckupFlagsJson = List(files);
}

std::string ActionLogManager::DictionaryStrStrToString(const OrderedMap<std::string, std::string>& pairs) {
  Value::Map members;
  // Members keep the order in which the map hands them out.
  for (const auto& [key, value] : pairs) members.push_back({key, value});
  return WriteJson(members);
}

}  // namespace jorvel
