/*
 * Moves the ring's fill towards the game's power and picks the bird's animation to match. `Update`
 * does this in each frame it gets, and asks for frames of its own only while the fill lags behind.
 * `FennickPowerStart` takes over for the length of the cheer: a flag holds `Update` off, and the
 * routine clears it and wakes the gauge at the end.
 */
#include "game/puzzle/screen/hud/puzzle_fennick_gauge.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/scene/updates.h"
#include "engine/ui/image.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/screen/hud/hud_widgets.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Define::Anime::FKGAUGE_ANIMIDX;
using enum FKGAUGE_ANIMIDX;

constexpr float kCatchUp = 0.25f;
constexpr float kSnapPower = 0.2f;
constexpr float kRestAfterCheer = 0.3f;

}  // namespace

REGISTER_COMPONENT(PuzzleFennickGauge);

void PuzzleFennickGauge::Describe(ComponentFields<PuzzleFennickGauge>& f) {
  f("mInner", &PuzzleFennickGauge::mInner);
  f("mFennickAnime", &PuzzleFennickGauge::mFennickAnime);
  f("mFennickCheerAnime", &PuzzleFennickGauge::mFennickCheerAnime);
  f("mFennickGaugeFullAnime", &PuzzleFennickGauge::mFennickGaugeFullAnime);
}

void PuzzleFennickGauge::Update() {
  // Counts as caught up with no game or during the cheer, so that a gauge standing still asks for
  // no frames.
  if (!mPG || playingCheearAnime) return FollowWhileCaughtUp(true);
  const float power = mPG->mFennickPower;
  const float gap = power - mDisplayPower;
  // Closes a quarter of the gap a frame: from 0 towards 8 it shows 2, then 3.5. Within 0.2 it
  // takes the exact power, without which the equality test below might never hold.
  mDisplayPower = std::abs(gap) > kSnapPower ? mDisplayPower + gap * kCatchUp : power;
  FollowWhileCaughtUp(mDisplayPower == power);
  const float fill = mDisplayPower / Define::Puzzle::FENNICKPOWER_THR;
  mInner->SetFillAmount(fill);
  if (fixAnimeMode) return;

  // Full goes by the real power, the other steps by the visible fill, so a fill of 0.6 gives
  // `ANIME2`.
  const bool full = power >= Define::Puzzle::FENNICKPOWER_THR;
  ChangeAnime(full ? START : fill >= 0.75f ? ANIME3 : fill >= 0.5f ? ANIME2 : ANIME1, false);
  if (full && !playedFullAnime) PlayGaugeFullAnime();
  // Falls back to false once the power drops, so the full animation plays once for each filling.
  playedFullAnime = full;
}

// The power changes only in the game's busy frames, each of which updates the gauge; only the fill's catching up needs
// frames of its own.
void PuzzleFennickGauge::FollowWhileCaughtUp(bool caughtUp) {
  // Acts only on a change, so it can be called in every frame.
  if (std::exchange(mFollowing, caughtUp) == caughtUp) return;
  caughtUp ? WatchUpdates(*this) : WakeUpdates(*this);
}

void PuzzleFennickGauge::ChangeAnime(FKGAUGE_ANIMIDX index, bool force) {
  const int request = static_cast<int>(index);
  // Reads the animator's current index but writes a separate request, so the request is repeated
  // until the index matches.
  if (force || mFennickAnime->GetInteger(Define::Anime::VARNAME_ANIMIDX) != request) {
    mFennickAnime->SetInteger(Define::Anime::VARNAME_ANIMREQUEST, request);
  }
}

void PuzzleFennickGauge::PlayGaugeFullAnime() {
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_067);
  ShowOnce(*mFennickGaugeFullAnime);
}

void PuzzleFennickGauge::FennickPowerStart() {
  // An earlier cheer must stop first, or its end would clear the flag in the middle of the new
  // one.
  mFennickPowerStartCoroutine.Stop();
  if (sceneObject().activeInHierarchy()) mFennickPowerStartCoroutine = StartRoutine(FennickPowerStartCoroutine());
}

Task<> PuzzleFennickGauge::FennickPowerStartCoroutine() {
  playingCheearAnime = true;
  ChangeAnime(START, true);
  const Completion<> cheered;
  ShowOnce(*mFennickCheerAnime, cheered);
  co_await cheered;
  co_await WaitSeconds(kRestAfterCheer);
  playingCheearAnime = false;
  // `Update` marked the gauge as caught up during the cheer, so it has to be woken to follow the
  // power again.
  FollowWhileCaughtUp(false);
}

}  // namespace jorvel
