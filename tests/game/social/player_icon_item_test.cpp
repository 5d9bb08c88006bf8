/*
 * Fills one icon cell first as locked and then as owned, and checks by its sprite and a tap that
 * the owned cell alone shows its own picture and calls the chooser.
 */
#include "game/social/profile/player_icon_item.h"

#include "engine/ui/image.h"
#include "game/master/master_tables.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

TEST_F(ScreenTest, AnOwnedIconShowsItselfAndIsChosenALockedOneIsNot) {
  Masters().mPlayerIconDatas = std::make_shared<PlayerIconDatas>();
  Masters().mPlayerIconDatas->datas[30003] = {.id = 30003};
  const auto item = Place(Key::PlayerIconItem)->GetComponent<PlayerIconItem>();
  std::vector<int> chosen;
  const auto choose = [&](const PlayerIconItem::PlayerIconData& data, PlayerIconItem&) { chosen.push_back(data.id); };
  const auto sprite = [&] { return Find<Image>("Icon")->sprite()->name(); };

  item->SetData(choose, {.id = 30003}, false);
  StepSeconds(0.2f);
  EXPECT_EQ(sprite(), "IconPlayer30000");
  Tap("PlayerIconItem");
  EXPECT_THAT(chosen, testing::IsEmpty());

  // The callback and the id stay from SetData; the owned flag alone changes, so the same tap now
  // reports 30003.
  item->UpdateContent(true);
  StepSeconds(0.2f);
  EXPECT_EQ(sprite(), "IconPlayer30003");
  Tap("PlayerIconItem");
  EXPECT_EQ(chosen, std::vector{30003});
}

}  // namespace
}  // namespace jorvel
