/*
 * Measures the room for a board in UI units, then fits the board into it and finds which part of
 * the pieces' space the screen shows. Between the two steps the caller sets rootScale, by which
 * the constructor divides.
 */
#include "game/puzzle/board/board_layout.h"

#include "game/ui/screen/screen_util.h"

namespace jorvel {

BoardRoom MeasureBoardRoom(Vector2 uiSize) {
  // The board may grow into the HUD's margins by that much.
  constexpr int kSpareRows = 2;
  const Vector2 screen(ScreenUtil::GetScreenSize().Width, ScreenUtil::GetScreenSize().Height);
  const Vector2 ratio = uiSize / screen;
  const float bottom = ScreenUtil::SafeAreaPadding().z;
  const float top = ScreenUtil::SafeAreaPadding().w;

  Rect area = ScreenUtil::SafeArea();
  if (screen.x > screen.y) {
    area.height = screen.y;
  } else {
    area.x = 0;
    area.width = screen.x;
  }
  // Here y is no edge but the shift of the safe middle: paddings of 100 below and 40 above at a
  // ratio of 0.5 give 15 upwards.
  area = {area.x * ratio.x, (bottom - top) / 2 * ratio.y, area.width * ratio.x, area.height * ratio.y};

  BoardRoom room{.mSafeAreaUISize = area, .mBoardUISizeMaxWidth = area.width};
  room.mBoardUISizeMaxHeight += kSpareRows * PuzzleBoard::mCellSize.y - (bottom + top) * ratio.y;
  return room;
}

BoardLayout::BoardLayout(const BoardExtent& extent, const BoardRoom& room) {
  const Vector2 size = extent.size * PuzzleBoard::mCellSize;
  // The tighter side decides: a 900 x 700 board in a 788 x 788 room gets 788 / 900, about 0.88.
  mBoardScale = std::min({room.mBoardUISizeMaxHeight / size.y, room.mBoardUISizeMaxWidth / size.x, kMaxScale});

  const Vector2 toMiddle = PuzzleBoard::mCellSize * (Vector2(PuzzleBoard::mFieldSize / 2) - extent.center);
  offset = {toMiddle.x, toMiddle.y + room.mSafeAreaUISize.y / room.rootScale.y, 0};

  mPuzzleObjectScreenScale = mBoardScale * room.rootScale.x;
  mPuzzleObjectScreenLimitWidth = room.mSafeAreaUISize.width / mPuzzleObjectScreenScale;
  // Negated, since pieces moved right by 60 see the screen's middle at -60 in their own space.
  const float middle = -(offset.x + room.mPuzzleObjectParentPos.x);
  mPuzzleObjectScreenLimitXMin = middle - mPuzzleObjectScreenLimitWidth / 2;
  mPuzzleObjectScreenLimitXMax = middle + mPuzzleObjectScreenLimitWidth / 2;
}

}  // namespace jorvel
