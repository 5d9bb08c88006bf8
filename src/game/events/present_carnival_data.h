// One present carnival: its pictures, its ladder of rewards, its big gift, and which stages are chance stages.
#pragma once

#include <cmath>

#include "engine/codec/record.h"
#include "game/city/time_zone.h"
#include "game/shop/item_data.h"

namespace jorvel {

namespace Data::User {
class PresentCarnivalSave;
}

struct PresentCarnivalData {
  using TimeZone = Define::City::TimeZone;

  static constexpr std::string_view NAME_FORMAT = "EVENT_PRESENTCARNIVAL_{0:D6}";
  static constexpr std::string_view BALLOON_FORMAT = "EVENT_PRESENTCARNIVAL_BALLOON_{0:D6}";
  static constexpr std::string_view BALLOON_2_FORMAT = "EVENT_PRESENTCARNIVAL_BALLOON_2_{0:D6}";

  struct BigReward {
    int32_t number = 0;
    int32_t rewardid = 0;
    int32_t rewardvalue = 0;
    // Paid when the reward is a unique item that the player has.
    int32_t insteadrewardid = 0;
    int32_t insteadrewardvalue = 0;

    static void Describe(MapFields<BigReward>& f);
  };

  struct Reward : BigReward {
    int32_t NeedPoint = 0;

    static void Describe(MapFields<Reward>& f);
  };

  // Display numbers as the schedule writes them: a number, "*" or nothing. The start itself lies outside.
  struct BonusArea {
    std::string start;
    std::string end;
  };

  int32_t EventID = 0;
  // Every sprite name below names a sprite of this atlas.
  std::string AtlasAdress;
  std::string MapBannerSpriteName;
  std::string MapButtonDecoSpriteName;
  std::string MapButtonChanceDecoSpriteName;
  std::string MapButtonBalloonSpriteName;
  std::string MapButtonChanceBalloonSpriteName;
  std::string MapCenterButtonDecoSpriteName;
  std::string MapCenterButtonChanceDecoSpriteName;
  std::string MapCenterButtonBalloonSpriteName;
  std::string MapCenterButtonChanceBalloonSpriteName;
  std::string PointSpriteName;
  std::string PointChanceSpriteName;
  std::string PointBalloonSpriteName;
  std::string PointBalloonChanceSpriteName;
  std::string PointSpriteWhiteSName;
  std::string PointBagSpriteName;
  std::string PCBoxSSpriteName;
  std::string PCBoxMSpriteName;
  std::string PCBoxLSpriteName;
  std::string PCBoxSChanceSpriteName;
  std::string PCBoxMChanceSpriteName;
  std::string PCBoxLChanceSpriteName;
  int32_t MainRewardItemID = 0;
  std::string MainRewardItemSpriteName;
  std::string PCTitleTextSpriteName_JP;
  std::string PCTitleTextSpriteName_EN;
  std::string PCStartImageSpriteName;
  std::string StartPopupAdress;
  std::string OPPopupAdress;
  std::string PCDescImageSpriteName;
  std::string DescPopupAdress;
  std::string MenuPopupAdress;
  std::string PCPartnerInfoPopupAdress;
  std::string HelpURL_JP;
  std::string HelpURL_EN;
  std::vector<std::string> PlayBGM;
  // The friend points that open the big gift.
  int32_t BigRewardNeedPoint = 0;
  // In ascending order of points.
  std::vector<Reward> rewards;
  std::vector<BigReward> bigrewards;

  // The rest comes from the schedule, not from the file.
  int32_t BonusInterval = 0;
  float BonusAddRate = 0;
  std::vector<BonusArea> BonusDayAreaDisplayID;
  std::vector<BonusArea> BonusNightAreaDisplayID;
  bool BonusCanJorvel = false;
  float FirstBonusAddRate = 0;
  int32_t PointUpBonusNeedPoint = 0;
  int32_t PointUpBonusShopID = 0;
  float PointUpBonusAddRate = 0;

  // Sets those nine, in their order. One that is missing or does not parse stays as it is.
  void ApplyScheduleArguments(std::span<const std::string> args);

  std::string EventName() const;
  std::string BalloonText() const;
  std::string Balloon2Text() const;
  const std::string& HelpURL() const;

  int RewardNeedPointMax() const { return rewards.empty() ? 0 : rewards.back().NeedPoint; }
  // The cap on the player's own points.
  int GetPCMaxValue() const { return std::max(RewardNeedPointMax(), BigRewardNeedPoint); }
  // What is reached as the points rise from `last` to `now`.
  std::vector<Reward> CheckMyRewardNeedRecive(int now, int last) const;
  bool CheckBigRewardNeedRecive(int now, int last) const {
    return last < BigRewardNeedPoint && BigRewardNeedPoint <= now;
  }

  // What an ended carnival still owes, by item id. The points then count as paid; the caller grants the items.
  OrderedMap<int32_t, ItemData> CalRemainGetRewards(Data::User::PresentCarnivalSave& save) const;

  // What a bonus at that rate adds to a win's points. A rate of 0 or less adds none.
  static int BonusPoints(int points, float rate) {
    return rate <= 0 ? 0 : static_cast<int>(std::floor(static_cast<float>(points) * rate)) - points;
  }

  bool IsChance(int displayId, std::span<const BonusArea> areas) const;
  bool IsJorvelModeChance(int displayId) const;
  float GetPCBonusAddRate(int displayId, TimeZone timeZone, bool isJorvelMode) const;
  // Of the special mode's next stage.
  float GetJorvelPCBonusAddRate() const;

  // Each gives the chance variant on a chance stage.
  const std::string& GetMapButtonDecoSpriteName(int displayId, TimeZone timeZone) const;
  const std::string& GetMapButtonBalloonSpriteName(int displayId, TimeZone timeZone) const;
  const std::string& GetMapCenterButtonDecoSpriteName(int displayId, TimeZone timeZone) const;
  const std::string& GetMapCenterButtonBalloonSpriteName(int displayId, TimeZone timeZone) const;
  const std::string& GetJorvelMapButtonDecoSpriteName(int displayId) const;
  const std::string& GetJorvelMapButtonBalloonSpriteName(int displayId) const;
  const std::string& GetJorvelMapCenterButtonDecoSpriteName(int displayId) const;
  const std::string& GetJorvelMapCenterButtonBalloonSpriteName(int displayId) const;
  const std::string& GetPointSpriteName(int displayId, TimeZone timeZone, bool isJorvelMode) const;
  const std::string& GetPointBalloonSpriteName(int displayId, TimeZone timeZone, bool isJorvelMode) const;
  const std::string& GetPCBoxSSpriteName(int displayId, TimeZone timeZone, bool isJorvelMode) const;
  const std::string& GetPCBoxMSpriteName(int displayId, TimeZone timeZone, bool isJorvelMode) const;
  const std::string& GetPCBoxLSpriteName(int displayId, TimeZone timeZone, bool isJorvelMode) const;

  static void Describe(MapFields<PresentCarnivalData>& f);

 private:
  bool IsChanceStage(int displayId, TimeZone timeZone, bool isJorvelMode = false) const;
  bool IsChanceIn(const BonusArea& area, int displayId) const;
  bool IsOnInterval(int64_t count) const { return BonusInterval == 0 || count % BonusInterval == 0; }
};

}  // namespace jorvel
