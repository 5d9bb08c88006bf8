// How large a board is drawn, and where, so that it is centred in the room that the screen has for it.
#pragma once

#include "game/puzzle/board/puzzle_board.h"

namespace jorvel {

// In UI units.
struct BoardRoom {
  Rect mSafeAreaUISize;
  float mBoardUISizeMaxWidth = 788;
  float mBoardUISizeMaxHeight = 788;
  // The local scale of the board's root, and the home of the pieces' parent within it.
  Vector2 rootScale{1, 1};
  Vector3 mPuzzleObjectParentPos{};
};

// From the screen and its safe area. `uiSize` is the whole screen in UI units. The last two members are left to the
// caller.
BoardRoom MeasureBoardRoom(Vector2 uiSize);

struct BoardLayout {
  static constexpr float kMaxScale = 1.15f;

  BoardLayout() = default;
  BoardLayout(const BoardExtent& extent, const BoardRoom& room);

  // The local scale of the pieces' and the background's parents, and how far from home they stand.
  float mBoardScale = 1;
  Vector3 offset{};
  // What the screen shows of the pieces' own space.
  float mPuzzleObjectScreenLimitWidth = 0;
  float mPuzzleObjectScreenLimitXMin = 0;
  float mPuzzleObjectScreenLimitXMax = 0;
  float mPuzzleObjectScreenScale = 1;
};

}  // namespace jorvel
