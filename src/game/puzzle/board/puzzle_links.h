// The groups on the board as of the last search. A link is the touching pieces of one linkable kind, a special link the
// touching specials; either may be a single piece. Caged and falling pieces are in none. A list that is handed out
// holds until the next search.
#pragma once

#include "game/puzzle/board/puzzle_board.h"

namespace jorvel {

class PuzzleLinks {
 public:
  struct Mix {
    PO_SPMIXKIND kind{};
    // That of its mirror ball.
    PO_KIND color{};
  };

  explicit PuzzleLinks(PuzzleBoard& board) : mBoard(board) {}

  // Each searches only when forced or when the board is dirty, and the second marks it clean. `show` has the pieces
  // show what a tap would make.
  void CheckAllSPMixPOLinking(bool force, bool show);
  void CheckAllPOLinking(bool force, bool show);
  void Clear() { mPOLinksSize = mSPMixPOLinksSize = 0; }

  // Row by row from the bottom, by their first pieces.
  std::span<const PieceList> POLinks() const { return {mPOLinksArray.data(), mPOLinksSize}; }
  std::span<const PieceList> SPMixPOLinks() const { return {mSPMixPOLinksArray.data(), mSPMixPOLinksSize}; }

  // Null when the piece is in none.
  const PieceList* GetPOLink(const PuzzleObject& piece) const;
  // Null also when one of its specials cannot fire now.
  const PieceList* GetSPMixPOLink(const PuzzleObject& piece) const;
  // Whether some tap would make a move.
  bool HasMove() const;

  static bool IsCanCrushSPPO(const PuzzleObject* piece);
  // The special that the link would leave behind.
  static PO_PICFORM GetFormFromPOLink(const PieceList* link);
  static Mix GetSPMixKindFromPOLink(const PieceList& link);

 private:
  void UpdatePOLinkPic() const;
  void UpdateSPMixPOLinkEffect() const;

  PuzzleBoard& mBoard;
  std::array<PieceList, PuzzleBoard::kCellCount> mPOLinksArray;
  std::array<PieceList, PuzzleBoard::kCellCount> mSPMixPOLinksArray;
  size_t mPOLinksSize = 0;
  size_t mSPMixPOLinksSize = 0;
};

}  // namespace jorvel
