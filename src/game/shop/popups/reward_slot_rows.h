// The three rows of reward slots that a chest's or a box's clip opens onto, one for each count of rewards that has a
// row of its own. The prefab binds each row's icons and counts.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/scene_object.h"

namespace jorvel {

class Image;
class Sprite;
class Text;

struct RewardSlotRows {
  std::vector<Ref<Image>> m1Icons;
  std::vector<Ref<Text>> m1Nums;
  std::vector<Ref<Image>> m2Icons;
  std::vector<Ref<Text>> m2Nums;
  std::vector<Ref<Image>> m3Icons;
  std::vector<Ref<Text>> m3Nums;

  // The slots of the row that have both an icon and a count.
  size_t SlotCount(int row) const;
  // Without a sprite the icon is hidden.
  void SetSlot(int row, size_t slot, std::shared_ptr<Sprite> sprite, int count) const;

  // The rows' fields, under the owner's own names for them.
  template <class T>
  static void DescribeIn(ComponentFields<T>& f, RewardSlotRows T::* rows) {
    const auto bind = [&f, rows](std::string_view name, auto RewardSlotRows::* member) {
      f(
          name, [rows, member](T& owner) { return owner.*rows.*member; },
          [rows, member](T& owner, auto value) { owner.*rows.*member = std::move(value); });
    };
    bind("m1Icons", &RewardSlotRows::m1Icons);
    bind("m1Nums", &RewardSlotRows::m1Nums);
    bind("m2Icons", &RewardSlotRows::m2Icons);
    bind("m2Nums", &RewardSlotRows::m2Nums);
    bind("m3Icons", &RewardSlotRows::m3Icons);
    bind("m3Nums", &RewardSlotRows::m3Nums);
  }

 private:
  const std::vector<Ref<Image>>& Icons(int row) const;
  const std::vector<Ref<Text>>& Nums(int row) const;
};

}  // namespace jorvel
