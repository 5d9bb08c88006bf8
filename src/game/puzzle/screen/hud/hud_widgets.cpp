/*
 * Plays the HUD's short presentations: notices, the taken boosters, bonus moves and thrown
 * sprites. Each public call sets up its objects, then leaves the rest to an animation event, a
 * routine or a tween, and returns before the show is over. Where a caller has to wait, it passes a
 * callback that runs at the end. Thrown copies and the flying number destroy themselves, while
 * notices are only hidden and can be shown again.
 */
#include "game/puzzle/screen/hud/hud_widgets.h"

#include <numbers>

#include "engine/async/completion.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite.h"
#include "engine/tween/value_tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shop/item_helper.h"
#include "game/ui/animation/animation_events.h"

namespace jorvel {
namespace {

// Start, scale and rotation are read here, once, so the item must already have its final parent,
// and `target` is local to that parent.
void Throw(Ref<Transform> item, Vector3 target, float seconds, int width, float spin, Callback<> arrived) {
  const auto place = [=, start = item->localPosition(), scale = item->localScale(),
                      turn = item->localRotation()](float share) {
    // The bow is 0 at both ends and 1 halfway. From x 0 to x 200 with a width of 100, the item is
    // at x 200 halfway, 100 of it from the bow, and at 1.5 times its size. A negative width bows
    // the other way.
    const float bow = std::sin(share * std::numbers::pi_v<float>);
    item->SetLocalPosition(start + (target - start) * share + Vector3(bow * static_cast<float>(width), 0, 0));
    // `spin` is in degrees a second, so the whole turn is `spin * seconds`: 540 over half a second
    // makes 270 degrees.
    item->SetLocalRotation(turn * FromEuler({0, 0, spin * seconds * share}));
    item->SetLocalScale(scale * (1 + bow / 2));
  };
  // Linear, because the bow already shapes the path; another ease would distort it in time.
  TweenValue(&*item, 0.0f, 1.0f, seconds, place).Ease(Ease::Linear).OnComplete([item, arrived] {
    item->sceneObject().Destroy();
    arrived();
  });
}

}  // namespace

REGISTER_COMPONENT(NoticeUseBooster);
REGISTER_COMPONENT(MovesGetEffect);
REGISTER_COMPONENT(MovieBonusEffect);
REGISTER_COMPONENT(SpriteShoot);

void ShowOnce(AnimationEvents& notice, Callback<> finished, Callback<> firstEvent) {
  // Switching the object off and on is what restarts an animation that is still running.
  notice.sceneObject().SetActive(false);
  notice.sceneObject().SetActive(true);
  notice.mOnAnimationEvent1 = [firstEvent](SceneObject&) { firstEvent(); };
  notice.mOnAnimationFinish = [finished](SceneObject& object) {
    // Hidden before `finished` runs, so a callback that shows the same notice again is not undone.
    object.SetActive(false);
    finished();
  };
}

void NoticeUseBooster::Describe(ComponentFields<NoticeUseBooster>& f) {
  f("mBase", &NoticeUseBooster::mBase);
  f("mDoubleup", &NoticeUseBooster::mDoubleup);
  f("mIcons", &NoticeUseBooster::mIcons);
}

void NoticeUseBooster::Play(bool doubleUp, std::vector<Define::Item::Id> items) {
  // The base stays hidden while the pictures load; `Show` turns it on as its last step.
  mBase->SetActive(false);
  mDoubleup->SetActive(doubleUp);
  StartRoutine(Show(std::move(items)));
}

Task<> NoticeUseBooster::Show(std::vector<Define::Item::Id> items) {
  for (size_t i = 0; i < mIcons.size(); ++i) {
    mIcons[i]->sceneObject().SetActive(i < items.size());
    // Goes on rather than stops, so all icons left over are hidden: with three icons and two
    // items, the third goes. Items beyond the number of icons are not shown.
    if (i >= items.size()) continue;
    const Completion<std::shared_ptr<Sprite>> picture;
    ItemHelper::GetIconSprite(items[i], Callback<std::shared_ptr<Sprite>>(picture));
    // The pictures are fetched one after another, each awaited before the next is asked for, so
    // one that never comes keeps the notice hidden.
    mIcons[i]->SetSprite(co_await picture);
  }
  mBase->SetActive(true);
}

void MovesGetEffect::Describe(ComponentFields<MovesGetEffect>& f) { f("mNumText", &MovesGetEffect::mNumText); }

void MovesGetEffect::SetData(int moves, Vector3 target, float delay, Callback<> arrived) {
  mNumText->SetText("+" + std::to_string(moves));
  StartRoutine(Fly(target, delay, std::move(arrived)));
}

Task<> MovesGetEffect::Fly(Vector3 target, float delay, Callback<> arrived) {
  constexpr float kAppearSeconds = 0.5f;
  constexpr float kFlightSeconds = 0.75f;
  transform().SetLocalScale({0, 0, 1});
  // Runs beside the scaling below and takes as long, so awaiting the scaling alone covers both.
  // The shrinking and the move further down are paired the same way. With a delay of 0.25 the
  // number arrives after 0.5 + 0.25 + 0.75 = 1.5 seconds.
  transform().TweenLocalRotate({0, 0, -720}, kAppearSeconds, RotateMode::Full);
  co_await transform().TweenScale(1.5f, kAppearSeconds).Ease(Ease::OutBack);
  co_await WaitSeconds(delay);
  transform().TweenScale(0.5f, kFlightSeconds).Ease(Ease::OutSine);
  co_await transform().TweenMove(target, kFlightSeconds).Ease(Ease::OutSine);
  // Called before the object goes, since this routine belongs to the object it destroys.
  arrived();
  sceneObject().Destroy();
}

void MovieBonusEffect::Describe(ComponentFields<MovieBonusEffect>& f) {
  f("mBombImages", &MovieBonusEffect::mBombImages);
  f("mMissileImages", &MovieBonusEffect::mMissileImages);
}

void MovieBonusEffect::SetData(Define::Ad::PUZZLE_PRE_MOVIE_BONUSKIND kind) {
  using enum Define::Ad::PUZZLE_PRE_MOVIE_BONUSKIND;
  // Both lists are written on each call, so a kind that is neither of the two hides all the
  // images.
  for (const auto& image : mBombImages) image->SetActive(kind == BOMB);
  for (const auto& image : mMissileImages) image->SetActive(kind == MISSILE);
}

void SpriteShoot::Describe(ComponentFields<SpriteShoot>& f) {
  f("Sprite", &SpriteShoot::mSprite);
  f("Size", &SpriteShoot::Size);
}

Ref<Transform> SpriteShoot::MakeItem() {
  const Ref<SceneObject> object = SceneObject::Create("ShootItem");
  Transform& item = object->transform();
  // The copy is a sibling of the shooter, which is why the shooter's local position, rotation and
  // scale can be copied unchanged.
  item.SetParent(transform().parent(), false);
  item.SetSizeDelta(Size);
  item.SetLocalPosition(transform().localPosition());
  item.SetLocalRotation(transform().localRotation());
  item.SetLocalScale(transform().localScale());
  object->AddComponent<Image>()->SetSprite(mSprite);
  return item;
}

void SpriteShoot::Shoot(Vector3 target, float seconds, int width, Callback<> arrived) {
  Throw(MakeItem(), target, seconds, width, rotatePower, std::move(arrived));
}

void SpriteShoot::ShootUIRoot(Vector3 target, float seconds, int width, Callback<> arrived) {
  const Ref<Transform> item = MakeItem();
  // Must come before `Throw`, which reads the start from the local position; the target is
  // therefore in the front canvas's units.
  item->SetParent(SceneObject::Find("UI Root/FrontCanvas")->transform());
  Throw(item, target, seconds, width, 0, std::move(arrived));
}

}  // namespace jorvel
