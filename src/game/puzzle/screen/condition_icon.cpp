/*
 * Draws one goal's picture and count, and marks the goal when it is met. A falling count and a new
 * check mark share one motion: the target jumps to a larger scale and shrinks back to 1. The
 * sparkle hangs on the end of the mark's motion, so it follows the stamp.
 */
#include "game/puzzle/screen/condition_icon.h"

#include "engine/prefab/fields.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace jorvel {
namespace {

constexpr float kCountSwell = 1.3f;
constexpr float kStampSwell = 3.3f;

// Running tweens are killed first, so a second swell within the half second starts anew and does
// not fight the first over the scale.
Tween ShrinkFrom(Transform& target, float scale) {
  Tweens::Of(target).Kill();
  target.SetLocalScale({scale, scale, 1});
  return target.TweenScale(1, 0.5f);
}

}  // namespace

REGISTER_COMPONENT(ConditionIcon);
REGISTER_COMPONENT(PuzzleConditionIcon);

void ConditionIcon::Describe(ComponentFields<ConditionIcon>& f) {
  f("mIcon", &ConditionIcon::mIcon);
  f("mNumText", &ConditionIcon::mNumText);
}

void ConditionIcon::SetValue(int value) {
  // mNum starts at 0, so a first count of 12 does not swell, while 12 to 11 does.
  if (value < mNum) ShrinkFrom(transform(), kCountSwell);
  mNum = value;
  mNumText->SetText(std::to_string(value));
}

void ConditionIcon::SetAllStr() { mNumText->SetText(std::string(STR_ALL)); }

void ConditionIcon::SetSprite(const std::shared_ptr<Sprite>& sprite) {
  // The width is read before the first resize and kept, so later sprites are all fitted to the
  // same one. With a width of 80, a 160 by 120 sprite is scaled by 0.5 to 80 by 60.
  if (!mDefaultSize) mDefaultSize = mIcon->transform().sizeDelta();
  mIcon->SetSprite(sprite);
  if (sprite) mIcon->transform().SetSizeDelta(sprite->size() * (mDefaultSize->x / sprite->size().x));
}

void PuzzleConditionIcon::Describe(ComponentFields<PuzzleConditionIcon>& f) {
  f.Base<ConditionIcon>();
  f("mCheck", &PuzzleConditionIcon::mCheck).Optional();
  f("mPS", &PuzzleConditionIcon::mPS).Optional();
}

void PuzzleConditionIcon::SetCheckMark(bool shown) {
  if (!mCheck) return;
  // This has to be tested before SetActive below. A mark already up is not stamped again when the
  // same state is set twice.
  if (shown && !mCheck->activeSelf()) {
    ShrinkFrom(mCheck->transform(), kStampSwell).OnComplete(Bind(this, [this] { Sparkle(); }));
  }
  mCheck->SetActive(shown);
}

void PuzzleConditionIcon::ShowCheckMark(bool shown) {
  if (mCheck) mCheck->SetActive(shown);
}

void PuzzleConditionIcon::Sparkle() {
  if (!mPS) return;
  mPS->sceneObject().SetActive(true);
  mPS->Restart();
}

}  // namespace jorvel
