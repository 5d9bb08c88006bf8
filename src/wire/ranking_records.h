// Stage scores, the special mode's ranking periods, and event points.
#pragma once

#include "wire/response.h"

namespace jorvel::Jorvel_App_API {

struct StageScore {
  int32_t StageID = 0;
  // The time zone.
  int32_t StageMode = 0;
  int32_t Score = 0;

  static void Describe(MapFields<StageScore>& f);
};

struct PutStageScoreRequest {
  std::vector<StageScore> StageScores;

  static void Describe(MapFields<PutStageScoreRequest>& f);
};

struct UserScore {
  std::string FriendID;
  std::string Name;
  int32_t IconID = 0;
  int32_t Score = 0;

  static void Describe(MapFields<UserScore>& f);
};

// The friends' scores, without the player's own.
struct RankingResponse : ResponseBase {
  std::vector<UserScore> UserScores;

  static void Describe(MapFields<RankingResponse>& f);
};

struct JorvelRankingOpponent {
  std::string FriendID;
  std::string Name;
  int32_t IconID = 0;
  // The opponent's score in the period is what it gains over this.
  int32_t StartPoint = 0;

  static void Describe(MapFields<JorvelRankingOpponent>& f);
};

struct JorvelRankingMatchingResponse : ResponseBase {
  std::vector<JorvelRankingOpponent> Opponents;

  static void Describe(MapFields<JorvelRankingMatchingResponse>& f);
};

struct JorvelRankingPoint {
  std::string FriendID;
  int32_t Point = 0;

  static void Describe(MapFields<JorvelRankingPoint>& f);
};

struct GetJorvelRankingPointsResponse : ResponseBase {
  std::vector<JorvelRankingPoint> Points;

  static void Describe(MapFields<GetJorvelRankingPointsResponse>& f);
};

struct PostJorvelRankingPointsRequest {
  // The stars of the stage just cleared.
  int32_t Point = 0;
  // The special-mode stages cleared, this one included.
  int32_t StageCount = 0;

  static void Describe(MapFields<PostJorvelRankingPointsRequest>& f);
};

struct PresentCarnivalPoint {
  std::string FriendID;
  int32_t CumulatePoint = 0;

  static void Describe(MapFields<PresentCarnivalPoint>& f);
};

struct GetPresentCarnivalPointsResponse : ResponseBase {
  std::vector<PresentCarnivalPoint> FriendPointList;

  static void Describe(MapFields<GetPresentCarnivalPointsResponse>& f);
};

struct PostPresentCarnivalPointsRequest {
  static constexpr int32_t kSpecialMode = 3;

  int32_t Point = 0;
  // The time zone, or kSpecialMode, where StageID is the number of stages cleared.
  int32_t Mode = 0;
  int32_t StageID = 0;

  static void Describe(MapFields<PostPresentCarnivalPointsRequest>& f);
};

}  // namespace jorvel::Jorvel_App_API
