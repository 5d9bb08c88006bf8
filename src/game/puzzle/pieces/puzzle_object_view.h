// What a piece asks of its picture on the screen. A piece may have none, and plays the same without it.
// The view reads everything else from the piece, and passes taps to `PuzzleGame::OnClickPuzzleObject`.
#pragma once

#include <string_view>

#include "engine/async/callback.h"
#include "game/core/define/anime.h"
#include "game/puzzle/puzzle_define.h"

namespace jorvel {

class PuzzleObject;

class PuzzleObjectView {
 public:
  virtual ~PuzzleObjectView() = default;

  // Null when the piece lets go of the view. Calls from the view back to the piece end with that.
  virtual void SetLogic(PuzzleObject* piece) = 0;
  // Draws the piece's kind and form afresh.
  virtual void ResetDisplay() = 0;
  // Goes to `PuzzleObject::DisplayPosition`.
  virtual void UpdatePosition() = 0;
  virtual bool IsShown() const = 0;
  virtual void SetShown(bool shown) = 0;

  // A sprite of the board's atlas.
  virtual void ChangeBaseSprite(std::string_view name) = 0;
  // The special that a tap on the piece would make.
  virtual void ChangePic(PO_PICFORM form) = 0;
  // The glow of a piece that would combine with its neighbours.
  virtual void PreSPMixEffect(bool enable) = 0;
  virtual void SetWarpMask(bool masked) = 0;

  virtual void AnimatorEnable(bool enable) = 0;
  virtual Define::Anime::PO_ANIMIDX GetNowAnime() const = 0;
  // Without `force`, asking for the animation that is playing changes nothing.
  virtual void ChangeAnime(Define::Anime::PO_ANIMIDX index, Callback<> finished, bool force) = 0;

  // The index is among the crayons that still stood.
  virtual void CrushCrayon(int index) = 0;
  virtual void AllCrushCrayon() = 0;
  virtual void CrushBanana() = 0;
  virtual void AllCrushBanana() = 0;
};

}  // namespace jorvel
