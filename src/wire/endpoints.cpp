/*
 * Holds the table of endpoints and looks rows up in it. Endpoints gives the whole table, for a
 * caller that walks all rows, and EndpointOf finds the one row of an API value by searching that
 * same table. Both hand out views of a single static array, so nothing is copied and the rows can
 * be kept by reference.
 */
#include "wire/endpoints.h"

#include <algorithm>

namespace jorvel::wire {

// The span points into an array of static storage, so it stays good after the return. The array is
// built on the first call, and the language makes that happen once even when threads call
// together.
std::span<const Endpoint> Endpoints() {
  using enum API;
  using enum Method;
  // A row that stops at its path takes the defaults of Endpoint: record status 200, error statuses
  // 400, 401, 500 and 503, and the versioned base. A list that is given replaces the default: the
  // friend request's {201} leaves 200 out. Values go by position, so a row that sets the base must
  // spell out both lists first. With their bases, login lies at /api/v1040/login and the version
  // check at /api/version-check/{0}. Some paths appear twice, such as /gamedata/backup, and only
  // the method tells those rows apart.
  static const Endpoint kEndpoints[] = {
      {POSTLOGIN, "PostLogin", Post, "/login", {200, 201}, {400, 401, 403, 500, 503}},
      {PUTLOGINACK, "PutLoginAck", Put, "/login/ack", {200}, {400, 401, 403, 500, 503}},
      {GETLOGINBONUSES, "GetLoginBonuses", Get, "/login/bonuses"},
      {POSTLOGINBONUSESACK, "PostLoginBonusesACK", Post, "/login/bonuses/ack"},
      {PUTMEPROFILE, "PutMeProfile", Put, "/me/profile"},
      {PUTMEIDFA, "PutMeIdfa", Put, "/me/idfa"},
      {PUTMECOUNTRY, "PutMeCountry", Put, "/me/country"},
      {GETWORDSCHECK, "GetWordsCheck", Get, "/words/check"},
      {POSTAGREEMENTCOLLECTDATAREFUSE, "PostAgreementCollectDataRefuse", Post, "/agreement/collect-data/{0}/refuse"},
      {GETGAMEDATAVERIFY, "GetGamedataVerify", Get, "/gamedata/verify"},
      {GETGAMEDATABACKUP, "GetGamedataBackup", Get, "/gamedata/backup"},
      {PUTGAMEDATABACKUP, "PutGamedataBackup", Put, "/gamedata/backup"},
      {POSTGAMEDATATRANSACTIONSTART, "PostGamedataTransactionStart", Post, "/gamedata/transaction/start"},
      {POSTGAMEDATATRANSACTIONFINISH, "PostGamedataTransactionFinish", Post, "/gamedata/transaction/finish"},
      {PUTGAMEDATATRANSACTIONBACKUP, "PutGamedataTransactionBackup", Put, "/gamedata/transaction/backup"},
      {GETGAMEDATARECOVER, "GetGamedataRecover", Get, "/gamedata/recover"},
      {POSTTERMINALBACKUPCODE, "PostTerminalBackupCode", Post, "/terminal/backup-code"},
      {POSTTERMINALRESTORESTART, "PostTerminalRestoreStart", Post, "/terminal/restore/start"},
      {POSTTERMINALRESTOREFINISH, "PostTerminalRestoreFinish", Post, "/terminal/restore/finish"},
      {GETSCHEDULES, "GetSchedules", Get, "/schedules"},
      {GETFRIENDS, "GetFriends", Get, "/friends"},
      {PUTFRIENDSCANCEL, "PutFriendsCancel", Put, "/friends/{0}/cancel"},
      {GETUSERSRECOMMEND, "GetUsersRecommend", Get, "/users/recommend"},
      {GETUSERSSEARCH, "GetUsersSearch", Get, "/users/search"},
      {GETUSERSBESTSHOT, "GetUsersBestShot", Get, "/users/bestshot/{0}"},
      {GETFRIENDREQUESTSFROMME, "GetFriendRequestsFromMe", Get, "/friend-requests/from-me"},
      {GETFRIENDREQUESTSTOME, "GetFriendRequestsToMe", Get, "/friend-requests/to-me"},
      {POSTFRIENDREQUESTSFROMMESEND, "PostFriendRequestsFromMeSend", Post, "/friend-requests/from-me/{0}/send", {201}},
      {PUTFRIENDREQUESTSFROMMECANCEL, "PutFriendRequestsFromMeCancel", Put, "/friend-requests/from-me/{0}/cancel"},
      {PUTFRIENDREQUESTSTOMEACCEPT, "PutFriendRequestsToMeAccept", Put, "/friend-requests/to-me/{0}/accept"},
      {PUTFRIENDREQUESTSTOMEREFUSE, "PutFriendRequestsToMeRefuse", Put, "/friend-requests/to-me/{0}/refuse"},
      {GETMAPSLATEST, "GetMapsLatest", Get, "/maps/latest"},
      {GETMAPSSTAYERS, "GetMapsStayers", Get, "/maps/{0}/stayers"},
      {PUTSTAGESSCORES, "PutStagesScores", Put, "/stages/scores"},
      {GETSTAGESRANKING, "GetStagesRanking", Get, "/stages/ranking/{0}/{1}"},
      {GETMAILS, "GetMails", Get, "/mails"},
      {POSTMAILSACK, "PostMailsACK", Post, "/mails/ack"},
      {POSTGIFTS, "PostGifts", Post, "/gifts"},
      {GETEVENTSPRESENTCARNIVALPOINTS, "GetEventsPresentCarnivalPoints", Get, "/events/present-carnival/{0}/points"},
      {POSTEVENTSPRESENTCARNIVALPOINTS, "PostEventsPresentCarnivalPoints", Post, "/events/present-carnival/{0}/points"},
      {POSTJORVELRANKINGMATCHING, "PostJorvelRankingMatching", Post, "/jorvel/ranking/{0}/{1}/matching"},
      {GETJORVELRANKINGPOINTS, "GetJorvelRankingPoints", Get, "/jorvel/ranking/{0}/{1}/points"},
      {POSTJORVELRANKINGPOINTS, "PostJorvelRankingPoints", Post, "/jorvel/ranking/{0}/{1}/points"},
      {GETVERSIONCHECK, "GetVersionCheck", Get, "/version-check/{0}", {200}, {503}, Base::Unversioned},
      {POSTACTIONLOG, "PostActionLog", Post, "/action-log/{0}", {200}, {400, 500}, Base::Unversioned},
      {GETDEBUGSGAMEDATABACKUP, "GetDebugsGamedataBackup", Get, "/debugs/gamedata/backup/{0}"},
      {PUTDEBUGSGAMEDATABACKUP, "PutDebugsGamedataBackup", Put, "/debugs/gamedata/backup/{0}"},
  };
  return kEndpoints;
}

// Searches by value because the numbers of API have gaps and are no index: GETGAMEDATAVERIFY is
// 10, but its row is at index 9. The result of the search is dereferenced as it is, so a new API
// value needs its row in the table before it is looked up here. Searching the temporary span is
// fine, since a span does not own its elements and its iterators outlive it.
const Endpoint& EndpointOf(API api) { return *std::ranges::find(Endpoints(), api, &Endpoint::api); }

}  // namespace jorvel::wire
