// Asks for the player's age bracket before a purchase, and saves it. The younger two are confirmed first.
#pragma once

#include "game/save/commerce/shop.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class AgeVerificationPopup : public PopupBase {
 public:
  // `closed` hears once the popup has gone, however it went, whether a bracket was accepted.
  static void Show(Callback<bool> closed);
  void InitPopup(Callback<bool> closed);

  // The rule for a limited bracket, in the words that both the question here and the shop's refusal use.
  static std::string MonthlyLimitRule(Data::User::Shop::AGE bracket);

  static void Describe(ComponentFields<AgeVerificationPopup>& f);

 private:
  using AGE = Data::User::Shop::AGE;

  void OnClick_Limit15();
  void OnClick_Limit19() { Choose(AGE::AGE_UNDER19); }
  void OnClick_Over20() { Choose(AGE::AGE_OVER20); }
  void OnClick_Question();
  void OnClick_Cancel();
  void Choose(AGE age);
  Task<> SelectAge(AGE age);

  // Covers the youngest bracket once an older one has been given.
  Ref<SceneObject> mButtonFilter;
  Callback<bool> mCloseCallBack;
  bool closing = false;
};

}  // namespace jorvel
