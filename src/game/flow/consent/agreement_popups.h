// The consent popups that ask one thing each. The wizard and the options use the first two; the other two are for a
// screen that needs a single step of the wizard.
#pragma once

#include "game/flow/consent/consent.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class ScrollRect;
class Toggle;
namespace JORVEL {
class Button;
}

// Whether to go on without consenting.
class AgreementGDPRConfirmPopup : public PopupBase {
 public:
  void InitPopup(Callback<> confirmed, Callback<> cancelled);

  static void Describe(ComponentFields<AgreementGDPRConfirmPopup>& f);

 private:
  void OnClick_Ok();
  void OnClick_Cancel();

  Callback<> mOkCallback;
  Callback<> mCloseCallback;
};

// A popup with the switch for personalised advertising. While it is open the player's flag follows the switch.
class AdsConsentPopup : public PopupBase {
 public:
  void InitPopup(Callback<> ended);

  static void Describe(ComponentFields<AdsConsentPopup>& f);

 protected:
  virtual bool CanAgree() const = 0;
  virtual void OnClick_Agree() = 0;
  virtual void OnClick_Cancel() = 0;
  void End();

  bool mLastAgreeAd = false;

 private:
  void OnChangeToggle_Advertisement(bool on);
  void OnClick_Summary();
  void OnClick_Advertisement() { Consent::ShowPage(Consent::Page::AdNetworks); }

  Ref<Toggle> mToggleAdvertisement;
  Ref<JORVEL::Button> mAgreeButton;
  Callback<> mCloseCallback;
};

// Changes the answer later, and saves it.
class AgreementGDPRChangePopup : public AdsConsentPopup {
 private:
  bool CanAgree() const override { return Consent::AllowsAds() != mLastAgreeAd; }
  void OnClick_Agree() override;
  void OnClick_Cancel() override;
};

// Asks for the first time. It is for whoever opened it to save.
class AgreementGDPRPopup : public AdsConsentPopup {
 private:
  bool CanAgree() const override { return Consent::AllowsAds(); }
  void OnClick_Agree() override;
  void OnClick_Cancel() override;
};

// The terms and the privacy policy. Accepting is the only way out.
class AgreementPrvPopup : public PopupBase {
 public:
  void InitPopup(Callback<> accepted);

  static void Describe(ComponentFields<AgreementPrvPopup>& f);

 private:
  void OnChangeToggle_Age(bool on);
  void OnClick_OK();
  void OnClick_Kiyaku() { Consent::ShowPage(Consent::Page::Terms); }
  void OnClick_Prv() { Consent::ShowPage(Consent::Page::Privacy); }
  Task<> OnClick_Cancel();

  Ref<Toggle> mToggleAge;
  Ref<JORVEL::Button> mBtnAgree;
  Ref<ScrollRect> mScroll;
  Callback<> mOkCallback;
};

}  // namespace jorvel
