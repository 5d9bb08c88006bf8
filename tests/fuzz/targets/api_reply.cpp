// The game server's replies, as the game reads each endpoint's record or a refusal from them. The first byte chooses
// the record; the rest is the reply's body.
#include "game/net/app_server.h"
#include "wire/account_records.h"
#include "wire/backup_records.h"
#include "wire/ranking_records.h"
#include "wire/schedule_records.h"
#include "wire/social_records.h"

#include "fuzz/fuzz_target.h"

namespace {

using namespace jorvel;
using namespace jorvel::Jorvel_App_API;

constexpr AppServer::RecordReader kReaders[] = {
    AppServer::ReadRecord<ErrorResponse>,
    AppServer::ReadRecord<ResponseBase>,
    AppServer::ReadRecord<BackupCodeResponse>,
    AppServer::ReadRecord<BestShotDataResponse>,
    AppServer::ReadRecord<FriendListResponse>,
    AppServer::ReadRecord<GetJorvelRankingPointsResponse>,
    AppServer::ReadRecord<GetLoginBonusResponse>,
    AppServer::ReadRecord<GetMailsResponse>,
    AppServer::ReadRecord<GetPresentCarnivalPointsResponse>,
    AppServer::ReadRecord<JorvelRankingMatchingResponse>,
    AppServer::ReadRecord<LoadGameDataResponse>,
    AppServer::ReadRecord<LoginDevicesResponse>,
    AppServer::ReadRecord<MapStayerListResponse>,
    AppServer::ReadRecord<NgWordCheckResponse>,
    AppServer::ReadRecord<PostGiftsResponse>,
    AppServer::ReadRecord<RankingResponse>,
    AppServer::ReadRecord<ReqUserListResponse>,
    AppServer::ReadRecord<RestoreStartResponse>,
    AppServer::ReadRecord<ScheduleResponse>,
    AppServer::ReadRecord<StartGameDataTransactionResponse>,
    AppServer::ReadRecord<UserInfoResponse>,
    AppServer::ReadRecord<UserListResponse>,
    AppServer::ReadRecord<VerifyGameDataResponse>,
    AppServer::ReadRecord<VersionCheckResponse>,
};

}  // namespace

FUZZ_TARGET(api_reply) {
  fuzz::NeedEngine();
  const AppServer::RecordReader read = kReaders[fuzz::TakeChoice(bytes) % std::size(kReaders)];
  // As the transport reads an answer: it takes no text without a record's brace, and whatever the reader throws means
  // that there is no record. (The game leaves the answers plain, so nothing is deciphered.)
  const std::string text = AppServer::GetResponseText(AsText(bytes));
  if (text.find('{') == std::string::npos) return;
  bool readAsRecord = false;
  try {
    read(text);
    readAsRecord = true;
  } catch (const std::exception&) {
  }
  // A NUL can stand nowhere in JSON; a reader that stopped at it would take whatever came before for the reply.
  fuzz::Check(!readAsRecord || text.find('\0') == std::string::npos, "a reply that holds a NUL is no record");
}
