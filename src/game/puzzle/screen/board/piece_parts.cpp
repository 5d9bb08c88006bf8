/*
 * Takes loose parts off a piece and sends them away with tweens, either one at a time or all
 * together with their holder. The part taken hops up, flies to the goal for its kind if the board
 * has one, shrinks and destroys itself, while the parts left behind shake. When all go, the
 * emptied container is tossed up by a free fall that runs as a routine and ends by destroying the
 * object. Whatever leaves is first moved under the board's pieces, so Init must have given the
 * holder its board before anything is crushed.
 */
#include "game/puzzle/screen/board/piece_parts.h"

#include "engine/prefab/fields.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/random.h"
#include "engine/tween/tween.h"
#include "game/flow/game_main.h"
#include "game/puzzle/screen/board/puzzle_board_view.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

void ShakeStop(Transform& part) { Tweens::Of(part).Kill(true); }

void Shake(Transform& part) {
  constexpr float kStrength = 7.5f;
  // Ends an earlier shake first, so that two quick crushes do not leave two shakes pulling at one
  // part.
  ShakeStop(part);
  part.TweenShakePosition({kStrength, kStrength, 0}, 0.5f);
  part.TweenShakeRotation({0, 0, kStrength}, 0.5f);
}

}  // namespace

REGISTER_COMPONENT(PuzzleFreeFallEffect);
REGISTER_COMPONENT(PuzzleBananaParent);
REGISTER_COMPONENT(PuzzleBottoleParent);

void PuzzleFreeFallEffect::Describe(ComponentFields<PuzzleFreeFallEffect>& f) {
  f("mStartXBottom", &PuzzleFreeFallEffect::mStartXBottom);
  f("mStartXRandomRangeMin", &PuzzleFreeFallEffect::mStartXRandomRangeMin);
  f("mStartXRandomRangeMax", &PuzzleFreeFallEffect::mStartXRandomRangeMax);
  f("mStartYBottom", &PuzzleFreeFallEffect::mStartYBottom);
  f("mStartYRandomRangeMin", &PuzzleFreeFallEffect::mStartYRandomRangeMin);
  f("mStartYRandomRangeMax", &PuzzleFreeFallEffect::mStartYRandomRangeMax);
  f("mStartRotZBottom", &PuzzleFreeFallEffect::mStartRotZBottom);
  f("mStartRotZRandomRangeMin", &PuzzleFreeFallEffect::mStartRotZRandomRangeMin);
  f("mStartRotZRandomRangeMax", &PuzzleFreeFallEffect::mStartRotZRandomRangeMax);
  f("mDestroyTimer", &PuzzleFreeFallEffect::mDestroyTimer);
  f("mGravity", &PuzzleFreeFallEffect::mGravity);
}

// Each launch is a fixed base plus a random share. With the default values that is up to 15 to
// either side, 50 to 100 upwards, and a spin of up to 20 degrees either way.
void PuzzleFreeFallEffect::FallStart() {
  const Vector3 speed{mStartXBottom + EngineRandom::Range(mStartXRandomRangeMin, mStartXRandomRangeMax),
                      mStartYBottom + EngineRandom::Range(mStartYRandomRangeMin, mStartYRandomRangeMax), 0};
  StartRoutine(Fall(speed, mStartRotZBottom + EngineRandom::Range(mStartRotZRandomRangeMin, mStartRotZRandomRangeMax)));
}

Task<> PuzzleFreeFallEffect::Fall(Vector3 speed, float spin) {
  for (float time = 0; time < mDestroyTimer; time += Time::deltaTime()) {
    const float frames = Time::deltaTime() / Define::Puzzle::kReferenceFrame;
    // Gravity is taken off before the move. With a speed of 50 and a gravity of 10, frames of
    // reference length move the object by 40, 30, 20, 10, 0 and then downwards.
    speed.y -= mGravity * frames;
    transform().SetLocalPosition(transform().localPosition() + speed * frames);
    transform().Rotate({0, 0, spin * frames});
    co_await NextFrame();
  }
  sceneObject().Destroy();
}

// Binds the members of the shared base under this holder's own field names, so those strings must
// match the prefab's data and not the members.
void PuzzleBananaParent::Describe(ComponentFields<PuzzleBananaParent>& f) {
  f("mBananas", &PuzzleBananaParent::mParts);
  f("mBananaStand", &PuzzleBananaParent::mContainer);
}

void PuzzleBottoleParent::Describe(ComponentFields<PuzzleBottoleParent>& f) {
  f("mBottoles", &PuzzleBottoleParent::mParts);
  f("mCup", &PuzzleBottoleParent::mContainer);
}

void PiecePartHolder::SetPartSprite(size_t index, std::shared_ptr<Sprite> sprite) {
  // An index out of range throws here, whereas Crush ignores one.
  mParts.at(index)->SetSprite(std::move(sprite));
}

void PiecePartHolder::Crush(int index) {
  if (index < 0 || index >= std::ssize(mParts)) return;
  MakePointEffect(*mParts[index]);
  // Later parts move down by one, so calling Crush(0) repeatedly takes them in order.
  mParts.erase(mParts.begin() + index);
  for (const Ref<SpriteRenderer>& part : mParts) Shake(part->transform());
}

void PiecePartHolder::AllCrush() {
  // The list is emptied before the flights begin, and the container is let go below, so a second
  // call finds nothing to do.
  for (const Ref<SpriteRenderer>& part : std::exchange(mParts, {})) MakePointEffect(*part);
  if (!mContainer) return;
  mContainer->transform().SetParent(mBoard->Pieces());
  mContainer->GetComponent<SpriteRenderer>()->SetSortingOrder(PuzzleBoardView::kOverHudOrder);
  std::exchange(mContainer, nullptr)->FallStart();
}

void PiecePartHolder::MakePointEffect(SpriteRenderer& part) {
  if (GameMain::Instance().PuzzleSkip) return;
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_078);
  Transform& body = part.transform();
  // The shake must end before the position is read, or the hop would start from a displaced spot.
  ShakeStop(body);
  const std::optional<Vector3> goal = mBoard->GoalPosition(mGoal);
  Sequence flight(&body);
  body.SetParent(mBoard->Pieces());
  part.SetSortingOrder(PuzzleBoardView::kOverHudOrder);
  // Added to the local position under the new parent, so the part has to change parents before
  // this.
  const Vector3 hop(EngineRandom::Range(-100, 100), 80, 0);
  flight.Append(body.TweenLocalJump(body.localPosition() + hop, 20, 1, 0.4f));
  if (goal) {
    // The punch runs alongside the flight. With a goal the whole takes 0.4 + 0.6 + 0.25 = 1.25
    // seconds, without one 0.65.
    flight.Append(body.TweenLocalMove(*goal, 0.6f).Ease(Ease::OutSine))
        .Join(body.TweenPunchScale({1.25f, 1.25f, 1}, 0.6f, 1, 1));
  }
  flight.Append(body.TweenScale(0, 0.25f)).OnComplete([&body] { body.sceneObject().Destroy(); });
}

}  // namespace jorvel
