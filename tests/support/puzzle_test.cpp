/*
 * Steps a `PuzzleGame` by hand on boards drawn as text. The constructor fills the shared stage
 * data and only then makes the game; `Draw` builds a board and brings it to rest. A test then acts
 * through `Tap` and the stepping methods, and compares `Picture` with `Rows` of the drawing it
 * expects.
 */
#include "support/puzzle_test.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "game/assets/catalog/baked_content.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/board/board_sketch.h"
#include "game/save/files/crypt_utils.h"

namespace jorvel {

using namespace Define::Puzzle;
using BoardSketch::Split;

namespace {

// 7200 steps, a bound that makes a board which never rests fail the test instead of hanging it.
constexpr int kMostSteps = 60 * 120;

std::string WordOf(const PuzzleObject& piece) {
  std::string tile(EnumName(piece.Kind()));
  // A special form is named by its form and the last letter of its kind: FENNICK with a kind that
  // ends in A gives "FENNICK_A".
  if (piece.IsSPForm()) tile = fmt::format("{}_{}", EnumName(piece.Form()), tile.back());
  return BoardSketch::WordOf(tile);
}

std::string WordAt(const PuzzleBoard& board, Vector2Int cell) {
  if (!board.IsPlacableBG(cell)) return "#";
  const PuzzleObject* piece = board.GetPuzzleObject(cell);
  std::string word = ".";
  // A piece may cover several cells, but only the cell at its `mBoardPos` names it. If that is (3,
  // 0) and the piece also covers (4, 0), the latter reads "=". An overlay follows a slash, also on
  // an empty cell: "./" and its word.
  if (piece) word = piece->mBoardPos == cell ? WordOf(*piece) : "=";
  if (const PuzzleObject* overlay = board.GetUpperOverlayPuzzleObject(cell)) word += "/" + WordOf(*overlay);
  return word;
}

}  // namespace

PuzzleTest::PuzzleTest() {
  BakedContent content;
  GameMain::StaticData& current = GameMain::Statics();
  current.mPuzzleObjectDatas =
      content.Load<PuzzleObjectDatas>(AddressableKeyHelper::GetAddress(AddressableKeyEnum::PuzzleObjectData));
  current.mPuzzleObjectExchangeDatas = content.Load<PuzzleObjectExchangeDatas>(
      AddressableKeyHelper::GetAddress(AddressableKeyEnum::PuzzleObjectExchangeData));
  current.mPuzzleObjectExchangeDatas->Initialize();

  current.mStage = current.mCurrentCityStageDatas->GetStage(1001020);
  current.mPuzzleTimeZone = Define::City::TimeZone::Day;
  current.mPuzzleStage = current.mStage->GetPuzzleStage(current.mPuzzleTimeZone);
  current.mPuzzleStageParData =
      std::make_shared<PuzzleStageData>(PuzzleStageData{.Colornum = 4, .mScoreThrStar1 = INT32_MAX});
  player().mCurrentCityID = 1;
  player().mCurrentStageID = current.mStage->stageid;
  // The argument is a mask of flags: the complement sets all bits but the birds', and -1 below
  // sets every one.
  player().TutorialFlag.On(~static_cast<int64_t>(Define::TutorialFlag::Id::PUZZLE_FENNICK));
  player().PuzzlePieceTutorialFlag.On(-1);

  // A fixed seed, set before the game is made, lets the random choices repeat from run to run.
  PuzzleUtil::SetRandomSeed(1);
  mGame = Make<PuzzleGame>("PuzzleGame");
  mGame->SetEnabled(false);
  mGame->SetPresenter(mShown);
}

BoardParameterData PuzzleTest::Record(const Drawing& drawing) { return BoardSketch::Read(drawing); }

void PuzzleTest::Serve(const Drawing& drawing) {
  // The width comes from the first row alone, so the rows of a drawing should be equally long.
  mDrawnSize = Vector2Int(Split(drawing.front(), ' ').size(), drawing.size());
  const Bytes rules = CryptUtils::EncryptRJ128(ToLz4MessagePack(stage()));
  const Bytes board = CryptUtils::EncryptRJ128(ToLz4MessagePack(Record(drawing)));
  // The lambda holds copies, so a later change to `stage()` reaches the game's loading only after
  // another `Serve`. An address that does not start with "StageData" gets the board.
  mGame->mRecordSource = [=](const std::string& address, const auto& done) {
    done(address.starts_with("StageData") ? rules : board);
  };
}

void PuzzleTest::Draw(const Drawing& drawing) {
  Serve(drawing);
  // Handed over directly, so that the board can be built without waiting for a load.
  mGame->mBoardParameterData = std::make_shared<BoardParameterData>(Record(drawing));
  // A player who has not met the birds would be shown a picture of them here.
  constexpr auto kBirds = Define::TutorialFlag::Id::PUZZLE_FENNICK;
  const bool knowsBirds = player().TutorialFlag.IsOn(kBirds);
  player().TutorialFlag.On(kBirds);
  mGame->BuildBoard();
  player().TutorialFlag.Set(kBirds, knowsBirds);
  // The board was built with the flag on, so the gauge is switched off and emptied again for a
  // player who lacks it.
  if (!knowsBirds) {
    mGame->mFennickPowerEnable = false;
    mGame->mFennickPower = 0;
  }
  mGame->InitSPSpawnPORatio();
  mGame->ChangeState(STATE::WAIT);
  mGame->mCanInput = true;
  Settle();
}

void PuzzleTest::Play(const Drawing& drawing) {
  Draw(drawing);
  mGame->ChangeState(STATE::NORMAL);
}

void PuzzleTest::Tap(int x, int y) {
  mGame->ClickPuzzleObject({x, y});
  Settle();
  // A board at rest may not take taps yet, so this much more time passes before the test goes on.
  StepModel(PuzzleGame::SP_INPUT_SPAN);
}

void PuzzleTest::Settle() {
  for (int step = 0; step < kMostSteps; ++step) {
    // Steps before it looks, so that a tap just made has begun to act and is not mistaken for
    // rest.
    mGame->StepModel();
    if (mGame->IsSettled() && !mGame->IsExistSPMixEffect()) return;
  }
  ADD_FAILURE() << "The board does not come to rest";
}

void PuzzleTest::StepModel(float seconds) {
  // Rounded, since the division may fall just short of a whole number: were a step 1/60 of a
  // second, 0.15 seconds should give 9 steps, never 8.
  for (long step = std::lround(seconds / PuzzleGame::kModelStep); step > 0; --step) mGame->StepModel();
}

bool PuzzleTest::StepUntilState(STATE state) {
  // Takes no step if the game is in that state already.
  for (int step = 0; step < kMostSteps && mGame->State() != state; ++step) mGame->StepModel();
  return mGame->State() == state;
}

PuzzleTest::Drawing PuzzleTest::Picture() const {
  Drawing rows;
  // Rows run from the top down while y grows upwards: of three rows, the first is y = 2 and the
  // last y = 0.
  for (int y = mDrawnSize.y - 1; y >= 0; --y) {
    std::vector<std::string> words;
    for (int x = 0; x < mDrawnSize.x; ++x) words.push_back(WordAt(mGame->Board(), {x, y}));
    rows.push_back(fmt::format("{}", fmt::join(words, " ")));
  }
  return rows;
}

PuzzleTest::Drawing PuzzleTest::Rows(const Drawing& drawing) {
  Drawing rows;
  for (const std::string& row : drawing) rows.push_back(fmt::format("{}", fmt::join(Split(row, ' '), " ")));
  return rows;
}

PuzzleObject& PuzzleTest::At(int x, int y) const {
  // Any cell that a large piece covers finds it, not only the one that names it in a picture.
  PuzzleObject* piece = mGame->Board().GetPuzzleObject({x, y});
  if (!piece) throw std::runtime_error(fmt::format("There is no piece at ({}, {})", x, y));
  return *piece;
}

}  // namespace jorvel
