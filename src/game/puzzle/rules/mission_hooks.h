// What missions can watch in a play. A count is that of one model step, and is never 0.
#pragma once

#include "engine/async/event.h"
#include "game/puzzle/puzzle_define.h"

namespace jorvel {

// Missions register with `Add`, after `ClearActions_Mission`, whenever a stage is built.
struct MissionHooks {
  using Count = Event<int>;

  Event<> OnMissionChangePlay;
  Event<> OnMissionChangeFirstClear;
  // As the win is clinched, with the score so far and the moves left.
  Event<int, int> OnClear;
  // Once the bonus that follows the clinch has raised the score: with the score at the clinch, and the final one.
  Event<int, int> OnClearScoreRaised;
  Event<int, int> OnChanceClear;

  Define::Puzzle::ByKind<Count> OnMissionChangeCrushPuzzelObjectNum_Kind;
  EnumArray<PO_FORM, Count> OnMissionChangeCrushPuzzelObjectNum_Form;
  Count OnChangeCrushPuzzelObjectNum_All;
  Count OnMissionChangeCrushPuzzelObjectNum_Missile;
  Count OnMissionChangeCrushPuzzelObjectNum_RirivoBall;
  Count OnMissionChangeCrushPuzzelObjectNum_Crayon;
  Count OnMissionChangeCrushPuzzelObjectNum_ColorWoodbox;
  Count OnMissionChangeCrushPuzzelObjectNum_ColorJamCookie;
  // Dolls that were brought down.
  Count OnMissionChangeCrushPuzzelObjectNum_Fall;

  Define::Puzzle::ByKind<Count> OnMissionChangeMakeSPPuzzelObjectNum_Kind;
  EnumArray<PO_FORM, Count> OnMissionChangeMakeSPPuzzelObjectNum_Form;
  Count OnMissionChangeMakeSPPuzzelObjectNum_All;
  Count OnMissionChangeMakeSPPuzzelObjectNum_Missile;
  Count OnMissionChangeMakeSPPuzzelObjectNum_RirivoBall;
  // The specials that went into combinations.
  Count OnMissionChangeMakeSPMixPuzzelObjectNum_All;

  void ClearActions_Mission() { *this = {}; }
};

}  // namespace jorvel
