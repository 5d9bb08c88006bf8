// A light that runs along a gravity line, to show which way pieces will flow, and then goes dark. A resting board sends
// its lights every few seconds, so a light that has gone dark is kept and sent again: it allocates nothing then.
#pragma once

#include <climits>

#include "engine/scene/scene_object.h"
#include "game/puzzle/board/gravity_lines.h"

namespace jorvel {

class ParticleSystem;

class PuzzleGravityEffect : public Component {
 public:
  // Shows the light and sends it off. `finished` is called once it has gone dark, or when it is destroyed before.
  void StartEffect(const GravityLine& line, int sortingOrder, Callback<> finished);
  // Stops shining, and goes dark once its trail has faded.
  void PutOut();
  // Shining, or its trail still fading: not to be sent again yet.
  bool IsBusy() const { return mBusy; }

 private:
  void Update() override;
  void OnDestroy() override { std::exchange(mFinishCallback, {})(); }
  // The next straight run, from one turn to the next; false at the line's end.
  bool NextRun();

  Callback<> mFinishCallback;
  // Its own and its children's, found once.
  std::vector<Ref<ParticleSystem>> mParticles;
  // Seconds for each cell.
  float mUnitTime = 0.2f;
  int mSortingOrder = INT_MIN;
  bool mBusy = false;

  GravityLine mLine;
  size_t mRunEnd = 0;
  Vector3 mRunFrom{};
  Vector3 mRunTo{};
  float mRunSeconds = 0;
  float mRunElapsed = 0;
  // After the line's end.
  bool mFading = false;
  float mFadeLeft = 0;
};

}  // namespace jorvel
