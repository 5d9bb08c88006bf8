// The game's calls to its server (see docs/network.md). Give a call callbacks, or await it:
//
//   ApiRequest::GetMails(Bind(this, [this](const GetMailsResponse& reply) { ... }), Bind(this, [](auto& error) { ...
//   })); const auto mails = co_await ApiRequest::GetMails();
//
// A call that starts has one outcome: its success, perhaps after a retry or a new login; its failure, where the table
// `NetworkErrorData` leaves that to the caller; or a return to the title. A call is refused, and calls neither
// callback, during a reboot and while the same call is open. `mute` picks the table's rules for muted calls, and
// `showConnect` shows the connecting panel, which calls without that option always do.
#pragma once

#include "engine/async/callback.h"
#include "game/city/time_zone.h"
#include "game/net/api_call.h"
#include "game/save/backup/save_server.h"
#include "wire/account_records.h"
#include "wire/backup_records.h"
#include "wire/ranking_records.h"
#include "wire/schedule_records.h"
#include "wire/social_records.h"

namespace jorvel {
class ConnectingPanel;
}

namespace jorvel::Jorvel_App_API {

class ApiRequest {
 public:
  enum class VERSIONCHECKRESULT : int32_t { NONE, NEED_VERSIONUP, MAINTENANCE };
  // What a rule of `NetworkErrorData` makes of a failure.
  enum class FailedDialogType : int32_t {
    None = 0,         // The caller hears of it.
    ReLogin = 100,    // Log in and resend; after a dialog, once that has failed too often.
    Retry = 101,      // A dialog: resend, or go to the title.
    MuteLogin = 102,  // Log in and resend.
    VersionUp = 800,  // These three show their dialog and go to the title.
    Maintenance = 801,
    Reboot = 900,
  };

  template <class Record = ResponseBase>
  using Success = Callback<const Record&>;
  using Failure = Callback<const ErrorResponse&>;
  using Plain = ApiCall<ResponseBase>;

  static constexpr int ShowRebootRetryCount = 5;
  static constexpr size_t PUTSCOREDATA_MAX_NUM = SaveServer::PUTSCOREDATA_MAX_NUM;
  static constexpr size_t GAMEDATA_BACKUP_MAX_TAG = SaveServer::GAMEDATA_BACKUP_MAX_TAG;
  static constexpr std::string_view MUTE_STRING = "Mute";
  static constexpr std::string_view POSTLOGIN_METHODNAME = "PostLogin";
  static constexpr std::string_view POSTACTIONLOG_METHODNAME = "PostActionLog";
  static constexpr std::string_view PUTMEIDFA_METHODNAME = "PutMeIdfa";
  static constexpr std::string_view osName = "Android";
  static constexpr int32_t MAINTENANCE_STATUSCODE = 503;
  static constexpr int32_t MAINTENANCE_CODE = ErrorCode::kMaintenance;
  static constexpr int32_t BAN_STATUSCODE = 403;
  static constexpr int32_t BAN_CODE = ErrorCode::kBanned;
  static constexpr int32_t DISK_FULL_CODE = ErrorCode::kDiskFull;

  // A server on this machine refused it for a full disk, which is the player's own: the save's notice tells the player
  // so (flow/save_failure_notice.h), and nothing may say that the game is offline.
  static bool IsOwnDiskFull(const ErrorResponse& error);

  // Set when a failure sends the game back to the title; start-up clears it.
  static bool Rebooting();
  static void SetRebooting(bool rebooting);
  // The calls that are pending, or have failed and await their recovery.
  static int ConnectionCount();
  // Interrupts every pending call but a login. They stay open, for the recovery from a failure to send again.
  static void AbortAllConnection();
  // Forgets every call but a pending login. None of them calls back.
  static void RemoveAllConnection();
  // That of the persistent scene; empty without one.
  static Ref<jorvel::ConnectingPanel> ConnectingPanel();
  // Keys and values by turns, as one JSON object of strings.
  static std::string makeJsonString(std::span<const std::string> pairs);

  // Signing in.
  // Asks whether this version may still play, and leaves the popup that is due as a flag in `GameMain`.
  static Task<VERSIONCHECKRESULT> VersionCheck(Callback<VERSIONCHECKRESULT> finished = {});
  static ApiCall<VersionCheckResponse> GetVersionCheck(Success<VersionCheckResponse> = {}, Failure = {},
                                                       bool mute = false);
  // Keeps the session, and notes the login, or a ban, in the player's record, which it does not save.
  static ApiCall<LoginDevicesResponse> PostLogin(Success<LoginDevicesResponse> = {}, Failure = {}, bool mute = false);
  static Plain PutLoginAck(Success<> = {}, Failure = {}, bool mute = false);

  // The calendar, the profile and the action log.
  static ApiCall<GetLoginBonusResponse> GetLoginBonuses(Success<GetLoginBonusResponse> = {}, Failure = {});
  static Plain PostLoginBonusesACK(Success<> = {}, Failure = {});
  static ApiCall<ScheduleResponse> GetSchedules(Success<ScheduleResponse> = {}, Failure = {}, bool mute = false);
  static Plain PutMeProfile(const UserInfoUpdateRequest&, Success<> = {}, Failure = {}, bool mute = false);
  static Plain PutMeIdfa(const IdfaUpdateRequest&, Success<> = {}, Failure = {}, bool mute = false,
                         bool showConnect = true);
  // Sends the country in the save.
  static Plain PutMeCountry(Success<> = {}, Failure = {});
  static ApiCall<NgWordCheckResponse> GetWordsCheck(const std::string& word, Success<NgWordCheckResponse> = {},
                                                    Failure = {});
  static Plain PostActionLog(const PostActionLogRequest&, Success<> = {}, Failure = {}, bool mute = false,
                             bool showConnect = true);

  // Scores, rankings and events. `version` and `count` name a ranking period of the special mode.
  static Plain PutStagesScoresMe(const PutStageScoreRequest&, Success<> = {}, Failure = {}, bool showConnect = true);
  static ApiCall<RankingResponse> GetStagesRanking(int stageId, Define::City::TimeZone, Success<RankingResponse> = {},
                                                   Failure = {}, bool showConnect = true);
  static ApiCall<JorvelRankingMatchingResponse> PostJorvelRankingMatching(int version, int count,
                                                                          Success<JorvelRankingMatchingResponse> = {},
                                                                          Failure = {}, bool mute = false,
                                                                          bool showConnect = true);
  static ApiCall<GetJorvelRankingPointsResponse> GetJorvelRankingPoints(int version, int count,
                                                                        Success<GetJorvelRankingPointsResponse> = {},
                                                                        Failure = {}, bool mute = false,
                                                                        bool showConnect = true);
  static Plain PostJorvelRankingPoints(int version, int count, const PostJorvelRankingPointsRequest&, Success<> = {},
                                       Failure = {}, bool mute = false, bool showConnect = true);
  static ApiCall<GetPresentCarnivalPointsResponse> GetEventsPresentCarnivalPoints(
      const std::string& scheduleId, Success<GetPresentCarnivalPointsResponse> = {}, Failure = {}, bool mute = false,
      bool showConnect = true);
  static Plain PostEventsPresentCarnivalPoints(const std::string& scheduleId, const PostPresentCarnivalPointsRequest&,
                                               Success<> = {}, Failure = {}, bool mute = false,
                                               bool showConnect = true);

  // Backups and transfers.
  // Sends the counts of the save. Refused until the master tables are loaded.
  static ApiCall<VerifyGameDataResponse> GetGamedataVerify(Success<VerifyGameDataResponse> = {}, Failure = {},
                                                           bool mute = false, bool showConnect = true);
  static ApiCall<LoadGameDataResponse> GetGamedataBackup(const std::vector<std::string>& tags,
                                                         Success<LoadGameDataResponse> = {}, Failure = {});
  static Plain PutGamedataBackup(const SaveGameDataRequest&, Success<> = {}, Failure = {}, bool mute = false,
                                 bool showConnect = true);
  static ApiCall<StartGameDataTransactionResponse> PostGamedataTransactionStart(
      Success<StartGameDataTransactionResponse> = {}, Failure = {}, bool mute = false, bool showConnect = true);
  static Plain PutGamedataTransactionBackup(const TransactionSaveGameDataRequest&, Success<> = {}, Failure = {},
                                            bool mute = false, bool showConnect = true);
  static Plain PostGamedataTransactionFinish(const FinishGameDataTransactionRequest&, Success<> = {}, Failure = {},
                                             bool mute = false, bool showConnect = true);
  static ApiCall<LoadGameDataResponse> GetGamedataRecover(Success<LoadGameDataResponse> = {}, Failure = {});
  static ApiCall<BackupCodeResponse> PostTerminalBackupCode(Success<BackupCodeResponse> = {}, Failure = {});
  static ApiCall<RestoreStartResponse> PostTerminalRestoreStart(const RestoreStartRequest&,
                                                                Success<RestoreStartResponse> = {}, Failure = {});
  static Plain PostTerminalRestoreFinish(const RestoreFinishRequest&, Success<> = {}, Failure = {});
  // For a development server; the stand-in has neither.
  static Plain PutDebugsGamedataBackup(const std::string& friendId, const DebugSaveGameDataRequest&, Success<> = {},
                                       Failure = {}, bool showConnect = true);
  static ApiCall<LoadGameDataResponse> GetDebugsGamedataBackup(const std::string& friendId, const std::string& tags,
                                                               Success<LoadGameDataResponse> = {}, Failure = {});

  // Other players.
  static ApiCall<FriendListResponse> GetFriends(Success<FriendListResponse> = {}, Failure = {});
  static Plain PutFriendsCancel(const std::string& friendId, Success<> = {}, Failure = {});
  static ApiCall<UserListResponse> GetUsersRecommend(Success<UserListResponse> = {}, Failure = {});
  static ApiCall<UserInfoResponse> GetUsersSearch(const std::string& friendId, Success<UserInfoResponse> = {},
                                                  Failure = {});
  // While one is open, another waits its turn instead of being refused.
  static ApiCall<BestShotDataResponse> GetUsersBestShot(const std::string& friendId, Success<BestShotDataResponse> = {},
                                                        Failure = {});
  static ApiCall<ReqUserListResponse> GetFriendRequestsFromMe(Success<ReqUserListResponse> = {}, Failure = {});
  static ApiCall<ReqUserListResponse> GetFriendRequestsToMe(Success<ReqUserListResponse> = {}, Failure = {});
  static Plain PostFriendRequestsFromMeSend(const std::string& friendId, Success<> = {}, Failure = {});
  static Plain PutFriendRequestsFromMeCancel(const std::string& friendId, Success<> = {}, Failure = {});
  static Plain PutFriendRequestsToMeAccept(const std::string& friendId, Success<> = {}, Failure = {});
  static Plain PutFriendRequestsToMeRefuse(const std::string& friendId, Success<> = {}, Failure = {});
  static Plain GetMapsLatest(Success<> = {}, Failure = {});
  static ApiCall<MapStayerListResponse> GetMapsStayers(const std::string& cityId, Success<MapStayerListResponse> = {},
                                                       Failure = {});

  // Mail and gifts.
  static ApiCall<GetMailsResponse> GetMails(Success<GetMailsResponse> = {}, Failure = {});
  // Covers what the last `GetMails` delivered.
  static Plain PostMailsACK(Success<> = {}, Failure = {});
  static ApiCall<PostGiftsResponse> PostGifts(const PostGiftsRequest&, Success<PostGiftsResponse> = {}, Failure = {});
};

}  // namespace jorvel::Jorvel_App_API

namespace jorvel {
using Jorvel_App_API::ApiRequest;
}
