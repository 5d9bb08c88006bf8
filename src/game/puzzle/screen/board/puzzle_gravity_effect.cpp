#include "game/puzzle/screen/board/puzzle_gravity_effect.h"

#include "engine/prefab/fields.h"
#include "engine/render/particles/particle_system.h"
#include "engine/tween/tween.h"
#include "game/ui/effects/render_util.h"

namespace jorvel {
namespace {

constexpr float kTrailSeconds = 1;

}  // namespace

REGISTER_COMPONENT(PuzzleGravityEffect);

void PuzzleGravityEffect::StartEffect(GravityLine line, int sortingOrder, Callback<> finished) {
  mFinishCallback = std::move(finished);
  RenderUtil::SetMinOrderInLayer(sceneObject(), sortingOrder);
  StartRoutine(Move(std::move(line)));
}

// In straight runs, from one turn to the next.
Task<> PuzzleGravityEffect::Move(GravityLine line) {
  if (!line.empty()) transform().SetLocalPosition(PuzzleBoard::GetDefaultCoords(line.front().pos));
  for (size_t from = 0, to = 1; to < line.size(); ++to) {
    if (line[to].grvdir == line[from].grvdir && to + 1 < line.size()) continue;
    const float seconds = mUnitTime * static_cast<float>(to - std::exchange(from, to));
    co_await transform().TweenLocalMove(PuzzleBoard::GetDefaultCoords(line[to].pos), seconds).Ease(Ease::Linear);
  }
  ClearAndDestroy();
}

void PuzzleGravityEffect::ClearAndDestroy() {
  if (const auto light = GetComponentInChildren<ParticleSystem>()) light->Stop();
  DelayedCall(this, kTrailSeconds, [this] { sceneObject().Destroy(); });
}

}  // namespace jorvel
