#include "app/local_server.h"

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/http/http.h"
#include "engine/scene/preferences.h"
#include "engine/scene/time.h"
#include "game/core/define/flags.h"
#include "game/flow/title/server_data_notice.h"
#include "game/flow/title/server_database_notices.h"
#include "game/native/qtx_native.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/player/connection_saves.h"
#include "game/save/player/installation_id.h"
#include "game/save/player/player.h"
#include "game/save/save_files.h"
#include "platform/device/device.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

using SharedClock = std::shared_ptr<std::atomic<int64_t>>;

// Where the game sends its requests while the built-in server cannot start: a port of this machine's own that no
// request reaches.
constexpr std::string_view kNowhere = "http://127.0.0.1:9";

int64_t WallClockSeconds() { return static_cast<int64_t>(Time::wallClock()); }

// What the server paid of each login bonus, as the connection's file remembers it. Without that file the account comes
// back all the same, its campaigns from their start.
std::vector<server::FormerLoginBonus> LoginBonusesInSave() {
  const std::optional<Bytes> cipher = ReadFile(Data::SaveFile::Of(Data::UserData::IMPORTANTSAVES::CONNECTION).Path());
  const std::optional<Bytes> body = cipher ? CryptUtils::TryDecryptRJ128(*cipher) : std::nullopt;
  if (!body) return {};
  std::vector<server::FormerLoginBonus> bonuses;
  try {
    for (const auto& heard : FromLz4MessagePack<Data::User::CoonectionSaves>(*body).mHeardLoginBonuses) {
      bonuses.push_back({heard.GroupID, heard.ValidAt, heard.GrantedIdx, heard.HeardAt});
    }
  } catch (const ValueError&) {
    return {};
  }
  return bonuses;
}

// Reads the player's file by itself: the save is not loaded yet, and a damaged one is start-up's to deal with.
std::optional<server::FormerAccount> AccountInSave() {
  const std::optional<Bytes> cipher = ReadFile(Data::SaveFile::Of(Data::UserData::IMPORTANTSAVES::PLAYER).Path());
  const std::optional<Bytes> body = cipher ? CryptUtils::TryDecryptRJ128(*cipher) : std::nullopt;
  if (!body) return std::nullopt;
  try {
    const auto player = FromLz4MessagePack<Data::User::Player>(*body);
    if (!player.OtherFlag.IsOn(Define::OtherFlag::Id::FirstLogined) || player.FriendCode.empty()) return std::nullopt;
    Data::User::RecallInstallationId(player);
    // The id that the next login will send, which is the save's own unless the save was carried here by hand.
    return server::FormerAccount{
        QTXNative::getInstallationUUID(), player.FriendCode,   player.SupportID, player.UserName,
        player.LatestLoginTime,           LoginBonusesInSave()};
  } catch (const ValueError&) {
    return std::nullopt;
  }
}

server::Options MakeOptions(const SharedClock& now) {
  const Settings& settings = Settings::Current();
  return {.dataFolder = settings.DataFolder() / "Server",
          .contentFolder = settings.ContentFolder(),
          .clock = [now] { return now->load(); },
          .computerPlayers = true,
          .seed = Engine::Current().options().seed,
          .formerAccount = AccountInSave(),
          .setsDamagedDatabaseAside = true};
}

// A newer version's database kept aside is told of on its own: the account made anew beside it lost nothing that
// the newer version cannot give back. A damaged one whose rows could still be read is told of apart from one that could
// not be, and so is whether the player's backup came through with them, which a damaged save is offered.
void TellWhatTheStartMadeAnew(const server::Server& server) {
  if (server.madeAnew() && !server.carriedOver().empty()) {
    // Asked without making an id, which would hold no backup.
    const bool backup =
        Device::Current().HasId(Device::Id::Installation) && server.HoldsBackupOf(QTXNative::getInstallationUUID());
    ServerDataNotice::Mark(backup ? ServerDataNotice::Cause::CarriedOver
                                  : ServerDataNotice::Cause::CarriedOverWithoutBackup);
  } else if (server.madeAnew()) {
    ServerDataNotice::Mark(ServerDataNotice::Cause::Damaged);
  } else if (server.madeBesideNewer()) {
    ServerDatabaseNotices::MarkNewer();
  } else if (server.recreatedFormerAccount()) {
    ServerDataNotice::Mark(ServerDataNotice::Cause::AccountMissing);
  }
}

}  // namespace

LocalServer::Early::Early() : mNow(std::make_shared<std::atomic<int64_t>>(WallClockSeconds())) {
  mStarting = std::async(std::launch::async,
                         [options = MakeOptions(mNow)] { return std::make_unique<server::Server>(options); });
}

LocalServer::LocalServer() {
  ServerDatabaseNotices::ClearUnusable();
  try {
    if (Early* early = Engine::Find<Early>(); early && early->mStarting.valid()) {
      mNow = early->mNow;
      mServer = early->mStarting.get();
    } else {
      mNow = std::make_shared<std::atomic<int64_t>>(WallClockSeconds());
      mServer = std::make_unique<server::Server>(MakeOptions(mNow));
    }
  } catch (const server::UnusableDatabaseError& error) {
    // The game plays offline, and the title says where and why.
    Log::Warning("The built-in server cannot start, and the game plays offline: {}", error.what());
    ServerDatabaseNotices::MarkUnusable(error.place(), error.reason());
  }
  Settings::Current().serverUrl = mServer ? mServer->url() : std::string(kNowhere);
  if (mServer) {
    TellWhatTheStartMadeAnew(*mServer);
    mMarksWritten = Preferences::FlushAndWait();
  }
  Http::SetFaultInjector([](const HttpRequest& request) {
    LocalServer* self = Engine::Find<LocalServer>();
    if (!self) return HttpFault();
    // As a server that is not there: nothing answers, and nothing is sent.
    if (!self->mServer) {
      return request.url.starts_with(kNowhere) ? HttpFault{.outcome = HttpOutcome::Error} : HttpFault();
    }
    // A request may leave between frames, as it does when the window is restored.
    self->ShareClock();
    return self->mServer->FaultFor(request);
  });
}

LocalServer::~LocalServer() { Settings::Current().serverUrl.clear(); }

void LocalServer::Run(Phase phase) {
  if (phase != Phase::Completions) return;
  ShareClock();
  ForgetWhatIsMarked();
}

// The server keeps its note of what its start made anew until the title's marks of it are on the disk, so that a cut
// before then finds the note at the next launch, which marks again.
void LocalServer::ForgetWhatIsMarked() {
  if (!mMarksWritten || !mMarksWritten->Ready()) return;
  if (mMarksWritten->Result()) {
    mServer->ForgetMadeAnew();
    mMarksWritten.reset();
  } else {
    mMarksWritten = Preferences::FlushAndWait();
  }
}

void LocalServer::ShareClock() { *mNow = WallClockSeconds(); }

}  // namespace jorvel
