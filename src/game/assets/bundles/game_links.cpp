#include "game/assets/bundles/game_links.h"

#include "game/core/define/flags.h"
#include "game/flow/game_main.h"
#include "game/master/manifests.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/user_data.h"

namespace jorvel::AssetGameLinks {
namespace {

constexpr auto kComplete = Define::OtherFlag::Id::CompleteDownloadResource;

Data::UserData& Save() { return Data::UserData::Instance(); }

}  // namespace

std::optional<int> ResourceVersion() {
  const auto& settings = GameMain::Statics().mSettingManifest;
  return settings ? std::optional(settings->asset_bundle_version) : std::nullopt;
}

bool IsOffline() { return GameMain::HasInstance() && GameMain::Instance().OfflineMode; }

CancellationToken GameLifetime() {
  return GameMain::HasInstance() ? GameMain::Instance().destroyToken() : CancellationToken();
}

void MarkDownloadComplete() {
  if (Save().mPlayer->OtherFlag.IsOn(kComplete)) return;
  Save().mPlayer->OtherFlag.On(kComplete);
  Save().SavePlayerData();
}

void ForgetDownloadOnNextLoad() {
  Save().OnLoadFinished().First().Subscribe([] {
    Save().mPlayer->OtherFlag.Off(kComplete);
    Save().SavePlayerData();
  });
}

void RequestCityVerification() {
  if (const auto cities = Save().mCitys) cities->CanVeiryResourceInInit = true;
}

}  // namespace jorvel::AssetGameLinks
