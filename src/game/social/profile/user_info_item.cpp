#include "game/social/profile/user_info_item.h"

#include "engine/prefab/fields.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/values/stage_id_helper.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/collection/country_datas.h"
#include "game/master/master_tables.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

std::string PartnerName(int partnerId) {
  const auto& partners = Masters().mPartnerDatas;
  const auto* partner = partners ? partners->datas.Find(partnerId) : nullptr;
  return partner ? partner->LocalizedName() : "";
}

std::string CountryName() {
  const auto& countries = Masters().mPlayerCountryDatas;
  const int country = Data::UserData::Instance().mPlayer->Country;
  return countries ? countries->GetCountryName(country) : "";
}

// The city and the stage, as the map numbers them.
std::string ProgressText(int stageId) {
  if (stageId <= 0) return LocalizeManager::GetWording("COMMON_USERINFO_NO_STAGE");
  const int city = StageIDHelper::ExtractionCityIDFromStageID(stageId);
  return Format(LocalizeManager::GetWording("COMMON_USERINFO_PROGRESS"),
                LocalizeManager::GetWording(fmt::format("CITYNAME_{}", city)),
                StageIDHelper::StageIDToDisplayID(stageId));
}

}  // namespace

REGISTER_COMPONENT(UserInfoItem);

void UserInfoItem::Describe(ComponentFields<UserInfoItem>& f) {
  f("mIcon", &UserInfoItem::mIcon);
  f("mName", &UserInfoItem::mName);
  f("mCountry", &UserInfoItem::mCountry);
  f("mProgress", &UserInfoItem::mProgress);
  f("mFriendId", &UserInfoItem::mFriendId);
  f("mPartnerIcon", &UserInfoItem::mPartnerIcon);
  f("mPartnerName", &UserInfoItem::mPartnerName);
  f("mStarCount", &UserInfoItem::mStarCount);
  f("mPartnerCount", &UserInfoItem::mPartnerCount);
  f("mPhotoCount", &UserInfoItem::mPhotoCount);
  f("mSpecialCount", &UserInfoItem::mSpecialCount);
  f("mBestPhotographButton", &UserInfoItem::mBestPhotographButton);
  f("mBestPhotographLock", &UserInfoItem::mBestPhotographLock).Optional();
  f("mChangeButtons", &UserInfoItem::mChangeButtons);
  f.Handler("OnClick_ChangeUserName", &UserInfoItem::OnClick_ChangeUserName);
  f.Handler("OnClick_CopyUserID", &UserInfoItem::OnClick_CopyUserID);
  f.Handler("OnClick_ChangeUserIcon", &UserInfoItem::OnClick_ChangeUserIcon);
  f.Handler("OnClick_ChangePartnerIcon", &UserInfoItem::OnClick_ChangePartnerIcon);
  f.Handler("OnClick_ChangeBestPhotograph", &UserInfoItem::OnClick_ChangeBestPhotograph);
  f.Handler("OnClick_OpenFriendList", &UserInfoItem::OnClick_OpenFriendList);
  f.Handler("OnClick_OpenItemList", &UserInfoItem::OnClick_OpenItemList);
}

void UserInfoItem::PresetShowContents(ShowMode mode) {
  mMode = mode;
  for (const Ref<SceneObject>& button : mChangeButtons) button->SetActive(mode == ShowMode::Player);
}

Task<> UserInfoItem::InitContent(Data::User::UserInfoPlayer info, CancellationToken ct) {
  mName->SetText(info.UserName);
  mCountry->SetText(CountryName());
  mProgress->SetText(ProgressText(info.LatestStageID));
  mFriendId->SetText(info.FriendID);
  mPartnerName->SetText(PartnerName(info.PartnerID));
  mStarCount->SetText(std::to_string(info.PossessStarCount));
  mPartnerCount->SetText(std::to_string(info.PossessPartnerCount));
  mPhotoCount->SetText(std::to_string(info.PossessPhotoCount));
  mSpecialCount->SetText(std::to_string(info.JorvelStageClearCount));
  const bool bestPhotographOpen =
      StageIDHelper::StageIDToDisplayID(info.LatestStageID) >= StageIDHelper::StageIDToDisplayID(kBestPhotographStage);
  mBestPhotographButton->SetInteractable(bestPhotographOpen);
  if (mBestPhotographLock) mBestPhotographLock->SetActive(!bestPhotographOpen);
  co_await WithCancellation(ct, ShowIcon(mIcon, info.IconID));
  co_await WithCancellation(ct, ShowIcon(mPartnerIcon, info.PartnerID));
}

Task<> UserInfoItem::ShowIcon(Ref<Image> image, int itemId) {
  auto sprite = std::make_shared<std::optional<std::shared_ptr<Sprite>>>();
  ItemHelper::GetIconSprite(itemId, [sprite](std::shared_ptr<Sprite> loaded) { *sprite = std::move(loaded); });
  co_await WaitUntil([sprite] { return sprite->has_value(); });
  if (**sprite) image->SetSprite(**sprite);
}

}  // namespace jorvel
