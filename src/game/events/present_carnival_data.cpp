/*
 * Tells which stages of an event are chance stages, picks the bonus rate and sprites that follow
 * from that, and works out the rewards a player is still owed. The two inputs are separate: the
 * `Describe` methods bind the event's record, while `ApplyScheduleArguments` lays the interval,
 * rates and stage areas over it. Stage questions come down to `IsOnInterval`, reached through the
 * day or night areas in normal play and directly in Jorvel mode. The reward side compares the
 * points in the save with the last settled points, and moves those marks forward as it answers.
 */
#include "game/events/present_carnival_data.h"

#include <algorithm>

#include "game/core/text/text_extensions.h"
#include "game/master/master_text.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/events/present_carnival_save.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

// Serves as a whole item and as either end of a range, so "*-20" has no lower limit and "10-*" no
// upper one.
constexpr std::string_view kUnbounded = "*";

// "1-3,5" gives (1, 3) and (5, nothing). An item "*" stands for every stage, and replaces the others.
std::vector<PresentCarnivalData::BonusArea> ParseAreas(std::string_view text) {
  std::vector<PresentCarnivalData::BonusArea> areas;
  for (const std::string_view item : SplitAt(text, ',')) {
    // Leaving here drops the areas gathered so far as well as the items still to come. "*-20" is
    // not equal to the mark and goes on to be split as a range.
    if (item == kUnbounded) return {{std::string(item), ""}};
    const std::vector<std::string_view> ends = SplitAt(item, '-');
    // An item with more than two parts, such as "1-2-3", is dropped without a message, and the
    // rest of the list still counts.
    if (ends.size() <= 2) areas.push_back({std::string(ends[0]), std::string(ends.size() == 2 ? ends[1] : "")});
  }
  return areas;
}

}  // namespace

// The arguments are told apart by position alone, so a new one belongs at the end. A number that
// is missing or does not parse leaves its field as it was.
void PresentCarnivalData::ApplyScheduleArguments(std::span<const std::string> args) {
  // Gives empty text past the end, so a short list is never read out of range.
  const auto text = [&](size_t index) { return index < args.size() ? args[index] : ""; };
  if (const auto interval = TryParse<int>(text(0))) BonusInterval = std::max(*interval, 0);
  // The lower limit of 1 keeps a chance stage from paying less than a plain one: "0.5" is stored
  // as 1.
  if (const auto rate = TryParse<float>(text(1))) BonusAddRate = std::max(*rate, 1.0f);
  // The areas go by the argument count, not by parsing: an argument that is there replaces the
  // whole list even when it is empty, and one that is absent keeps the list.
  if (args.size() > 2) BonusDayAreaDisplayID = ParseAreas(args[2]);
  if (args.size() > 3) BonusNightAreaDisplayID = ParseAreas(args[3]);
  if (const auto allowed = TryParse<int>(text(4))) BonusCanJorvel = *allowed != 0;
  // From here on the numbers are stored as given, without the limits put on the interval and the
  // first rate.
  FirstBonusAddRate = TryParse<float>(text(5)).value_or(FirstBonusAddRate);
  PointUpBonusNeedPoint = TryParse<int>(text(6)).value_or(PointUpBonusNeedPoint);
  PointUpBonusShopID = TryParse<int>(text(7)).value_or(PointUpBonusShopID);
  PointUpBonusAddRate = TryParse<float>(text(8)).value_or(PointUpBonusAddRate);
}

// The texts are looked up by a key made from `EventID` at each call, so they need no field in the
// record.
std::string PresentCarnivalData::EventName() const { return MasterText::Wording(Format(NAME_FORMAT, EventID)); }
std::string PresentCarnivalData::BalloonText() const { return MasterText::Wording(Format(BALLOON_FORMAT, EventID)); }
std::string PresentCarnivalData::Balloon2Text() const { return MasterText::Wording(Format(BALLOON_2_FORMAT, EventID)); }
// Any language but Japanese gets the English page.
const std::string& PresentCarnivalData::HelpURL() const { return MasterText::IsJapanese() ? HelpURL_JP : HelpURL_EN; }

// Takes the rewards above `last` and up to `now`: going from 100 to 300 reaches those at 200 and
// 300, but not the one at 100, which the earlier step has given. Without a gain the list is empty.
std::vector<PresentCarnivalData::Reward> PresentCarnivalData::CheckMyRewardNeedRecive(int now, int last) const {
  std::vector<Reward> reached;
  for (const Reward& reward : rewards) {
    if (last < reward.NeedPoint && reward.NeedPoint <= now) reached.push_back(reward);
  }
  return reached;
}

// Changes the save as well as reading it. The marks move here while nothing is granted, so the
// caller must hand out the returned items; a second call does not bring the point rewards back.
OrderedMap<int32_t, ItemData> PresentCarnivalData::CalRemainGetRewards(Data::User::PresentCarnivalSave& save) const {
  OrderedMap<int32_t, ItemData> owed;
  const auto owe = [&](const BigReward& reward) {
    // A unique item that the player already holds is swapped for its substitute, with the
    // substitute's own amount.
    const bool isHeld = Data::UserData::Instance().mItem->CheckHaveUniqueItem(reward.rewardid);
    const int32_t id = isHeld ? reward.insteadrewardid : reward.rewardid;
    // An id of 0 means there is nothing to give, and must leave before `owed[id]` would create an
    // entry for it.
    if (id == 0) return;
    owed[id].itemid = id;
    // Rewards of the same item are added up in one entry: amounts of 2 and 3 give 5.
    owed[id].num += isHeld ? reward.insteadrewardvalue : reward.rewardvalue;
  };
  std::ranges::for_each(CheckMyRewardNeedRecive(save.mPoint, save.mLastPoint), owe);
  // Must follow the check above; moved earlier, both ends would be equal and no reward would be
  // found.
  save.mLastPoint = save.mPoint;
  // The big rewards have no thresholds of their own: once either condition holds, the whole table
  // is owed.
  if (CheckBigRewardNeedRecive(save.mFriendPoint, save.mLastFriendPoint) || save.CanGetFriendGift()) {
    std::ranges::for_each(bigrewards, owe);
  }
  save.mLastFriendPoint = save.mFriendPoint;
  return owed;
}

bool PresentCarnivalData::IsChanceIn(const BonusArea& area, int displayId) const {
  // A lone "*" is settled here and counts from stage 1, so the stage's own number goes to the
  // interval. An interval below 1 means no chance.
  if (IsNullOrWhitespace(area.end)) return area.start == kUnbounded && BonusInterval >= 1 && IsOnInterval(displayId);

  const std::optional<int> from = TryParse<int>(area.start);
  const std::optional<int> to = TryParse<int>(area.end);
  // The start lies outside the range and the end inside: "10-20" covers 11 to 20. An end that is
  // neither a number nor "*" fits no stage.
  const bool isAfterStart = from ? *from < displayId : area.start == kUnbounded;
  const bool isBeforeEnd = to ? displayId <= *to : area.end == kUnbounded;
  // The interval counts from the start of the range, with the start as 1: in "10-20" stage 12
  // passes 3, in "*-20" it passes 12. The 64-bit sum cannot overflow at the largest stage number.
  return isAfterStart && isBeforeEnd && IsOnInterval(int64_t{displayId} + 1 - from.value_or(1));
}

// One matching area is enough, and overlapping areas add nothing more. An empty list has no chance
// stages.
bool PresentCarnivalData::IsChance(int displayId, std::span<const BonusArea> areas) const {
  return std::ranges::any_of(areas, [&](const BonusArea& area) { return IsChanceIn(area, displayId); });
}

bool PresentCarnivalData::IsJorvelModeChance(int displayId) const { return IsOnInterval(displayId); }

// Jorvel mode ignores both the areas and the time of day. Every time zone other than `Day` uses
// the night areas.
bool PresentCarnivalData::IsChanceStage(int displayId, TimeZone timeZone, bool isJorvelMode) const {
  if (isJorvelMode) return IsJorvelModeChance(displayId);
  return IsChance(displayId, timeZone == TimeZone::Day ? BonusDayAreaDisplayID : BonusNightAreaDisplayID);
}

float PresentCarnivalData::GetPCBonusAddRate(int displayId, TimeZone timeZone, bool isJorvelMode) const {
  return IsChanceStage(displayId, timeZone, isJorvelMode) ? BonusAddRate : 1;
}

float PresentCarnivalData::GetJorvelPCBonusAddRate() const {
  // Asks about the stage after the last one cleared: with 9 clears it is stage 10. Once the clear
  // has been counted, the answer is for the following stage.
  return IsJorvelModeChance(Data::UserData::Instance().mJorvelModeSaves->mClearCount + 1) ? BonusAddRate : 1;
}

// Like the other sprite getters, returns a reference to a field of this object, so the name must
// not be kept beyond it. The normal map passes no mode and relies on the declared default.
const std::string& PresentCarnivalData::GetMapButtonDecoSpriteName(int displayId, TimeZone timeZone) const {
  return IsChanceStage(displayId, timeZone) ? MapButtonChanceDecoSpriteName : MapButtonDecoSpriteName;
}

const std::string& PresentCarnivalData::GetMapButtonBalloonSpriteName(int displayId, TimeZone timeZone) const {
  return IsChanceStage(displayId, timeZone) ? MapButtonChanceBalloonSpriteName : MapButtonBalloonSpriteName;
}

const std::string& PresentCarnivalData::GetMapCenterButtonDecoSpriteName(int displayId, TimeZone timeZone) const {
  return IsChanceStage(displayId, timeZone) ? MapCenterButtonChanceDecoSpriteName : MapCenterButtonDecoSpriteName;
}

const std::string& PresentCarnivalData::GetMapCenterButtonBalloonSpriteName(int displayId, TimeZone timeZone) const {
  return IsChanceStage(displayId, timeZone) ? MapCenterButtonChanceBalloonSpriteName : MapCenterButtonBalloonSpriteName;
}

// The Jorvel map has no time zone to pass, so its getters ask the interval directly but choose
// from the same sprite names as the normal map.
const std::string& PresentCarnivalData::GetJorvelMapButtonDecoSpriteName(int displayId) const {
  return IsJorvelModeChance(displayId) ? MapButtonChanceDecoSpriteName : MapButtonDecoSpriteName;
}

const std::string& PresentCarnivalData::GetJorvelMapButtonBalloonSpriteName(int displayId) const {
  return IsJorvelModeChance(displayId) ? MapButtonChanceBalloonSpriteName : MapButtonBalloonSpriteName;
}

const std::string& PresentCarnivalData::GetJorvelMapCenterButtonDecoSpriteName(int displayId) const {
  return IsJorvelModeChance(displayId) ? MapCenterButtonChanceDecoSpriteName : MapCenterButtonDecoSpriteName;
}

const std::string& PresentCarnivalData::GetJorvelMapCenterButtonBalloonSpriteName(int displayId) const {
  return IsJorvelModeChance(displayId) ? MapCenterButtonChanceBalloonSpriteName : MapCenterButtonBalloonSpriteName;
}

// From here on one getter serves both modes, so the caller must pass the mode it is in.
const std::string& PresentCarnivalData::GetPointSpriteName(int displayId, TimeZone timeZone, bool isJorvelMode) const {
  return IsChanceStage(displayId, timeZone, isJorvelMode) ? PointChanceSpriteName : PointSpriteName;
}

const std::string& PresentCarnivalData::GetPointBalloonSpriteName(int displayId, TimeZone timeZone,
                                                                  bool isJorvelMode) const {
  return IsChanceStage(displayId, timeZone, isJorvelMode) ? PointBalloonChanceSpriteName : PointBalloonSpriteName;
}

const std::string& PresentCarnivalData::GetPCBoxSSpriteName(int displayId, TimeZone timeZone, bool isJorvelMode) const {
  return IsChanceStage(displayId, timeZone, isJorvelMode) ? PCBoxSChanceSpriteName : PCBoxSSpriteName;
}

const std::string& PresentCarnivalData::GetPCBoxMSpriteName(int displayId, TimeZone timeZone, bool isJorvelMode) const {
  return IsChanceStage(displayId, timeZone, isJorvelMode) ? PCBoxMChanceSpriteName : PCBoxMSpriteName;
}

const std::string& PresentCarnivalData::GetPCBoxLSpriteName(int displayId, TimeZone timeZone, bool isJorvelMode) const {
  return IsChanceStage(displayId, timeZone, isJorvelMode) ? PCBoxLChanceSpriteName : PCBoxLSpriteName;
}

// Leaves out the fields that `ApplyScheduleArguments` sets. The keys are plain strings, apart from
// the member names, so renaming a member does not rename its key.
void PresentCarnivalData::Describe(MapFields<PresentCarnivalData>& f) {
  f("EventID", &PresentCarnivalData::EventID);
  f("AtlasAdress", &PresentCarnivalData::AtlasAdress);
  f("MapBannerSpriteName", &PresentCarnivalData::MapBannerSpriteName);
  f("MapButtonDecoSpriteName", &PresentCarnivalData::MapButtonDecoSpriteName);
  f("MapButtonChanceDecoSpriteName", &PresentCarnivalData::MapButtonChanceDecoSpriteName);
  f("MapButtonBalloonSpriteName", &PresentCarnivalData::MapButtonBalloonSpriteName);
  f("MapButtonChanceBalloonSpriteName", &PresentCarnivalData::MapButtonChanceBalloonSpriteName);
  f("MapCenterButtonDecoSpriteName", &PresentCarnivalData::MapCenterButtonDecoSpriteName);
  f("MapCenterButtonChanceDecoSpriteName", &PresentCarnivalData::MapCenterButtonChanceDecoSpriteName);
  f("MapCenterButtonBalloonSpriteName", &PresentCarnivalData::MapCenterButtonBalloonSpriteName);
  f("MapCenterButtonChanceBalloonSpriteName", &PresentCarnivalData::MapCenterButtonChanceBalloonSpriteName);
  f("PointSpriteName", &PresentCarnivalData::PointSpriteName);
  f("PointChanceSpriteName", &PresentCarnivalData::PointChanceSpriteName);
  f("PointBalloonSpriteName", &PresentCarnivalData::PointBalloonSpriteName);
  f("PointBalloonChanceSpriteName", &PresentCarnivalData::PointBalloonChanceSpriteName);
  f("PointSpriteWhiteSName", &PresentCarnivalData::PointSpriteWhiteSName);
  f("PointBagSpriteName", &PresentCarnivalData::PointBagSpriteName);
  f("PCBoxSSpriteName", &PresentCarnivalData::PCBoxSSpriteName);
  f("PCBoxMSpriteName", &PresentCarnivalData::PCBoxMSpriteName);
  f("PCBoxLSpriteName", &PresentCarnivalData::PCBoxLSpriteName);
  f("PCBoxSChanceSpriteName", &PresentCarnivalData::PCBoxSChanceSpriteName);
  f("PCBoxMChanceSpriteName", &PresentCarnivalData::PCBoxMChanceSpriteName);
  f("PCBoxLChanceSpriteName", &PresentCarnivalData::PCBoxLChanceSpriteName);
  f("MainRewardItemID", &PresentCarnivalData::MainRewardItemID);
  f("MainRewardItemSpriteName", &PresentCarnivalData::MainRewardItemSpriteName);
  f("PCTitleTextSpriteName_JP", &PresentCarnivalData::PCTitleTextSpriteName_JP);
  f("PCTitleTextSpriteName_EN", &PresentCarnivalData::PCTitleTextSpriteName_EN);
  f("PCStartImageSpriteName", &PresentCarnivalData::PCStartImageSpriteName);
  f("StartPopupAdress", &PresentCarnivalData::StartPopupAdress);
  f("OPPopupAdress", &PresentCarnivalData::OPPopupAdress);
  f("PCDescImageSpriteName", &PresentCarnivalData::PCDescImageSpriteName);
  f("DescPopupAdress", &PresentCarnivalData::DescPopupAdress);
  f("MenuPopupAdress", &PresentCarnivalData::MenuPopupAdress);
  f("PCPartnerInfoPopupAdress", &PresentCarnivalData::PCPartnerInfoPopupAdress);
  f("HelpURL_JP", &PresentCarnivalData::HelpURL_JP);
  f("HelpURL_EN", &PresentCarnivalData::HelpURL_EN);
  f("PlayBGM", &PresentCarnivalData::PlayBGM);
  f("BigRewardNeedPoint", &PresentCarnivalData::BigRewardNeedPoint);
  f("rewards", &PresentCarnivalData::rewards);
  f("bigrewards", &PresentCarnivalData::bigrewards);
}

void PresentCarnivalData::Reward::Describe(MapFields<Reward>& f) {
  f("number", &Reward::number);
  f("NeedPoint", &Reward::NeedPoint);
  f("rewardid", &Reward::rewardid);
  f("rewardvalue", &Reward::rewardvalue);
  f("insteadrewardid", &Reward::insteadrewardid);
  f("insteadrewardvalue", &Reward::insteadrewardvalue);
}

// Has no `NeedPoint`, since the big rewards fall due together.
void PresentCarnivalData::BigReward::Describe(MapFields<BigReward>& f) {
  f("number", &BigReward::number);
  f("rewardid", &BigReward::rewardid);
  f("rewardvalue", &BigReward::rewardvalue);
  f("insteadrewardid", &BigReward::insteadrewardid);
  f("insteadrewardvalue", &BigReward::insteadrewardvalue);
}

}  // namespace jorvel
