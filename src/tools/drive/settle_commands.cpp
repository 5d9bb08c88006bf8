#include "tools/drive/settle_commands.h"

#include <fmt/format.h>

#include "engine/input/input.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/flow/game_state.h"
#include "game/flow/game_state_manager.h"
#include "game/puzzle/puzzle_game.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/story/tutorial/tutorial_window.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_manager.h"
#include "tools/drive/screen_reader.h"
#include "tools/drive/stage_commands.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;

constexpr double kSettleSeconds = 240;
constexpr double kSecondsBetweenTaps = 0.3;
constexpr int kMostTries = 8;
constexpr int kMostPlayTaps = 5;
constexpr double kSecondsForPlay = 3;
// Long enough for every life to come back.
constexpr double kLivesRecoverSeconds = 3 * 3600;
// What closes a popup without choosing anything, best first.
constexpr std::string_view kClosers[] = {"BtnOK", "BtnClose", "BtnCancel", "BtnNext", "BtnSkip", "StorySkip"};
constexpr std::string_view kStorySkip = "Front/StorySkip";
constexpr char kCameraButton[] = "City_Layout/Left/Photograph/Button";
constexpr std::string_view kStageButton = "City_Layout/Stage/Button";
constexpr std::string_view kPlayButton = "StagePlayPopup/Window/Buttons/Pair/BtnPlay";
constexpr std::string_view kWinPopupExits[] = {"PuzzleWinPopup/Main/BtnClose",
                                               "PuzzleWinPopup/Main/Window/Buttons/ToMap/BtnMap"};
constexpr std::string_view kDeclinePointBoost = "PCPointUpChancePopup/Window/Buttons/BtnCancel";
// After a day of play the city sends the player to the title, whose play button leads back.
constexpr std::string_view kTitlePlay[] = {"BtnPlay"};

Ref<CitySceneController> TheCity() { return SceneObject::FindOfType<CitySceneController>(); }

bool InState(GameStateManager::GameStateType type) {
  if (!GameStateManager::HasInstance()) return false;
  const GameStateManager& states = GameStateManager::Instance();
  return states.GameState && states.CurrentState == type && !states.IsBusy();
}

bool CityIdles() {
  const Ref<CitySceneController> city = TheCity();
  return InState(GameStateManager::GameStateType::City) && city && city->Mode() == StateMode::City && !city->IsBusy() &&
         PopupManager::Instance().GetActivePopupCount() == 0;
}

// A button of the frontmost thing on the screen that lets the game go on, if a tap would reach one.
std::optional<ScreenReader::TapTarget> Closer() {
  const std::vector<ScreenReader::TapTarget> buttons = ScreenReader::Buttons(kClosers);
  for (const std::string_view name : kClosers) {
    for (const ScreenReader::TapTarget& target : buttons) {
      if (target.object && target.object->name() == name) return target;
    }
  }
  return std::nullopt;
}

// The opening of photo mode rests until the player tries the camera.
bool AwaitsTheCamera() {
  const Ref<CitySceneController> city = TheCity();
  return city && city->Mode() == StateMode::OpenPhotoMode && !city->IsBusy() &&
         PopupManager::Instance().GetActivePopupCount() == 0;
}

bool InPhotoMode() {
  const Ref<CitySceneController> city = TheCity();
  return city && city->Mode() == StateMode::Photogram && !city->IsBusy();
}

}  // namespace

std::optional<Vector2> LessonTapPoint() {
  const Ref<TutorialWindow> window = SceneObject::FindOfType<TutorialWindow>();
  if (!window || !window->sceneObject().activeInHierarchy()) return std::nullopt;
  return ScreenReader::FindTapPoint(window->sceneObject()).value_or(Vector2(Screen::width(), Screen::height()) * 0.5f);
}

namespace {

// One step towards an idle city: the camera that photo mode's opening points at, a tap on a lesson's words, a closing
// tap, the back key for a popup without one and for photo mode, the title's play button, or else a tap on the middle
// of the screen, which a story takes.
void StepTowardsIdle(Driver& driver) {
  if (AwaitsTheCamera()) {
    driver.Tap(kCameraButton);
  } else if (const std::optional<Vector2> lesson = LessonTapPoint()) {
    driver.Tap(*lesson);
  } else if (const std::optional<ScreenReader::TapTarget> closer = Closer()) {
    driver.Tap(closer->point);
  } else if (PopupManager::Instance().GetActivePopupCount() > 0 || InPhotoMode()) {
    // Photo mode rests until the player leaves it, as the back key does.
    Input::Get().QueueBackKeyPress();
    driver.PlayInput();
  } else if (const std::vector<ScreenReader::TapTarget> play = ScreenReader::Buttons(kTitlePlay);
             InState(GameStateManager::GameStateType::Title) && !play.empty()) {
    driver.Tap(play.front().point);
  } else if (const Ref<CitySceneController> city = TheCity(); city && city->Mode() != StateMode::City) {
    driver.Tap(Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f));
  }
  driver.Wait(kSecondsBetweenTaps);
}

void SettleCity(Driver& driver) {
  driver.Until(
      [] { return InState(GameStateManager::GameStateType::City) || InState(GameStateManager::GameStateType::Title); },
      "the city");
  const double deadline = Time::realTime() + kSettleSeconds;
  while (!CityIdles()) {
    if (Time::realTime() > deadline) throw DriveError("the city did not come to rest");
    StepTowardsIdle(driver);
  }
}

// A story's skip button shows while it plays.
bool StoryShows() {
  const std::vector<Ref<SceneObject>> skip = ScreenReader::FindByEnding(kStorySkip);
  return !skip.empty() && skip.front()->activeInHierarchy();
}

// Leaves a stage that was lost for the city, by whatever each popup offers.
void LeaveLostStage(Driver& driver) {
  const double deadline = Time::realTime() + kSettleSeconds;
  while (!InState(GameStateManager::GameStateType::City)) {
    if (Time::realTime() > deadline) throw DriveError("the lost stage did not give the city back");
    StepTowardsIdle(driver);
  }
}

// Where a tap reaches the one object whose path ends so, if a tap would reach it now.
std::optional<Vector2> ReachablePoint(std::string_view ending) {
  const std::vector<Ref<SceneObject>> found = ScreenReader::FindByEnding(ending);
  if (found.size() != 1 || !GameTakesTap(*found.front())) return std::nullopt;
  return ScreenReader::FindTapPoint(*found.front());
}

// The popup in front, once it takes input.
std::string CurrentPlayablePopup() {
  const Ref<PopupBase> current = PopupManager::Instance().CurrentPopup();
  return current && current->IsPlayable() ? current->Id() : std::string();
}

// Taps the idle city's stage button until the stage's start popup opens. A popup of its own can open over the city
// before or after the tap, as when an event starts on the way: it is closed, and the button tapped again.
void OpenStagePopup(Driver& driver) {
  const double deadline = Time::realTime() + kSettleSeconds;
  while (true) {
    if (Time::realTime() > deadline) throw DriveError("the stage's start popup did not open");
    if (const std::optional<Vector2> stageButton = ReachablePoint(kStageButton)) {
      driver.Tap(*stageButton);
      driver.Until([] { return !CurrentPlayablePopup().empty(); }, "a popup after the stage button");
      if (CurrentPlayablePopup() == "StagePlayPopup") return;
    }
    StepTowardsIdle(driver);
  }
}

// From the idle city, through the stage's start popup, into the puzzle.
void EnterNextStage(Driver& driver) {
  OpenStagePopup(driver);
  // A player taps again when the popup was still busy with a show of its own.
  const auto leaving = [] {
    const GameStateManager& states = GameStateManager::Instance();
    return states.IsBusy() || states.CurrentState == GameStateManager::GameStateType::Puzzle;
  };
  // A lesson can open over the start popup, as on the first stage after a booster that keeps only a while: it is read
  // to its end first.
  const auto lessonInFront = [] { return PopupManager::Instance().GetActivePopupCount() > 1; };
  for (int tap = 0; !leaving(); ++tap) {
    if (tap == kMostPlayTaps) throw DriveError("the start popup's play button does nothing");
    driver.Until([&] { return ReachablePoint(kPlayButton) || lessonInFront(); }, "the start popup's play button");
    while (lessonInFront()) StepTowardsIdle(driver);
    // The lesson may have come up meanwhile; a tap that it takes is tried again.
    if (const std::optional<Vector2> play = ReachablePoint(kPlayButton)) driver.Tap(*play);
    for (double waited = 0; waited < kSecondsForPlay && !leaving(); waited += kSecondsBetweenTaps) {
      driver.Wait(kSecondsBetweenTaps);
    }
  }
  driver.Until([] { return InState(GameStateManager::GameStateType::Puzzle); }, "the stage");
}

// The win popup closes back to the city; that of a city's last stage leads there with its map button instead.
void LeaveWonStage(Driver& driver) {
  const auto reachable = [](std::string_view ending) { return ReachablePoint(ending).has_value(); };
  std::string_view exit;
  const auto findExit = [&] {
    const auto way = std::ranges::find_if(kWinPopupExits, reachable);
    if (way != std::end(kWinPopupExits)) exit = *way;
    return !exit.empty();
  };
  // The carnival's point boost, offered before the win popup's buttons after some wins, is declined once.
  bool offered = false;
  driver.Until([&] { return (offered = reachable(kDeclinePointBoost)) || findExit(); }, "a way out of the win popup");
  if (offered) {
    exit = {};
    driver.Tap(std::string(kDeclinePointBoost));
    driver.Until(findExit, "a way out of the win popup");
  }
  driver.Tap(std::string(exit));
}

}  // namespace

void Settle(Driver& driver, const std::string&, Value& answer) {
  SettleCity(driver);
  answer.Set("stage", Data::UserData::Instance().mPlayer->mCurrentStageID);
}

void UntilStory(Driver& driver, const std::string&, Value&) {
  const double deadline = Time::realTime() + kSettleSeconds;
  while (!StoryShows()) {
    if (CityIdles()) throw DriveError("the city came to rest without a story");
    if (Time::realTime() > deadline) throw DriveError("no story came");
    const Ref<PopupBase> current = PopupManager::Instance().CurrentPopup();
    if (current && current->Id() == "PuzzleWinPopup" && current->IsPlayable()) {
      LeaveWonStage(driver);
    } else {
      StepTowardsIdle(driver);
    }
  }
}

void ClearStages(Driver& driver, const std::string& argument, Value& answer) {
  const int count = static_cast<int>(Driver::Numbers(argument, 1)[0]);
  int cleared = 0;
  for (int tries = 0; cleared < count; ++tries) {
    if (tries == count * kMostTries) throw DriveError(fmt::format("only {} of {} stages were won", cleared, count));
    SettleCity(driver);
    if (Data::UserData::Instance().mItem->LifeCount() == 0) {
      // The hours waited can start an event, whose popup opens over the city.
      driver.Skip(kLivesRecoverSeconds);
      SettleCity(driver);
    }
    EnterNextStage(driver);
    Value solved;
    Solve(driver, "", solved);
    if (solved["won"].AsBool()) {
      ++cleared;
      driver.Until(
          [] {
            const Ref<PopupBase> current = PopupManager::Instance().CurrentPopup();
            return current && current->Id() == "PuzzleWinPopup" && current->IsPlayable();
          },
          "the win popup");
      LeaveWonStage(driver);
    }
    LeaveLostStage(driver);
  }
  SettleCity(driver);
  answer.Set("cleared", cleared);
  answer.Set("stage", Data::UserData::Instance().mPlayer->mCurrentStageID);
}

}  // namespace jorvel
