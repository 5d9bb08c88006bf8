// What the star chests, the souvenir boxes and the special mode's ranking pay.
#pragma once

#include "engine/codec/record.h"

namespace jorvel {

// One reward of any table.
struct RewardData {
  int32_t itemid = 0;
  int32_t itemvalue = 0;
  // Given when the reward cannot be, such as a partner that the player already has.
  int32_t insteaditemid = 0;
  int32_t insteaditemvalue = 0;

  static void Describe(MapFields<RewardData>& f);
};

// The star chests, the special mode's star chests and the bonus chests are three tables of this type.
struct StarTrunkDatas {
  struct StarTrunkData {
    using StarTrunkRewardData = RewardData;

    int32_t id = 0;
    int32_t orderid = 0;
    std::vector<StarTrunkRewardData> rewarddatas;

    static void Describe(MapFields<StarTrunkData>& f);
  };

  int32_t id = 0;
  int32_t version = 0;
  OrderedMap<int32_t, StarTrunkData> datas;
  // The chests in the order in which they open; made by Initilize.
  std::vector<StarTrunkData> dataArray;

  void Initilize();

  static void Describe(MapFields<StarTrunkDatas>& f);
};

// The souvenir boxes that cities give.
struct RootBoxDatas {
  struct RootBoxData {
    using RootBoxRewardData = RewardData;

    int32_t id = 0;
    int32_t orderid = 0;
    std::vector<RootBoxRewardData> rewarddatas;

    static void Describe(MapFields<RootBoxData>& f);
  };

  int32_t id = 0;
  int32_t version = 0;
  OrderedMap<int32_t, RootBoxData> datas;

  static void Describe(MapFields<RootBoxDatas>& f);
};

struct JorvelRankingRewardDatas {
  struct JorvelRankingRewardData {
    using JorvelRankingRewardRewardData = RewardData;

    int32_t rank = 0;
    std::vector<JorvelRankingRewardRewardData> rewarddatas;

    static void Describe(MapFields<JorvelRankingRewardData>& f);
  };

  int32_t id = 0;
  int32_t version = 0;
  std::vector<JorvelRankingRewardData> datas;

  static void Describe(MapFields<JorvelRankingRewardDatas>& f);
};

}  // namespace jorvel
