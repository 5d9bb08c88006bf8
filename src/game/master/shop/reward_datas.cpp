/*
 * Reads the reward tables and puts the star chests into opening order. The tables share RewardData
 * for what they pay, so a change to its field names affects them all. Only the star chests have a
 * derived list, which needs Initilize after decoding.
 */
#include "game/master/shop/reward_datas.h"

#include <algorithm>

namespace jorvel {

void StarTrunkDatas::Initilize() {
  // Cleared first so that a second call does not double the chests. The list holds copies, and
  // chests with the same orderid stay in the map's order.
  dataArray.clear();
  for (const auto& [key, chest] : datas) dataArray.push_back(chest);
  std::ranges::stable_sort(dataArray, {}, &StarTrunkData::orderid);
}

void RewardData::Describe(MapFields<RewardData>& f) {
  // The names in the data differ from the members: a rewardid of 7 with a rewardvalue of 3 becomes
  // itemid 7 and itemvalue 3.
  f("rewardid", &RewardData::itemid);
  f("rewardvalue", &RewardData::itemvalue);
  f("insteadrewardid", &RewardData::insteaditemid);
  f("insteadrewardvalue", &RewardData::insteaditemvalue);
}

void StarTrunkDatas::Describe(MapFields<StarTrunkDatas>& f) {
  f("id", &StarTrunkDatas::id);
  f("version", &StarTrunkDatas::version);
  f("datas", &StarTrunkDatas::datas);
}

void StarTrunkDatas::StarTrunkData::Describe(MapFields<StarTrunkData>& f) {
  f("id", &StarTrunkData::id);
  f("orderid", &StarTrunkData::orderid);
  f("rewarddatas", &StarTrunkData::rewarddatas);
}

void RootBoxDatas::Describe(MapFields<RootBoxDatas>& f) {
  f("id", &RootBoxDatas::id);
  f("version", &RootBoxDatas::version);
  f("datas", &RootBoxDatas::datas);
}

void RootBoxDatas::RootBoxData::Describe(MapFields<RootBoxData>& f) {
  f("id", &RootBoxData::id);
  f("orderid", &RootBoxData::orderid);
  f("rewarddatas", &RootBoxData::rewarddatas);
}

// The rows are a plain list, so a rank is found by its own field and not by a key.
void JorvelRankingRewardDatas::Describe(MapFields<JorvelRankingRewardDatas>& f) {
  f("id", &JorvelRankingRewardDatas::id);
  f("version", &JorvelRankingRewardDatas::version);
  f("datas", &JorvelRankingRewardDatas::datas);
}

void JorvelRankingRewardDatas::JorvelRankingRewardData::Describe(MapFields<JorvelRankingRewardData>& f) {
  f("rank", &JorvelRankingRewardData::rank);
  f("rewarddatas", &JorvelRankingRewardData::rewarddatas);
}

}  // namespace jorvel
