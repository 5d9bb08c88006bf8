/*
 * Runs the game's own puzzle object without its scene and taps for it until the play ends. The
 * constructor starts the application once and makes a single PuzzleGame, which all plays share;
 * Play fetches the stage's records, kept by variant, has Begin write them into the global state
 * and the player's save, and then steps the model. The end arrives through BotPresenter, which
 * turns the game's closing dialogs into a PlayResult. Since game, save and globals outlive a play,
 * Begin has to set anew whatever the play before may have left.
 */
#include "tools/playtest/bot_plays.h"

#include <fmt/format.h>
#include <unistd.h>

#include "app/application.h"

#include "engine/base/enum_names.h"
#include "engine/prefab/resources.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"
#include "engine/text/format.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/catalog/baked_content.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/core/values/stage_id_helper.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/master/stages/puzzle_object_datas.h"
#include "game/puzzle/board/puzzle_board.h"
#include "game/puzzle/board_parameter_data.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "tools/playtest/bot.h"

namespace jorvel {
namespace {

using Define::City::TimeZone;
using STATE = PuzzleGame::STATE;

// 2030-03-04 03:00 UTC, the driver's first moment.
constexpr double kStartOfClock = 1898823600;
constexpr double kMostStartUpSeconds = 120;
// A play that has not ended after so long at rest, or in all, is stuck.
constexpr float kMostSecondsWithoutMove = 30;
// Added up in model steps, so this is an hour of play and not of waiting.
constexpr float kMostSeconds = 60 * 60;
// The birds are met on the fourth stage.
constexpr int kBirdsFromDisplayId = 4;

void StepFramesUntil(const std::function<bool()>& condition, const std::string& what) {
  // The condition is tested before the time, so a game that is already there takes no step.
  for (const double end = Time::realTime() + kMostStartUpSeconds; !condition();) {
    if (Time::realTime() >= end) throw std::runtime_error(fmt::format("The game did not get to {}", what));
    // The new time is taken from the engine's own clock and not the system's, one fixed step
    // further on.
    Engine::Current().Step(Engine::kFixedStep, Time::realTime() + Engine::kFixedStep);
  }
}

Bytes ReadBytes(BakedContent& content, const std::string& address) {
  const auto file = content.Load<TextAsset>(address);
  if (!file) throw std::runtime_error(fmt::format("There is no {} in the baked content", address));
  return Bytes(file->bytes().begin(), file->bytes().end());
}

// Undoes the baking from the outside in: the bytes are decrypted, then unpacked as LZ4
// MessagePack. A missing address throws in ReadBytes, before either.
template <class Record>
std::shared_ptr<Record> ReadRecord(BakedContent& content, const std::string& address) {
  return std::make_shared<Record>(
      FromLz4MessagePack<Record>(QTXAssetEncryptDataReader::Decrypt(ReadBytes(content, address))));
}

void LoadPieceTables() {
  BakedContent content;
  GameMain::SetPuzzleObjectDatas(
      content.Load<PuzzleObjectDatas>(AddressableKeyHelper::GetAddress(AddressableKeyEnum::PuzzleObjectData)));
  GameMain::Statics().mPuzzleObjectExchangeDatas = content.Load<PuzzleObjectExchangeDatas>(
      AddressableKeyHelper::GetAddress(AddressableKeyEnum::PuzzleObjectExchangeData));
  // Either load may come back null, and the call to Initialize below goes through the second
  // pointer, so the check has to stand before it.
  if (!GameMain::Statics().mPuzzleObjectDatas || !GameMain::Statics().mPuzzleObjectExchangeDatas) {
    throw std::runtime_error("The piece tables are not in the baked content");
  }
  GameMain::Statics().mPuzzleObjectExchangeDatas->Initialize();
}

// No scripted lesson, picture or first-play notice stops a play. The birds come when the city brings them.
void KnowEverything(Data::User::Player& player, int displayId) {
  player.TutorialFlag.On(-1);
  player.PuzzlePieceTutorialFlag.On(-1);
  player.OtherFlag.On(Define::OtherFlag::Id::PlayedFirstPuzzle);
  // Has to follow the first On(-1), which covers this flag too. It is written both ways, since one
  // player serves all plays: off for display numbers 1 to 3, on from 4, whatever was played
  // before.
  player.TutorialFlag.Set(Define::TutorialFlag::Id::PUZZLE_FENNICK, displayId >= kBirdsFromDisplayId);
}

}  // namespace

// Holds the dialogs at the end of a play, which is where the bot stops.
class BotPresenter : public PuzzlePresenter {
 public:
  void OpenWinPopup(const WinDialog& dialog) override {
    ending = {.won = true, .stars = dialog.result.star, .score = dialog.result.score};
  }
  // The callbacks are dropped uncalled, so the game gets no answer to its offer and the play
  // stands as a loss, with no stars and a score of 0.
  void OpenContinuePopup(int, bool, Callback<std::vector<ShopItemDatas::Item>>, Done) override {
    ending = PlayResult{};
  }
  void OpenCantShufflePopup(Done) override { ending = PlayResult{}; }

  // Empty while a play runs. PlayToTheEnd looks at it before each step, and Begin clears it.
  std::optional<PlayResult> ending;
};

// Opens the baked content for this one call, so ChooseStages can use it in a process that never
// makes a BotPlays.
std::shared_ptr<StageDatas> ReadCityTable(int cityId) {
  BakedContent content;
  const auto file = content.Load<TextAsset>(Format(StageDatas::ADDRESS_FORMAT, cityId));
  return file ? DecodeMasterTable<StageDatas>(Format(StageDatas::ADDRESS_FORMAT, cityId), file->bytes()) : nullptr;
}

std::vector<std::shared_ptr<Stage>> StagesInOrder(const StageDatas& city) {
  std::vector<std::shared_ptr<Stage>> stages;
  for (const auto& [id, stage] : city.stages) stages.push_back(stage);
  // The table is keyed by stage id, which need not follow the order of play.
  std::ranges::sort(stages, {}, &Stage::orderid);
  return stages;
}

BotPlays::BotPlays() {
  // The process id keeps workers that run side by side out of each other's saves.
  mDataFolder = std::filesystem::temp_directory_path() / fmt::format("jorvel-playtest-{}", getpid());
  mSettings->dataDir = mDataFolder;
  mSettings->mute = true;
  // Made only after the settings above, so that it starts on the folder of this process. Seed and
  // clock are fixed to make runs repeatable.
  mApplication =
      std::make_unique<Application>(EngineOptions{.seed = 1, .deterministic = true, .wallClock = kStartOfClock});
  mApplication->StartGame();
  // Begin writes into the loaded player, so the constructor may not finish before the save is
  // there.
  StepFramesUntil([] { return UserDataManager::Instance().IsInitilized; }, "a loaded save");
  AddressablePseudo::Instance().UseBakedTree();
  LoadPieceTables();

  mGame = SceneObject::Create("PlaytestGame")->AddComponent<PuzzleGame>();
  // Left disabled because PlayToTheEnd steps the model itself.
  mGame->SetEnabled(false);
  mPresenter = std::make_shared<BotPresenter>();
  mGame->SetPresenter(mPresenter);
}

BotPlays::~BotPlays() {
  // The application goes before its folder does, so that nothing still uses the files. A folder
  // that cannot be removed is let be, as a destructor should not throw.
  mApplication.reset();
  std::error_code ignored;
  std::filesystem::remove_all(mDataFolder, ignored);
}

const BotPlays::Records& BotPlays::Load(const StageVariant& variant) {
  // References into a std::map survive later insertions, so what is returned here stays good while
  // other variants are loaded.
  if (const auto found = mRecords.find(variant); found != mRecords.end()) return found->second;
  Records records;
  records.city = ReadCityTable(StageIDHelper::ExtractionCityIDFromStageID(variant.stageId));
  records.stage = records.city ? records.city->GetStage(variant.stageId) : nullptr;
  records.puzzleStage = records.stage ? records.stage->GetPuzzleStage(variant.timeZone) : nullptr;
  // Each lookup above passes a null on, so this one check catches a missing city, stage or time of
  // day.
  if (!records.puzzleStage) throw std::runtime_error(fmt::format("There is no stage {}", variant.stageId));

  BakedContent content;
  records.rules = ReadRecord<PuzzleStageData>(
      content, fmt::format(Define::Puzzle::STAGEDATA_ADDRESS_FORMAT, records.puzzleStage->stagedataid));
  records.rules->Initialize();
  const auto board = ReadRecord<BoardParameterData>(
      content, fmt::format(Define::Puzzle::BOARDPARAMETERDATA_ADDRESS_FORMAT, records.rules->BoardID));
  // Checked before the records are stored, so a variant with a faulty board is never kept and
  // throws again when next asked for.
  if (const auto fault = PuzzleBoard::FindFault(*board)) {
    throw std::runtime_error(fmt::format("The board of stage {} is unsound: {}", variant.stageId, *fault));
  }
  records.board = board;
  return mRecords[variant] = std::move(records);
}

void BotPlays::Begin(const Records& records, uint32_t seed) {
  GameMain::StaticData& current = GameMain::Statics();
  current.mCurrentCityStageDatas = records.city;
  current.mStage = records.stage;
  current.mPuzzleStage = records.puzzleStage;
  // The zone is told from the record and not from the variant: should day and night share one
  // record, the play counts as Day.
  current.mPuzzleTimeZone =
      records.stage->GetPuzzleStage(TimeZone::Day) == records.puzzleStage ? TimeZone::Day : TimeZone::Night;
  // A copy, since a play may change its rules.
  current.mPuzzleStageParData = std::make_shared<PuzzleStageData>(*records.rules);
  current.StageEditorTestPlay = false;

  Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  player.mCurrentCityID = records.city->cityid;
  player.mCurrentStageID = records.stage->stageid;
  player.mCurrentTimeZone = current.mPuzzleTimeZone;
  KnowEverything(player, records.stage->displayid);

  // Left in place, the last play's ending would be returned at once as the result of this one.
  mPresenter->ending.reset();
  // Seeded before the board is built, so that pieces drawn during the build depend on the seed as
  // well.
  PuzzleUtil::SetRandomSeed(seed);
  // BuildBoard works from this, so it has to be set first; input and the NORMAL state come once
  // the board stands.
  mGame->mBoardParameterData = records.board;
  mGame->BuildBoard();
  mGame->InitSPSpawnPORatio();
  mGame->mCanInput = true;
  mGame->ChangeState(STATE::NORMAL);
}

// It stops where the game opens the win popup, the continue offer or the notice that no shuffle helps.
PlayResult BotPlays::PlayToTheEnd() {
  PuzzleGame& game = *mGame;
  float sinceMove = 0;
  for (float played = 0; played < kMostSeconds && sinceMove < kMostSecondsWithoutMove;
       played += PuzzleGame::kModelStep) {
    if (mPresenter->ending) return *mPresenter->ending;
    const int movesBefore = game.mMoveNum;
    // While pieces are still moving the game takes no tap, and the loop only steps on. With no tap
    // worth making it does the same, until an ending comes or a limit is reached.
    if (game.CanClickTimingForEvaluation()) {
      if (const std::optional<Vector2Int> cell = ChooseTap(game)) game.ClickPuzzleObject(*cell);
    }
    // The bonus after a win spends no moves.
    sinceMove = game.mMoveNum != movesBefore || game.mClinchedWin ? 0 : sinceMove + PuzzleGame::kModelStep;
    game.StepModel();
  }
  // Reached by either limit: too long without a move spent, or too long in all.
  Log::Warning("Stage {} is stuck in {} with {} moves left", GameMain::Statics().mStage->stageid,
               EnumName(game.State()), game.mMoveNum);
  return {.stuck = true};
}

// Load runs before Begin touches anything, so when it throws, the state of the play before is
// still whole.
PlayResult BotPlays::Play(const StageVariant& variant, uint32_t seed) {
  Begin(Load(variant), seed);
  return PlayToTheEnd();
}

}  // namespace jorvel
