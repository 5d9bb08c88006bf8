#include "game/flow/menus/age_verification_popup.h"
#include "game/save/user_data.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using testing::ElementsAre;

using MenusTest = ScreenTest;

TEST_F(MenusTest, AYoungAgeIsStoredOnlyOnceConfirmedAndCannotBeLowered) {
  using AGE = Data::User::Shop::AGE;
  std::vector<bool> answers;
  const auto ask = [&] {
    AgeVerificationPopup::Show([&](bool accepted) { answers.push_back(accepted); });
    UntilPopup(Key::AgeVerificationPopup);
  };
  ask();
  Tap("BtnUnder19");
  PressBack();
  EXPECT_EQ(save().mShop->GetAge(), AGE::AGE_UNDER15);
  Tap("BtnUnder19");
  Tap("BtnOK");
  StepSeconds(1);
  EXPECT_EQ(save().mShop->GetAge(), AGE::AGE_UNDER19);

  ask();
  Shot("age");
  Tap("BtnUnder15");
  EXPECT_THAT(OpenPopups(), ElementsAre("AgeVerificationPopup"));
  Tap("BtnClose");
  EXPECT_THAT(answers, ElementsAre(true, false));
}

}  // namespace
}  // namespace jorvel
