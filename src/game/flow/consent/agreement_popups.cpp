/*
 * Each popup takes its callbacks in InitPopup, and a handler that ends the popup runs the callback
 * before closing. The two ads popups share AdsConsentPopup, which writes the switch straight to
 * the player's flag and notes in mLastAgreeAd what the flag was on opening. Agreeing leaves the
 * flag as it stands, and cancelling puts the noted value back. The subclasses decide through
 * CanAgree when the agree button works, and in their handlers what follows an answer.
 */
#include "game/flow/consent/agreement_popups.h"

#include "engine/prefab/fields.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "engine/ui/widgets/toggle.h"
#include "game/ads/video_ads_manager.h"
#include "game/save/user_data_manager.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

constexpr int kQuiet = 10;
constexpr int kUsual = 127;

void PlayClick(Key sound, int priority) {
  SoundManager::Instance().Play(sound, {.port = SoundManager::Port::SE3, .priority = priority});
}

}  // namespace

// AdsConsentPopup is abstract and so is not registered itself.
REGISTER_COMPONENT(AgreementGDPRConfirmPopup);
REGISTER_COMPONENT(AgreementGDPRChangePopup);
REGISTER_COMPONENT(AgreementGDPRPopup);
REGISTER_COMPONENT(AgreementPrvPopup);

void AgreementGDPRConfirmPopup::Describe(ComponentFields<AgreementGDPRConfirmPopup>& f) {
  f.Base<PopupBase>();
  f.Handler("OnClick_Ok", &AgreementGDPRConfirmPopup::OnClick_Ok);
  f.Handler("OnClick_Cancel", &AgreementGDPRConfirmPopup::OnClick_Cancel);
}

void AgreementGDPRConfirmPopup::InitPopup(Callback<> confirmed, Callback<> cancelled) {
  mOkCallback = std::move(confirmed);
  mCloseCallback = std::move(cancelled);
}

void AgreementGDPRConfirmPopup::OnClick_Ok() {
  PlayClick(Key::JV_SE_001, kQuiet);
  mOkCallback();
  OK();
}

void AgreementGDPRConfirmPopup::OnClick_Cancel() {
  PlayClick(Key::JV_SE_004, kQuiet);
  mCloseCallback();
  Cancel();
}

// Both subclasses use this description, as they declare none of their own. OnClick_Agree and
// OnClick_Cancel are virtual, so their handlers reach the subclass's version.
void AdsConsentPopup::Describe(ComponentFields<AdsConsentPopup>& f) {
  f.Base<PopupBase>();
  f("mToggleAdvertisement", &AdsConsentPopup::mToggleAdvertisement);
  f("mAgreeButton", &AdsConsentPopup::mAgreeButton);
  f.Handler("OnChangeToggle_Advertisement", &AdsConsentPopup::OnChangeToggle_Advertisement);
  f.Handler("OnClick_Agree", &AdsConsentPopup::OnClick_Agree);
  f.Handler("OnClick_Cancel", &AdsConsentPopup::OnClick_Cancel);
  f.Handler("OnClick_Summary", &AdsConsentPopup::OnClick_Summary);
  f.Handler("OnClick_Advertisement", &AdsConsentPopup::OnClick_Advertisement);
}

void AdsConsentPopup::InitPopup(Callback<> ended) {
  mCloseCallback = std::move(ended);
  // Noted before the switch is touched, since CanAgree may compare the flag with it. With consent
  // on at opening, the change popup starts with its button off, and the first-time popup with it
  // on.
  mLastAgreeAd = Consent::AllowsAds();
  mToggleAdvertisement->SetIsOn(mLastAgreeAd);
  mAgreeButton->SetInteractable(CanAgree());
}

void AdsConsentPopup::OnChangeToggle_Advertisement(bool on) {
  // The flag comes first, because CanAgree reads it.
  Consent::SetAllowsAds(on);
  mAgreeButton->SetInteractable(CanAgree());
}

void AdsConsentPopup::OnClick_Summary() {
  Consent::ShowPage(Consent::Page::AdsSummary, LocalizeManager::GetWording("LAW_Summary"));
}

void AdsConsentPopup::End() {
  mCloseCallback();
  Close();
}

void AgreementGDPRChangePopup::OnClick_Agree() {
  // The switch has already set the flag, but only in memory; this is what makes the change last.
  UserDataManager::Instance().Save();
  VideoAdsManager::Instance().UpdateConfigure();
  StartTask([this]() -> Task<> {
    co_await CommonPopup::Tell(Key::CommonPopupSS, "", "LAW_GDPR_Optout_Success");
    End();
  });
}

void AgreementGDPRChangePopup::OnClick_Cancel() {
  Consent::SetAllowsAds(mLastAgreeAd);
  End();
}

void AgreementGDPRPopup::OnClick_Agree() {
  PlayClick(Key::JV_SE_001, kUsual);
  // The flag is on here, since CanAgree unlocks the button only then, and so the id is really
  // sent.
  Consent::SendAdvertisingId();
  End();
}

void AgreementGDPRPopup::OnClick_Cancel() {
  Consent::SetAllowsAds(mLastAgreeAd);
  // Consent given earlier stands again, so there is nothing to confirm. Without it the player is
  // asked first, and any answer but OK leaves this popup open.
  if (mLastAgreeAd) {
    PlayClick(Key::JV_SE_004, kQuiet);
    return End();
  }
  StartTask([this]() -> Task<> {
    const PopupResult answer =
        co_await PopupManager::Instance().ShowAndWait(Key::AgreementGDPRConfirmPopup, PopupManager::CloseType::Back);
    if (answer == PopupResult::OK) End();
  });
}

void AgreementPrvPopup::Describe(ComponentFields<AgreementPrvPopup>& f) {
  f.Base<PopupBase>();
  f("mToggleAge", &AgreementPrvPopup::mToggleAge);
  f("mBtnAgree", &AgreementPrvPopup::mBtnAgree);
  f("mScroll", &AgreementPrvPopup::mScroll);
  f.Handler("OnChangeToggle_Age", &AgreementPrvPopup::OnChangeToggle_Age);
  f.Handler("OnClick_OK", &AgreementPrvPopup::OnClick_OK);
  f.Handler("OnClick_Kiyaku", &AgreementPrvPopup::OnClick_Kiyaku);
  f.Handler("OnClick_Prv", &AgreementPrvPopup::OnClick_Prv);
  f.Handler("OnClick_Cancel", &AgreementPrvPopup::OnClick_Cancel);
}

void AgreementPrvPopup::InitPopup(Callback<> accepted) {
  mOkCallback = std::move(accepted);
  mToggleAge->SetIsOn(false);
  // Turned off by hand too, in case the toggle was off already and reports no change.
  mBtnAgree->SetInteractable(false);
  mScroll->SetVerticalNormalizedPosition(1);
}

void AgreementPrvPopup::OnChangeToggle_Age(bool on) { mBtnAgree->SetInteractable(on); }

void AgreementPrvPopup::OnClick_OK() {
  PlayClick(Key::JV_SE_001, kUsual);
  mOkCallback();
  Close();
}

// Shows a message and leaves the popup open, without calling mOkCallback.
Task<> AgreementPrvPopup::OnClick_Cancel() {
  return CommonPopup::Tell(Key::CommonPopupS, "", "LAW_Description_Agreement_TOS_PRV");
}

}  // namespace jorvel
