// The fixture of the puzzle's rules: a `PuzzleGame` with the real piece data, on a board that the test draws.
// board_sketch.h explains the drawings.
#pragma once

#include "engine/scene/time.h"
#include "game/puzzle/board_parameter_data.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"
#include "support/game_test.h"

namespace jorvel {

// Keeps the sounds, and leaves the result's dialogs open for the test to answer.
class TestPresenter : public PuzzlePresenter {
 public:
  void PlaySound(AddressableKeyEnum sound, std::optional<Define::Jorvel::Port>) override { sounds.push_back(sound); }
  void NoticeRemainMove() override { ++fewMovesNotices; }
  void NoticeScoreShort() override { ++scoreShortNotices; }
  void SetScreenButton(Done tapped) override { screenButton = std::move(tapped); }
  void OpenCantShufflePopup(Done ok) override { cantShuffle = std::move(ok); }
  void OpenWinPopup(const WinDialog& dialog) override { win = dialog; }
  void OpenContinuePopup(int, bool tutorial, Callback<std::vector<ShopItemDatas::Item>> bought, Done cancel) override {
    offer = {tutorial, std::move(bought), std::move(cancel)};
  }
  void LeaveFor(Destination place) override { leftFor = place; }
  void PlayProgressEffect(const Progress& shown, Done done) override {
    progress.push_back(shown);
    done();
  }
  void FillPools(int pieceViews, std::span<const AddressableKeyEnum> effects) override {
    pools.push_back({Time::frameCount(), pieceViews, effects.size()});
  }

  struct ContinueOffer {
    bool tutorial = false;
    Callback<std::vector<ShopItemDatas::Item>> buy;
    Done decline;
  };

  struct PoolsMade {
    int64_t frame = 0;
    int pieceViews = 0;
    size_t effects = 0;
  };

  std::vector<AddressableKeyEnum> sounds;
  std::vector<PoolsMade> pools;
  int fewMovesNotices = 0;
  int scoreShortNotices = 0;
  Done screenButton;
  Done cantShuffle;
  std::optional<WinDialog> win;
  ContinueOffer offer;
  std::optional<Destination> leftFor;
  std::vector<Progress> progress;
};

class PuzzleTest : public GameTest {
 protected:
  using Drawing = std::vector<std::string>;
  using STATE = PuzzleGame::STATE;

  // The stage starts with four colours, 30 moves and a first star that is out of reach. The player has seen every
  // tutorial but the birds', whose gauge is off. The game's own frames are off too: the test steps the model.
  PuzzleTest();

  static PuzzleStageData& stage() { return *GameMain::Statics().mPuzzleStageParData; }
  static BoardParameterData Record(const Drawing& drawing);

  // From now on, every stage that is loaded has this board and the present `stage()`.
  void Serve(const Drawing& drawing);
  // Builds the board, and steps until it rests. Taps work, but no turn is examined: no win, loss or shuffle.
  void Draw(const Drawing& drawing);
  // The same, and then plays in the state NORMAL.
  void Play(const Drawing& drawing);
  // Taps, and steps until the board rests and takes taps again.
  void Tap(int x, int y);
  void Settle();
  void StepModel(float seconds);
  [[nodiscard]] bool StepUntilState(STATE state);

  // The pieces and overlays of the drawn cells; a cell that is not played is "#".
  Drawing Picture() const;
  // With single spaces, to compare with a picture.
  static Drawing Rows(const Drawing& drawing);

  PuzzleObject& At(int x, int y) const;
  const PlayCounters& counters() const { return mGame->Counters(); }

  Ref<PuzzleGame> mGame;
  std::shared_ptr<TestPresenter> mShown = std::make_shared<TestPresenter>();

 private:
  Vector2Int mDrawnSize{};
};

}  // namespace jorvel
