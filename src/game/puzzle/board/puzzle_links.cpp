/*
 * Groups touching pieces and works out what the groups mean for play: the special that a link
 * would leave, the mix that touching specials make, and whether a move remains. Both searches run
 * a LinkSearch, each with its own rule for which pieces belong together, and fill a fixed array of
 * lists plus a count. Lists beyond the count are leftovers that the accessors hide. The plain
 * search clears the board's dirty mark, so an unforced special search has to run before it.
 */
#include "game/puzzle/board/puzzle_links.h"

#include "game/puzzle/pieces/puzzle_object.h"

namespace jorvel {

using namespace Define::Puzzle;

namespace {

// The sizes at which a colour link starts to give each special: 5 or 6 pieces give a stripe, 7 or
// 8 a bomb, 9 or more a mirror ball.
constexpr size_t kStripeLink = 5;
constexpr size_t kBombLink = 7;
constexpr size_t kMirrorBallLink = 9;

// One pass over the board. `familyOf` gives the kind under which a piece links with others, or `NUM` for none.
class LinkSearch {
 public:
  template <class FamilyOf>
  LinkSearch(const PuzzleBoard& board, FamilyOf familyOf) : mBoard(board) {
    mOpen.fill(PO_KIND::NUM);
    for (const PuzzleBgObject& bg : board.Background()) {
      const PuzzleObject* piece = board.GetPuzzleObject(bg.mBoardPos);
      // A large piece is entered at its lower left cell alone, so that it is gathered once.
      if (!piece || piece->mBoardPos != bg.mBoardPos || !piece->IsStop()) continue;
      const PO_KIND family = familyOf(*piece);
      if (family != PO_KIND::NUM && !board.IsExistLinkBanOverlay(bg.mBoardPos)) Open(bg.mBoardPos) = family;
    }
  }

  // Gives the number of lists that it filled.
  size_t Run(std::span<PieceList> links) {
    size_t count = 0;
    for (int y = 0; y < PuzzleBoard::mFieldSize.y; ++y) {
      for (int x = 0; x < PuzzleBoard::mFieldSize.x; ++x) {
        if (Open({x, y}) == PO_KIND::NUM) continue;
        // Clearing keeps the memory of the last search for reuse. The arrays cannot overflow: a
        // link uses up at least one cell, and there are as many lists as cells.
        links[count].clear();
        Gather({x, y}, links[count++]);
      }
    }
    return count;
  }

 private:
  PO_KIND& Open(Vector2Int cell) { return mOpen[cell.y * PuzzleBoard::mFieldSize.x + cell.x]; }

  void Gather(Vector2Int cell, PieceList& link) {
    static constexpr std::array<Vector2Int, 4> kNeighbours{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};
    // The cell is closed before its neighbours are visited, or two neighbours would call each
    // other without end. The family is never NUM here, because Run skips such cells, so closed
    // cells never match.
    const PO_KIND family = std::exchange(Open(cell), PO_KIND::NUM);
    link.push_back(mBoard.GetPuzzleObject(cell));
    for (const Vector2Int& offset : kNeighbours) {
      const Vector2Int next = cell + offset;
      // The field test must come first, since Open does not check its cell: (-1, 3) would give
      // index 32, which is cell (10, 2).
      if (PuzzleBoard::IsInField(next) && Open(next) == family) Gather(next, link);
    }
  }

  const PuzzleBoard& mBoard;
  // The family of each piece that is not yet in a list.
  std::array<PO_KIND, PuzzleBoard::kCellCount> mOpen;
};

const PieceList* FindLink(std::span<const PieceList> links, const PuzzleObject& piece) {
  for (const PieceList& link : links) {
    if (std::ranges::find(link, &piece) != link.end()) return &link;
  }
  return nullptr;
}

}  // namespace

void PuzzleLinks::CheckAllSPMixPOLinking(bool force, bool show) {
  if (!force && !mBoard.mBoardDirty) return;
  const auto familyOf = [](const PuzzleObject& piece) {
    // BOMB serves only as a common label here, so that specials of different kinds link with each
    // other. The dirty mark is left for CheckAllPOLinking to clear.
    return piece.IsClickSpecialPO() ? PO_KIND::BOMB : PO_KIND::NUM;
  };
  mSPMixPOLinksSize = LinkSearch(mBoard, familyOf).Run(mSPMixPOLinksArray);
  if (show) UpdateSPMixPOLinkEffect();
}

void PuzzleLinks::CheckAllPOLinking(bool force, bool show) {
  if (!force && !mBoard.mBoardDirty) return;
  const auto familyOf = [](const PuzzleObject& piece) { return piece.CanLink() ? piece.Kind() : PO_KIND::NUM; };
  mPOLinksSize = LinkSearch(mBoard, familyOf).Run(mPOLinksArray);
  if (show) UpdatePOLinkPic();
  // Cleared by this search alone, after which unforced calls of either search return at once until
  // a piece is put or removed.
  mBoard.mBoardDirty = false;
}

void PuzzleLinks::UpdatePOLinkPic() const {
  for (const PieceList& link : POLinks()) {
    const PO_PICFORM form = GetFormFromPOLink(&link);
    const bool isBouquet = link.size() >= 2 && link.front()->Kind() == PO_KIND::FLOWER;
    for (PuzzleObject* piece : link) {
      if (!piece->GO()) continue;
      piece->ChangePic(form);
      piece->PreSPMixEffect(isBouquet);
    }
  }
}

void PuzzleLinks::UpdateSPMixPOLinkEffect() const {
  for (const PieceList& link : SPMixPOLinks()) {
    for (PuzzleObject* piece : link) piece->PreSPMixEffect(link.size() >= 2);
  }
}

const PieceList* PuzzleLinks::GetPOLink(const PuzzleObject& piece) const { return FindLink(POLinks(), piece); }

const PieceList* PuzzleLinks::GetSPMixPOLink(const PuzzleObject& piece) const {
  const PieceList* link = FindLink(SPMixPOLinks(), piece);
  // Readiness is asked at the time of the call, as it may have changed since the search. One
  // special that is not ready withholds the whole link.
  return link && std::ranges::all_of(*link, IsCanCrushSPPO) ? link : nullptr;
}

bool PuzzleLinks::HasMove() const {
  const auto takesTaps = [&](const PieceList& link) {
    return std::ranges::any_of(link, [&](const PuzzleObject* piece) {
      return mBoard.IsClickableOverlay(piece->mBoardPos, piece->Data().mSize);
    });
  };
  const auto isMove = [&](const PieceList& link) {
    // A link has at least the piece it was started from, so front() is valid. A single ordinary
    // piece is no move.
    return link.size() >= 2 ? takesTaps(link) : link.front()->IsClickSpecialPO();
  };
  return std::ranges::any_of(SPMixPOLinks(), takesTaps) || std::ranges::any_of(POLinks(), isMove);
}

bool PuzzleLinks::IsCanCrushSPPO(const PuzzleObject* piece) {
  return piece && piece->IsClickSpecialPO() && piece->IsStay();
}

PO_PICFORM PuzzleLinks::GetFormFromPOLink(const PieceList* link) {
  if (!link || link->size() < kStripeLink || !link->front()->IsColor()) return PO_PICFORM::NORMAL;
  if (link->size() >= kMirrorBallLink) return PO_PICFORM::MIRRORBALL;
  if (link->size() >= kBombLink) return PO_PICFORM::BOMB;

  CellRange span{link->front()->mBoardPos, link->front()->mBoardPos};
  for (const PuzzleObject* piece : *link)
    span = {glm::min(span.min, piece->mBoardPos), glm::max(span.max, piece->mBoardPos)};
  const Vector2Int size = span.max - span.min;
  // A wide link gives a vertical stripe, a tall or square one a horizontal stripe. Five in a row
  // span (4, 0) and give STRIPE_V; a plus of five spans (2, 2) and gives STRIPE_H.
  return size.x > size.y ? PO_PICFORM::STRIPE_V : PO_PICFORM::STRIPE_H;
}

PuzzleLinks::Mix PuzzleLinks::GetSPMixKindFromPOLink(const PieceList& link) {
  using enum PO_SPMIXKIND;
  int balls = 0;
  int bombs = 0;
  int stripes = 0;
  PO_KIND color = PO_KIND::COLOR_R;
  for (const PuzzleObject* piece : link) {
    if (piece->Kind() == PO_KIND::BOMB) ++bombs;
    if (IsMissile(piece->Kind())) ++stripes;
    if (!IsMirrorBall(piece->Kind())) continue;
    ++balls;
    // With several mirror balls the last one in the link decides. Without any, the colour stays at
    // its starting value and says nothing about the link.
    color = ColorOfMirrorBall(piece->Kind());
  }

  // The tests run from the strongest mix down, and each relies on those before it. One bomb and
  // two stripes pass the mirror ball lines and give BOMBxSTRIPE_BNS1; with a single stripe it is
  // BOMBxSTRIPE. At the last line only stripes are left, at least two of them.
  if (balls + bombs + stripes < 2) return {NONE, color};
  if (balls >= 2) return {MIRRORBALLxMIRRORBALL, color};
  if (balls == 1 && bombs == 0) return {MIRRORBALLxSTRIPE, color};
  if (balls == 1) return {stripes > 0 ? MIRRORBALLxBOMB_BNS1 : MIRRORBALLxBOMB, color};
  if (bombs >= 2) return {stripes > 0 ? BOMBxBOMB_BNS1 : BOMBxBOMB, color};
  if (bombs == 1) return {stripes > 1 ? BOMBxSTRIPE_BNS1 : BOMBxSTRIPE, color};
  return {stripes > 2 ? STRIPExSTRIPE_BNS1 : STRIPExSTRIPE, color};
}

}  // namespace jorvel
