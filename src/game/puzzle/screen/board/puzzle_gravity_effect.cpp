/*
 * Moves a light along the cells of a gravity line, one straight run at a time, then stops its
 * particles and hides it a second later. Update interpolates along the current run and asks
 * NextRun for another at its end, turning to PutOut when there is none.
 */
#include "game/puzzle/screen/board/puzzle_gravity_effect.h"

#include "engine/prefab/fields.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/time.h"
#include "game/ui/effects/render_util.h"

namespace jorvel {
namespace {

constexpr float kTrailSeconds = 1;

}  // namespace

REGISTER_COMPONENT(PuzzleGravityEffect);

void PuzzleGravityEffect::StartEffect(const GravityLine& line, int sortingOrder, Callback<> finished) {
  mFinishCallback = std::move(finished);
  if (std::exchange(mSortingOrder, sortingOrder) != sortingOrder)
    RenderUtil::SetMinOrderInLayer(sceneObject(), sortingOrder);
  // Assigned over the last line, whose room it reuses.
  mLine = line;
  mRunEnd = 0;
  mFading = false;
  mBusy = true;
  if (!mLine.empty()) transform().SetLocalPosition(PuzzleBoard::GetDefaultCoords(mLine.front().pos));
  // A light sent again went dark; shown again, its particles start afresh.
  sceneObject().SetActive(true);
  if (mParticles.empty()) mParticles = GetComponentsInChildren<ParticleSystem>();
  if (!NextRun()) PutOut();
}

// In straight runs, from one turn to the next.
bool PuzzleGravityEffect::NextRun() {
  const size_t from = mRunEnd;
  // With five cells heading down, down, right, right, right, the first run goes from cell 0 to 2
  // in 0.4 seconds and the second from 2 to 4. A line of one cell or none has no run, so its light
  // fades at once.
  size_t to = from + 1;
  while (to < mLine.size() && mLine[to].grvdir == mLine[from].grvdir && to + 1 < mLine.size()) ++to;
  if (to >= mLine.size()) return false;
  mRunEnd = to;
  mRunFrom = transform().localPosition();
  mRunTo = PuzzleBoard::GetDefaultCoords(mLine[to].pos);
  mRunSeconds = mUnitTime * static_cast<float>(to - from);
  mRunElapsed = 0;
  return true;
}

void PuzzleGravityEffect::Update() {
  if (!mBusy) return;
  if (mFading) {
    mFadeLeft -= Time::deltaTime();
    if (mFadeLeft > 0) return;
    mBusy = false;
    sceneObject().SetActive(false);
    // Emptied before it is called, so the callback can start the light again with a new one, and
    // OnDestroy does not call it twice.
    return std::exchange(mFinishCallback, {})();
  }
  mRunElapsed += Time::deltaTime();
  const float done = mRunSeconds > 0 ? std::min(mRunElapsed / mRunSeconds, 1.0f) : 1.0f;
  transform().SetLocalPosition(mRunFrom + (mRunTo - mRunFrom) * done);
  if (done >= 1 && !NextRun()) PutOut();
}

void PuzzleGravityEffect::PutOut() {
  if (mFading) return;
  for (const Ref<ParticleSystem>& particles : mParticles) particles->Stop(false);
  mFading = true;
  mFadeLeft = kTrailSeconds;
}

}  // namespace jorvel
