// The consent wizard, as the title opens it.
#include "engine/ui/text.h"
#include "game/flow/consent/agreement_first_popup.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using ConsentTest = ScreenTest;

// The ads page's text, set as the popup is made, is broken into lines between its words.
TEST_F(ConsentTest, TheAdsTextWrapsBetweenWords) {
  Open<AgreementFirstPopup>(Key::AgreementPrvGDPRPopup, [](AgreementFirstPopup& wizard) { wizard.InitPopup(false); });
  Tap("Terms/Content/Check");
  Tap("Terms/Buttons/BtnAgree");
  Settle();
  ExpectWrappedBetweenWords(*Find<Text>("Ads/Content/Body"));
}

}  // namespace
}  // namespace jorvel
