#include "app/input_script.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <ranges>
#include <span>
#include <sstream>

#include "engine/base/log.h"
#include "engine/base/value.h"
#include "engine/input/input.h"
#include "engine/prefab/prefab.h"
#include "engine/scene/agenda.h"
#include "engine/scene/time.h"
#include "game/flow/game_state.h"
#include "game/flow/game_state_manager.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/screen/board/puzzle_board_view.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {
namespace {

// What follows a command: one word, or so many numbers.
constexpr int kWord = -1;

struct Form {
  std::string_view command;
  int numbers;
};

constexpr Form kForms[] = {
    {"until state", kWord},
    {"until popup", kWord},
    {"until no popup", 0},
    {"close popups", 0},
    {"mark", kWord},
    {"wait", 1},
    {"tap", 2},
    {"drag", 5},
    {"back", 0},
    {"play until popup", kWord},
    {"quit", 0},
};

std::vector<std::string> Words(std::string_view text) {
  std::istringstream stream{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(std::move(word));
  return words;
}

// Empty when the words do not fit the form.
std::string Misfit(const Form& form, std::span<const std::string> words) {
  if (form.numbers == kWord) return words.size() == 1 ? "" : "takes one word";
  const auto isNumber = [](const std::string& word) {
    double number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    return error == std::errc() && end == word.data() + word.size() && number >= 0;
  };
  if (static_cast<int>(words.size()) == form.numbers && std::ranges::all_of(words, isNumber)) return "";
  return form.numbers == 0 ? "takes nothing" : fmt::format("takes {} numbers, none negative", form.numbers);
}

// The driver's points: from the top left of the screen.
Vector2 FromTopLeft(double x, double y) { return {static_cast<float>(x), static_cast<float>(Screen::height() - y)}; }

bool InState(const std::string& name) {
  if (!GameStateManager::HasInstance() || GameStateManager::Instance().IsBusy()) return false;
  const Ref<GameState> state = GameStateManager::Instance().GameState;
  return state && state->GameStateKey == name;
}

bool PopupOpen(const std::string& id) {
  if (!PopupManager::HasInstance() || PopupManager::Instance().IsBusy()) return false;
  const Ref<PopupBase> popup = PopupManager::Instance().CurrentPopup();
  return popup && popup->Id() == id && !popup->IsTweenig();
}

bool NoPopup() {
  return PopupManager::HasInstance() && !PopupManager::Instance().IsBusy() &&
         PopupManager::Instance().ActivePopup().empty();
}

// On a board that takes a tap, where a piece of the largest group lies that the board lets the player tap: the group
// that the game points an idle player to, of those that a lesson allows. None while the board is busy or won.
std::optional<Vector2> PieceToTap() {
  const Ref<PuzzleGame> game = SceneObject::FindOfType<PuzzleGame>();
  const Ref<PuzzleBoardView> view = SceneObject::FindOfType<PuzzleBoardView>();
  if (!game || !view || game->IsLoading() || game->mClinchedWin) return std::nullopt;
  const bool lesson = game->Scripts().AwaitsTap();
  if (!lesson && !game->CanClickTimingForEvaluation()) return std::nullopt;
  // Special pieces, which a tap sets off alone, when no group of plain ones is left.
  const PuzzleLinks& links = game->Links();
  for (const auto& [groups, fewest] : {std::pair(links.POLinks(), 2), std::pair(links.SPMixPOLinks(), 1)}) {
    const PuzzleObject* chosen = nullptr;
    size_t most = fewest - 1;
    for (const PieceList& group : groups) {
      if (group.size() <= most) continue;
      for (const PuzzleObject* piece : group) {
        if (piece->mDestroyed || (lesson && !game->Scripts().Allows(*piece))) continue;
        chosen = piece;
        most = group.size();
        break;
      }
    }
    if (chosen) return view->ScreenPositionOf(chosen->mBoardPos);
  }
  return std::nullopt;
}

// A lesson's words over a board that takes no tap are read by a tap above the board, as a player taps them away.
bool LessonWaitsToBeRead() {
  const Ref<PuzzleGame> game = SceneObject::FindOfType<PuzzleGame>();
  return game && !game->IsLoading() && !game->mClinchedWin && game->mSTutorialKind != STutorialKind::None &&
         !game->CanClickTimingForEvaluation() && !game->Scripts().AwaitsTap() && NoPopup();
}

}  // namespace

std::vector<InputScript::Line> InputScript::Read(const std::filesystem::path& file) {
  std::ifstream text(file);
  if (!text) throw ValueError(fmt::format("cannot read the input script {}", file.string()));
  std::vector<Line> lines;
  int number = 0;
  for (std::string raw; std::getline(text, raw);) {
    ++number;
    const std::vector<std::string> words = Words(std::string_view(raw).substr(0, raw.find('#')));
    if (words.empty()) continue;
    const auto form = std::ranges::find_if(kForms, [&](const Form& candidate) {
      const std::vector<std::string> name = Words(candidate.command);
      return words.size() >= name.size() && std::ranges::equal(name, words | std::views::take(name.size()));
    });
    if (form == std::end(kForms)) {
      throw ValueError(fmt::format("{}:{}: there is no command \"{}\"", file.string(), number, words[0]));
    }
    const std::span<const std::string> rest = std::span(words).subspan(Words(form->command).size());
    if (const std::string misfit = Misfit(*form, rest); !misfit.empty()) {
      throw ValueError(fmt::format("{}:{}: {} {}", file.string(), number, form->command, misfit));
    }
    Line& line = lines.emplace_back(number, std::string(form->command));
    if (form->numbers == kWord) line.word = rest[0];
    for (const std::string& word : rest) {
      if (form->numbers != kWord) line.numbers.push_back(std::stod(word));
    }
  }
  return lines;
}

InputScript::InputScript() {
  Agenda::Get().Add("the input script", [this] { return SecondsToWork(); });
}

double InputScript::SecondsToWork() const {
  if (finished() || mFailed) return Agenda::kNothing;
  const Line& line = mLines[mNext];
  if (line.command == "wait" && mLineStart >= 0) return mLineStart + line.numbers[0] - Time::realTime();
  return 0;
}

void InputScript::Start(std::vector<Line> lines, std::function<uint64_t()> presentedFrames, std::ostream& marks) {
  mLines = std::move(lines);
  mNext = 0;
  mLineStart = -1;
  mFailed = false;
  mPresentedFrames = std::move(presentedFrames);
  mMarks = &marks;
}

// Before the Input phase, so that what a line queues is taken in by the same frame.
void InputScript::Run(Phase phase) {
  if (phase != Phase::Completions) return;
  // Once the game is to quit, what follows is not carried out.
  while (!finished() && !mFailed && !Engine::Current().quitRequested()) {
    const bool begins = mLineStart < 0;
    if (begins) mLineStart = Time::realTime();
    if (!Carry(mLines[mNext], begins)) return;
    ++mNext;
    mLineStart = -1;
  }
}

bool InputScript::Carry(const Line& line, bool begins) {
  const std::vector<double>& at = line.numbers;
  Input& input = Input::Get();
  if (line.command == "until state") return Until(line, InState(line.word));
  if (line.command == "until popup") return Until(line, PopupOpen(line.word));
  if (line.command == "until no popup") return Until(line, NoPopup());
  if (line.command == "close popups") return ClosePopups(line);
  if (line.command == "play until popup") return PlayBoard(line);
  if (line.command == "wait") return Time::realTime() >= mLineStart + at[0];
  if (line.command == "mark") {
    *mMarks << fmt::format("mark {} {}\n", line.word, mPresentedFrames()) << std::flush;
    return true;
  }
  if (line.command == "quit") {
    Engine::Current().RequestQuit();
    return true;
  }
  // A gesture is queued as its line begins, and the line lasts until it has been played.
  if (begins) {
    if (line.command == "tap") input.QueueTap(FromTopLeft(at[0], at[1]));
    if (line.command == "back") input.QueueBackKeyPress();
    if (line.command == "drag") {
      const int frames = std::max(1, static_cast<int>(std::lround(at[4] / Engine::kFixedStep)));
      input.QueueDrag(FromTopLeft(at[0], at[1]), FromTopLeft(at[2], at[3]), frames);
    }
    return false;
  }
  return input.isIdle();
}

// The back key closes the front popup, as a player closes what greets them; it is pressed again only once that popup
// has gone or stands still. Popups may follow one another, so the line ends once none has been open for a while.
bool InputScript::ClosePopups(const Line& line) {
  const double now = Time::realTime();
  if (!NoPopup()) {
    mLastPopupTime = now;
    const Ref<PopupBase> popup = PopupManager::HasInstance() ? PopupManager::Instance().CurrentPopup() : nullptr;
    if (popup && !popup->IsTweenig() && Input::Get().isIdle() && now - mLastBackTime >= kBetweenBacksSeconds) {
      Input::Get().QueueBackKeyPress();
      mLastBackTime = now;
    }
  }
  return Until(line, now - std::max(mLastPopupTime, mLineStart) >= kCalmSeconds);
}

// One tap at a time, each once the last has been played and the board has had a moment to show what it set off.
bool InputScript::PlayBoard(const Line& line) {
  if (PopupOpen(line.word)) return true;
  const double now = Time::realTime();
  if (Input::Get().isIdle() && now - mLastTapTime >= kBetweenTapsSeconds) {
    if (const std::optional<Vector2> piece = PieceToTap()) {
      Input::Get().QueueTap(*piece);
      mLastTapTime = now;
    } else if (LessonWaitsToBeRead()) {
      Input::Get().QueueTap(Vector2(Screen::width() * 0.5f, Screen::height() * 0.75f));
      mLastTapTime = now;
    }
  }
  return Until(line, false);
}

bool InputScript::Until(const Line& line, bool holds) {
  if (holds) return true;
  if (Time::realTime() - mLineStart < kPatienceSeconds) return false;
  Log::Warning("input script, line {}: `{} {}` did not hold within {} s", line.number, line.command, line.word,
               kPatienceSeconds);
  mFailed = true;
  Engine::Current().RequestQuit();
  return false;
}

}  // namespace jorvel
