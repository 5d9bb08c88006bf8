// The manifests that the server's schedules carry: the game's settings, events, notices, campaigns, sales and login
// bonuses, each JSON text read in one of the two ways that the schedules use. The first byte chooses the record; the
// rest is the schedule's manifest.
#include "game/master/manifests.h"
#include "game/events/campaign/campaign_manifest.h"
#include "game/events/notice_manifest.h"
#include "game/events/schedules/schedule_manifests.h"
#include "game/master/shop/sale_rules.h"
#include "game/master/shop/sale_setting_datas.h"

#include "fuzz/fuzz_target.h"

namespace {

using namespace jorvel;
using Jorvel_App_API::Schedule;

template <class Manifest>
void Read(const Schedule& schedule) {
  ReadManifest<Manifest>(schedule);
}

template <class Manifest>
void ReadPacked(const Schedule& schedule) {
  ReadPackedManifest<Manifest>(schedule);
}

constexpr void (*kReaders[])(const Schedule&) = {
    Read<SettingManifest>,
    Read<EventManifest>,
    Read<AssetEventManifest>,
    Read<ShopManifest>,
    Read<SubShopManifest>,
    Read<LoginBonusManifest>,
    ReadPacked<NoticeScheduleManifest>,
    ReadPacked<CampaignManifest>,
    ReadPacked<SaleSettingDatas::SaleSettingData>,
    ReadPacked<SaleSettingOrder>,
    ReadPacked<SaleSettingDaily>,
    ReadPacked<SaleSettingOfferOrder>,
};

}  // namespace

FUZZ_TARGET(manifests) {
  const auto read = kReaders[fuzz::TakeChoice(bytes) % std::size(kReaders)];
  try {
    read({.Manifest = std::string(AsText(bytes))});
  } catch (const ValueError&) {
  }
}
