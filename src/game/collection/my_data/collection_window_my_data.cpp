/*
 * Shows the player's own card, which is made once from a prefab and refilled from the save at each
 * later visit. UpdatePlayerInfo takes the record and Fill puts it on the card, then may show the
 * friends tutorial. The card's buttons come back here as callbacks that rename, copy the code,
 * scroll to another page or leave the room. Whatever opens a popup first moves the collection
 * screen out of IDLE and returns it there when the popup has closed, so each new path must do
 * both.
 */
#include "game/collection/my_data/collection_window_my_data.h"

#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "game/assets/res_manager.h"
#include "game/flow/game_main.h"
#include "game/native/qtx_native.h"
#include "game/net/popups/server_state_popups.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/photograph_save.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/shop/items/item_screen.h"
#include "game/social/friends/scene/friend_scene_controller.h"
#include "game/social/profile/profile_popups.h"
#include "game/social/profile/user_info_item.h"
#include "game/story/tutorial/tutorial_image_popup.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using State = CollectionScreen::State;
using GameStateType = GameStateManager::GameStateType;

void PlayTapSe() {
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_003, {.port = Define::Jorvel::Port::AUTO_SE1});
}

}  // namespace

REGISTER_COMPONENT(CollectionWindowMyData);

void CollectionWindowMyData::Describe(ComponentFields<CollectionWindowMyData>& f) {
  f("mCollectionScreen", &CollectionWindowMyData::mCollectionScreen);
  // Optional because a prefab may lack the filter; BuildCard checks for it before use.
  f("mDisableFilter", &CollectionWindowMyData::mDisableFilter).Optional();
}

// Reads the save at the moment of the call, so a later change to the name, icon or partner reaches
// the card only through another UpdatePlayerInfo.
Data::User::UserInfoPlayer CollectionWindowMyData::MakePlayerInfo() {
  const Data::UserData& save = Data::UserData::Instance();
  const Data::User::Player& player = *save.mPlayer;
  Data::User::UserInfoPlayer info;
  info.UserName = player.UserName;
  info.FriendID = player.FriendCode;
  info.IconID = player.mUsePlayerIconID;
  info.PartnerID = player.mUsePartnerID;
  // The last stage won, as a friend's card shows it; the card says so.
  info.LatestStageID = player.mLatestClearStageID;
  info.JorvelStageClearCount = save.mJorvelModeSaves->mClearCount;
  info.PossessStarCount = player.GetTotalGetStar();
  info.PossessPartnerCount = ItemHelper::PartnerCount();
  info.PossessPhotoCount = save.mPhotograph->HappeningHistory;
  return info;
}

void CollectionWindowMyData::Activate(bool /*aWithMask*/) {
  if (mInfoItem) return UpdatePlayerInfo();
  // The exchange reads and sets the flag in one step, so an activation during the load returns
  // here and does not make a second card.
  if (std::exchange(mLoadingCard, true)) return;
  StartRoutine(BuildCard());
}

Task<> CollectionWindowMyData::BuildCard() {
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(AddressableKeyEnum::UserInfoItem);
  // A template without a card leaves the page empty.
  const Ref<UserInfoItem> card =
      prefab ? ResManager::InstantiateGameObject(prefab, &transform())->GetComponent<UserInfoItem>() : nullptr;
  if (!card) co_return;
  // The card is stored before UpdatePlayerInfo runs, because Fill waits for mInfoItem. The
  // handlers are attached before the filling starts.
  mInfoItem = card;
  card->PresetShowContents(UserInfoItem::ShowMode::Player);
  Subscribe(*card);
  UpdatePlayerInfo();
  // As the last sibling, the filter is drawn over the siblings that come before it, which is why
  // it is moved after the card has been made.
  if (mDisableFilter) mDisableFilter->transform().SetAsLastSibling();
  mCollectionScreen->ShowPagesInView();
}

void CollectionWindowMyData::Subscribe(UserInfoItem& card) {
  card.OnClickChangeUserName.Add(Bind(this, [this] { OnChangeUserName(); }));
  card.OnClickCopyUserID.Add(Bind(this, [this] { OnCopyUserId(); }));
  card.OnClickChangeUserIcon.Add(Bind(this, [this] { JumpTo(CollectionScreen::Mode::ICON); }));
  card.OnClickChangePartnerIcon.Add(Bind(this, [this] { JumpTo(CollectionScreen::Mode::PARTNER); }));
  card.OnClickChangePartnerBestPhotograph.Add(Bind(this, [this] { JumpTo(CollectionScreen::Mode::ALBUM); }));
  card.OnClickOpenFriendList.Add(Bind(this, [this] { Leave(GameStateType::Friend); }));
  card.OnClickOpenItemList.Add(Bind(this, [this] { Leave(GameStateType::Item); }));
}

void CollectionWindowMyData::UpdatePlayerInfo() {
  // The record is made here and handed over by value, so it holds the state at this call even when
  // Fill still has to wait for the card.
  StartTask(GetCancellationToken("Fill", true), Fill(MakePlayerInfo()));
}

Task<> CollectionWindowMyData::Fill(Data::User::UserInfoPlayer record) {
  // UpdatePlayerInfo is public and can be called before BuildCard has finished; the filling then
  // waits for the card.
  co_await WaitUntil([this] { return static_cast<bool>(mInfoItem); });
  co_await mInfoItem->InitContent(std::move(record), GetCancellationToken("Fill"));
  const bool seen = Data::UserData::Instance().mPlayer->TutorialFlag.IsOn(Define::TutorialFlag::Id::MAP_FRIEND);
  // The player may have scrolled to another page while the card was being filled. The pictures are
  // then not shown over that page, and a later fill makes the check again.
  if (!mCollectionScreen->CheckCurrentMode(CollectionScreen::Mode::MYDATA) || seen) co_return;
  co_await ShowFriendTutorial();
}

Task<> CollectionWindowMyData::ShowFriendTutorial() {
  mCollectionScreen->SetState(State::POPUP_WAIT);
  // The flag is shared between the popup's callback and the wait, so it lives as long as either of
  // them needs it. The screen leaves POPUP_WAIT only after the callback has set it.
  auto closed = std::make_shared<bool>(false);
  TutorialImagePopup::Show({Define::TutorialFlag::Id::MAP_FRIEND}, false, [closed] { *closed = true; });
  co_await WaitUntilTimeless([closed] { return *closed; });
  mCollectionScreen->SetState(State::IDLE);
}

void CollectionWindowMyData::OnChangeUserName() {
  if (GameMain::Instance().OfflineMode) {
    mCollectionScreen->SetState(State::POPUP_WAIT);
    // The screen takes taps again once the warning has gone, however it went.
    PopupManager::Instance().ShowThen<OfflineWarningPopup>(
        AddressableKeyEnum::OfflineWarningPopup, PopupManager::CloseType::Close,
        [](OfflineWarningPopup& popup) { popup.InitPopup({}, OfflineWarningPopup::MODE::NORMAL); },
        Bind(this, [this](PopupResult) { mCollectionScreen->SetState(State::IDLE); }));
    return;
  }
  mCollectionScreen->SetState(State::NICKNAME);
  NickNamePopup::Show(Bind(this, [this](bool changed) {
    // The screen returns to IDLE whether or not the name was changed. Only a changed name refills
    // the card and is sent to the server.
    mCollectionScreen->SetState(State::IDLE);
    if (!changed) return;
    UpdatePlayerInfo();
    mCollectionScreen->NetworkPutMeProfile(CollectionScreen::kChangeGeneral);
  }));
}

void CollectionWindowMyData::OnCopyUserId() {
  // The state is set before the popup opens and goes back to IDLE in the result callback, whatever
  // the result is.
  mCollectionScreen->SetState(State::POPUP_WAIT);
  QTXNative::setClipboardText(Data::UserData::Instance().mPlayer->FriendCode);
  PopupManager::Instance().ShowThen<CommonPopup>(
      AddressableKeyEnum::CommonPopupSS, PopupManager::CloseType::Back,
      [](CommonPopup& popup) {
        popup.InitPopup(CommonPopup::ButtonType::Ok, "", LocalizeManager::GetWording("COMMON_ID_COPIED"));
      },
      Bind(this, [this](PopupResult) { mCollectionScreen->SetState(State::IDLE); }));
}

void CollectionWindowMyData::JumpTo(CollectionScreen::Mode mode) {
  PlayTapSe();
  mCollectionScreen->ScrollToMode(mode);
}

void CollectionWindowMyData::Leave(GameStateType state) {
  PlayTapSe();
  // The item and friends screens' back buttons come here again; a room that stays, being busy, leaves the way back as
  // it was.
  if (mCollectionScreen->IsBusy()) return;
  // Subscribe passes only Friend and Item, so the else branch stands for the item screen; a
  // further destination needs a branch of its own. The way back is set before the state changes.
  if (state == GameStateType::Friend) {
    FriendSceneController::SetAwakeMode(FriendSceneController::Mode::FriendList, GameStateType::Collection);
  } else {
    ItemScreen::SetReturnGameState(GameStateType::Collection);
  }
  mCollectionScreen->ChangeGameState(state);
}

}  // namespace jorvel
