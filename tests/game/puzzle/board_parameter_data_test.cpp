/*
 * Checks that short, empty or absent cells of a board read as defaults and that writing creates
 * what was absent.
 */
#include "game/puzzle/board_parameter_data.h"

#include <gtest/gtest.h>

namespace jorvel {
namespace {

TEST(BoardParameterDataTest, CellsThatAreEmptyOrNotStoredNameNoTile) {
  // The grid is stored as its two sizes, 1 and 2, then its cells: null is (0, 0), and the
  // two-value cell is (0, 1).
  auto board = FromMessagePack<BoardParameterData>(JsonToMessagePack(R"({"mTileObjects": [1, 2, [null, [7, -1]]]})"));
  EXPECT_EQ(board.GetTileObject(0, 1).mObjectTileExchangeIndex, 7);
  EXPECT_EQ(board.GetTileObject(0, 1).mWarpExchangeIndex, 0) << "a short cell reads as zeros";
  EXPECT_EQ(board.GetTileObject(0, 0).mObjectTileExchangeIndex, -1);
  EXPECT_EQ(board.GetTileObject(10, 10).mObjectTileExchangeIndex, -1);

  board.SetTileBgObject({.mBgTileExchangeIndex = 3}, 10, 10);
  EXPECT_EQ(board.GetTileBgObject(10, 10).mBgTileExchangeIndex, 3) << "the absent grid was made";
}

TEST(BoardParameterDataTest, ACellHasAtMostOneParameter) {
  BoardParameterData board;
  board.SetTileParamter({}, {-5, 2});
  // Setting the same cell again replaces its parameter, so one clear removes it.
  board.SetTileParamter({.bannedSpawnFall = true}, {-5, 2});
  EXPECT_TRUE(board.GetTileParamter({-5, 2})->bannedSpawnFall);
  board.ClearTileParamter({-5, 2});
  EXPECT_EQ(board.GetTileParamter({-5, 2}), nullptr);
}

}  // namespace
}  // namespace jorvel
