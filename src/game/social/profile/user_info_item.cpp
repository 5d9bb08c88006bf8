#include "game/social/profile/user_info_item.h"

#include "engine/prefab/fields.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_atlas.h"
#include "engine/text/format.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/values/stage_id_helper.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/collection/country_datas.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/photo/photograph_data.h"
#include "game/photo/photograph_manager.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/social/friends/friend_manager.h"
#include "game/social/profile/user_city.h"
#include "game/story/partner/partner_viewer.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

// The pixels of the live partner's picture.
constexpr int kPartnerPixels = 256;

std::string PartnerName(int partnerId) {
  const auto& partners = Masters().mPartnerDatas;
  const auto* partner = partners ? partners->datas.Find(partnerId) : nullptr;
  return partner ? partner->LocalizedName() : "";
}

bool IsOwnCard(const Data::User::UserInfoPlayer& info) {
  return info.FriendID == Data::UserData::Instance().mPlayer->FriendCode;
}

// The player's own country; for another player, that of the city they have got to.
std::string CountryName(const Data::User::UserInfoPlayer& info) {
  if (!IsOwnCard(info)) {
    const CityData* city = UserCity::Of(info.LatestStageID);
    return city ? LocalizeManager::GetWording(fmt::format("COUNTRY_{}", city->countryid)) : "";
  }
  const auto& countries = Masters().mPlayerCountryDatas;
  const int country = Data::UserData::Instance().mPlayer->Country;
  return countries ? countries->GetCountryName(country) : "";
}

// The city and the stage, as the map numbers them.
std::string ProgressText(int stageId) {
  if (stageId <= 0) return LocalizeManager::GetWording("COMMON_USERINFO_NO_STAGE");
  return Format(LocalizeManager::GetWording("COMMON_USERINFO_PROGRESS"), UserCity::NameOf(stageId),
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
  f("mFriendMark", &UserInfoItem::mFriendMark).Optional();
  f("mFlag", &UserInfoItem::mFlag).Optional();
  f("mPartnerViewer", &UserInfoItem::mPartnerViewer).Optional();
  f("mPartnerScreen", &UserInfoItem::mPartnerScreen).Optional();
  f("mBestShot", &UserInfoItem::mBestShot).Optional();
  f("mBestShotPicture", &UserInfoItem::mBestShotPicture).Optional();
  f("mBestShotNone", &UserInfoItem::mBestShotNone).Optional();
  f.Handler("OnClick_ChangeUserName", &UserInfoItem::OnClick_ChangeUserName);
  f.Handler("OnClick_CopyUserID", &UserInfoItem::OnClick_CopyUserID);
  f.Handler("OnClick_ChangeUserIcon", &UserInfoItem::OnClick_ChangeUserIcon);
  f.Handler("OnClick_ChangePartnerIcon", &UserInfoItem::OnClick_ChangePartnerIcon);
  f.Handler("OnClick_ChangeBestPhotograph", &UserInfoItem::OnClick_ChangeBestPhotograph);
  f.Handler("OnClick_OpenFriendList", &UserInfoItem::OnClick_OpenFriendList);
  f.Handler("OnClick_OpenItemList", &UserInfoItem::OnClick_OpenItemList);
}

void UserInfoItem::Awake() {
  if (!mPartnerViewer || !mPartnerScreen) return;
  mPartnerViewer->Init(kPartnerPixels, kPartnerPixels);
  mPartnerScreen->SetTexture(mPartnerViewer->GetRenderTexture());
  mPartnerScreen->SetColor(Color{1, 1, 1, 0});
}

void UserInfoItem::PresetShowContents(ShowMode mode) {
  mMode = mode;
  for (const Ref<SceneObject>& button : mChangeButtons) button->SetActive(mode == ShowMode::Player);
  ShowFriendMark(false);
  if (mFlag) mFlag->sceneObject().SetActive(mode == ShowMode::Other);
  if (mBestShot) mBestShot->SetActive(mode == ShowMode::Other);
}

void UserInfoItem::DisconnectFriend() { ShowFriendMark(false); }

bool UserInfoItem::FriendMarkShown() const { return mFriendMark && mFriendMark->sceneObject().activeSelf(); }

void UserInfoItem::ShowFriendMark(bool shown) {
  if (!mFriendMark) return;
  mFriendMark->sceneObject().SetActive(shown);
  mFriendMark->SetAlpha(shown ? 1 : 0);
}

Task<> UserInfoItem::ShowFlag(int countryId) {
  if (!mFlag) co_return;
  mFlag->SetEnabled(false);
  const auto atlas = co_await ResManager::Instance().Load<SpriteAtlas>(AddressableKeyEnum::NationalFlagsAtlas);
  const auto sprite = atlas ? atlas->GetSprite(fmt::format("NationalFlagBig{:03}", countryId)) : nullptr;
  if (!sprite) co_return;
  mFlag->SetSprite(sprite);
  mFlag->SetEnabled(true);
}

void UserInfoItem::ShowLivePartner(int partnerId) {
  if (!mPartnerViewer || !mPartnerScreen) return;
  mPartnerScreen->SetColor(Color{1, 1, 1, 0});
  mPartnerViewer->SetPartner(partnerId, PartnerViewer::Anime::IDLE1, Bind(this, [this] {
                               mPartnerScreen->SetColor(Color::White());
                               mPartnerIcon->SetEnabled(false);
                             }));
}

// The picture covers the message once it has come; a photograph that cannot be had leaves the message.
void UserInfoItem::ShowBestShot(const std::string& friendCode, const std::string& hash) {
  if (!mBestShot || mMode != ShowMode::Other) return;
  const int fill = ++mFill;
  if (mBestShotPicture) {
    mBestShotPicture->SetTexture(nullptr);
    mBestShotPicture->SetColor(Color{1, 1, 1, 0});
  }
  const bool none = std::ranges::all_of(hash, [](unsigned char c) { return std::isspace(c); });
  if (mBestShotNone) mBestShotNone->SetText(LocalizeManager::GetWording("COMMON_ALBUM_NONE_MESSAGE"));
  if (none || !mBestShotPicture) return;
  PhotographManager::Instance()
      .RequestLoad(friendCode, hash)
      .Subscribe(this, [this, fill](const PhotographManager::LoadAnswer& answer) {
        if (fill != mFill || !answer.second) return;
        answer.second->GetMainTexture().Subscribe(this, [this, fill](const std::shared_ptr<Texture>& picture) {
          if (fill != mFill || !picture) return;
          mBestShotPicture->SetTexture(picture);
          mBestShotPicture->SetColor(Color::White());
        });
      });
}

Task<> UserInfoItem::InitContent(Data::User::UserInfoPlayer info, CancellationToken ct, std::string bestShotHash) {
  // Another player's name is shown as it was typed, never read as markup.
  mName->SetRichText(false);
  mName->SetText(info.UserName);
  mCountry->SetText(CountryName(info));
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
  const auto& friends = FriendManager::Instance().Friend();
  ShowFriendMark(mMode == ShowMode::Other &&
                 std::ranges::any_of(friends, [&info](const auto& user) { return user->FriendID == info.FriendID; }));
  mPartnerIcon->SetEnabled(true);
  ShowLivePartner(info.PartnerID);
  ShowBestShot(info.FriendID, bestShotHash);
  if (mMode == ShowMode::Other) {
    if (const CityData* city = UserCity::Of(info.LatestStageID))
      co_await WithCancellation(ct, ShowFlag(city->countryid));
  }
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
