/*
 * Lets the player pick an age bracket, stores it in the shop's save data and reports whether one
 * was accepted. A bracket button leads through Choose to the SelectAge routine, which has the two
 * limited brackets confirmed before it writes anything. The outcome travels in a shared flag,
 * which the popup's own callback fills in and Show's last callback reads. `closing` marks the
 * stretch between acceptance and the close, in which further taps on the buttons are ignored.
 */
#include "game/flow/menus/age_verification_popup.h"

#include "engine/prefab/fields.h"
#include "engine/text/format.h"
#include "game/core/text/string_utils.h"
#include "game/save/user_data.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using LocalizeManager::GetWording;

// The lambda copies both arguments, since this function is no coroutine and its parameters are
// gone once it has returned the task.
Task<PopupResult> Tell(CommonPopup::ButtonType buttons, std::string body) {
  return PopupManager::Instance().ShowAndWait<CommonPopup>(
      AddressableKeyEnum::CommonPopupS, PopupManager::CloseType::Back,
      [buttons, body](CommonPopup& popup) { popup.InitPopup(buttons, "", body); });
}

}  // namespace

REGISTER_COMPONENT(AgeVerificationPopup);

void AgeVerificationPopup::Describe(ComponentFields<AgeVerificationPopup>& f) {
  f.Base<PopupBase>();
  f("mButtonFilter", &AgeVerificationPopup::mButtonFilter);
  f.Handler("OnClick_Limit15", &AgeVerificationPopup::OnClick_Limit15);
  f.Handler("OnClick_Limit19", &AgeVerificationPopup::OnClick_Limit19);
  f.Handler("OnClick_Over20", &AgeVerificationPopup::OnClick_Over20);
  f.Handler("OnClick_Question", &AgeVerificationPopup::OnClick_Question);
  f.Handler("OnClick_Cancel", &AgeVerificationPopup::OnClick_Cancel);
}

void AgeVerificationPopup::Show(Callback<bool> closed) {
  // Starts as false, so an end that never reaches the popup's callback is reported as not
  // accepted.
  const auto chose = std::make_shared<bool>(false);
  PopupManager::Instance().ShowThen<AgeVerificationPopup>(
      AddressableKeyEnum::AgeVerificationPopup, PopupManager::CloseType::Back,
      [chose](AgeVerificationPopup& popup) { popup.InitPopup([chose](bool chosen) { *chose = chosen; }); },
      [chose, closed](PopupResult) { closed(*chose); });
}

void AgeVerificationPopup::InitPopup(Callback<bool> closed) {
  closing = false;
  mCloseCallBack = std::move(closed);
  // More than a picture: OnClick_Limit15 reads this state back to decide whether the youngest
  // bracket may still be chosen.
  mButtonFilter->SetActive(Data::UserData::Instance().mShop->GetAge() != AGE::AGE_UNDER15);
}

void AgeVerificationPopup::OnClick_Limit15() {
  if (!mButtonFilter->activeSelf()) Choose(AGE::AGE_UNDER15);
}

void AgeVerificationPopup::OnClick_Question() {
  if (!closing)
    StartRoutine(
        []() -> Task<> { co_await Tell(CommonPopup::ButtonType::CloseOnly, GetWording("PURCHASE_AGECHECK_INFO")); });
}

void AgeVerificationPopup::OnClick_Cancel() {
  if (closing) return;
  mCloseCallBack(false);
  Close();
}

void AgeVerificationPopup::Choose(AGE age) {
  if (!closing) StartRoutine(SelectAge(age));
}

std::string AgeVerificationPopup::MonthlyLimitRule(AGE bracket) {
  const std::string amount =
      Format(GetWording("PURCHASE_AMOUNT"), StringUtils::ToDigitSeparator(Data::User::Shop::LimitOf(bracket)));
  return Format(GetWording("PURCHASE_MONTHLY_LIMIT_RULE"), amount);
}

Task<> AgeVerificationPopup::SelectAge(AGE age) {
  if (age != AGE::AGE_OVER20) {
    // Only the two limited brackets get here, so anything but the youngest is AGE_UNDER19.
    const bool youngest = age == AGE::AGE_UNDER15;
    const std::string question =
        Format(GetWording("PURCHASE_AGECHECK04"), GetWording(youngest ? "PURCHASE_AGETYPE1" : "PURCHASE_AGETYPE2"),
               MonthlyLimitRule(age));
    // Any answer but OK leaves the popup open with nothing saved, and the player can choose again.
    if (co_await Tell(CommonPopup::ButtonType::OkAndCancel, question) != PopupResult::OK) co_return;
  }
  // Set before the wait below, in which another tap could otherwise save a second time or report a
  // cancel.
  closing = true;
  Data::UserData::Instance().mShop->SetAge(age);
  Data::UserData::Instance().SaveShopData();
  co_await NextFrame();
  mCloseCallBack(true);
  Close();
}

}  // namespace jorvel
