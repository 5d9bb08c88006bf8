#include "support/puzzle_test.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <sstream>

#include "game/assets/catalog/baked_content.h"
#include "game/master/stages/stage_datas.h"
#include "game/save/files/crypt_utils.h"

namespace jorvel {

using namespace Define::Puzzle;

namespace {

constexpr int kMostSteps = 60 * 120;

// From a drawing's short words to tile names.
const std::map<std::string, std::string> kWords = [] {
  std::map<std::string, std::string> words{{"-", "MISSILE_H"},    {"|", "MISSILE_V"}, {"*", "BOMB"},   {"D", "DOLL_A"},
                                           {"DD", "DOLL_A_X2Y2"}, {"f", "FLOWER"},    {".", "keepout"}};
  for (const char letter : std::string_view("rgbyop")) {
    const char capital = static_cast<char>(std::toupper(letter));
    for (const auto& [word, tile] :
         {std::pair("", "COLOR"), {"F", "FENNICK"}, {"+", "MOVEPLUS"}, {"M", "MIRRORBALL"}}) {
      words[fmt::format("{}{}", word, letter)] = fmt::format("{}_{}", tile, capital);
    }
    for (const int strength : {1, 2, 3}) {
      words[fmt::format("W{}{}", letter, strength)] = fmt::format("COLOR_WOODBOX_{}_{}", capital, strength);
      words[fmt::format("J{}{}", letter, strength)] = fmt::format("COLOR_JAMCOOKIE_{}_{}", capital, strength);
    }
  }
  for (const auto& [word, tile] :
       {std::pair("W", "WOODBOX"), {"K", "CHOCOCHIPCOOKIE"}, {"B", "BUBBLE"}, {"C", "CAGE"}}) {
    for (const int strength : {1, 2, 3})
      words[fmt::format("{}{}", word, strength)] = fmt::format("{}{}", tile, strength);
  }
  return words;
}();

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

int16_t TileIndex(std::string_view word) {
  const auto known = kWords.find(std::string(word));
  return PuzzleObjectExchangeDatas::Current()
      .TileExchangeDict.at(known == kWords.end() ? std::string(word) : known->second)
      .Index;
}

void DrawCell(BoardParameterData& record, int x, int y, const std::string& word) {
  static const std::map<std::string, TileNames> kPoints{{"S", SPAWNPOINT}, {"N", SPAWNPOINT_NOFALL}, {"X", FALLPOINT}};
  const std::vector<std::string> parts = Split(word, '/');
  BoardParameterData::TileObject tile;
  GRAVITY_DIR dir = GRAVITY_DIR::D;
  for (const std::string& part : std::span(parts).subspan(1)) {
    if (const size_t arrow = std::string_view("v<>^").find(part); arrow != std::string_view::npos) {
      dir = static_cast<GRAVITY_DIR>(arrow);
      tile.mGravityExchangeIndex = TileIndex(GRAVITY_TILENAME[dir]);
    } else if (part.starts_with('w')) {
      tile.mWarpExchangeIndex = TileIndex("piece_" + part);
    } else {
      tile.mOverlayExchangeIndex = TileIndex(part);
    }
  }

  const std::string& base = parts.front();
  if (kPoints.contains(base)) {
    tile.mGravityExchangeIndex = TileIndex(kPoints.at(base)[dir]);
  } else if (base != "#") {
    record.SetTileBgObject({PuzzleObjectExchangeDatas::Current().BgExchangeDict.at("piece_back").Index}, x, y);
    if (base != "?" && base != "=") tile.mObjectTileExchangeIndex = TileIndex(base);
  }
  record.SetTileObject(tile, x, y);
}

std::string WordOf(const PuzzleObject& piece) {
  std::string tile(EnumName(piece.Kind()));
  if (piece.IsSPForm()) tile = fmt::format("{}_{}", EnumName(piece.Form()), tile.back());
  const auto word = std::ranges::find_if(kWords, [&](const auto& entry) { return entry.second == tile; });
  return word == kWords.end() ? tile : word->first;
}

std::string WordAt(const PuzzleBoard& board, Vector2Int cell) {
  if (!board.IsPlacableBG(cell)) return "#";
  const PuzzleObject* piece = board.GetPuzzleObject(cell);
  std::string word = ".";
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
  player().TutorialFlag.On(~static_cast<int64_t>(Define::TutorialFlag::Id::PUZZLE_FENNICK));
  player().PuzzlePieceTutorialFlag.On(-1);

  PuzzleUtil::SetRandomSeed(1);
  mGame = Make<PuzzleGame>("PuzzleGame");
  mGame->SetEnabled(false);
  mGame->SetPresenter(mShown);
}

BoardParameterData PuzzleTest::Record(const Drawing& drawing) {
  BoardParameterData record;
  int y = static_cast<int>(drawing.size());
  for (const std::string& row : drawing) {
    --y;
    int x = 0;
    for (const std::string& word : Split(row, ' ')) DrawCell(record, x++, y, word);
  }
  return record;
}

void PuzzleTest::Serve(const Drawing& drawing) {
  mDrawnSize = Vector2Int(Split(drawing.front(), ' ').size(), drawing.size());
  const Bytes rules = CryptUtils::EncryptRJ128(ToLz4MessagePack(stage()));
  const Bytes board = CryptUtils::EncryptRJ128(ToLz4MessagePack(Record(drawing)));
  mGame->mRecordSource = [=](const std::string& address, const auto& done) {
    done(address.starts_with("StageData") ? rules : board);
  };
}

void PuzzleTest::Draw(const Drawing& drawing) {
  Serve(drawing);
  mGame->mBoardParameterData = std::make_shared<BoardParameterData>(Record(drawing));
  // A player who has not met the birds would be shown a picture of them here.
  constexpr auto kBirds = Define::TutorialFlag::Id::PUZZLE_FENNICK;
  const bool knowsBirds = player().TutorialFlag.IsOn(kBirds);
  player().TutorialFlag.On(kBirds);
  mGame->BuildBoard();
  player().TutorialFlag.Set(kBirds, knowsBirds);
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
  StepModel(PuzzleGame::SP_INPUT_SPAN);
}

void PuzzleTest::Settle() {
  for (int step = 0; step < kMostSteps; ++step) {
    mGame->StepModel();
    if (mGame->IsSettled() && !mGame->IsExistSPMixEffect()) return;
  }
  ADD_FAILURE() << "The board does not come to rest";
}

void PuzzleTest::StepModel(float seconds) {
  for (long step = std::lround(seconds / PuzzleGame::kModelStep); step > 0; --step) mGame->StepModel();
}

bool PuzzleTest::StepUntilState(STATE state) {
  for (int step = 0; step < kMostSteps && mGame->State() != state; ++step) mGame->StepModel();
  return mGame->State() == state;
}

PuzzleTest::Drawing PuzzleTest::Picture() const {
  Drawing rows;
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
  PuzzleObject* piece = mGame->Board().GetPuzzleObject({x, y});
  if (!piece) throw std::runtime_error(fmt::format("There is no piece at ({}, {})", x, y));
  return *piece;
}

}  // namespace jorvel
