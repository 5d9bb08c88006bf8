/*
 * Moves the pieces of a gain effect. The spin runs in each update, while bouncing and gliding are
 * coroutines that replace one another through `mCoroutine`. The final flight ends both the
 * coroutine and any tween, then starts its own tweens and a timer that reports the landing.
 */
#include "game/ui/gain/fly_models.h"

#include "engine/prefab/fields.h"
#include "game/flow/game_main.h"

namespace jorvel {
namespace {

constexpr Vector3 kSpin{0, 20, 0};
constexpr float kHoverHeight = 10;

}  // namespace

REGISTER_COMPONENT(CoinModel);
REGISTER_COMPONENT(HeartModel);
REGISTER_COMPONENT(StarModel);

void FlyModel::Update() {
  transform().SetLocalEulerAngles(transform().localEulerAngles() + kSpin * GameMain::FrameDeltaMul());
}

void FlyModel::SetMotion(Task<> motion) {
  mCoroutine.Stop();
  mCoroutine = StartRoutine(std::move(motion));
}

void FlyModel::SetBound(Vector3 velocity, float groundPosition) { SetMotion(BoundCoroutine(velocity, groundPosition)); }

Task<> FlyModel::BoundCoroutine(Vector3 velocity, float groundPosition) {
  for (;; co_await NextFrame()) {
    velocity += Grv * GameMain::Instance().PuzzleFrameDeltaMul;
    Vector3 position = transform().localPosition() + velocity * GameMain::FrameDeltaMul();
    // The piece is put back on the ground, so it cannot sink. A velocity of (4, -10, 0) becomes
    // (2, 5, 0), and each bounce is lower and shorter than the one before.
    if (position.y < groundPosition) {
      position.y = groundPosition;
      velocity = {velocity.x / 2, std::abs(velocity.y / 2), velocity.z};
    }
    transform().SetLocalPosition(position);
  }
}

void FlyModel::SetMove(Vector2 target, float seconds, Callback<FlyModel&> finished) {
  mFinishcb = std::move(finished);
  mCoroutine.Stop();
  // The endless hover tween outlives the coroutine that started it, so stopping the coroutine is
  // not enough: it would go on pulling at the height during the flight.
  Tweens::Of(transform()).Kill();
  transform().TweenMove({target, transform().position().z}, seconds).Ease(Ease::OutSine);
  transform().TweenScale(transform().localScale() / 2.0f, seconds).Ease(Ease::OutSine);
  // The timer lasts as long as the tweens, so the callback comes at about the time the piece
  // reaches its target.
  StartRoutine(MoveWaitCoroutine(seconds));
}

Task<> FlyModel::MoveWaitCoroutine(float seconds) {
  co_await WaitSeconds(seconds);
  mFinishcb(*this);
}

Task<> HoveringModel::BirthMoveCoroutine(Vector3 target) {
  co_await transform().TweenLocalMove(target, mMoveSeconds).Ease(Ease::OutSine);
  transform()
      .TweenLocalMoveY(kHoverHeight, mHoverSeconds)
      .Relative()
      .Ease(Ease::OutSine)
      .Loops(Tween::kForever, LoopType::Yoyo);
}

}  // namespace jorvel
