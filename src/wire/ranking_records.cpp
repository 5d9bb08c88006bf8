/*
 * Names the JSON fields of the records for stage scores, ranking periods and event points. Scores
 * and points of other players come as lists of small records that carry a FriendID, which says
 * whose they are. The replies take in ServerTime through Inherit before their own list, and the
 * requests have no base.
 */
#include "wire/ranking_records.h"

namespace jorvel::Jorvel_App_API {

void StageScore::Describe(MapFields<StageScore>& f) {
  f("StageID", &StageScore::StageID);
  f("StageMode", &StageScore::StageMode);
  f("Score", &StageScore::Score);
}

void PutStageScoreRequest::Describe(MapFields<PutStageScoreRequest>& f) {
  f("StageScores", &PutStageScoreRequest::StageScores);
}

void UserScore::Describe(MapFields<UserScore>& f) {
  f("FriendID", &UserScore::FriendID);
  f("Name", &UserScore::Name);
  f("IconID", &UserScore::IconID);
  f("Score", &UserScore::Score);
}

void RankingResponse::Describe(MapFields<RankingResponse>& f) {
  f.Inherit<ResponseBase>();
  f("UserScores", &RankingResponse::UserScores);
}

void JorvelRankingOpponent::Describe(MapFields<JorvelRankingOpponent>& f) {
  f("FriendID", &JorvelRankingOpponent::FriendID);
  f("Name", &JorvelRankingOpponent::Name);
  f("IconID", &JorvelRankingOpponent::IconID);
  // With a StartPoint of 40, an opponent whose points now stand at 55 has scored 15 in the period.
  f("StartPoint", &JorvelRankingOpponent::StartPoint);
}

void JorvelRankingMatchingResponse::Describe(MapFields<JorvelRankingMatchingResponse>& f) {
  f.Inherit<ResponseBase>();
  f("Opponents", &JorvelRankingMatchingResponse::Opponents);
}

void JorvelRankingPoint::Describe(MapFields<JorvelRankingPoint>& f) {
  f("FriendID", &JorvelRankingPoint::FriendID);
  f("Point", &JorvelRankingPoint::Point);
}

void GetJorvelRankingPointsResponse::Describe(MapFields<GetJorvelRankingPointsResponse>& f) {
  f.Inherit<ResponseBase>();
  f("Points", &GetJorvelRankingPointsResponse::Points);
}

void PostJorvelRankingPointsRequest::Describe(MapFields<PostJorvelRankingPointsRequest>& f) {
  f("Point", &PostJorvelRankingPointsRequest::Point);
  f("StageCount", &PostJorvelRankingPointsRequest::StageCount);
}

void PresentCarnivalPoint::Describe(MapFields<PresentCarnivalPoint>& f) {
  f("FriendID", &PresentCarnivalPoint::FriendID);
  f("CumulatePoint", &PresentCarnivalPoint::CumulatePoint);
}

void GetPresentCarnivalPointsResponse::Describe(MapFields<GetPresentCarnivalPointsResponse>& f) {
  f.Inherit<ResponseBase>();
  // This list has a key of its own, unlike the Points of GetJorvelRankingPointsResponse, and its
  // elements hold CumulatePoint where those hold Point.
  f("FriendPointList", &GetPresentCarnivalPointsResponse::FriendPointList);
}

void PostPresentCarnivalPointsRequest::Describe(MapFields<PostPresentCarnivalPointsRequest>& f) {
  f("Point", &PostPresentCarnivalPointsRequest::Point);
  f("Mode", &PostPresentCarnivalPointsRequest::Mode);
  // Has to be read together with Mode: StageID 12 is a stage when Mode is a time zone, but means
  // twelve stages cleared when Mode is 3, kSpecialMode.
  f("StageID", &PostPresentCarnivalPointsRequest::StageID);
}

}  // namespace jorvel::Jorvel_App_API
