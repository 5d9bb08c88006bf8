// A light that runs along a gravity line, to show which way pieces will flow, and then removes itself.
#pragma once

#include "engine/scene/scene_object.h"
#include "game/puzzle/board/gravity_lines.h"

namespace jorvel {

class PuzzleGravityEffect : public Component {
 public:
  // `finished` is called when the light is destroyed, for whatever reason.
  void StartEffect(GravityLine line, int sortingOrder, Callback<> finished);
  // Stops shining, and goes once its trail has faded.
  void ClearAndDestroy();

 private:
  void OnDestroy() override { mFinishCallback(); }
  Task<> Move(GravityLine line);

  Callback<> mFinishCallback;
  // Seconds for each cell.
  float mUnitTime = 0.2f;
};

}  // namespace jorvel
