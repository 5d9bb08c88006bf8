/*
 * Plays a reward in steps on one slot, with every movement a tween on the icon's or the count's
 * own transform. ShowIcon has to come before the other two, as it alone switches the slot's object
 * on. Clear hides it all again for the next use.
 */
#include "game/puzzle/screen/results/win_reward_slot.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/holders/custom_curves.h"
#include "game/core/extensions.h"
#include "game/core/text/string_utils.h"
#include "game/flow/game_main.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

constexpr float kHopSeconds = 0.25f;
constexpr float kBounceSeconds = 0.05f;

Tween UpAndDown(Transform& object, float height, float seconds) {
  // The second loop runs back down, so the whole movement lasts twice `seconds`: 0.5 s for a hop.
  // Without the shared curves the tween keeps its default ease.
  const Tween tween = object.TweenLocalMoveY(height, seconds).Loops(2, LoopType::Yoyo);
  const auto& curves = GameMain::Statics().mCustomCurves;
  return curves ? tween.Ease(curves->mCurvesDict.at(CustomCurves::KIND::PUZZLE_SCORE_STAR_GET).Curve) : tween;
}

// Lands with a bounce a tenth as high.
void Hop(Transform& object, float height) {
  // A hop cut short would leave the object in mid-air, and the next would take that height as its
  // ground. So the old tweens go first and y returns to 0.
  Tweens::Of(object).Kill();
  object.SetLocalPosition({object.localPosition().x, 0, 0});
  UpAndDown(object, height, kHopSeconds).OnComplete(Bind(&object, [&object, height] {
    UpAndDown(object, height / 10, kBounceSeconds);
  }));
}

}  // namespace

REGISTER_COMPONENT(WinRewardSlot);

void WinRewardSlot::Describe(ComponentFields<WinRewardSlot>& f) {
  f("mImage", &WinRewardSlot::mImage);
  f("mText", &WinRewardSlot::mText);
  f("mEffectEmmiter", &WinRewardSlot::mEffectEmmiter);
  f("mDoubleup", &WinRewardSlot::mDoubleup);
}

void WinRewardSlot::Clear() {
  // Completed rather than killed, so that the icon's turn reaches its end and does not leave it
  // tilted.
  Tweens::Of(mImage->transform()).Complete();
  SafeSetActive(mText, false);
  SafeSetActive(mDoubleup, false);
  sceneObject().SetActive(false);
}

void WinRewardSlot::ShowIcon(std::shared_ptr<Sprite> icon) {
  mImage->SetSprite(std::move(icon));
  sceneObject().SetActive(true);
  Hop(mImage->transform(), 100);
  // Two relative half turns add up to a full circle in 0.5 s, as long as the hop, and leave the
  // icon upright. It starts after Hop, which kills the tweens already on this transform.
  mImage->transform().TweenLocalRotate({0, 0, 180}, kHopSeconds).Relative().Loops(2, LoopType::Incremental);
}

void WinRewardSlot::ShowCount(int count) {
  mText->SetText(StringUtils::TimesText(count));
  SafeSetActive(mText, true);
  Hop(mText->transform(), 50);
}

void WinRewardSlot::ShowDoubled(Callback<> stamped) {
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_003, {.port = Define::Jorvel::Port::SE4});
  SafeSetActive(mDoubleup, true);
  mDoubleup->Play("PuzzleWinPopup_x2Bonus", 0);
  mDoubleup->GetComponent<AnimationEvents>()->mOnAnimationEvent1 = [stamped](SceneObject&) {
    SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_019, {.port = Define::Jorvel::Port::SE4});
    stamped();
  };
}

}  // namespace jorvel
