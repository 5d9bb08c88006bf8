/*
 * Fills a profile card and switches its parts on and off. Awake builds maps from mask bits to
 * parts, and the ActiveContents calls walk them, so a preset has an effect only after Awake. A
 * fill writes its texts at once and starts its loads; the flag and the row icons each clear a bit
 * in a shared mask and set it again when they finish, and InitContent enables the card once the
 * mask is full. The photograph stays outside that mask and is matched to its fill by a counter.
 */
#include "game/social/profile/user_info_item.h"

#include "engine/prefab/fields.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "engine/ui/widgets/scrollbar.h"
#include "game/assets/res_manager.h"
#include "game/core/define/flags.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/values/stage_id_helper.h"
#include "game/core/variables/variables.h"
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
#include "game/ui/wording/player_name.h"

namespace jorvel {
namespace {

using LoadData = UserInfoItem::LoadData;

// The pixels of the live partner's picture.
constexpr int kPartnerPixels = 256;
// One bit for each LoadData value, 15 in all. A fifth value without a fifth bit here would set bit
// 16 on arrival and make the mask 31, and the wait for exactly 15 would not end.
constexpr int kAllLoaded = 0b1111;

// The value is a pointer to a member, so one loop can read a different total for each row.
struct DetailRow {
  LoadData icon;
  const char* caption;
  int32_t Data::User::UserInfoPlayer::* value;
};

// The first entry goes into the template row and the others into copies, in this order.
constexpr DetailRow kDetailRows[] = {
    {LoadData::IconStampSmall, "COMMON_USER_TOTAL_PARTNER", &Data::User::UserInfoPlayer::PossessPartnerCount},
    {LoadData::IconStarSmall, "COMMON_USER_TOTAL_STAR", &Data::User::UserInfoPlayer::PossessStarCount},
    {LoadData::IconJorvelSmall, "COMMON_USER_TOTAL_CLEAR_JORVEL", &Data::User::UserInfoPlayer::JorvelStageClearCount},
};

// The icon names are complete, while the flag's is a prefix that ShowFlag extends with a country
// number. Without a default, a compiler can warn about a value that has no name here.
std::string_view SpriteName(LoadData icon) {
  switch (icon) {
    case LoadData::NationalFlagBig: return "NationalFlagBig";
    case LoadData::IconStampSmall: return "IconStampSmall";
    case LoadData::IconStarSmall: return "IconStarSmall";
    case LoadData::IconJorvelSmall: return "IconJorvelSmall";
  }
  return "";
}

// IconStarSmall has the value 2, so its bit is 4.
int Bit(LoadData data) { return 1 << static_cast<int>(data); }

// Goes by the friend code and not by the card's mode, so the player's own data takes the
// own-photograph path even on a card preset for another player.
bool IsOwnCard(const Data::User::UserInfoPlayer& info) {
  return info.FriendID == Data::UserData::Instance().mPlayer->FriendCode;
}

// Changes only the parts named in the mask and leaves the others as they are. A mask of 5 on the
// user parts reaches Icon (1) and Progress (4) and passes over Name (2) and Identifier (8).
template <class Mask, class Part>
void Activate(const std::map<Mask, Ref<Part>>& parts, Mask mask, bool flag) {
  for (const auto& [value, part] : parts) {
    if ((static_cast<int32_t>(mask) & static_cast<int32_t>(value)) == 0 || !part) continue;
    // A scene object is switched directly, any other part through the object it sits on. The
    // choice is made at compile time, so each kind of part needs only the calls of its own branch.
    SceneObject& object = [&part]() -> SceneObject& {
      if constexpr (std::same_as<Part, SceneObject>) {
        return *part;
      } else {
        return part->sceneObject();
      }
    }();
    if (object.activeSelf() != flag) object.SetActive(flag);
  }
}

// Accepts a missing text, so callers can pass an optional field or the result of a row lookup
// unchecked.
void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

}  // namespace

REGISTER_COMPONENT(UserInfoItem);

// Every field is optional, so a template may leave out any part; this is why the code below tests
// a part before it uses it.
void UserInfoItem::Describe(ComponentFields<UserInfoItem>& f) {
  f("m_GoUser", &UserInfoItem::m_GoUser).Optional();
  f("m_GoPartner", &UserInfoItem::m_GoPartner).Optional();
  f("m_GoDetail", &UserInfoItem::m_GoDetail).Optional();
  f("m_GoButtons", &UserInfoItem::m_GoButtons).Optional();
  f("m_GoUserIconRoot", &UserInfoItem::m_GoUserIconRoot).Optional();
  f("m_GoUserNameRoot", &UserInfoItem::m_GoUserNameRoot).Optional();
  f("m_GoUserProgressRoot", &UserInfoItem::m_GoUserProgressRoot).Optional();
  f("m_GoUserIdRoot", &UserInfoItem::m_GoUserIdRoot).Optional();
  f("m_GoPartnerIconRoot", &UserInfoItem::m_GoPartnerIconRoot).Optional();
  f("m_GoPartnerBestPhotographRoot", &UserInfoItem::m_GoPartnerBestPhotographRoot).Optional();
  f("m_ImageGround", &UserInfoItem::m_ImageGround).Optional();
  f("m_ImageUser", &UserInfoItem::m_ImageUser).Optional();
  f("m_ImageUserIcon", &UserInfoItem::m_ImageUserIcon).Optional();
  f("m_ButtonChangeUserIcon", &UserInfoItem::m_ButtonChangeUserIcon).Optional();
  f("m_CGroupUserFriendState", &UserInfoItem::m_CGroupUserFriendState).Optional();
  f("m_TextUserName", &UserInfoItem::m_TextUserName).Optional();
  f("m_ButtonChangeUserName", &UserInfoItem::m_ButtonChangeUserName).Optional();
  f("m_ImageProgressFlag", &UserInfoItem::m_ImageProgressFlag).Optional();
  f("m_TextCityName", &UserInfoItem::m_TextCityName).Optional();
  f("m_TextStageProgress", &UserInfoItem::m_TextStageProgress).Optional();
  f("m_GoStageCleared", &UserInfoItem::m_GoStageCleared).Optional();
  f("m_TextUserId", &UserInfoItem::m_TextUserId).Optional();
  f("m_ButtonCopyUserId", &UserInfoItem::m_ButtonCopyUserId).Optional();
  f("m_ImagePartnerIcon", &UserInfoItem::m_ImagePartnerIcon).Optional();
  f("m_TextUserFriendCount", &UserInfoItem::m_TextUserFriendCount).Optional();
  f("m_ButtonChangePartnerIcon", &UserInfoItem::m_ButtonChangePartnerIcon).Optional();
  f("m_ImageBestPhotographNone", &UserInfoItem::m_ImageBestPhotographNone).Optional();
  f("m_ImageBestPhotographLock", &UserInfoItem::m_ImageBestPhotographLock).Optional();
  f("m_TextBestPhotographNone", &UserInfoItem::m_TextBestPhotographNone).Optional();
  f("m_RawImageBestPhotograph", &UserInfoItem::m_RawImageBestPhotograph).Optional();
  f("m_ButtonChangeBestPhotograph", &UserInfoItem::m_ButtonChangeBestPhotograph).Optional();
  f("m_VarDetailItemBase", &UserInfoItem::m_VarDetailItemBase).Optional();
  f("m_ImageDetail", &UserInfoItem::m_ImageDetail).Optional();
  f("m_ScrollRectDetail", &UserInfoItem::m_ScrollRectDetail).Optional();
  f("m_StrDetailItemIconName", &UserInfoItem::m_StrDetailItemIconName).Optional();
  f("m_StrDetailItemKeyName", &UserInfoItem::m_StrDetailItemKeyName).Optional();
  f("m_StrDetailItemValueName", &UserInfoItem::m_StrDetailItemValueName).Optional();
  f("m_TransDetailItemParent", &UserInfoItem::m_TransDetailItemParent).Optional();
  f("m_ButtonOpenFriendList", &UserInfoItem::m_ButtonOpenFriendList).Optional();
  f("m_ButtonOpenItemList", &UserInfoItem::m_ButtonOpenItemList).Optional();
  f("m_PartnerViewer", &UserInfoItem::m_PartnerViewer).Optional();
  f.Handler("OnClick_ChangeUserName", &UserInfoItem::OnClick_ChangeUserName);
  f.Handler("OnClick_CopyUserID", &UserInfoItem::OnClick_CopyUserID);
  f.Handler("OnClick_ChangeUserIcon", &UserInfoItem::OnClick_ChangeUserIcon);
  f.Handler("OnClick_ChangePartnerIcon", &UserInfoItem::OnClick_ChangePartnerIcon);
  f.Handler("OnClick_ChangeBestPhotograph", &UserInfoItem::OnClick_ChangeBestPhotograph);
  f.Handler("OnClick_OpenFriendList", &UserInfoItem::OnClick_OpenFriendList);
  f.Handler("OnClick_OpenItemList", &UserInfoItem::OnClick_OpenItemList);
}

// ---- Creation

void UserInfoItem::Awake() {
  // The maps copy the references held by the fields, so they are built once the fields are set. A
  // part that the template lacks goes in as null, and Activate skips it.
  m_Contents = {{Contents::User, m_GoUser},
                {Contents::Partner, m_GoPartner},
                {Contents::Detail, m_GoDetail},
                {Contents::Buttons, m_GoButtons}};
  m_UserContents = {{UserContents::Icon, m_GoUserIconRoot},
                    {UserContents::Name, m_GoUserNameRoot},
                    {UserContents::Progress, m_GoUserProgressRoot},
                    {UserContents::Identifier, m_GoUserIdRoot}};
  // Progress has no button of its own; its null entry lets a mask of all user parts be used for
  // the buttons as well.
  m_UserContentsButton = {{UserContents::Icon, m_ButtonChangeUserIcon},
                          {UserContents::Name, m_ButtonChangeUserName},
                          {UserContents::Progress, nullptr},
                          {UserContents::Identifier, m_ButtonCopyUserId}};
  m_PartnerContents = {{PartnerContents::Icon, m_GoPartnerIconRoot},
                       {PartnerContents::BestPhotograph, m_GoPartnerBestPhotographRoot}};
  m_PartnerContentsButton = {{PartnerContents::Icon, m_ButtonChangePartnerIcon},
                             {PartnerContents::BestPhotograph, m_ButtonChangeBestPhotograph}};
  m_DetailContentsButton = {{DetailContents::Scroll, nullptr}};
  m_ButtonsContentsButton = {{ButtonsContents::FrieldList, m_ButtonOpenFriendList},
                             {ButtonsContents::ItemList, m_ButtonOpenItemList}};
  // Fully transparent until ShowLivePartner hears that a partner is ready.
  if (m_ImagePartnerIcon) m_ImagePartnerIcon->SetColor(Color{1, 1, 1, 0});
  if (m_PartnerViewer) {
    m_PartnerViewer->Init(kPartnerPixels, kPartnerPixels);
    // The only place that joins the image to the viewer's texture; later fills change just the
    // image's colour.
    if (m_ImagePartnerIcon) m_ImagePartnerIcon->SetTexture(m_PartnerViewer->GetRenderTexture());
  }
  // The first fill turns the card on.
  SetEnabled(false);
}

void UserInfoItem::OnDestroy() {
  if (m_ImageProgressFlag) m_ImageProgressFlag->SetSprite(nullptr);
  // The maps hold second references to the card's parts. Once they are empty, the ActiveContents
  // calls find nothing to change.
  m_Contents.clear();
  m_UserContents.clear();
  m_UserContentsButton.clear();
  m_PartnerContents.clear();
  m_PartnerContentsButton.clear();
  m_DetailContentsButton.clear();
  m_ButtonsContentsButton.clear();
}

// The type of the mask picks the map, since the same bit means different things: 1 is User among
// the sections but Icon among the user parts.
void UserInfoItem::ActiveContents(Contents mask, bool flag) { Activate(m_Contents, mask, flag); }
void UserInfoItem::ActiveContents(UserContents mask, bool flag) { Activate(m_UserContents, mask, flag); }
void UserInfoItem::ActiveContents(PartnerContents mask, bool flag) { Activate(m_PartnerContents, mask, flag); }
void UserInfoItem::ActiveContentsButton(UserContents mask, bool flag) { Activate(m_UserContentsButton, mask, flag); }
void UserInfoItem::ActiveContentsButton(PartnerContents mask, bool flag) {
  Activate(m_PartnerContentsButton, mask, flag);
}
// The only entry in this map is null, so the call changes nothing.
void UserInfoItem::ActiveContentsButton(DetailContents mask, bool flag) {
  Activate(m_DetailContentsButton, mask, flag);
}
void UserInfoItem::ActiveContentsButton(ButtonsContents mask, bool flag) {
  Activate(m_ButtonsContentsButton, mask, flag);
}

// ---- Modes

void UserInfoItem::PresetShowContents(ShowMode mode) {
  // Any other value leaves the card and its stored mode untouched.
  if (mode != ShowMode::Player && mode != ShowMode::Other) return;
  mMode = mode;
  const bool own = mode == ShowMode::Player;
  constexpr auto kAllUser = UserContents::Icon | UserContents::Name | UserContents::Progress | UserContents::Identifier;
  constexpr auto kAllPartner = PartnerContents::Icon | PartnerContents::BestPhotograph;
  ShowContents(Contents::User | Contents::Partner | Contents::Detail);
  // The buttons section is switched as a whole, so another player's card hides both list buttons
  // without touching them one by one.
  ActiveContents(Contents::Buttons, own);
  ShowContents(kAllUser);
  ShowContents(kAllPartner);
  ActiveContentsButton(kAllUser, own);
  ActiveContentsButton(kAllPartner, own);
  if (own) ShowContentsButton(ButtonsContents::FrieldList | ButtonsContents::ItemList);
  if (m_ImageUser) m_ImageUser->SetEnabled(true);
  if (m_ImageDetail) m_ImageDetail->SetEnabled(true);
  if (m_ButtonChangeUserIcon) m_ButtonChangeUserIcon->sceneObject().SetActive(own);
  // The mark stays off until InitContent has looked the player up among the friends.
  ShowFriendMark(false);
  if (m_ImageGround) m_ImageGround->SetEnabled(own);
  SetHeight(own ? kPlayerHeight : kOtherHeight);
  if (own && m_ButtonChangeBestPhotograph) {
    const int latest = Data::UserData::Instance().mPlayer->mLatestClearStageID;
    // Both ids become display numbers before they are compared, and clearing exactly that stage is
    // enough. A fill does not repeat this test, so a stage cleared later opens the button only at
    // the next preset.
    m_ButtonChangeBestPhotograph->SetInteractable(StageIDHelper::StageIDToDisplayID(latest) >=
                                                  StageIDHelper::StageIDToDisplayID(kBestPhotographStage));
  }
}

// Changes heights only; the ground and the card each keep their own width. The ground is resized
// even in the mode that hides its image.
void UserInfoItem::SetHeight(float height) {
  if (m_ImageGround) {
    Transform& ground = m_ImageGround->transform();
    ground.SetSizeDelta({ground.sizeDelta().x, height});
  }
  transform().SetSizeDelta({transform().sizeDelta().x, height});
}

// Lasts until the next fill, which looks the player up in the friend list again.
void UserInfoItem::DisconnectFriend() { ShowFriendMark(false); }

// Asks for both an active object and some opacity, so a mark faded to zero counts as hidden.
bool UserInfoItem::FriendMarkShown() const {
  return m_CGroupUserFriendState && m_CGroupUserFriendState->sceneObject().activeSelf() &&
         m_CGroupUserFriendState->alpha() > 0;
}

// The three settings move together, so that a hidden mark neither shows nor catches taps.
void UserInfoItem::ShowFriendMark(bool shown) {
  if (!m_CGroupUserFriendState) return;
  m_CGroupUserFriendState->sceneObject().SetActive(shown);
  m_CGroupUserFriendState->SetAlpha(shown ? 1 : 0);
  m_CGroupUserFriendState->SetBlocksRaycasts(shown);
}

// ---- Filling

Task<> UserInfoItem::InitContent(Data::User::UserInfoPlayer info, CancellationToken ct, std::string bestShotHash) {
  // Starts full, and each load clears its own bit, so a part that the template lacks is not waited
  // for. It is shared because a load may finish after this task has ended, and each fill has its
  // own, so a late load from an earlier fill cannot complete this one.
  const auto loading = std::make_shared<int>(kAllLoaded);
  const CityData* city = UserCity::Of(info.LatestStageID);

  if (m_ImageUserIcon) {
    // This load has no bit in the mask, so the card may be enabled before the icon comes. A null
    // sprite leaves the image as it was.
    ItemHelper::GetIconSprite(info.IconID, Bind(m_ImageUserIcon, [icon = m_ImageUserIcon](std::shared_ptr<Sprite> s) {
                                if (s) icon->SetSprite(std::move(s));
                              }));
  }
  if (m_TextUserName) {
    // Another player's name is shown as it was typed, never read as markup.
    m_TextUserName->SetRichText(false);
    m_TextUserName->SetText(ShownPlayerName(info.UserName));
  }
  // Without a city no flag is loaded and its bit stays set, so the wait below is not held up.
  if (city) ShowFlag(city->countryid, loading);
  SetText(m_TextCityName, city ? city->LocalizedName() : "");
  // An id of 0 means that no stage is cleared yet: the card then shows stage 1 and hides the
  // cleared mark.
  const int stageNumber = info.LatestStageID == 0 ? 1 : StageIDHelper::StageIDToDisplayID(info.LatestStageID);
  SetText(m_TextStageProgress, fmt::format("{} {}", LocalizeManager::GetWording("COMMON_TARGET_STAGE"), stageNumber));
  SafeSetActive(m_GoStageCleared, info.LatestStageID != 0);
  SetText(m_TextUserId, LocalizeManager::GetWording("COMMON_ID_3") + info.FriendID);
  const auto& friends = FriendManager::Instance().Friend();
  ShowFriendMark(std::ranges::any_of(friends, [&info](const auto& user) { return user->FriendID == info.FriendID; }));
  ShowLivePartner(info.PartnerID);
  SetText(m_TextUserFriendCount,
          LocalizeManager::GetWording("COMMON_HAVECOUNT") + std::to_string(info.PossessPartnerCount));
  ShowBestPhotograph(info, bestShotHash);
  BuildDetailRows(info, loading);

  // The flag and row loads were all started above without a pause, so their bits are already
  // cleared when the mask is first read. Starting one after this line would let the card appear
  // without it.
  co_await WithCancellation(ct, WaitUntil([loading] { return *loading == kAllLoaded; }));
  // One more frame lets the new rows be laid out before the scrollbar's state is read.
  co_await WithCancellation(ct, NextFrame());
  if (m_ScrollRectDetail) {
    const Ref<Scrollbar> bar = m_ScrollRectDetail->verticalScrollbar();
    // The list scrolls only while its bar is showing; without a bar, scrolling is off.
    m_ScrollRectDetail->SetEnabled(bar && bar->sceneObject().activeSelf());
  }
  if (m_TransDetailItemParent) {
    // Back to the start of the list, so a refresh does not keep the old scroll position.
    m_TransDetailItemParent->SetAnchoredPosition({m_TransDetailItemParent->anchoredPosition().x, 0});
  }
  // A fill never disables the card, so during a refresh it stays on while the new pictures load.
  SetEnabled(true);
}

// A flag that cannot be had leaves the image empty; the fill does not wait for it any longer.
void UserInfoItem::ShowFlag(int countryId, const std::shared_ptr<int>& loading) {
  // Returns before the bit is cleared, so a card without a flag image does not wait for one.
  if (!m_ImageProgressFlag) return;
  // The old flag goes first, so it is not shown beside the new city's name while the atlas loads.
  m_ImageProgressFlag->SetSprite(nullptr);
  m_ImageProgressFlag->SetEnabled(false);
  *loading &= ~Bit(LoadData::NationalFlagBig);
  // The number is padded to three digits: country 7 gives NationalFlagBig007.
  const std::string name = fmt::format("{}{:03}", SpriteName(LoadData::NationalFlagBig), countryId);
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
      AddressableKeyEnum::NationalFlagsAtlas,
      [flag = m_ImageProgressFlag, name, loading](std::shared_ptr<SpriteAtlas> atlas) {
        const auto sprite = atlas ? atlas->GetSprite(name) : nullptr;
        // The bit is set outside this test. A missing atlas, a missing sprite or an image already
        // gone would otherwise keep InitContent waiting for ever.
        if (flag && sprite) {
          flag->SetSprite(sprite);
          flag->SetEnabled(true);
        }
        *loading |= Bit(LoadData::NationalFlagBig);
      },
      CachePriority::Scene);
}

void UserInfoItem::ShowLivePartner(int partnerId) {
  if (!m_PartnerViewer) return;
  // Hides the picture while partners change, until the viewer reports that the new one is ready.
  if (m_ImagePartnerIcon) m_ImagePartnerIcon->SetColor(Color{1, 1, 1, 0});
  m_PartnerViewer->SetPartner(partnerId, PartnerViewer::Anime::IDLE1, Bind(this, [this] {
                                if (m_ImagePartnerIcon) m_ImagePartnerIcon->SetColor(Color::White());
                              }));
}

// Writes only the message that stands in for a photograph, and takes a wording key, not finished
// text.
void UserInfoItem::ShowPhotograph(const std::string& message) {
  SetText(m_TextBestPhotographNone, LocalizeManager::GetWording(message));
}

// The own card shows the player's best shot, or why there is none; another player's comes by its hash. A picture
// covers the message once it has come, and one that cannot be had leaves the message.
void UserInfoItem::ShowBestPhotograph(const Data::User::UserInfoPlayer& info, const std::string& bestShotHash) {
  if (!m_RawImageBestPhotograph) return;
  // Numbers this fill. If the card is filled again while a photograph is loading, mFill goes from
  // 1 to 2, and the answer that still carries 1 is dropped.
  const int fill = ++mFill;
  m_RawImageBestPhotograph->SetTexture(nullptr);
  // Transparent, so the message behind can be read until a picture arrives.
  m_RawImageBestPhotograph->SetAlpha(0);
  // Exactly one of the two images is enabled at a time: the lock or the empty frame.
  const auto setNone = [this](bool locked) {
    if (m_ImageBestPhotographLock) m_ImageBestPhotographLock->SetEnabled(locked);
    if (m_ImageBestPhotographNone) m_ImageBestPhotographNone->SetEnabled(!locked);
  };
  const auto show = [this, fill](const PhotographManager::LoadAnswer& answer) {
    if (fill != mFill || !answer.second) return;
    answer.second->GetMainTexture().Subscribe(this, [this, fill](const std::shared_ptr<Texture>& picture) {
      // Tested again because the texture can come later than the answer, and another fill may have
      // begun in between.
      if (fill != mFill || !picture) return;
      m_RawImageBestPhotograph->SetTexture(picture);
      m_RawImageBestPhotograph->SetAlpha(1);
    });
  };
  PhotographManager& album = PhotographManager::Instance();
  // The own card ignores the hash. It tells apart a photo mode still locked, a best shot to load,
  // and no best shot yet.
  if (IsOwnCard(info)) {
    if (!Data::UserData::Instance().mPlayer->OtherFlag.IsOn(Define::OtherFlag::Id::OpenPhotoMode)) {
      setNone(true);
      ShowPhotograph("COMMON_ALBUM_UNLOCK_MESSAGE");
    } else if (const auto& best = album.RecommendIndex()) {
      setNone(false);
      // Set before the load is requested, so the message is already there if no picture comes.
      ShowPhotograph("COMMON_ALBUM_NONE_MESSAGE");
      album.RequestLoad(best->type, best->index).Subscribe(this, show);
    } else {
      setNone(false);
      ShowPhotograph("COMMON_ALBUM_UNLOCK_MESSAGE2");
    }
    return;
  }
  setNone(false);
  ShowPhotograph("COMMON_ALBUM_NONE_MESSAGE");
  // An empty hash also counts as none, since all_of is true for an empty range. The characters are
  // taken as unsigned because isspace is undefined for negative values.
  const bool none = std::ranges::all_of(bestShotHash, [](unsigned char c) { return std::isspace(c); });
  if (!none) album.RequestLoad(info.FriendID, bestShotHash).Subscribe(this, show);
}

// Three rows of totals: the template is the first, and each fill replaces the copies of the last.
void UserInfoItem::BuildDetailRows(const Data::User::UserInfoPlayer& info, const std::shared_ptr<int>& loading) {
  // Off first, so the template stays hidden if the function returns early below.
  if (m_VarDetailItemBase) m_VarDetailItemBase->sceneObject().SetActive(false);
  for (const Ref<Variables>& row : m_DetailData) {
    // The template is also in this list from the last fill; destroying it would leave nothing to
    // copy from.
    if (!row || row == m_VarDetailItemBase) continue;
    if (const auto icon = row->Get<Image>(m_StrDetailItemIconName)) icon->SetSprite(nullptr);
    row->sceneObject().Destroy();
  }
  // Must be empty before the loop, which takes an empty list as the sign that the template itself
  // is the next row.
  m_DetailData.clear();
  // No bit has been cleared yet, so a card without a list is not held up.
  if (!m_VarDetailItemBase || !m_TransDetailItemParent) return;

  for (const DetailRow& data : kDetailRows) {
    Ref<Variables> row = m_VarDetailItemBase;
    if (m_DetailData.empty()) {
      // Turned on before any copy is made, so the copies come from an active row.
      row->sceneObject().SetActive(true);
    } else {
      row = ResManager::InstantiateGameObject(m_VarDetailItemBase->sceneObject(), m_TransDetailItemParent)
                ->GetComponent<Variables>();
    }
    // A row without an icon leaves its bit set and is not waited for.
    if (const Ref<Image> icon = row->Get<Image>(m_StrDetailItemIconName)) {
      // On a refresh the template still carries the icon of the last fill.
      if (row == m_VarDetailItemBase) icon->SetSprite(nullptr);
      *loading &= ~Bit(data.icon);
      // The callback holds its own copies of the name and the bit and does not use the card, so it
      // can finish after this function, or the card, has gone.
      ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
          AddressableKeyEnum::HudAtlas,
          [icon, loading, bit = Bit(data.icon),
           name = std::string(SpriteName(data.icon))](std::shared_ptr<SpriteAtlas> atlas) {
            const auto sprite = atlas ? atlas->GetSprite(name) : nullptr;
            // As with the flag, the bit is set whether or not the sprite was found.
            if (icon && sprite) icon->SetSprite(sprite);
            *loading |= bit;
          },
          CachePriority::Scene);
    }
    SetText(row->Get<Text>(m_StrDetailItemKeyName), LocalizeManager::GetWording(data.caption));
    // Reads the total that the table points to: the second row takes PossessStarCount.
    SetText(row->Get<Text>(m_StrDetailItemValueName), std::to_string(info.*data.value));
    // Added only once the row is filled; from here on the list is not empty, so the next pass
    // makes a copy.
    m_DetailData.push_back(row);
  }
}

}  // namespace jorvel
