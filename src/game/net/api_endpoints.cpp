// One row for each call: its endpoint, what fills the path, the query and the body, and its options. The login is in
// api_sign_in.cpp.
#include <fmt/ranges.h>

#include "game/core/define/jorvel.h"
#include "game/flow/game_state_manager.h"
#include "game/native/qtx_native.h"
#include "game/net/open_calls.h"
#include "game/save/backup/backup_upload.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"

namespace jorvel::Jorvel_App_API {
namespace {

using enum AppServer::API;

// Builds the arguments of a call that has a body. The record is turned into JSON here, before
// `StartCall` is entered, and the path stays empty unless the endpoint needs pieces of it filled
// in.
template <class Record>
AppServer::Arguments Body(const Record& record, std::vector<std::string> path = {}) {
  return {.path = std::move(path), .body = AppServer::ReflectionJsonPerser(record)};
}

// Keeps the order given, which is the order of the pieces in the path: `Numbers(2, 15)` gives "2",
// then "15". Both are plain ints, so the compiler does not notice a swap.
std::vector<std::string> Numbers(int first, int second) { return {std::to_string(first), std::to_string(second)}; }

// Reads the player's record at the moment of the call, so the save must be loaded by then. The
// fields are filled by position: the country first, its code second.
CountryUpdateRequest CountryInSave() {
  const Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  return {player.Country, player.CountryCode()};
}

AppServer::Query CountsInSave() {
  // One snapshot feeds all five entries, so the counts belong to the same moment. Each goes out as
  // decimal text, a count of 42 as "42", and the keys are names on the wire, not free to be
  // changed here alone.
  const GameDataVerifyParam counts = CurrentVerifyParam();
  return {{"StarNum", std::to_string(counts.StarNum)},
          {"JorvelClearNum", std::to_string(counts.JorvelClearNum)},
          {"PartnerNum", std::to_string(counts.PartnerNum)},
          {"TodoClearNum", std::to_string(counts.TodoClearNum)},
          {"TotalStageClearNum", std::to_string(counts.TotalStageClearNum)}};
}

}  // namespace

// The version string is the only thing sent, as a piece of the path. Options that a row does not
// name, such as `showConnect` here, keep their defaults.
ApiCall<VersionCheckResponse> ApiRequest::GetVersionCheck(Success<VersionCheckResponse> success, Failure failure,
                                                          bool mute) {
  return StartCall(GETVERSIONCHECK, {.path = {Define::Jorvel::URLVersion()}}, success, failure, {.mute = mute});
}

// The installation id is read anew for each acknowledgement, so an id deleted and made again in
// between would differ from the one used before. The reply is a bare `ResponseBase`, as for every
// `Plain` call.
ApiRequest::Plain ApiRequest::PutLoginAck(Success<> success, Failure failure, bool mute) {
  return StartCall(PUTLOGINACK, Body(LoginDevicesAckRequest{QTXNative::getInstallationUUID()}), success, failure,
                   {.mute = mute});
}

ApiCall<GetLoginBonusResponse> ApiRequest::GetLoginBonuses(Success<GetLoginBonusResponse> success, Failure failure) {
  // The empty braces mean no path, query or body. Among the arguments, only `success` carries the
  // type of the reply, so it is passed on even when an awaiting caller has left it empty.
  return StartCall(GETLOGINBONUSES, {}, success, failure);
}

ApiRequest::Plain ApiRequest::PostLoginBonusesACK(Success<> success, Failure failure) {
  return StartCall(POSTLOGINBONUSESACK, {}, success, failure);
}

ApiCall<ScheduleResponse> ApiRequest::GetSchedules(Success<ScheduleResponse> success, Failure failure, bool mute) {
  return StartCall(GETSCHEDULES, {}, success, failure, {.mute = mute});
}

ApiRequest::Plain ApiRequest::PutMeProfile(const UserInfoUpdateRequest& request, Success<> success, Failure failure,
                                           bool mute) {
  // A change made while the last one is on its way follows it, rather than being refused and lost.
  return StartCall(PUTMEPROFILE, Body(request), success, failure, {.mute = mute, .queued = true});
}

ApiRequest::Plain ApiRequest::PutMeIdfa(const IdfaUpdateRequest& request, Success<> success, Failure failure, bool mute,
                                        bool showConnect) {
  // The advertising id may be new, and on its way to the disk.
  if (const auto waiting =
          OnceIdsAreStored<ResponseBase>([=] { return PutMeIdfa(request, success, failure, mute, showConnect); })) {
    // The lambda holds copies of the request and the callbacks, because it may run after this
    // function has returned. It enters `PutMeIdfa` from the top, so the check is made again; once
    // there is nothing to wait for, control falls through to the `StartCall` below. The caller
    // gets the waiting call in place of the real one and can await it in the same way.
    return *waiting;
  }
  return StartCall(PUTMEIDFA, Body(request), success, failure, {.mute = mute, .showConnect = showConnect});
}

// The caller cannot pass a country: a new one must be in the player's record before this is
// called, or the old one is sent.
ApiRequest::Plain ApiRequest::PutMeCountry(Success<> success, Failure failure) {
  return StartCall(PUTMECOUNTRY, Body(CountryInSave()), success, failure);
}

ApiCall<NgWordCheckResponse> ApiRequest::GetWordsCheck(const std::string& word, Success<NgWordCheckResponse> success,
                                                       Failure failure) {
  return StartCall(GETWORDSCHECK, {.query = {{"Word", word}}}, success, failure);
}

ApiRequest::Plain ApiRequest::PostActionLog(const PostActionLogRequest& request, Success<> success, Failure failure,
                                            bool mute, bool showConnect) {
  // The version goes in the path, as in `GetVersionCheck`, while the log itself is the body.
  return StartCall(POSTACTIONLOG, Body(request, {Define::Jorvel::URLVersion()}), success, failure,
                   {.mute = mute, .showConnect = showConnect});
}

// This row offers no `mute`, so that option keeps its default. It is also the only row here that
// sets `name`, with the same spelling as the method.
ApiRequest::Plain ApiRequest::PutStagesScoresMe(const PutStageScoreRequest& request, Success<> success, Failure failure,
                                                bool showConnect) {
  return StartCall(PUTSTAGESSCORES, Body(request), success, failure,
                   {.showConnect = showConnect, .name = "PutStagesScoresMe"});
}

ApiCall<RankingResponse> ApiRequest::GetStagesRanking(int stageId, Define::City::TimeZone timeZone,
                                                      Success<RankingResponse> success, Failure failure,
                                                      bool showConnect) {
  // The path wants the time zone before the stage, the reverse of the parameters. For stage 15 in
  // the zone whose value is 2, the pieces are "2", "15"; exchanging them would still compile and
  // would ask for another ranking.
  return StartCall(GETSTAGESRANKING, {.path = Numbers(static_cast<int>(timeZone), stageId)}, success, failure,
                   {.showConnect = showConnect});
}

// The three calls for a ranking period build the same path, version first and count second. Keep
// them alike, or they would address different periods for the same arguments.
ApiCall<JorvelRankingMatchingResponse> ApiRequest::PostJorvelRankingMatching(
    int version, int count, Success<JorvelRankingMatchingResponse> success, Failure failure, bool mute,
    bool showConnect) {
  return StartCall(POSTJORVELRANKINGMATCHING, {.path = Numbers(version, count)}, success, failure,
                   {.mute = mute, .showConnect = showConnect});
}

ApiCall<GetJorvelRankingPointsResponse> ApiRequest::GetJorvelRankingPoints(
    int version, int count, Success<GetJorvelRankingPointsResponse> success, Failure failure, bool mute,
    bool showConnect) {
  return StartCall(GETJORVELRANKINGPOINTS, {.path = Numbers(version, count)}, success, failure,
                   {.mute = mute, .showConnect = showConnect});
}

ApiRequest::Plain ApiRequest::PostJorvelRankingPoints(int version, int count,
                                                      const PostJorvelRankingPointsRequest& request, Success<> success,
                                                      Failure failure, bool mute, bool showConnect) {
  // The path travels as the second argument of `Body`, so one set of arguments carries both: for
  // version 3 and count 7, the pieces "3" and "7" beside the JSON of the points.
  return StartCall(POSTJORVELRANKINGPOINTS, Body(request, Numbers(version, count)), success, failure,
                   {.mute = mute, .showConnect = showConnect});
}

ApiCall<GetPresentCarnivalPointsResponse> ApiRequest::GetEventsPresentCarnivalPoints(
    const std::string& scheduleId, Success<GetPresentCarnivalPointsResponse> success, Failure failure, bool mute,
    bool showConnect) {
  // The schedule id is already text and fills a single piece of the path unchanged. The post below
  // must be given the same id to reach the same event.
  return StartCall(GETEVENTSPRESENTCARNIVALPOINTS, {.path = {scheduleId}}, success, failure,
                   {.mute = mute, .showConnect = showConnect});
}

ApiRequest::Plain ApiRequest::PostEventsPresentCarnivalPoints(const std::string& scheduleId,
                                                              const PostPresentCarnivalPointsRequest& request,
                                                              Success<> success, Failure failure, bool mute,
                                                              bool showConnect) {
  return StartCall(POSTEVENTSPRESENTCARNIVALPOINTS, Body(request, {scheduleId}), success, failure,
                   {.mute = mute, .showConnect = showConnect});
}

ApiCall<VerifyGameDataResponse> ApiRequest::GetGamedataVerify(Success<VerifyGameDataResponse> success, Failure failure,
                                                              bool mute, bool showConnect) {
  // This comes before `CountsInSave`, so no counts are taken from the save while the flag is
  // false. The refused call tests false, which lets a caller tell it from one that is under way.
  if (!GameStateManager::Instance().IsRemoteDataLoaded) return Refused<VerifyGameDataResponse>();
  return StartCall(GETGAMEDATAVERIFY, {.query = CountsInSave()}, success, failure,
                   {.mute = mute, .showConnect = showConnect});
}

ApiCall<LoadGameDataResponse> ApiRequest::GetGamedataBackup(const std::vector<std::string>& tags,
                                                            Success<LoadGameDataResponse> success, Failure failure) {
  // The tags become one comma-separated value, not repeated keys: "A" and "B" are sent as "A,B". A
  // tag must therefore hold no comma itself, and an empty list sends the key with an empty value.
  return StartCall(GETGAMEDATABACKUP, {.query = {{"DataTags", fmt::format("{}", fmt::join(tags, ","))}}}, success,
                   failure);
}

ApiRequest::Plain ApiRequest::PutGamedataBackup(const SaveGameDataRequest& request, Success<> success, Failure failure,
                                                bool mute, bool showConnect) {
  return StartCall(PUTGAMEDATABACKUP, Body(request), success, failure, {.mute = mute, .showConnect = showConnect});
}

// First of the three transaction calls. Nothing here ties them together, so the caller must keep
// the order of start, backup and finish, and wait for each reply before it goes on. This one takes
// no request and answers with a record of its own.
ApiCall<StartGameDataTransactionResponse> ApiRequest::PostGamedataTransactionStart(
    Success<StartGameDataTransactionResponse> success, Failure failure, bool mute, bool showConnect) {
  return StartCall(POSTGAMEDATATRANSACTIONSTART, {}, success, failure, {.mute = mute, .showConnect = showConnect});
}

ApiRequest::Plain ApiRequest::PutGamedataTransactionBackup(const TransactionSaveGameDataRequest& request,
                                                           Success<> success, Failure failure, bool mute,
                                                           bool showConnect) {
  return StartCall(PUTGAMEDATATRANSACTIONBACKUP, Body(request), success, failure,
                   {.mute = mute, .showConnect = showConnect});
}

// Ends what `PostGamedataTransactionStart` began. Its reply holds only the common fields, so
// success or failure is all that the caller learns.
ApiRequest::Plain ApiRequest::PostGamedataTransactionFinish(const FinishGameDataTransactionRequest& request,
                                                            Success<> success, Failure failure, bool mute,
                                                            bool showConnect) {
  return StartCall(POSTGAMEDATATRANSACTIONFINISH, Body(request), success, failure,
                   {.mute = mute, .showConnect = showConnect});
}

// Takes no tags, unlike `GetGamedataBackup`, though both answer with the same record and can share
// the code that reads it.
ApiCall<LoadGameDataResponse> ApiRequest::GetGamedataRecover(Success<LoadGameDataResponse> success, Failure failure) {
  return StartCall(GETGAMEDATARECOVER, {}, success, failure);
}

ApiCall<BackupCodeResponse> ApiRequest::PostTerminalBackupCode(Success<BackupCodeResponse> success, Failure failure) {
  return StartCall(POSTTERMINALBACKUPCODE, {}, success, failure);
}

// The first half of a transfer has its own reply, while `PostTerminalRestoreFinish` takes a
// different request and answers with the common fields. The order of the two is up to the caller.
ApiCall<RestoreStartResponse> ApiRequest::PostTerminalRestoreStart(const RestoreStartRequest& request,
                                                                   Success<RestoreStartResponse> success,
                                                                   Failure failure) {
  return StartCall(POSTTERMINALRESTORESTART, Body(request), success, failure);
}

ApiRequest::Plain ApiRequest::PostTerminalRestoreFinish(const RestoreFinishRequest& request, Success<> success,
                                                        Failure failure) {
  return StartCall(POSTTERMINALRESTOREFINISH, Body(request), success, failure);
}

ApiRequest::Plain ApiRequest::PutDebugsGamedataBackup(const std::string& friendId,
                                                      const DebugSaveGameDataRequest& request, Success<> success,
                                                      Failure failure, bool showConnect) {
  return StartCall(PUTDEBUGSGAMEDATABACKUP, Body(request, {friendId}), success, failure, {.showConnect = showConnect});
}

ApiCall<LoadGameDataResponse> ApiRequest::GetDebugsGamedataBackup(const std::string& friendId, const std::string& tags,
                                                                  Success<LoadGameDataResponse> success,
                                                                  Failure failure) {
  // The tags arrive here as one string and are sent as they stand, so a caller with several must
  // join them first, as `GetGamedataBackup` does for its list.
  return StartCall(GETDEBUGSGAMEDATABACKUP, {.path = {friendId}, .query = {{"DataTags", tags}}}, success, failure);
}

ApiCall<FriendListResponse> ApiRequest::GetFriends(Success<FriendListResponse> success, Failure failure) {
  return StartCall(GETFRIENDS, {}, success, failure);
}

ApiRequest::Plain ApiRequest::PutFriendsCancel(const std::string& friendId, Success<> success, Failure failure) {
  return StartCall(PUTFRIENDSCANCEL, {.path = {friendId}}, success, failure);
}

ApiCall<UserListResponse> ApiRequest::GetUsersRecommend(Success<UserListResponse> success, Failure failure) {
  return StartCall(GETUSERSRECOMMEND, {}, success, failure);
}

ApiCall<UserInfoResponse> ApiRequest::GetUsersSearch(const std::string& friendId, Success<UserInfoResponse> success,
                                                     Failure failure) {
  // The friend id goes in the query here, whereas the other calls about one player put it in the
  // path. The reply is a single player's record, not a list.
  return StartCall(GETUSERSSEARCH, {.query = {{"FriendID", friendId}}}, success, failure);
}

ApiCall<BestShotDataResponse> ApiRequest::GetUsersBestShot(const std::string& friendId,
                                                           Success<BestShotDataResponse> success, Failure failure) {
  // With the call for one friend still open, a call for a second waits. Without `queued` it would
  // be refused, and a caller that asks for several in a row would get only the first.
  return StartCall(GETUSERSBESTSHOT, {.path = {friendId}}, success, failure, {.queued = true});
}

ApiCall<ReqUserListResponse> ApiRequest::GetFriendRequestsFromMe(Success<ReqUserListResponse> success,
                                                                 Failure failure) {
  return StartCall(GETFRIENDREQUESTSFROMME, {}, success, failure);
}

ApiCall<ReqUserListResponse> ApiRequest::GetFriendRequestsToMe(Success<ReqUserListResponse> success, Failure failure) {
  // Both lists of requests share one record type, so only the endpoint's name tells them apart;
  // the wrong one would compile and show the requests of the other direction.
  return StartCall(GETFRIENDREQUESTSTOME, {}, success, failure);
}

ApiRequest::Plain ApiRequest::PostFriendRequestsFromMeSend(const std::string& friendId, Success<> success,
                                                           Failure failure) {
  return StartCall(POSTFRIENDREQUESTSFROMMESEND, {.path = {friendId}}, success, failure);
}

ApiRequest::Plain ApiRequest::PutFriendRequestsFromMeCancel(const std::string& friendId, Success<> success,
                                                            Failure failure) {
  return StartCall(PUTFRIENDREQUESTSFROMMECANCEL, {.path = {friendId}}, success, failure);
}

ApiRequest::Plain ApiRequest::PutFriendRequestsToMeAccept(const std::string& friendId, Success<> success,
                                                          Failure failure) {
  // Accepting and refusing differ in nothing but the endpoint. The friend id in the path is all
  // that names the request.
  return StartCall(PUTFRIENDREQUESTSTOMEACCEPT, {.path = {friendId}}, success, failure);
}

ApiRequest::Plain ApiRequest::PutFriendRequestsToMeRefuse(const std::string& friendId, Success<> success,
                                                          Failure failure) {
  return StartCall(PUTFRIENDREQUESTSTOMEREFUSE, {.path = {friendId}}, success, failure);
}

// Although it is a GET, it hands the caller only the common fields of the reply.
ApiRequest::Plain ApiRequest::GetMapsLatest(Success<> success, Failure failure) {
  return StartCall(GETMAPSLATEST, {}, success, failure);
}

ApiCall<MapStayerListResponse> ApiRequest::GetMapsStayers(const std::string& cityId,
                                                          Success<MapStayerListResponse> success, Failure failure) {
  return StartCall(GETMAPSSTAYERS, {.path = {cityId}}, success, failure);
}

ApiCall<GetMailsResponse> ApiRequest::GetMails(Success<GetMailsResponse> success, Failure failure) {
  return StartCall(GETMAILS, {}, success, failure);
}

ApiRequest::Plain ApiRequest::PostMailsACK(Success<> success, Failure failure) {
  // Nothing sent names a mail, so the order matters: call this after the reply to `GetMails` has
  // been dealt with, and before fetching again, since a newer delivery would then be covered too.
  return StartCall(POSTMAILSACK, {}, success, failure);
}

ApiCall<PostGiftsResponse> ApiRequest::PostGifts(const PostGiftsRequest& request, Success<PostGiftsResponse> success,
                                                 Failure failure) {
  // Not queued, so a second post made while the first is open is refused and not sent after it. A
  // caller that has more to send must wait for the reply.
  return StartCall(POSTGIFTS, Body(request), success, failure);
}

}  // namespace jorvel::Jorvel_App_API
