/*
 * Picks a row's icon and count lists by the row's number and writes one reward into a slot of
 * them.
 */
#include "game/shop/popups/reward_slot_rows.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/text/string_utils.h"

namespace jorvel {

size_t RewardSlotRows::SlotCount(int row) const { return std::min(Icons(row).size(), Nums(row).size()); }

void RewardSlotRows::SetSlot(int row, size_t slot, std::shared_ptr<Sprite> sprite, int count) const {
  // The slot must be below SlotCount(row), as neither list is checked here.
  const Ref<Image>& icon = Icons(row)[slot];
  icon->SetEnabled(sprite != nullptr);
  icon->SetSprite(std::move(sprite));
  Nums(row)[slot]->SetText(StringUtils::TimesText(count));
}

const std::vector<Ref<Image>>& RewardSlotRows::Icons(int row) const {
  // Any number but 2 or 3 gives the first row.
  return row == 3 ? m3Icons : row == 2 ? m2Icons : m1Icons;
}

const std::vector<Ref<Text>>& RewardSlotRows::Nums(int row) const {
  return row == 3 ? m3Nums : row == 2 ? m2Nums : m1Nums;
}

}  // namespace jorvel
