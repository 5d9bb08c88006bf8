// The helpers that open a popup for their caller and hand on its answer.
#include "game/collection/album/photo_detail_popup.h"
#include "game/collection/partner/partner_place_popup.h"
#include "game/flow/download/need_dl_popup.h"
#include "game/flow/menus/age_verification_popup.h"
#include "game/flow/menus/menu_option_popup.h"
#include "game/flow/menus/menu_popup.h"
#include "game/shop/popups/coin_shortage_popup.h"
#include "game/shop/popups/deadline_item_detail_popup.h"
#include "game/shop/popups/get_item_list_popup.h"
#include "game/shop/popups/offer_vip_popup.h"
#include "game/shop/popups/shop_popup.h"
#include "game/shop/popups/souvenir_box_popup.h"
#include "game/social/profile/profile_popups.h"
#include "game/story/partner/partner_popups.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

// Each case shows its popup; the answer says whether the caller heard what nothing chosen means.
struct Helper {
  // Serves both as the id given to `PopupManager::FailLoads` and as the trace label, so it has to
  // match the popup that `show` opens.
  const char* popup;
  // Turns each popup's own form of answer into one bool: an enum is compared with its CANCEL or
  // NONE, a flag is negated, and a callback without arguments passes true just by being called.
  std::function<void(std::function<void(bool)> heard)> show;
};

// The inner callbacks copy `heard`, because an answer may come in a later frame, when `show` has
// returned and its parameter is gone.
const Helper kHelpers[] = {
    {"NeedDLPopup",
     [](auto heard) {
       NeedDLPopup::Show(1,
                         [heard](NeedDLPopup::SelectedItem item) { heard(item == NeedDLPopup::SelectedItem::CANCEL); });
     }},
    {"PartnerPlacePopup",
     [](auto heard) {
       PartnerPlacePopup::Show({}, [heard](PartnerPlacePopup::SelectedItem item) {
         heard(item == PartnerPlacePopup::SelectedItem::CANCEL);
       });
     }},
    {"GetPartnerPopup",
     [](auto heard) {
       GetPartnerPopup::Show(
           1, [heard](GetPartnerPopup::SelectedItem item) { heard(item == GetPartnerPopup::SelectedItem::CANCEL); },
           false);
     }},
    {"ShowPartnerPopup", [](auto heard) { ShowPartnerPopup::Show(1, [heard] { heard(true); }); }},
    {"GetItemListPopup", [](auto heard) { GetItemListPopup::Show({}, [heard] { heard(true); }); }},
    {"ShopPopup",
     [](auto heard) {
       // Both flags have to be false to count as nothing chosen; an answer of (false, true) would
       // be recorded as false and fail the case.
       ShopPopup::Show(ShopPopup::StartMode::PURCHASE, {},
                       [heard](bool bought, bool partnerChanged) { heard(!bought && !partnerChanged); });
     }},
    {"MenuPopup",
     [](auto heard) {
       MenuPopup::Show([heard](MenuPopup::SelectedItem item) { heard(item == MenuPopup::SelectedItem::NONE); });
     }},
    {"MenuOptionPopup",
     [](auto heard) {
       MenuOptionPopup::Show(
           [heard](MenuOptionPopup::SelectedItem item) { heard(item == MenuOptionPopup::SelectedItem::NONE); });
     }},
    {"NickNamePopup", [](auto heard) { NickNamePopup::Show([heard](bool changed) { heard(!changed); }); }},
    {"PhotoDetailPopup",
     [](auto heard) {
       PhotoDetailPopup::Show(nullptr, PhotoDetailPopup::PhotographType::Manual, 0, [heard] { heard(true); });
     }},
    {"CoinShortagePopup",
     [](auto heard) {
       CoinShortagePopup::Show(CoinShortagePopup::Mode::NORMAL, [heard](CoinShortagePopup::SelectedItem item) {
         heard(item == CoinShortagePopup::SelectedItem::CANCEL);
       });
     }},
    {"OfferVipPopup",
     [](auto heard) {
       OfferVipPopup::Show(
           nullptr, [heard](OfferVipPopup::SelectedItem item) { heard(item == OfferVipPopup::SelectedItem::NONE); });
     }},
    {"DeadlineItemDetailPopup", [](auto heard) { DeadlineItemDetailPopup::Show(1, [heard] { heard(true); }, false); }},
    {"AgeVerificationPopup", [](auto heard) { AgeVerificationPopup::Show([heard](bool chosen) { heard(!chosen); }); }},
    {"SouvenirBoxPopup", [](auto heard) { SouvenirBoxPopup::Show([heard] { heard(true); }); }},
};

class PopupHelpersTest : public ScreenTest {
 protected:
  // The switch is static and would outlast this fixture, so it is turned off here too, even if a
  // test body ends before its own reset.
  ~PopupHelpersTest() override { PopupManager::FailLoads(""); }
};

// A popup that cannot be loaded still answers its caller, once, as nothing chosen, and leaves the screen free.
TEST_F(PopupHelpersTest, EachHelperAnswersOnceWhenItsPopupCannotBeLoaded) {
  for (const Helper& helper : kHelpers) {
    SCOPED_TRACE(helper.popup);
    PopupManager::FailLoads(helper.popup);
    std::vector<bool> heard;
    // Keeps every answer rather than the last one, so that a repeated call stays visible.
    helper.show([&heard](bool asNothingChosen) { heard.push_back(asNothingChosen); });
    // The answer need not come within the call itself; the second of frames leaves time for the
    // failed load to be told, and for a repeated answer to turn up.
    StepSeconds(1);
    // One comparison covers three failures: an empty list means no answer, {true, true} means two,
    // and {false} means that something seemed chosen.
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_THAT(OpenPopups(), testing::IsEmpty());
    EXPECT_FALSE(popups().BlackFilterActive());
    PopupManager::FailLoads("");
  }
}

}  // namespace
}  // namespace jorvel
