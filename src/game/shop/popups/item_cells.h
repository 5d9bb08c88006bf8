// Small pieces that show an item with its count.
#pragma once

#include "engine/scene/scene_object.h"
#include "game/shop/item_ids.h"

namespace jorvel {

class CanvasGroup;
class Image;
class Text;

// The image is hidden until its picture has loaded, and stays so when the item has none.
void ShowItemIcon(Ref<Image> image, Define::Item::AnyId item);

// A reward of a stage.
class RewardItem : public Component {
 public:
  void SetData(Define::Item::AnyId item, int count);

  static void Describe(ComponentFields<RewardItem>& f);

 private:
  Ref<Image> mIcon;
  Ref<Text> mText;
};

// The prefabs ItemIcon and ItemIconL. A count of one is not shown.
class ItemIcon : public Component {
 public:
  void SetData(Define::Item::AnyId item, int count);

  static void Describe(ComponentFields<ItemIcon>& f);

 protected:
  Ref<Image> mIcon;

 private:
  Ref<Text> mNumText;
};

// Pops in where it was made, wobbles for `delay` seconds, flies to a world position and destroys itself.
class ItemIconGetEffect : public ItemIcon {
 public:
  void SetData(Define::Item::AnyId item, int count, Vector3 target, float delay, Callback<> finished);

  static void Describe(ComponentFields<ItemIconGetEffect>& f);

 private:
  Task<> Move(Vector3 target, float delay, Callback<> finished);

  Ref<CanvasGroup> mCanvasGroup;
};

}  // namespace jorvel
