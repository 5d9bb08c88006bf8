#include "game/puzzle/board/gravity_lines.h"

#include <set>

namespace jorvel {

using namespace Define::Puzzle;

namespace {

Vector2Int CellAfter(const GrvEftMoveInfo& cell) { return cell.pos + GravityTbl[cell.grvdir]; }

// Each runs downstream from the first free marked cell in row order, until it meets one that is taken.
std::vector<GravityLine> FindChains(const PuzzleBoard& board) {
  std::vector<GravityLine> chains;
  std::set<const PuzzleBgObject*> taken;
  for (int y = 0; y < PuzzleBoard::mFieldSize.y; ++y) {
    for (int x = 0; x < PuzzleBoard::mFieldSize.x; ++x) {
      GravityLine chain;
      const PuzzleBgObject* bg = board.GetPuzzleBgObject({x, y});
      while (bg && bg->mIsGravityEffect && taken.insert(bg).second) {
        chain.push_back({bg->mBoardPos, bg->mGravityDir});
        bg = board.GetPuzzleBgObject(CellAfter(chain.back()));
      }
      if (!chain.empty()) chains.push_back(std::move(chain));
    }
  }
  return chains;
}

// Joins the first chain that ends just before the start of another. False when none does.
bool JoinTwo(std::vector<GravityLine>& chains) {
  for (GravityLine& chain : chains) {
    const auto next = std::ranges::find_if(chains, [&](const GravityLine& other) {
      return &other != &chain && other.front().pos == CellAfter(chain.back());
    });
    if (next == chains.end()) continue;
    chain.insert(chain.end(), next->begin(), next->end());
    chains.erase(next);
    return true;
  }
  return false;
}

}  // namespace

std::vector<GravityLine> CreateGravityLine(const PuzzleBoard& board) {
  std::vector<GravityLine> lines = FindChains(board);
  while (JoinTwo(lines)) {
  }
  for (GravityLine& line : lines) {
    const GrvEftMoveInfo first = line.front();
    line.insert(line.begin(), {first.pos - GravityTbl[first.grvdir], first.grvdir});
    line.push_back({CellAfter(line.back()), line.back().grvdir});
  }
  return lines;
}

}  // namespace jorvel
