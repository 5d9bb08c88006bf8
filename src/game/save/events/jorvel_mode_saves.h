// The special mode: its counters, and a three-day ranking against a few opponents. The server picks them and reports
// their stars; the order is worked out here.
#pragma once

#include <deque>

#include "game/core/values/bit_flag.h"

namespace jorvel::Jorvel_App_API {
struct GetJorvelRankingPointsResponse;
struct JorvelRankingMatchingResponse;
}  // namespace jorvel::Jorvel_App_API

namespace jorvel::Data::User {

class JorvelModeSaves {
 public:
  enum class FlagId { WatchedStartPopup = 1 };

  struct Opponent {
    std::string mFriendID;
    std::string mName;
    int32_t mIconID = 0;
    int32_t mStartPoint = 0;
    int32_t mNowPoint = 0;

    static void Describe(ArrayFields<Opponent>& f);
  };

  struct JorvelModeRankingItemData {
    int iconid = 0;
    std::string username;
    // Since the ranking began.
    int starnum = 0;
    std::string friendid;
    bool me = false;
  };

  static constexpr size_t MAX_LASTSTAGE_NUM = 60;

  static Bytes Serialize(JorvelModeSaves& mode);
  static JorvelModeSaves Deserialize(ByteSpan bytes);
  static void Describe(MapFields<JorvelModeSaves>& f);

  void EnqueLastStages(int stageId);

  DateTime CloseTime() const { return mRankingStarted ? mRankingEndTime : DateTime(); }
  // A ranking begun while the clock was far ahead ends, and gives its rewards, as one begun now would: no later. True
  // when its ends were taken back, which the caller saves.
  bool TakeBackFarRanking();
  void StartNewRanking(int rankingVersion, int rewardId, const Jorvel_App_API::JorvelRankingMatchingResponse& matching);
  void UpdateOpponentPoints(const Jorvel_App_API::GetJorvelRankingPointsResponse& response);
  // First place first. The player wins a tie.
  std::vector<JorvelModeRankingItemData> CalRanking() const;

  int32_t version = 0;
  DateTime mSaveTimeStamp;
  bool IsOpen = false;
  int64_t OpenTime = 0;
  BitFlag mFlag{0};

  int32_t mClearCount = 0;
  // The plays and losses of the present stage, which were last reset at `mPrevPlayCount` clears.
  int32_t mPrevPlayCount = 0;
  int32_t mStatsPlayCnt_R = 0;
  int32_t mLosePlayCnt_R = 0;
  int32_t mTotalGetStarCount = 0;
  // The next stage's id; 0 until one is drawn.
  int32_t mChallengeStage = 0;
  // Oldest first.
  std::deque<int32_t> mLastStages;
  // Plays made with no icon left to win.
  int32_t mNoneIconPlayNum = 0;

  bool mRankingStarted = false;
  int32_t mJorvelModeRankingVersion = 0;
  DateTime mRankingEndTime;
  DateTime mRankingRewardEndTime;
  int32_t mRankingRewardID = 0;
  int32_t mRankingCount = 0;
  // `mTotalGetStarCount` when the ranking began.
  int32_t mRankingStartPoint = 0;
  // From 1: the rank now, and the one last shown.
  int32_t mRankingMyRank = 0;
  int32_t mRankingLastMyRank = 0;
  // Plays during rankings, and one for each start.
  int32_t mRankingPlayNum = 0;
  // By friend code.
  OrderedMap<std::string, Opponent> mOpponents;

 private:
  int CalMyRank() const;
};

}  // namespace jorvel::Data::User
