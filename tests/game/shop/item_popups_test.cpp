/*
 * Checks the popups that tell the player about items: the coin shortage question, the list of
 * things gained, the news of unique items, and the icon that flies to its target. The tests hand
 * each popup its data directly and read the outcome from its callback, from the texts on screen or
 * from the gains still waiting in the user data manager. That manager has to be told of a
 * purchase's gains before the list is shown, because the list plays them out from there.
 */
#include "game/save/items/item.h"
#include "game/save/user_data_manager.h"
#include "game/shop/popups/coin_shortage_popup.h"
#include "game/shop/popups/get_item_list_popup.h"
#include "game/shop/popups/item_cells.h"
#include "game/ui/bars/cockpit_header.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using Define::Item::Id;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

using ItemPopupsTest = ScreenTest;

TEST_F(ItemPopupsTest, TheShortageIsAnsweredOnceAShowing) {
  using Answer = CoinShortagePopup::SelectedItem;
  // Answers are kept in order, so a second one from the same showing would appear as an extra
  // entry.
  std::vector<Answer> answers;
  const auto ask = [&] {
    CoinShortagePopup::Show(CoinShortagePopup::Mode::NORMAL, [&](Answer answer) { answers.push_back(answer); });
    UntilPopup(Key::CoinShortagePopup);
  };
  ask();
  Shot("item_shortage");
  Tap("BtnOK");
  ask();
  // The back key counts as a cancel, just as a button would give an answer.
  PressBack();
  StepFrames();
  EXPECT_THAT(answers, testing::ElementsAre(Answer::OK, Answer::CANCEL));
}

TEST_F(ItemPopupsTest, APurchaseCannotBeClosedUntilItsGainsHaveFlown) {
  const Ref<CockpitHeader> header = Place(Key::CockpitHeader)->GetComponent<CockpitHeader>();
  ShopItemDatas::ShopItemData bought;
  bought.items = {{static_cast<int>(Id::FreeCoin), 12000}, {static_cast<int>(Id::infiniteLife_60), 1}, {10101, 3}};
  // The same coins and hearts as in the purchase are registered as gains still to be shown.
  UserDataManager::Instance().AddNeedEffectCoins(12000);
  UserDataManager::Instance().SetNeedEffectInfiniteHeart(Id::infiniteLife_60);
  bool closed = false;
  GetItemListPopup::Show(bought, header, [&] { closed = true; });
  // Calls the handler directly, as the OK button is not waited for until later; the popup must
  // ignore it while the gains fly.
  UntilPopup<GetItemListPopup>(Key::GetItemListPopup)->OnClick_Close();
  EXPECT_FALSE(closed);
  // While the gains fly, the dim lies behind the window, so that what they fly out of stays readable.
  ASSERT_TRUE(IsShown("GetItemListPopup/Filter"));
  EXPECT_LT(Find("GetItemListPopup/Filter")->transform().siblingIndex(),
            Find("GetItemListPopup/Window")->transform().siblingIndex());

  ASSERT_TRUE(StepUntil([] { return IsShown("BtnOK"); }));
  EXPECT_THAT(Texts(), Contains("12,000"));
  // Neither remainder may be left over once the button has appeared.
  EXPECT_EQ(UserDataManager::Instance().mGainCoinRemain + UserDataManager::Instance().mGainInfiniteHeartRemain, 0);
  Shot("item_list");
  Tap("BtnOK");
  StepFrames();
  EXPECT_TRUE(closed);
}

TEST_F(ItemPopupsTest, ItemsThatAreShownAlikeShareOneRow) {
  // Bought and given coins look the same, and so do a bought booster and a free one that never expires; one that
  // expires has a name and an icon of its own.
  GetItemListPopup::Show({ItemData{static_cast<int>(Id::PaidCoin), 1200}, ItemData{static_cast<int>(Id::Life), 4},
                          ItemData{static_cast<int>(Id::FreeCoin), 50},
                          ItemData{static_cast<int>(Id::PaidBoosterMissileBomb), 2},
                          ItemData{static_cast<int>(Id::FreeUnlimitedBoosterMissileBomb), 5},
                          ItemData{static_cast<int>(Id::FreeBoosterMissileBomb), 1}});
  UntilPopup<GetItemListPopup>(Key::GetItemListPopup);
  const Ref<SceneObject> list = Find("GetItemListPopup/Window/Content/List/Viewport/Content");
  // Six items make four rows: coins 1200 + 50 = 1,250, lives 4, lasting boosters 2 + 5 = 7, and
  // the expiring booster 1.
  ASSERT_TRUE(StepUntil([&] { return list->transform().CopyChildren().size() == 4; }));
  Settle();
  EXPECT_THAT(Texts(), testing::IsSupersetOf({"1,250", "4", "7", "1"}));
  // The check above allows further texts, so the unsummed amount is ruled out separately.
  EXPECT_THAT(Texts(), Not(Contains("1,200")));
  Shot("item_list_alike");
}

TEST_F(ItemPopupsTest, UniqueItemsAreAnnouncedInTurnAndUnlimitedHeartsCountDown) {
  UseLanguage(LANGUAGE::JAPANESE);
  // The hearts must already be running, as their popup counts down the time left.
  save().mItem->AddItem(Id::infiniteLife_15, 1, 0);
  popups().StartShowUniqueItems({30002, static_cast<int>(Id::infiniteLife_15)}, {}, false, true);
  UntilPopup(Key::UniqueItemGetPopup);
  Shot("item_unique");
  PressBack();
  UntilPopup(Key::BeginInfinityHeartPopup);
  SkipSeconds(62);
  // Fifteen minutes less 62 seconds is 13:58; matching only the tens of seconds leaves room for
  // the time the popups took.
  EXPECT_THAT(TextAt("Content/Time"), HasSubstr("13:5"));
  Shot("item_unlimited");
}

TEST_F(ItemPopupsTest, AFlyingItemLandsOnItsTargetAndGoes) {
  const auto effect = Place(Key::ItemIconGetEffect)->GetComponent<ItemIconGetEffect>();
  std::vector<Vector3> landings;
  // The position is taken inside the callback, as the effect is gone soon after it lands.
  effect->SetData(10101, 3, {100, 200, 0}, 0.5f, [&] { landings.push_back(effect->transform().position()); });
  // The reference turns empty once the effect has been destroyed.
  ASSERT_TRUE(StepUntil([&] { return !effect; }));
  ASSERT_EQ(landings.size(), 1u);
  EXPECT_LT(glm::distance(landings[0], Vector3(100, 200, 0)), 0.1f);
}

}  // namespace
}  // namespace jorvel
