/*
 * Stores the mode's counters and works out the player's place in the ranking. `StartNewRanking`
 * notes the star total and the rivals' points as baselines, and `UpdateOpponentPoints` later
 * brings in the rivals' present points. Both then recompute the rank through `CalRanking`, which
 * compares what each side has gained since its baseline. The player's row comes from `UserData`,
 * so its `mPlayer` must exist before any of these is called.
 */
#include "game/save/events/jorvel_mode_saves.h"

#include "engine/base/far_marks.h"
#include "game/core/define/jorvel.h"
#include "game/core/time/date_time_util.h"
#include "game/save/player/player.h"
#include "game/save/record_helpers.h"
#include "game/save/user_data.h"
#include "wire/ranking_records.h"

namespace jorvel::Data::User {
namespace {

using Row = JorvelModeSaves::JorvelModeRankingItemData;

// More stars come first, then the player before a rival with as many, then friend ids in ascending
// order without regard to case, so that "abc" precedes "ABD". Ids that differ only in case count
// as equal, and the stable sort keeps them in map order.
bool RanksAbove(const Row& a, const Row& b) {
  if (a.starnum != b.starnum) return a.starnum > b.starnum;
  if (a.me != b.me) return a.me;
  const auto folded = [](unsigned char letter) { return std::tolower(letter); };
  return std::ranges::lexicographical_compare(a.friendid, b.friendid, {}, folded, folded);
}

}  // namespace

void JorvelModeSaves::Opponent::Describe(ArrayFields<Opponent>& f) {
  f("mFriendID", &Opponent::mFriendID);
  f("mName", &Opponent::mName);
  f("mIconID", &Opponent::mIconID);
  f("mStartPoint", &Opponent::mStartPoint);
  f("mNowPoint", &Opponent::mNowPoint);
}

Bytes JorvelModeSaves::Serialize(JorvelModeSaves& mode) {
  mode.mSaveTimeStamp = DateTimeUtil::Now();
  return ToLz4MessagePack(mode);
}

JorvelModeSaves JorvelModeSaves::Deserialize(ByteSpan bytes) { return FromLz4MessagePack<JorvelModeSaves>(bytes); }

void JorvelModeSaves::Describe(MapFields<JorvelModeSaves>& f) {
  f.NeverBlank();
  f("IsOpen", &JorvelModeSaves::IsOpen);
  // The key differs from the member's name. Existing saves hold the value under this key, so it
  // must stay even if the member is renamed.
  f("EnterTime", &JorvelModeSaves::OpenTime);
  f("mRankingStarted", &JorvelModeSaves::mRankingStarted);
  f("mRankingEndTime", &JorvelModeSaves::mRankingEndTime);
  f("mRankingRewardEndTime", &JorvelModeSaves::mRankingRewardEndTime);
  f("version", &JorvelModeSaves::version);
  f("mSaveTimeStamp", &JorvelModeSaves::mSaveTimeStamp);
  f("mClearCount", &JorvelModeSaves::mClearCount);
  f("mPrevPlayCount", &JorvelModeSaves::mPrevPlayCount);
  f("mStatsPlayCnt_R", &JorvelModeSaves::mStatsPlayCnt_R);
  f("mLosePlayCnt_R", &JorvelModeSaves::mLosePlayCnt_R);
  f("mTotalGetStarCount", &JorvelModeSaves::mTotalGetStarCount);
  f("mChallengeStage", &JorvelModeSaves::mChallengeStage);
  f("mLastStages", &JorvelModeSaves::mLastStages);
  f("mJorvelModeRankingVersion", &JorvelModeSaves::mJorvelModeRankingVersion);
  f("mNoneIconPlayNum", &JorvelModeSaves::mNoneIconPlayNum);
  f("mRankingRewardID", &JorvelModeSaves::mRankingRewardID);
  f("mRankingCount", &JorvelModeSaves::mRankingCount);
  f("mRankingStartPoint", &JorvelModeSaves::mRankingStartPoint);
  f("mRankingMyRank", &JorvelModeSaves::mRankingMyRank);
  f("mRankingLastMyRank", &JorvelModeSaves::mRankingLastMyRank);
  f("mRankingPlayNum", &JorvelModeSaves::mRankingPlayNum);
  f("mFlag", &JorvelModeSaves::mFlag);
  f("mOpponents", &JorvelModeSaves::mOpponents);
}

void JorvelModeSaves::EnqueLastStages(int stageId) {
  // Repeats are kept, and the 61st entry pushes out the oldest.
  mLastStages.push_back(stageId);
  while (mLastStages.size() > MAX_LASTSTAGE_NUM) mLastStages.pop_front();
}

bool JorvelModeSaves::TakeBackFarRanking() {
  const DateTime now = DateTimeUtil::Now();
  // The limit is the end that a ranking begun at this moment would have. Without a running ranking
  // the stored end is not looked at.
  if (!mRankingStarted || !TakeBackFarMark(mRankingEndTime, now, now.AddSeconds(Define::Jorvel::JorvelModeRankingTime),
                                           "The ranking's end")) {
    return false;
  }
  // The reward period is counted from the ranking's end, so it has to be worked out again once
  // that end has moved.
  mRankingRewardEndTime = mRankingEndTime.AddSeconds(Define::Jorvel::JorvelModeRankingRewardTime);
  return true;
}

void JorvelModeSaves::StartNewRanking(int rankingVersion, int rewardId,
                                      const Jorvel_App_API::JorvelRankingMatchingResponse& matching) {
  mRankingStarted = true;
  mFlag.Off(FlagId::WatchedStartPopup);
  mRankingRewardID = rewardId;
  mJorvelModeRankingVersion = rankingVersion;
  ++mRankingCount;
  ++mRankingPlayNum;
  mRankingEndTime = DateTimeUtil::Now().AddSeconds(Define::Jorvel::JorvelModeRankingTime);
  mRankingRewardEndTime = mRankingEndTime.AddSeconds(Define::Jorvel::JorvelModeRankingRewardTime);
  // The baseline for the player's row: with a total of 500 here and 530 later, the row shows 30
  // stars.
  mRankingStartPoint = mTotalGetStarCount;

  mOpponents.clear();
  for (const auto& rival : matching.Opponents) {
    // The start point also serves as the present point, so a rival has 0 stars until the first
    // report. If an id occurs twice, the later entry replaces the earlier.
    mOpponents[rival.FriendID] = {rival.FriendID, rival.Name, rival.IconID, rival.StartPoint, rival.StartPoint};
  }
  // This must follow the baseline and the opponents, which the rank is computed from. Everyone has
  // 0 stars at this point and the player wins ties, so both ranks become 1.
  mRankingMyRank = mRankingLastMyRank = CalMyRank();
}

void JorvelModeSaves::UpdateOpponentPoints(const Jorvel_App_API::GetJorvelRankingPointsResponse& response) {
  for (const auto& report : response.Points) {
    // Reports for ids outside this ranking are ignored. Rivals without a report keep their last
    // points.
    if (Opponent* rival = mOpponents.Find(report.FriendID)) rival->mNowPoint = report.Point;
  }
  // `mRankingLastMyRank` is left alone here, so the change since the rank was last shown can still
  // be told.
  mRankingMyRank = CalMyRank();
}

std::vector<Row> JorvelModeSaves::CalRanking() const {
  const Player& player = *UserData::Instance().mPlayer;
  std::vector<Row> rows{
      {player.mUsePlayerIconID, player.UserName, mTotalGetStarCount - mRankingStartPoint, player.FriendCode, true}};
  for (const auto& [code, rival] : mOpponents) {
    // Widening to 64 bits before negating avoids overflow at the lowest 32-bit value. A start of
    // 40 and a present 55 give 15 stars.
    const int stars = SaturatedSum(rival.mNowPoint, -int64_t{rival.mStartPoint});
    rows.push_back({rival.mIconID, rival.mName, stars, rival.mFriendID, false});
  }
  std::ranges::stable_sort(rows, RanksAbove);
  return rows;
}

int JorvelModeSaves::CalMyRank() const {
  const std::vector<Row> rows = CalRanking();
  // `CalRanking` puts the player's row in every result, so the search succeeds. Index 0 becomes
  // rank 1.
  return static_cast<int>(std::ranges::find_if(rows, &Row::me) - rows.begin()) + 1;
}

}  // namespace jorvel::Data::User
