#include "game/events/present_carnival_data.h"

#include <algorithm>

#include "game/core/text/text_extensions.h"
#include "game/master/master_text.h"

namespace jorvel {

std::string PresentCarnivalData::EventName() const { return MasterText::Wording(Format(NAME_FORMAT, EventID)); }
std::string PresentCarnivalData::BalloonText() const { return MasterText::Wording(Format(BALLOON_FORMAT, EventID)); }
std::string PresentCarnivalData::Balloon2Text() const { return MasterText::Wording(Format(BALLOON_2_FORMAT, EventID)); }
const std::string& PresentCarnivalData::HelpURL() const { return MasterText::IsJapanese() ? HelpURL_JP : HelpURL_EN; }

std::vector<PresentCarnivalData::Reward> PresentCarnivalData::CheckMyRewardNeedRecive(int now, int last) const {
  std::vector<Reward> reached;
  for (const Reward& reward : rewards) {
    if (last < reward.NeedPoint && reward.NeedPoint <= now) reached.push_back(reward);
  }
  return reached;
}

bool PresentCarnivalData::IsChanceIn(const BonusArea& area, int displayId) const {
  constexpr std::string_view kUnbounded = "*";
  if (IsNullOrWhitespace(area.end)) return area.start == kUnbounded && BonusInterval >= 1 && IsOnInterval(displayId);

  const std::optional<int> from = TryParse<int>(area.start);
  const std::optional<int> to = TryParse<int>(area.end);
  const bool isAfterStart = from ? *from < displayId : area.start == kUnbounded;
  const bool isBeforeEnd = to ? displayId <= *to : area.end == kUnbounded;
  return isAfterStart && isBeforeEnd && IsOnInterval(int64_t{displayId} + 1 - from.value_or(1));
}

bool PresentCarnivalData::IsChance(int displayId, std::span<const BonusArea> areas) const {
  return std::ranges::any_of(areas, [&](const BonusArea& area) { return IsChanceIn(area, displayId); });
}

bool PresentCarnivalData::IsJorvelModeChance(int displayId) const { return IsOnInterval(displayId); }

bool PresentCarnivalData::IsChanceStage(int displayId, TimeZone timeZone, bool isJorvelMode) const {
  if (isJorvelMode) return IsJorvelModeChance(displayId);
  return IsChance(displayId, timeZone == TimeZone::Day ? BonusDayAreaDisplayID : BonusNightAreaDisplayID);
}

float PresentCarnivalData::GetPCBonusAddRate(int displayId, TimeZone timeZone, bool isJorvelMode) const {
  return IsChanceStage(displayId, timeZone, isJorvelMode) ? BonusAddRate : 1;
}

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

void PresentCarnivalData::BigReward::Describe(MapFields<BigReward>& f) {
  f("number", &BigReward::number);
  f("rewardid", &BigReward::rewardid);
  f("rewardvalue", &BigReward::rewardvalue);
  f("insteadrewardid", &BigReward::insteadrewardid);
  f("insteadrewardvalue", &BigReward::insteadrewardvalue);
}

}  // namespace jorvel
