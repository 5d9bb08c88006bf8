/*
 * Opens puzzle stages, edits the player's save, waits for amounts to be reached and plays a stage
 * to its end, all on the running game. Opening goes through PrepareForStage, which sets the save
 * and the game's statics, and then EnterPuzzle, which changes the state and hands the new
 * PuzzleGame its records. The save commands write to the shared UserData and store it at once,
 * while the waiting commands poll that data or the board through the driver. Solve repeats
 * MakeOneMove, one action a turn, until the game reports a win or a loss. Bad arguments and stages
 * that are not open end in a DriveError.
 */
#include "tools/drive/stage_commands.h"

#include <fmt/format.h>

#include "engine/base/enum_names.h"
#include "engine/input/input.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/city/city_constants.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state.h"
#include "game/flow/game_state_manager.h"
#include "game/master/collection/character_datas.h"
#include "game/master/master_tables.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/board/board_sketch.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/screen/board/puzzle_board_view.h"
#include "game/puzzle/screen/hud/puzzle_hud_view.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/user_data.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_manager.h"
#include "tools/drive/screen_reader.h"
#include "tools/playtest/bot.h"

namespace jorvel {
namespace {

using BoardSketch::Split;
using Define::City::TimeZone;
using Define::Item::BoosterId;

constexpr int kFirstStageId = 1001001;
constexpr int kSketchStageId = 1001020;
constexpr int kSketchColors = 5;
// With the pause between turns, this allows at least 2000 * 0.2 = 400 seconds of waiting before
// Solve gives up.
constexpr int kMostTurns = 2000;
constexpr double kSecondsBetweenTurns = 0.2;
constexpr char kStartPopup[] = "StagePlayPopup";
constexpr char kPlayButton[] = "Window/Buttons/Pair/BtnPlay";

// Early in start-up there is no manager yet, and later there may be no state, so both are tested
// before IsBusy is trusted to mean anything.
void WaitForState(Driver& driver) {
  driver.Until(
      [] {
        return GameStateManager::HasInstance() && GameStateManager::Instance().GameState &&
               !GameStateManager::Instance().IsBusy();
      },
      "any state");
}

// Leaves the game where the city would, before a stage is chosen.
void PrepareForStage(Driver& driver, int stageId, TimeZone timeZone) {
  WaitForState(driver);
  GameStateManager& states = GameStateManager::Instance();
  // A stage can be asked for before the city has ever loaded the tables. They are fetched here
  // from the baked tree, and only once.
  if (!states.IsRemoteDataLoaded) {
    AddressablePseudo::Instance().UseBakedTree();
    states.StartLoadRemoteMasterDatas();
    driver.Until([&] { return states.IsRemoteDataLoaded; }, "the master tables");
  }
  Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  player.mCurrentCityID = StageIDHelper::ExtractionCityIDFromStageID(stageId);
  player.mCurrentStageID = stageId;
  player.mCurrentTimeZone = timeZone;
  // Whoever chooses a stage other than the very first has been in the city, and so has left a stage before.
  if (stageId != kFirstStageId || timeZone != TimeZone::Day)
    player.OtherFlag.On(Define::OtherFlag::Id::PlayedFirstPuzzle);

  // Drops what an earlier stage left behind, including the stage and the test-play switch that
  // OpenSketch sets. OpenSketch must therefore make its own settings after this call.
  GameMain::StaticData& current = GameMain::Statics();
  current.mCurrentCityStageDatas = nullptr;
  current.mStage = nullptr;
  current.mPuzzleStage = nullptr;
  current.StageEditorTestPlay = false;
}

void EnterPuzzle(Driver& driver, PuzzleGame::RecordSource records) {
  // When a puzzle is already open, the search would find the old game first. This reference turns
  // empty once that game is destroyed, and only then is a found game the new one.
  const Ref<PuzzleGame> old = SceneObject::FindOfType<PuzzleGame>();
  GameStateManager::Instance().SetNextGameState(GameStateManager::GameStateType::Puzzle);
  driver.Until([&] { return !old && SceneObject::FindOfType<PuzzleGame>(); }, "the puzzle scene");
  // Handed over as soon as the new game is found, before the wait for a settled state, because the
  // game draws on it while loading. OpenStage passes an empty source.
  SceneObject::FindOfType<PuzzleGame>()->mRecordSource = std::move(records);
  WaitForState(driver);
}

// The first word is the move limit, and each further word is a goal as KIND:COUNT. So '20'
// followed by two such words gives 20 moves and two clear conditions. A missing count or number
// throws from at or stoi, not as a DriveError.
PuzzleStageData ReadRules(const std::vector<std::string>& words) {
  PuzzleStageData rules{.Colornum = kSketchColors, .MoveLimit = std::stoi(words.at(0)), .mScoreThrStar1 = 1000};
  for (const std::string& word : std::span(words).subspan(1)) {
    const std::vector<std::string> goal = Split(word, ':');
    const std::optional<PO_CONDITION_KIND> kind = EnumFromName<PO_CONDITION_KIND>(goal.at(0));
    if (!kind) throw DriveError(fmt::format("no goal is named '{}'", goal.at(0)));
    rules.mClearConditions.push_back({*kind, std::stoi(goal.at(1))});
  }
  return rules;
}

// The board is read only when it is asked for, since it needs the tile tables.
PuzzleGame::RecordSource ReadSketch(std::string sketch) {
  // Lets a sketch be written with '~' where the board reader expects '#'. The replacement covers
  // the whole text, rules included.
  std::ranges::replace(sketch, '~', '#');
  const std::vector<std::string> lines = Split(sketch, ';');
  // Holds its own copy of the lines, since it runs after the command's argument may be gone. The
  // part before the first ';' answers an address that starts with StageData, and the rows after it
  // answer any other address. Both are packed and encrypted as the game takes its records.
  return [lines](const std::string& address, const auto& done) {
    done(CryptUtils::EncryptRJ128(address.starts_with("StageData")
                                      ? ToLz4MessagePack(ReadRules(Split(lines.at(0), ' ')))
                                      : ToLz4MessagePack(BoardSketch::Read({lines.begin() + 1, lines.end()}))));
  };
}

Ref<PuzzleGame> OpenGame() {
  const Ref<PuzzleGame> game = SceneObject::FindOfType<PuzzleGame>();
  if (!game) throw DriveError("no stage is open");
  return game;
}

// Takes a board cell, which the view turns into a screen point. A stage must be open, since the
// view is used without a test.
void TapBoard(Driver& driver, Vector2 cell) {
  Input::Get().QueueTap(SceneObject::FindOfType<PuzzleBoardView>()->ScreenPositionOf(cell));
  driver.PlayInput();
}

void TapPoint(Driver& driver, Vector2 point) {
  Input::Get().QueueTap(point);
  driver.PlayInput();
}

// The point-crush lesson has the player take the booster from the bar, and then aim it at the piece that it shows.
// False when the lesson asks for neither.
bool FollowPointCrushLesson(Driver& driver, const PuzzleGame& game) {
  if (game.mSTutorialKind != STutorialKind::POINTCRASH) return false;
  // First half of the lesson. A missing HUD, a missing icon and an icon that cannot be reached all
  // end as an empty point, and so in the same error.
  if (game.mSTutorialState == TutorialScripts::kAwaitingIcon) {
    const Ref<PuzzleHudView> hud = SceneObject::FindOfType<PuzzleHudView>();
    const Ref<PuzzleBoosterListItem> icon = hud ? hud->GetBoosterIcon(BoosterId::BoosterPointCrush) : nullptr;
    const std::optional<Vector2> point = icon ? ScreenReader::FindTapPoint(icon->sceneObject()) : std::nullopt;
    if (!point) throw DriveError("the point-crush lesson asks for a booster that cannot be tapped");
    TapPoint(driver, *point);
    return true;
  }
  const PuzzleObject* target = game.Scripts().mPointCrushTutorialTargetPO;
  // The target alone is not enough: the game must also have entered booster selection. Until then
  // this returns false, and MakeOneMove goes on to its other cases.
  if (game.mSTutorialState == TutorialScripts::kAwaitingTarget && game.State() == PuzzleGame::STATE::BOOSTER_SELECT &&
      target) {
    TapBoard(driver, target->mBoardPos);
    return true;
  }
  return false;
}

// Whatever a tutorial shows is read with a tap above the board, or with the back key. The start popup is answered
// with its play button.
void MakeOneMove(Driver& driver, const PuzzleGame& game) {
  // The order of the cases matters. The lesson wants particular taps, so it comes before the
  // general choice of a cell, and the start popup is recognised by its id before the back key
  // could close it like any other popup.
  if (FollowPointCrushLesson(driver, game)) return;
  const Ref<PopupBase> popup = PopupManager::Instance().CurrentPopup();
  if (popup && popup->Id() == kStartPopup) {
    driver.Tap(fmt::format("{}/{}", kStartPopup, kPlayButton));
    return;
  }
  if (game.CanClickTimingForEvaluation() || game.Scripts().AwaitsTap()) {
    // The bot may find no cell to tap. The turn then passes without input, and Solve asks again
    // after its pause.
    if (const std::optional<Vector2Int> cell = ChooseTap(game)) TapBoard(driver, *cell);
  } else if (PopupManager::Instance().GetActivePopupCount() > 0) {
    Input::Get().QueueBackKeyPress();
    driver.PlayInput();
  } else if (game.mSTutorialKind != STutorialKind::None) {
    driver.Tap(Vector2(Screen::width() * 0.5f, Screen::height() * 0.75f));
  }
}

// For a command that gives the player so many of something, whatever was held before.
// Saved at once, as the game saves a change of what the player holds, so that a relaunch keeps it.
void SetHeld(Driver& driver, const std::string& argument, void (*set)(Data::User::Item& items, int count)) {
  set(*Data::UserData::Instance().mItem, static_cast<int>(Driver::Numbers(argument, 1)[0]));
  // The setter has already changed the items in memory. Without this the new amount would be lost
  // at a relaunch.
  Data::UserData::Instance().SaveItemData();
  driver.PlayInput();
}

}  // namespace

// The argument is a stage id, with ' night' after it for the night side. '1001005 night' is split
// at the space, and 1001005 is read as the number.
void OpenStage(Driver& driver, const std::string& argument, Value&) {
  const bool night = argument.ends_with(" night");
  const int stageId = static_cast<int>(Driver::Numbers(night ? Split(argument, ' ').front() : argument, 1)[0]);
  PrepareForStage(driver, stageId, night ? TimeZone::Night : TimeZone::Day);
  EnterPuzzle(driver, nullptr);
}

// A city that the player has come through: every stage cleared with one star, and each of its one-time shows seen.
void MarkCityWalked(int cityId, TimeZone zone, int clearedUpTo) {
  Data::UserData& save = Data::UserData::Instance();
  for (int order = 1; order <= clearedUpTo; ++order) {
    save.mStages->SetPuzzleStageClear(StageIDHelper::OrderIDToStageID(cityId, order), zone, 1, 1);
    for (const Define::Jorvel::Direction2 timing :
         {Define::Jorvel::Direction2::Prev, Define::Jorvel::Direction2::Next}) {
      const Data::User::StoryPosition story{cityId, order, zone, timing};
      // Not every stage has a story on both sides of it, so only those the save knows are marked
      // as read.
      if (save.mStoryDemos->ContainsStory(story)) save.mStoryDemos->SetReadFlag(story, true);
    }
  }
  const std::shared_ptr<Data::User::CitySave> city = save.mCitys->GetCitySaveData(cityId);
  city->SetOpen(zone);
  // The next stage to play is one past the last cleared, but no further than the city's last. With
  // 7 cleared it is 8.
  city->ProgressStageUnlockStatus(zone, std::min(clearedUpTo + 1, Define::City::kStagesPerCity));
  city->SetStayOrderStage(zone, std::min(clearedUpTo + 1, Define::City::kStagesPerCity));
  city->IsWatchCityNameCurtain = true;
  city->IsWatchLandingEffect = true;
  // The steps by which the stage button appears are recorded for the day side only. Integer
  // division gives one step for each full STEP_SHOW_STAGE_BUTTON_OFFSET of cleared stages, plus
  // one, up to the maximum.
  if (zone == TimeZone::Day) {
    city->WatchShowStageButtonStep = std::min(Define::City::STEP_SHOW_STAGE_BUTTON_MAX,
                                              clearedUpTo / Define::City::STEP_SHOW_STAGE_BUTTON_OFFSET + 1);
  }
  // A city walked to its end also counts its closing shows as seen, the souvenir box and the
  // take-off, so they do not play when the player arrives.
  if (clearedUpTo >= Define::City::kStagesPerCity) {
    city->SetClear(zone);
    city->SetWatchGiveSouvenirBox(true, zone);
    city->IsWatchTakeOffEffect = true;
  }
  save.mCitys->SetCitySave(cityId, city);
}

// The story characters whose stages are cleared are friends already, and their lesson has been seen, as for a player
// who had walked there.
void BefriendCastMet() {
  Data::UserData& save = Data::UserData::Instance();
  std::vector<int32_t>& friends = save.mPlayer->FriendHollinCharacterList;
  const size_t before = friends.size();
  // MarkProgress waits for a state but not for the tables. Without this table nobody is
  // befriended.
  if (!Masters().mHollinCharacterDatas) return;
  for (const auto& [id, character] : Masters().mHollinCharacterDatas->datas) {
    // A value below 1 names no stage, so such a character is not won by clearing one.
    if (character.acquire_cityid < 1 || character.acquire_stageorderid < 1 || character.acquire_timezone < 1) continue;
    const int stageId = StageIDHelper::OrderIDToStageID(character.acquire_cityid, character.acquire_stageorderid);
    const auto stage = save.mStages->GetPuzzleStageSave(stageId, character.AcquireTimeZone());
    // The search keeps a character from being listed twice when the command is run again.
    if (stage && stage->IsClear() && std::ranges::find(friends, character.character_id) == friends.end()) {
      friends.push_back(character.character_id);
    }
  }
  // Set only when somebody was added, so a walk that meets no one leaves the lesson to come.
  if (friends.size() > before) save.mPlayer->TutorialFlag.On(Define::TutorialFlag::Id::MAP_HFRIEND);
}

// Makes the save look as if the player had just reached the given stage. For order 5 of city 3 by
// night, cities 1 and 2 are walked on both sides, city 3 is cleared up to order 4 by night, and
// its day side is completed. The save is then written whole.
void MarkProgress(Driver& driver, const std::string& argument, Value&) {
  const bool night = argument.ends_with(" night");
  const int stageId = static_cast<int>(Driver::Numbers(night ? Split(argument, ' ').front() : argument, 1)[0]);
  const TimeZone zone = night ? TimeZone::Night : TimeZone::Day;
  WaitForState(driver);
  const int cityId = StageIDHelper::ExtractionCityIDFromStageID(stageId);
  const int order = StageIDHelper::StageIDToOrderID(stageId);
  for (int city = 1; city < cityId; ++city) {
    MarkCityWalked(city, TimeZone::Day, Define::City::kStagesPerCity);
    if (night) MarkCityWalked(city, TimeZone::Night, Define::City::kStagesPerCity);
  }
  MarkCityWalked(cityId, zone, order - 1);
  if (night) MarkCityWalked(cityId, TimeZone::Day, Define::City::kStagesPerCity);

  Data::UserData& save = Data::UserData::Instance();
  Data::User::Player& player = *save.mPlayer;
  // The furthest city only grows, so marking an earlier stage later does not lower it.
  player.mMaxCityID = std::max(player.mMaxCityID, cityId);
  if (night) player.mMaxCityIDNight = std::max(player.mMaxCityIDNight, cityId);
  // The stage just before the given one. For a city's first stage that is the last stage of the
  // city before it.
  player.mLatestClearStageID =
      order > 1 ? stageId - 1
                : StageIDHelper::OrderIDToStageID(std::max(Data::User::CitySaves::CityBefore(cityId), 1),
                                                  Define::City::kStagesPerCity);
  player.mCurrentCityID = cityId;
  player.mCurrentTimeZone = zone;
  player.mCurrentStageID = stageId;
  player.LastSelectStageOrderID = order;
  player.OtherFlag.On(Define::OtherFlag::Id::PlayedFirstPuzzle);
  // Turns on each flag whose threshold the latest cleared stage has reached. Display ids are
  // compared, not stage ids.
  for (const auto& [threshold, flag] : Define::City::STAGE_FLAG_ID) {
    if (StageIDHelper::StageIDToDisplayID(threshold) <= StageIDHelper::StageIDToDisplayID(player.mLatestClearStageID)) {
      player.OtherFlag.On(flag);
    }
  }
  // Needs the stages marked above, and must come before the save is written.
  BefriendCastMet();
  if (!save.SaveAll(true)) throw DriveError("the save could not be written");
}

void OpenSketch(Driver& driver, const std::string& argument, Value&) {
  PrepareForStage(driver, kSketchStageId, TimeZone::Day);
  GameMain::StaticData& current = GameMain::Statics();
  // Set after PrepareForStage, which clears both the test-play switch and the stage. The stage is
  // described here by hand, while its rules and board come from the sketch through the record
  // source.
  current.StageEditorTestPlay = true;
  current.mStage = std::make_shared<Stage>(Stage{.stageid = kSketchStageId, .orderid = 20, .displayid = 20});
  EnterPuzzle(driver, ReadSketch(argument));
}

void SetMoves(Driver& driver, const std::string& argument, Value&) {
  const int moves = static_cast<int>(Driver::Numbers(argument, 1)[0]);
  const Ref<PuzzleGame> game = OpenGame();
  // The game takes a change and not a total. With 12 moves left and 5 wanted, it is given -7.
  game->AddMoveNum(moves - game->mMoveNum);
  driver.PlayInput();
}

void SetLives(Driver& driver, const std::string& argument, Value&) {
  SetHeld(driver, argument, [](Data::User::Item& items, int lives) {
    // Taking away all that is held first makes the final number independent of it. SetCoins works
    // the same way.
    items.SubLifeCount(items.LifeCount());
    items.AddLifeCount(lives);
  });
}

void SetCoins(Driver& driver, const std::string& argument, Value&) {
  SetHeld(driver, argument, [](Data::User::Item& items, int coins) {
    items.SubCoin(items.Coin());
    // Whatever mix was held before, the new amount consists of free coins only.
    items.AddFreeCoin(coins);
  });
}

void GiveItem(Driver& driver, const std::string& argument, Value&) {
  const std::vector<double> numbers = Driver::Numbers(argument, 2);
  const auto item = static_cast<int32_t>(numbers[0]);
  // Refused before anything is added, so the save stays as it was. Other items are added to what
  // is held, not set.
  if (item == static_cast<int32_t>(Define::Item::Id::PaidCoin)) throw DriveError("paid coins come from the store");
  Data::UserData::Instance().mItem->AddItem(item, static_cast<int>(numbers[1]), DateTimeUtil::NowSeconds());
  Data::UserData::Instance().SaveItemData();
  driver.PlayInput();
}

void GiveSouvenirBox(Driver& driver, const std::string& argument, Value&) {
  Data::UserData::Instance().mItem->AddLockSouvenirBox(static_cast<int>(Driver::Numbers(argument, 1)[0]));
  Data::UserData::Instance().SaveItemData();
  driver.PlayInput();
}

void UntilItem(Driver& driver, const std::string& argument, Value&) {
  const std::vector<std::string> words = Split(argument, ' ');
  if (words.size() != 2) throw DriveError("say which items, as ids joined by '+', and how many of them in all");
  std::vector<int32_t> items;
  for (const std::string& id : Split(words[0], '+')) items.push_back(static_cast<int32_t>(Driver::Numbers(id, 1)[0]));
  const int count = std::stoi(words[1]);
  const auto held = [&] {
    // Sums over the ids given. For '3+5 10', holding 4 of item 3 and 6 of item 5 ends the wait. An
    // id written twice is counted twice.
    int sum = 0;
    const Data::User::Item& inventory = *Data::UserData::Instance().mItem;
    for (const int32_t item : items) {
      // Lives are not kept among the other items.
      sum += item == static_cast<int32_t>(Define::Item::Id::Life) ? inventory.LifeCount() : inventory.GetItemNum(item);
    }
    return sum;
  };
  // The sum must match exactly, so an amount that jumps past the count does not end the wait. The
  // text is built before the wait begins, and so it shows the first amount even when the wait
  // fails.
  driver.Until([&] { return held() == count; },
               fmt::format("{} of {} (there were {} when the wait began)", count, words[0], held()));
}

void UntilCoins(Driver& driver, const std::string& argument, Value&) {
  const int coins = static_cast<int>(Driver::Numbers(argument, 1)[0]);
  driver.Until([&] { return Data::UserData::Instance().mItem->Coin() == coins; }, fmt::format("{} coins", coins));
}

void UntilLives(Driver& driver, const std::string& argument, Value&) {
  const int lives = static_cast<int>(Driver::Numbers(argument, 1)[0]);
  driver.Until([&] { return Data::UserData::Instance().mItem->LifeCount() == lives; }, fmt::format("{} lives", lives));
}

void UntilStock(Driver& driver, const std::string& argument, Value&) {
  const std::vector<std::string> words = Split(argument, ' ');
  // A wrong number of words and an unknown name both leave this empty, so a single error covers
  // them.
  const std::optional<BoosterId> kind = words.size() == 2 ? EnumFromName<BoosterId>(words[0]) : std::nullopt;
  if (!kind) throw DriveError("say which booster, by its name, and how many");
  const int count = std::stoi(words[1]);
  driver.Until([&] { return Data::UserData::Instance().mItem->GetBooster(*kind) == count; },
               fmt::format("{} of {}", count, words[0]));
}

void UntilPieces(Driver& driver, const std::string& argument, Value&) {
  const std::vector<std::string> words = Split(argument, ' ');
  if (words.size() != 2) throw DriveError("say which pieces, by the start of a kind or form, and how many");
  const std::string& name = words[0];
  const long count = std::stol(words[1]);
  const Ref<PuzzleGame> game = OpenGame();
  // Lives outside the lambda so that the last count is still there for the error when the wait
  // fails.
  long found = 0;
  const auto counted = [&] {
    found = 0;
    // Adds up the pieces of three layers that are not yet destroyed. A piece whose kind and form
    // both start with the name is counted once.
    for (const PO_LAYER layer : {PO_LAYER::NORMAL, PO_LAYER::OVERLAY, PO_LAYER::OVERLAY2}) {
      found += std::ranges::count_if(game->Board().GetPuzzleObjects(layer), [&](const PuzzleObject* piece) {
        return !piece->mDestroyed &&
               (EnumName(piece->Kind()).starts_with(name) || EnumName(piece->Form()).starts_with(name));
      });
    }
    return found == count;
  };
  try {
    driver.Until(counted, fmt::format("{} pieces {} on the board", count, name));
  } catch (const DriveError& error) {
    // The driver's own message tells what was wanted; the number found last is added to it.
    throw DriveError(fmt::format("{}, and found {}", error.what(), found));
  }
}

void TapCell(Driver& driver, const std::string& argument, Value&) {
  const std::vector<double> cell = Driver::Numbers(argument, 2);
  const Ref<PuzzleGame> game = OpenGame();
  // Booster selection counts too, so that a script can aim a booster that it has just taken.
  const auto takesTap = [&] {
    return game->CanClickTimingForEvaluation() || game->Scripts().AwaitsTap() ||
           game->State() == PuzzleGame::STATE::BOOSTER_SELECT;
  };
  driver.Until(takesTap, "the board to take a tap");
  // With no rest after it, so that a script can look at what the tap sets off.
  TapBoard(driver, {cell[0], cell[1]});
}

void Solve(Driver& driver, const std::string&, Value& answer) {
  // Called only for its error, so that Solve fails at once when no stage is open and does not sit
  // through the wait below.
  OpenGame();
  const auto isLost = [](const PuzzleGame& game) {
    // The offer to continue already counts as a loss. It is left on the screen, unanswered, for
    // whoever called.
    return game.State() == PuzzleGame::STATE::CONTINUE_CONFIRM || game.State() == PuzzleGame::STATE::LOSE;
  };
  // A stage that was just chosen may still be loading, in a scene of its own.
  Ref<PuzzleGame> game;
  driver.Until(
      [&] {
        // Looked up anew at each poll. A game that is already won or lost is passed over, so one
        // left from the last stage is not taken for the new one.
        game = SceneObject::FindOfType<PuzzleGame>();
        return game && !game->IsLoading() && !game->mClinchedWin && !isLost(*game);
      },
      "a stage in play");
  Value::Array lessons;
  for (int turn = 0; !game->mClinchedWin && !isLost(*game); ++turn) {
    if (turn == kMostTurns) throw DriveError(fmt::format("the stage is stuck in {}", EnumName(game->State())));
    const std::string lesson(EnumName(game->mSTutorialKind));
    // A lesson lasts many turns but is noted once in a row. Turns showing A, A, B, A give A, B, A,
    // and turns without a lesson add nothing.
    if (game->mSTutorialKind != STutorialKind::None && (lessons.empty() || lessons.back().AsString() != lesson)) {
      lessons.emplace_back(lesson);
    }
    MakeOneMove(driver, *game);
    driver.Wait(kSecondsBetweenTurns);
    // The scene can close during the pause, which empties the reference. It must be tested here,
    // before the loop's condition reads the game again.
    if (!game) throw DriveError("the stage has closed");
  }
  // True as soon as the win is clinched, which can be before the win popup opens. ClearStages
  // waits for that popup itself.
  answer.Set("won", game->mClinchedWin);
  answer.Set("moves", game->mMoveNum);
  answer.Set("score", game->mScore);
  answer.Set("lessons", std::move(lessons));
}

}  // namespace jorvel
