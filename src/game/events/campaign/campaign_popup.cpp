/*
 * Runs one campaign announcement from the loading of its picture to the player's choice.
 * `InitPopup` sets it up and marks the campaign as shown. The click handlers then go through
 * `Choose`, which records the item, moves to WAIT and logs the choice. WAIT shuts out further
 * clicks until the popup closes or the web page hands control back. `Close` reports the last
 * choice, which `Show` holds until the popup has gone.
 */
#include "game/events/campaign/campaign_popup.h"

#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/events/link_banner_manager.h"
#include "game/flow/web/web_view.h"
#include "game/net/api_request.h"
#include "game/net/connecting_panel.h"
#include "game/save/commerce/shop.h"
#include "game/save/user_data.h"
#include "game/ui/widgets/button.h"

namespace jorvel {
namespace {

constexpr float kEntranceSeconds = 1;
constexpr float kEntranceTurns = -720;
constexpr std::string_view kDefaultButtonText = "OK";

void ShowConnecting(bool shown) {
  if (const Ref<ConnectingPanel> panel = ApiRequest::ConnectingPanel()) panel->ShowManual(shown);
}

}  // namespace

REGISTER_COMPONENT(CampaignPopup);

void CampaignPopup::Describe(ComponentFields<CampaignPopup>& f) {
  f.Base<PopupBase>();
  f("mOkBtn", &CampaignPopup::mOkBtn);
  f("mCloseBtn", &CampaignPopup::mCloseBtn);
  f("mImage", &CampaignPopup::mImage);
  f("mBtnText", &CampaignPopup::mBtnText);
  f.Handler("OnClick_OK", &CampaignPopup::OnClick_OK);
  f.Handler("OnClick_Cancel", &CampaignPopup::OnClick_Cancel);
  f.Handler("OnClick_Image", &CampaignPopup::OnClick_Image);
  // The back key counts as a cancel, so it is ignored in WAIT like the buttons.
  f.Handler("BackKey", &CampaignPopup::OnClick_Cancel);
}

void CampaignPopup::Show(std::shared_ptr<CampaignManifest> aManifest, CloseCallback aCloseCB) {
  // Shared by the two handlers: closing writes the choice here, and the result handler passes it
  // on later. If nothing writes to it, the caller gets these first values.
  const auto chosen = std::make_shared<std::pair<SelectedItem, ActionType>>(SelectedItem::CANCEL, ActionType::CLOSE);
  PopupManager::Instance().ShowThen<CampaignPopup>(
      AddressableKeyEnum::CampaignPopup, PopupManager::CloseType::Back,
      [aManifest, chosen](CampaignPopup& popup) {
        popup.InitPopup(aManifest, [chosen](SelectedItem item, ActionType action) { *chosen = {item, action}; });
      },
      [chosen, aCloseCB](PopupResult) {
        if (aCloseCB) aCloseCB(chosen->first, chosen->second);
      });
}

void CampaignPopup::InitPopup(std::shared_ptr<CampaignManifest> aManifest, CloseCallback closecb) {
  mItem = SelectedItem::CANCEL;
  mState = State::IDLE;
  mCloseCallBack = std::move(closecb);
  mManifest = std::move(aManifest);
  isSentActLog = false;
  if (mCloseBtn) mCloseBtn->sceneObject().SetActive(mManifest->mActionType == ActionType::WEBVIEW);
  if (mBtnText)
    mBtnText->SetText(mManifest->BtnText().empty() ? std::string(kDefaultButtonText) : mManifest->BtnText());
  if (mImage) mImage->sceneObject().SetActive(false);
  // Ends a picture request left from an earlier setup before a new one begins.
  mPicture.Dispose();
  if (const std::string& address = mManifest->ImageUrl(); !address.empty()) {
    ShowConnecting(true);
    mPicture =
        LinkBannerManager::Instance().GetSprite(address).Subscribe(this, [this](const std::shared_ptr<Sprite>& sprite) {
          // A null sprite is passed over with the connecting panel still up. The panel goes down
          // with the first real sprite, or at the latest in the `OnClose` handler.
          if (!sprite) return;
          ShowConnecting(false);
          if (!mImage) return;
          mImage->SetSprite(sprite);
          mImage->sceneObject().SetActive(true);
        });
  }
  Data::UserData& save = Data::UserData::Instance();
  // From here on `CheckCampaign` passes over this campaign.
  save.mShop->SetCampaignPoped(mManifest->mId);
  save.SaveShopData(false, true);
  OnClose.Add(this, [this] {
    ShowConnecting(false);
    mPicture.Dispose();
    if (mImage) mImage->SetSprite(nullptr);
  });
}

// Earlier tweens on the transform are stopped first, or they would pull against the new ones, and
// scale and angle are put back to zero to give a fixed start. Growing and turning run together for
// one second. The -720 degrees end at the angle they began with, so the turns are seen only
// because `RotateMode::Full` plays them out.
Tween CampaignPopup::PlayEntrance() {
  Transform& self = transform();
  Tweens::Of(&self).Kill();
  self.SetLocalScale(Vector3(0));
  self.SetLocalEulerAngles(Vector3(0));
  return Sequence(&self)
      .Append(self.TweenScale(tgScale, kEntranceSeconds).Ease(Ease::OutBack))
      .Join(self.TweenLocalRotate({0, 0, kEntranceTurns}, kEntranceSeconds, RotateMode::Full));
}

AddressableKeyEnum CampaignPopup::OpeningSound() const { return AddressableKeyEnum::JV_SE_120; }

void CampaignPopup::OnClick_OK() {
  if (mState != State::IDLE || !mManifest) return;
  switch (mManifest->mActionType) {
    case ActionType::CLOSE: Choose(SelectedItem::OK); return Close();
    case ActionType::WEBVIEW:
      // Without an address the tap is dropped before `Choose`, so the state stays IDLE and the
      // close button still works.
      if (mManifest->WebURL().empty()) return;
      Choose(SelectedItem::OK);
      return OpenWebView(mManifest->WebURL());
  }
}

void CampaignPopup::OnClick_Image() {
  if (mState != State::IDLE || !mManifest || mManifest->DetailURL().empty()) return;
  Choose(SelectedItem::DETAIL);
  OpenWebView(mManifest->DetailURL());
}

void CampaignPopup::OnClick_Cancel() {
  if (mState != State::IDLE) return;
  Choose(SelectedItem::CANCEL);
  Close();
}

// Has to come before `Close` or `OpenWebView`: `Close` reports `mItem`, and the handlers of the
// page set the state back to IDLE, which a later WAIT would undo.
void CampaignPopup::Choose(SelectedItem item) {
  mItem = item;
  mState = State::WAIT;
  SendActLog();
}

// The popup stays underneath, and takes taps again once the page is up, or has gone without coming up.
void CampaignPopup::OpenWebView(const std::string& address) {
  PopupManager::Instance().ShowThen<WebViewDialog>(
      AddressableKeyEnum::FullScreenWebViewPopup, PopupManager::CloseType::Back,
      Bind(this, [this, url = SetUrlParameters(address)](
                     WebViewDialog& web) { web.Open(url, {}, Bind(this, [this] { mState = State::IDLE; })); }),
      Bind(this, [this](PopupResult) { mState = State::IDLE; }));
}

// Only the first choice of a showing is logged.
void CampaignPopup::SendActLog() {
  if (isSentActLog) return;
  // `detail` tells whether the campaign has a detail page, and `ad` is the choice as a number: OK
  // 0, CANCEL 1, DETAIL 2. A player who opens the detail page and then cancels is logged once,
  // with 2, while the close callback gets CANCEL.
  ActionLogManager::Send_campnotice_dialog({.campnotice_id = mManifest->mId,
                                            .type = static_cast<int64_t>(mManifest->mActionType),
                                            .detail = mManifest->DetailURL().empty() ? 0 : 1,
                                            .ad = static_cast<int64_t>(mItem)},
                                           true);
  isSentActLog = true;
}

// The callback is taken out of the member before it is called, so a second `Close`, even one made
// from inside it, does not report again.
void CampaignPopup::Close() {
  if (const CloseCallback closed = std::exchange(mCloseCallBack, {})) closed(mItem, mActType);
  PopupBase::Close();
}

}  // namespace jorvel
