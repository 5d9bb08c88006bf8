// The scripted tutorials: short guided sequences on the live board, which take only the taps that they ask for.
// A script whose cells lack their pieces ends early, and counts as seen.
#pragma once

#include <optional>

#include "engine/async/task.h"
#include "game/puzzle/flow/tutorial_overlay.h"
#include "game/shop/item_ids.h"

namespace jorvel {

class PuzzleGame;

enum class STutorialKind { None, FirstTap, SP, UNITED, FENNICK, WOODBOX, PUZZLEITEM, POINTCRASH, DOLL, BUBBLE };

class TutorialScripts {
 public:
  // The values of `mSTutorialState`. A script sets an even one and the player's tap adds 1.
  static constexpr int kFirstTap = 0;
  static constexpr int kSecondTap = 2;
  // Those of the point crush.
  static constexpr int kAwaitingIcon = 1;
  static constexpr int kIconTapped = 2;
  static constexpr int kAwaitingTarget = 3;
  static constexpr int kTargetTapped = 4;

  static constexpr Vector2Int ST_Doll_TapPOPos{3, 2};

  explicit TutorialScripts(PuzzleGame& game) : mGame(game) {}

  Task<> Run(STutorialKind kind);

  // Whether a script is waiting for a tap on the board, and whether it would let this one through.
  bool AwaitsTap() const;
  bool Allows(const PuzzleObject& piece) const;

  // The player's moves. Those that a script was waiting for carry it on; false is one that it refuses.
  bool PassTap(const PuzzleObject& piece);
  void OnBoosterPicked(Define::Item::BoosterId booster);
  bool PassBoosterTarget(const PuzzleObject& piece);

  // The special that the player has just made.
  const PuzzleObject* mSTutorialPO = nullptr;
  // The last obstacle, which the point crush is to take.
  const PuzzleObject* mPointCrushTutorialTargetPO = nullptr;

 private:
  using Spot = TutorialOverlay::Spot;
  using Speech = TutorialOverlay::Speech;

  // tutorial_scripts_lessons.cpp
  Task<> Script(STutorialKind kind);
  Task<> ST_FirstTap();
  Task<> ExplainGoalsAndMoves();
  Task<> ST_SP();
  Task<> ST_United();
  Task<> ST_Fennick();
  Task<bool> FireBirdPower();
  Task<> ST_WoodBox();
  Task<> ST_Doll();
  Task<> ST_Bubble();
  Task<> ST_PuzzleItem();
  Task<> ST_PointCrash();

  // The steps that they are made of.
  TutorialOverlay& Overlay() const;
  // Each closes in from the edge of the screen.
  Task<> FocusCircle(Spot spot, float scale);
  Task<> FocusBox(Spot spot, Vector2 scale);
  Completion<> MoveCircle(const Spot& spot, float scale);
  Completion<> ShowCursor(const Spot& spot);
  Completion<> OpenWindow(const Speech& speech);
  // Logs the step, and waits for a tap once there was time to notice the window.
  Task<> AwaitReading(int step);
  // Opens a window, waits until it has been read, and closes it.
  Task<> Tell(Speech speech, int step);
  // Opens a window and then the cursor, and asks for the first tap.
  Task<bool> AskForTap(Speech speech, Vector2 cursor, int step);
  // Lets the player make the tap of that state. False when the board has nothing that would do.
  Task<bool> ForceTap(int state);
  bool HasPieceToTap() const;
  void Prompt();
  void ClearOverlay();

  PuzzleGame& mGame;
};

}  // namespace jorvel
