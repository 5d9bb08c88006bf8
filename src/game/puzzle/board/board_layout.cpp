#include "game/puzzle/board/board_layout.h"

namespace jorvel {

BoardLayout::BoardLayout(const BoardExtent& extent, const BoardRoom& room) {
  const Vector2 size = extent.size * PuzzleBoard::mCellSize;
  mBoardScale = std::min({room.mBoardUISizeMaxHeight / size.y, room.mBoardUISizeMaxWidth / size.x, kMaxScale});

  const Vector2 toMiddle = PuzzleBoard::mCellSize * (Vector2(PuzzleBoard::mFieldSize / 2) - extent.center);
  offset = {toMiddle.x, toMiddle.y + room.mSafeAreaUISize.y / room.rootScale.y, 0};

  mPuzzleObjectScreenScale = mBoardScale * room.rootScale.x;
  mPuzzleObjectScreenLimitWidth = room.mSafeAreaUISize.width / mPuzzleObjectScreenScale;
  const float middle = -(offset.x + room.mPuzzleObjectParentPos.x);
  mPuzzleObjectScreenLimitXMin = middle - mPuzzleObjectScreenLimitWidth / 2;
  mPuzzleObjectScreenLimitXMax = middle + mPuzzleObjectScreenLimitWidth / 2;
}

}  // namespace jorvel
