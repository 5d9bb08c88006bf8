// A stage's rules and its board, as the puzzle loads them from the master data before it builds the board. The first
// byte chooses the record; when its top bit is set, the rest is MessagePack that is compressed here, so that the
// fuzzer reaches the fields. (The records are also enciphered; deciphering is the save's target's business.)
#include "engine/codec/compression.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/puzzle/board/puzzle_board.h"
#include "game/puzzle/board_parameter_data.h"

#include "fuzz/fuzz_target.h"

namespace {

using namespace jorvel;

void ReadRules(ByteSpan bytes) {
  PuzzleStageData rules = FromLz4MessagePack<PuzzleStageData>(bytes);
  rules.Initialize();
}

void ReadBoard(ByteSpan bytes) {
  const BoardParameterData board = FromLz4MessagePack<BoardParameterData>(bytes);
  if (PuzzleBoard::FindFault(board)) return;
  // What the board's builder asks of a sound board.
  for (int x = -1; x <= PuzzleBoard::mFieldSize.x; ++x) {
    for (int y = -1; y <= PuzzleBoard::mFieldSize.y; ++y) {
      board.GetTileObject(x, y);
      board.GetTileBgObject(x, y);
      board.GetTileParamter({x, y});
    }
  }
}

}  // namespace

FUZZ_TARGET(stage) {
  fuzz::NeedEngine();
  const uint8_t choice = fuzz::TakeChoice(bytes);
  const Bytes packed = choice & 0x80 ? WrapLz4(bytes) : Bytes(bytes.begin(), bytes.end());
  try {
    choice % 2 == 0 ? ReadRules(packed) : ReadBoard(packed);
  } catch (const ValueError&) {
  }
}
