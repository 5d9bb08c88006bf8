// The way out of a board with no move. Every piece keeps its cell; the free colour pieces get new colours.
#include "game/puzzle/puzzle_game.h"

namespace jorvel {

// Reports false both when pieces are still moving and when no recolouring gives a move. The first
// case returns before any colour is touched, so mIsAllStop must stay the first test.
void PuzzleGame::Shuffle(bool immediate, bool notice, Callback<bool> finished,
                         std::optional<AddressableKeyEnum> sound) {
  const PieceList pieces = ShuffledPieces();
  if (!mIsAllStop || !RecolorUntilMove(pieces)) return finished(false);
  if (immediate) {
    for (PuzzleObject* piece : pieces) piece->DefaultDisplay();
    return finished(true);
  }

  if (notice) mPresenter->NoticeShuffle();
  mPresenter->PlaySound(sound.value_or(AddressableKeyEnum::JV_SE_050), Define::Jorvel::Port::SE4);
  mShuffling = true;
  const auto end = [this, finished] {
    RefreshLinks(false);
    mShuffling = false;
    finished(true);
  };
  // With no pieces nothing would ever count down, mShuffling would stay up, and IsIdle would never
  // hold again.
  if (pieces.empty()) return end();

  ClearStopFlag();
  // The callbacks share this count: with three pieces it goes 3, 2, 1, 0, and the last one queues
  // the end for the invoker walk instead of running it inside the piece's own callback.
  const auto away = std::make_shared<size_t>(pieces.size());
  for (PuzzleObject* piece : pieces) {
    piece->OnShuffleRequest(0, [this, away, end] {
      if (--*away == 0) AddPuzzleInvoke(0, end);
    });
  }
}

// Row by row from the bottom.
PieceList PuzzleGame::ShuffledPieces() const {
  PieceList pieces = mBoard.GetCanBoosterChangeFormPOs();
  std::ranges::sort(pieces, {},
                    [](const PuzzleObject* piece) { return std::pair(piece->mBoardPos.y, piece->mBoardPos.x); });
  return pieces;
}

bool PuzzleGame::RecolorUntilMove(const PieceList& pieces) {
  for (int attempt = 0; attempt < Define::Puzzle::MAXSHUFFLE; ++attempt) {
    for (PuzzleObject* piece : pieces) piece->SetKind(mSpawnTable.GetRandomPOKind(true));
    // HasMove reads the links, so they must be rebuilt from the new colours first.
    RefreshLinks(false);
    if (mLinks.HasMove()) return true;
  }
  return false;
}

}  // namespace jorvel
