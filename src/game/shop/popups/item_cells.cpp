/*
 * Fills item cells with a picture and a count, and flies one kind of cell to a target. The cells
 * share ShowItemIcon, which gets its sprite through a callback, so a count can stand there before
 * its picture. ItemIconGetEffect fills itself through its base and then runs Move, which ends by
 * destroying the cell and calling the caller back.
 */
#include "game/shop/popups/item_cells.h"

#include "engine/prefab/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/text/string_utils.h"
#include "game/shop/item_helper.h"

namespace jorvel {
namespace {

using Define::Item::AnyId;

constexpr float kPopSeconds = 0.25f;
constexpr float kTiltDegrees = 10;
constexpr float kTiltSeconds = 0.4f;
constexpr float kFlightSeconds = 0.75f;

}  // namespace

REGISTER_COMPONENT(RewardItem);
REGISTER_COMPONENT(ItemIcon);
REGISTER_COMPONENT(ItemIconGetEffect);

void ShowItemIcon(Ref<Image> image, AnyId item) {
  // A cell that is filled again must not show its old picture while the new one loads.
  image->SetEnabled(false);
  ItemHelper::GetIconSprite(item, Bind(image, [image](std::shared_ptr<Sprite> sprite) {
                              // The pointer is tested before the move below, which leaves it
                              // empty.
                              image->SetEnabled(sprite != nullptr);
                              image->SetSprite(std::move(sprite));
                            }));
}

void RewardItem::Describe(ComponentFields<RewardItem>& f) {
  f("mIcon", &RewardItem::mIcon);
  f("mText", &RewardItem::mText);
}

void RewardItem::SetData(AnyId item, int count) {
  mText->SetText(StringUtils::TimesText(count));
  ShowItemIcon(mIcon, item);
}

void ItemIcon::Describe(ComponentFields<ItemIcon>& f) {
  f("mIcon", &ItemIcon::mIcon);
  f("mNumText", &ItemIcon::mNumText);
}

void ItemIcon::SetData(AnyId item, int count) {
  ShowItemIcon(mIcon, item);
  // A count of zero or less hides the number too.
  mNumText->sceneObject().SetActive(count > 1);
  mNumText->SetText(StringUtils::TimesText(count));
}

void ItemIconGetEffect::Describe(ComponentFields<ItemIconGetEffect>& f) {
  f.Base<ItemIcon>();
  f("mCanvasGroup", &ItemIconGetEffect::mCanvasGroup);
}

void ItemIconGetEffect::SetData(AnyId item, int count, Vector3 target, float delay, Callback<> finished) {
  // The longer SetData hides the inherited one, so the base has to be named here.
  ItemIcon::SetData(item, count);
  StartRoutine(Move(target, delay, std::move(finished)));
}

// Takes 1.25 seconds plus `delay`: 0.25 to pop in, the wait, 0.75 of flight and 0.25 to fade. With
// a delay of 0.5, `finished` runs after about 1.75 seconds.
Task<> ItemIconGetEffect::Move(Vector3 target, float delay, Callback<> finished) {
  transform().SetLocalScale({0, 0, 1});
  co_await transform().TweenScale(1, kPopSeconds).Ease(Ease::OutBack);

  const Ref<Transform> icon = mIcon->transform();
  // Only the icon turns, while scale and flight act on the whole cell. It tilts from rest to -10
  // degrees first, so that the endless swing runs evenly between -10 and 10.
  icon->TweenLocalRotate({0, 0, -kTiltDegrees}, kTiltSeconds).OnComplete([icon] {
    icon->TweenLocalRotate({0, 0, kTiltDegrees}, kTiltSeconds)
        .Ease(Ease::InOutSine)
        .Loops(Tween::kForever, LoopType::Yoyo);
  });
  co_await WaitSeconds(delay);

  transform().TweenPunchScale({1.5f, 1.5f, 1}, kFlightSeconds, 1, 1);
  co_await transform().TweenMove(target, kFlightSeconds).Ease(Ease::OutSine);

  // The swing has no end of its own and would keep turning the icon against the tween back to
  // zero.
  Tweens::Of(*icon).Kill();
  icon->TweenLocalRotate({0, 0, 0}, kPopSeconds);
  co_await mCanvasGroup->TweenFade(0, kPopSeconds);
  sceneObject().Destroy();
  finished();
}

}  // namespace jorvel
