/*
 * Keeps the scheduled campaigns in `GameStatic` and finds the first one that is due. A new
 * schedule has to begin with `UpdateServerSettingStart`, as `UpdateServerSetting` only appends.
 * The entries are shared pointers, so a campaign already handed to a popup outlives the clearing
 * of the list.
 */
#include "game/events/campaign/campaigns.h"

#include "engine/http/http.h"
#include "game/core/define/language.h"
#include "game/core/time/date_time_util.h"
#include "game/save/commerce/shop.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/shop/shop_manager.h"

namespace jorvel {
namespace {

struct ScheduledCampaigns {
  std::vector<std::shared_ptr<CampaignManifest>> mCampaignList;
};

auto& CampaignList() { return GameStatic<ScheduledCampaigns>().mCampaignList; }

// A condition that lacks a parameter counts as not met, and `CheckCondition` is then not asked.
bool Holds(const SaleSettingDatas::Condition& condition) {
  constexpr int kNoOffer = 0;
  return ShopManager::HasAllParameters(condition) && ShopManager::CheckCondition(kNoOffer, condition);
}

bool IsDue(const std::shared_ptr<CampaignManifest>& campaign) {
  if (Data::UserData::Instance().mShop->IsCampaignPoped(campaign->mId)) return false;
  const int64_t now = DateTimeUtil::NowSeconds();
  // Both ends belong to the period: from 100 to 200, second 200 is still due and 201 is not. An
  // empty list of conditions holds.
  return campaign->mStartTime <= now && now <= campaign->mEndTime && std::ranges::all_of(campaign->mConditions, Holds);
}

}  // namespace

void Campaigns::UpdateServerSettingStart() { CampaignList().clear(); }

void Campaigns::UpdateServerSetting(CampaignManifest campaign) {
  CampaignList().push_back(std::make_shared<CampaignManifest>(std::move(campaign)));
}

std::shared_ptr<CampaignManifest> Campaigns::CheckCampaign() {
  const auto due = std::ranges::find_if(CampaignList(), IsDue);
  return due == CampaignList().end() ? nullptr : *due;
}

std::string Campaigns::SetUrlParameters(std::string_view url) {
  return fmt::format("{}?id={}&lang={}", url, Http::EscapeUriData(Data::UserData::Instance().mPlayer->SupportID),
                     static_cast<int>(CurrentLanguage()));
}

}  // namespace jorvel
