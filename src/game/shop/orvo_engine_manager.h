// The puzzle assist that a special offer can switch on: after a run of losses, one stage favours one colour.
#pragma once

#include "game/core/lifetime/singleton_component.h"
#include "game/puzzle/puzzle_kinds.h"

namespace jorvel {

class OrvoEngineManager : public SingletonComponent<OrvoEngineManager> {
 public:
  // Takes the most urgent assist whose offer is running. The city calls it each time it opens.
  void UpdateEngineSetting();

  // For each stage that is built.
  void InitEngine() {
    if (!mNo1Enable) return;
    mNo1CheckClearKindNum = 0;
    mNo1TargetPODeciceded = false;
  }

  bool IsInitilized = false;
  bool mNo1Enable = false;
  // The losses in a row after which it acts, and the seconds that must have passed since it last did.
  int mNo1LoseCountThr = 5;
  double mNo1Interval = 172800;
  // The favoured colour's weight in the refill.
  int mNo1Ratio = 40;

  // In the current stage.
  bool mNo1Executing = false;
  bool mNo1TargetPODeciceded = false;
  Define::Puzzle::PO_KIND mNo1TargetPOKind{};
  // The goals that were met when it last looked.
  int mNo1CheckClearKindNum = -1;

 private:
  void Start() override;
};

}  // namespace jorvel
