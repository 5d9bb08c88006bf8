/*
 * Joins the asset system to the game's singletons. The queries read `GameMain` on each call and
 * keep no state here, while the other functions change the save or the city through `TheSave()`.
 */
#include "game/assets/bundles/game_links.h"

#include "game/core/define/flags.h"
#include "game/flow/game_main.h"
#include "game/master/manifests.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"

namespace jorvel::AssetGameLinks {
namespace {

constexpr auto kComplete = Define::OtherFlag::Id::CompleteDownloadResource;

}  // namespace

std::optional<int> ResourceVersion() {
  const auto& settings = GameMain::Statics().mSettingManifest;
  return settings ? std::optional(settings->asset_bundle_version) : std::nullopt;
}

bool IsOffline() { return GameMain::HasInstance() && GameMain::Instance().OfflineMode; }

// With no `GameMain` the token is a default one, tied to no lifetime.
CancellationToken GameLifetime() {
  return GameMain::HasInstance() ? GameMain::Instance().destroyToken() : CancellationToken();
}

void MarkDownloadComplete() {
  // A flag that is already on ends the call here, so repeated calls do not write the save again.
  if (TheSave().mPlayer->OtherFlag.IsOn(kComplete)) return;
  TheSave().mPlayer->OtherFlag.On(kComplete);
  TheSave().SavePlayerData();
}

void ForgetDownloadOnNextLoad() {
  // `First()` limits this to one load. The player is looked up inside the callback, so the flag is
  // cleared on the data that the load has left in place.
  TheSave().OnLoadFinished().First().Subscribe([] {
    TheSave().mPlayer->OtherFlag.Off(kComplete);
    TheSave().SavePlayerData();
  });
}

void RequestCityVerification() {
  if (const auto cities = TheSave().mCitys) cities->CanVeiryResourceInInit = true;
}

}  // namespace jorvel::AssetGameLinks
