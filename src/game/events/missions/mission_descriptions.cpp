// What the screens show of a mission: its goal, its progress and its text.
#include "game/core/text/text_extensions.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/game_main.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/master/stages/puzzle_object_datas.h"
#include "game/puzzle/puzzle_define.h"
#include "game/save/progress/mission_saves.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Define::Mission::KIND;
using LocalizeManager::GetWording;

// Given in place of a missing goal. A 0 would not do, because NextMove would find it reached at
// once.
constexpr int kUnreachableGoal = 99999;

// The wording key of each kind. It is the same by day and by night.
const std::map<KIND, std::string_view> kindDescTbl = {
    {KIND::STAGE_PLAY, "MISSION_STAGE_PLAY"},
    {KIND::STAGE_CLEAR, "MISSION_STAGE_CLEAR"},
    {KIND::STAGE_CLEAR_MOVE, "MISSION_STAGE_CLEAR_MOVE"},
    {KIND::STAGE_CLEAR_SCORE, "MISSION_STAGE_CLEAR_SCORE"},
    {KIND::CITY_STAR, "MISSION_CITY_STAR"},
    {KIND::DAILY_STAR, "MISSION_DAILY_STAR"},
    {KIND::TOTAL_STAR, "MISSION_TOTAL_STAR"},
    {KIND::CITY_MISSION_CLEAR, "MISSION_CITY_MISSION_CLEAR"},
    {KIND::NIGHTCITY_ENTER, "MISSION_NIGHTCITY_ENTER"},
    {KIND::PHOTO_NUM, "MISSION_PHOTO_NUM"},
    {KIND::PHOTO_PARTNER, "MISSION_PHOTO_PARTNER"},
    {KIND::PHOTO_HAPNING_NUM, "MISSION_PHOTO_HAPNING_NUM"},
    {KIND::PHOTO_HIDDEN_NUM, "MISSION_PHOTO_HIDDEN_NUM"},
    {KIND::FRIEND_REQUEST_NUM, "MISSION_FRIEND_REQUEST_NUM"},
    {KIND::FRIEND_MAKE_NUM, "MISSION_FRIEND_MAKE_NUM"},
    {KIND::FRIEND_SEND_HEART_NUM, "MISSION_FRIEND_SEND_HEART_NUM"},
    {KIND::GET_PARTNER, "MISSION_GET_PARTNER"},
    {KIND::MISSION_GET_PARTNER, "MISSION_MISSION_GET_PARTNER"},
    {KIND::CHANGE_PARTNER, "MISSION_CHANGE_PARTNER"},
    {KIND::MYPAGE_PHOTO_CHANGE, "MISSION_MYPAGE_PHOTO_CHANGE"},
    {KIND::MYPAGE_NAME_CHANGE, "MISSION_MYPAGE_NAME_CHANGE"},
    {KIND::BOOSTER_USE_PRE, "MISSION_BOOSTER_USE_PRE"},
    {KIND::BOOSTER_USE_PUZZLE, "MISSION_BOOSTER_USE_PUZZLE"},
    {KIND::STARTRUNK_OPEN, "MISSION_STARTRUNK_OPEN"},
    {KIND::SOUVENIRBOX_OPEN, "MISSION_SOUVENIRBOX_OPEN"},
    {KIND::ERASE_TGKIND_NUM, "MISSION_ERASE_TGKIND_NUM"},
    {KIND::ERASE_TGFORM_NUM, "MISSION_ERASE_TGFORM_NUM"},
    {KIND::ERASE_MISSILE_NUM, "MISSION_ERASE_MISSILE_NUM"},
    {KIND::ERASE_BOMB_NUM, "MISSION_ERASE_BOMB_NUM"},
    {KIND::ERASE_RIRIVOBALL_NUM, "MISSION_ERASE_RIRIVOBALL_NUM"},
    {KIND::MAKE_SP_NUM, "MISSION_MAKE_SP_NUM"},
    {KIND::MAKE_SPMIX_NUM, "MISSION_MAKE_SPMIX_NUM"},
    {KIND::ERASE_CRAYON_NUM, "MISSION_ERASE_CRAYON_NUM"},
    {KIND::ERASE_COLOR_WOODBOX_NUM, "MISSION_ERASE_COLOR_WOODBOX_NUM"},
    {KIND::ERASE_COLOR_JAMCOOKIE_NUM, "MISSION_ERASE_COLOR_JAMCOOKIE_NUM"},
    {KIND::FALL_ITEM_NUM, "MISSION_FALL_ITEM_NUM"},
    {KIND::DAILY_STAGE_PLAY, "MISSION_DAILY_STAGE_PLAY"},
    {KIND::DAILY_ERASE_PIECE, "MISSION_DAILY_ERASE_PIECE"},
    {KIND::DAILY_ERASE_MISSILE, "MISSION_DAILY_ERASE_MISSILE"},
    {KIND::DAILY_ERASE_BOMB, "MISSION_DAILY_ERASE_BOMB"},
    {KIND::DAILY_MAKE_RIRIVOBALL, "MISSION_DAILY_MAKE_RIRIVOBALL"},
    {KIND::DAILY_CLEAR_ALLDAILYMISSIONS, "MISSION_DAILY_CLEAR_ALLDAILYMISSIONS"},
    {KIND::BEGINNER_CLEAR_ALLBEGINNERMISSIONS, "MISSION_BEGINNER_CLEAR_ALLBEGINNERMISSIONS"},
    {KIND::EVENT_CLEAR_ALLEVENTMISSIONS, "MISSION_EVENT_CLEAR_ALLEVENTMISSIONS"},
    {KIND::EVENT_STAGE_CLEAR_EVENTCHANCE, "MISSION_EVENT_STAGE_CLEAR_EVENTCHANCE"},
    {KIND::EVENT_STAGE_CLEAR, "MISSION_STAGE_CLEAR"},
    {KIND::EVENT_LOGIN_WHILE_EVENTOPEN, "MISSION_EVENT_LOGIN_WHILE_EVENTOPEN"},
};

// An unloaded table or an unknown id gives an empty name, so the description still appears, only
// without the name.
std::string PartnerName(int partnerId) {
  const auto& partners = Masters().mPartnerDatas;
  const auto* partner = partners ? partners->datas.Find(partnerId) : nullptr;
  return partner ? partner->LocalizedName() : "";
}

// Searches the table from the front and takes the first entry of the kind. The name is empty while
// the table is not loaded or when it lacks the kind.
std::string PieceName(PO_KIND kind) {
  const auto& pieces = GameMain::Statics().mPuzzleObjectDatas;
  if (!pieces) return "";
  const auto piece = std::ranges::find(pieces->mDatas, kind, &PuzzleObjectDatas::PuzzleObjectData::Kind);
  return piece == pieces->mDatas.end() ? "" : piece->LocalizedName();
}

// The number comes from the mission's data, so it is checked before it becomes an index; -1 and
// NUM both give an empty name.
std::string FormName(int form) {
  if (form < 0 || form >= static_cast<int>(PO_FORM::NUM)) return "";
  return GetWording(Define::Puzzle::formNames[static_cast<PO_FORM>(form)]);
}

// Some pieces are broken and some are collected, rather than crushed.
std::string_view KeyForPiece(PO_KIND kind) {
  using enum Define::Puzzle::PO_KIND;
  // Compares by the order of the enum, both ends included. A piece added to PO_KIND between two
  // such ends therefore takes on that range's wording, and moving one can change its text.
  const auto isIn = [kind](PO_KIND first, PO_KIND last) { return first <= kind && kind <= last; };
  if (isIn(WOODBOX1, WOODBOX3) || isIn(CAGE1, CAGE2) || isIn(COLOR_WOODBOX_R_1, COLOR_WOODBOX_P_3)) {
    return Define::Mission::WORDKEY_MISSION_ERASE_TGKIND_NUM1;
  }
  if (kind == FLOWER || isIn(DANDELION_SEED, CRAYON_6_DIFF) || kind == BANANA_X2Y2) {
    return Define::Mission::WORDKEY_MISSION_ERASE_TGKIND_NUM2;
  }
  // Relies on the table's entry for this kind: at() throws when a key is missing.
  return kindDescTbl.at(KIND::ERASE_TGKIND_NUM);
}

}  // namespace

int MissionManager::GetProgressValue(const MissionData& mission) { return mission.SaveData()->Value0(); }

// The first value is the goal; the second, where there is one, is the subject that GetDescription
// fills in. The wording table doubles as the list of known kinds, so a new kind needs an entry
// there, or its goal stays at 99999 whatever its values say.
int MissionManager::GetClearValue(const MissionData& mission) {
  const bool hasGoal = kindDescTbl.contains(static_cast<KIND>(mission.kind)) && !mission.values.empty();
  return hasGoal ? mission.values.front() : kUnreachableGoal;
}

float MissionManager::GetProgressPer(const MissionData& mission) {
  return ProgressShare(GetProgressValue(mission), GetClearValue(mission));
}

// A goal of 0 or less counts as fully reached, which also avoids a division by zero. Otherwise 1
// of 4 gives 0.25 and 5 of 3 is held at 1. The casts matter, as whole numbers would give 0 until
// the goal. NextMove compares with a strict "more than", so 1 of 3 is not yet past the first
// third, while 2 of 3 is.
float MissionManager::ProgressShare(int progress, int goal) {
  return goal <= 0 ? 1 : Clamp01(static_cast<float>(progress) / static_cast<float>(goal));
}

// Fills in only the subject, such as a score or a name. The goal and the progress are not put into
// the text here; GetClearValue and GetProgressValue give them.
std::string MissionManager::GetDescription(const MissionData& mission) {
  const auto kind = static_cast<KIND>(mission.kind);
  // Has to come before the lookup below, which would throw for a kind that is not in the table.
  if (!kindDescTbl.contains(kind)) return GetWording("MISSION_UNKNOWN");
  std::string text = GetWording(kindDescTbl.at(kind));
  const int subject = mission.ValueAt(1);
  switch (kind) {
    case KIND::STAGE_CLEAR_MOVE:
    case KIND::STAGE_CLEAR_SCORE: return Format(text, subject);
    case KIND::PHOTO_PARTNER: return Format(text, PartnerName(subject));
    case KIND::ERASE_TGKIND_NUM:
      // The table's wording, already in text, is set aside here, because the verb depends on the
      // piece: WOODBOX1 takes the first of the special keys, FLOWER the second, and a piece in
      // neither group the table's own.
      return Format(GetWording(KeyForPiece(static_cast<PO_KIND>(subject))), PieceName(static_cast<PO_KIND>(subject)));
    case KIND::ERASE_TGFORM_NUM: return Format(text, FormName(subject));
    default: return text;
  }
}

}  // namespace jorvel
