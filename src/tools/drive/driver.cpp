/*
 * Carries out script lines against the running engine and writes one line of JSON for each.
 * RunScript and RunFile go through Report, which turns an exception into the failure answer;
 * inside it, RunLines feeds RunLine, which finds the command and runs it. The waits and taps of
 * commands come down to Skip, the one place that steps the engine, so the stop frame, the frame
 * watch, the log check and the repaint check hold for every frame.
 */
#include "tools/drive/driver.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "engine/async/scheduler.h"
#include "engine/base/log.h"
#include "engine/codec/json.h"
#include "engine/input/input.h"
#include "engine/scene/time.h"
#include "engine/ui/events/event_system.h"
#include "tools/drive/repaint_check.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

constexpr size_t kMaxIncludeDepth = 16;
// The game's buttons ignore a tap that follows another sooner than a finger would.
constexpr double kRestAfterTap = 0.25;

// A tap whose press something else took, such as a blocker that came up as the finger went down, is tried again, and
// so is one whose lift something else took: a player would tap once more. One that the button took is not, even when
// nothing seems to have come of it.
constexpr int kMostTapsOnOneTarget = 5;

// What a press on the object would reach, by id: by the time the press is judged, the objects may be gone.
class PressTarget {
 public:
  // Takes the object with its whole subtree, and the object that would handle its click, which may
  // lie outside that subtree.
  explicit PressTarget(SceneObject& object) {
    AddTree(object.transform());
    if (const SceneObject* handler = EventSystem::FindHandler(&object, PointerEventType::Click)) {
      mClickHandler = handler->objectId();
    }
  }

  bool ReachedBy(const PointerEventData* press) const {
    if (!press) return false;
    if (std::ranges::find(mObjects, press->pressHitObject.id()) != mObjects.end()) return true;
    // Without the IsSet test, an object that has no click handler could match a press that has no
    // click object.
    return mClickHandler.IsSet() && press->clickObject.id() == mClickHandler;
  }

 private:
  void AddTree(Transform& node) {
    mObjects.push_back(node.sceneObject().objectId());
    for (Transform* child : node.children()) AddTree(*child);
  }

  std::vector<ObjectId> mObjects;
  ObjectId mClickHandler;
};

std::vector<DriveCommand> AllCommands() {
  std::vector<DriveCommand> commands(ScreenCommands().begin(), ScreenCommands().end());
  commands.insert(commands.end(), GameCommands().begin(), GameCommands().end());
  return commands;
}

// Strips the carriage return too, so scripts with Windows line ends read the same. Blank text
// gives an empty string.
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  return first == std::string_view::npos ? ""
                                         : std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

std::string WithoutComment(const std::string& line) {
  const std::string text = Trimmed(line);
  // A # begins a comment only at the start of the line or after a space: `coins 5 # rich` becomes
  // `coins 5`, while `a#b` stays whole.
  return text.starts_with('#') ? "" : Trimmed(text.substr(0, text.find(" #")));
}

}  // namespace

// Takes away what was logged before, so that the first command does not fail for it.
Driver::Driver(std::ostream& answers) : mAnswers(answers) { Log::TakeErrors(); }

Driver::~Driver() = default;

std::string Driver::Usage() {
  std::string usage = "Commands:";
  for (const DriveCommand& command : AllCommands()) usage += fmt::format("\n  {} {}", command.name, command.usage);
  return usage;
}

bool Driver::RunScript(std::istream& script, const std::filesystem::path& folder) {
  return Report([&] { RunLines(script, folder); });
}

bool Driver::RunFile(const std::filesystem::path& file) {
  return Report([&] { Include(file); });
}

bool Driver::Report(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::exception& error) {
    // An exception skips the pop_back in RunLines. Folders left here would count towards the
    // include depth and misplace the relative paths of the next script.
    mFolders.clear();
    Value answer = Value::Map{{"ok", false}, {"command", command()}, {"error", error.what()}};
    DescribeGame(answer);
    const std::vector<std::string> waits = Engine::Get<Scheduler>().ListWaits();
    answer.Set("waiting", Value::Array(waits.begin(), waits.end()));
    mAnswers << WriteJson(answer) << '\n' << std::flush;
    return false;
  }
}

void Driver::Include(const std::filesystem::path& file) {
  // A script included from a/main as b/next is read from a/b/next. An absolute path replaces the
  // folder, as the path operator does.
  const std::filesystem::path path = mFolders.empty() ? file : mFolders.back() / file;
  std::ifstream script(path);
  if (!script) throw DriveError("cannot read " + path.string());
  RunLines(script, path.parent_path());
}

void Driver::Relaunch(const std::function<void()>& whileClosed) {
  if (!mRelaunch) throw DriveError("this driver cannot open the game again");
  mRelaunch(whileClosed);
}

void Driver::RunLines(std::istream& script, const std::filesystem::path& folder) {
  // Each script being read holds one folder, the outermost included, so sixteen may be nested and
  // the seventeenth fails.
  if (mFolders.size() >= kMaxIncludeDepth) throw DriveError("the scripts include each other");
  mFolders.push_back(folder);
  for (std::string line; std::getline(script, line);) {
    if (const std::string command = WithoutComment(line); !command.empty()) RunLine(command);
  }
  mFolders.pop_back();
}

std::string Driver::command() const {
  const std::lock_guard lock(mLineLock);
  return mLine;
}

void Driver::RunLine(const std::string& line) {
  {
    // The lock covers the assignment alone. Held while the command runs, it would deadlock on the
    // RunLine of an included script and block command() on other threads.
    const std::lock_guard lock(mLineLock);
    mLine = line;
  }
  for (const DriveCommand& command : AllCommands()) {
    // The first row that matches wins. The added spaces make the name match whole words only, and
    // let a command without an argument match: `lives 3` passes on "3", and `settle` an empty
    // string.
    if (!(line + " ").starts_with(fmt::format("{} ", command.name))) continue;
    Value answer = Value::Map{{"ok", true}, {"command", line}};
    command.run(*this, Trimmed(line.substr(command.name.size())), answer);
    // Catches errors logged by a command that steps no frame, and comes before the answer is
    // written, so that a line gets either its answer or a failure.
    CheckLog();
    mAnswers << WriteJson(answer) << '\n' << std::flush;
    return;
  }
  throw DriveError("unknown command; --help lists them");
}

void Driver::CheckLog() {
  for (const std::string& error : Log::TakeErrors()) {
    const auto matches = [&](const std::string& text) { return error.find(text) != std::string::npos; };
    if (std::ranges::none_of(mExpectedErrors, matches)) throw DriveError("an error was logged: " + error);
  }
}

void Driver::Step() { Skip(0); }

void Driver::CheckRepaints(std::optional<Vector2Int> size) {
  if (!size) return mRepaintCheck.reset();
  // Keeps the same checker, so a pointer from repaintCheck() stays valid across a change of size.
  if (mRepaintCheck) return mRepaintCheck->Resize(*size);
  mRepaintCheck = std::make_unique<RepaintCheck>(*size);
}

void Driver::SetStopAt(double seconds, std::function<void()> stop) {
  // Kept as a whole number of frames, so Skip compares integers and not a sum of doubles.
  mStopFrame = std::llround(seconds / Engine::kFixedStep);
  mStop = std::move(stop);
}

double Driver::playedSeconds() const { return static_cast<double>(mFramesStepped) * Engine::kFixedStep; }

void Driver::Skip(double seconds) {
  if (mStopFrame && mFramesStepped >= *mStopFrame) mStop();
  ++mFramesStepped;
  const auto frame = [&] {
    // One frame is stepped however long the jump: the first argument stays one fixed step, and
    // only the real time handed over moves on by the extra seconds.
    Engine::Current().Step(Engine::kFixedStep, Time::realTime() + Engine::kFixedStep + seconds);
  };
  // The watch has to call the frame itself, or none is stepped. The checks below stay outside what
  // it measures.
  if (mFrameWatch) {
    mFrameWatch(frame);
  } else {
    frame();
  }
  CheckLog();
  if (mRepaintCheck) mRepaintCheck->Check();
}

void Driver::Wait(double seconds) {
  // Rounded to the nearest frame, so a wait of less than half a step runs none.
  for (long frames = std::lround(seconds / Engine::kFixedStep); frames > 0; --frames) Step();
}

void Driver::Until(const std::function<bool()>& condition, const std::string& what, std::optional<double> seconds) {
  const double patience = seconds.value_or(mPatience);
  // The condition is tested before the deadline, so one that already holds costs no frame and
  // succeeds even with no patience left. Time that the habit spends counts as well.
  for (const double end = Time::realTime() + patience; !condition(); Step()) {
    if (Time::realTime() >= end) throw DriveError(fmt::format("waited {} s for {}", patience, what));
    if (mHabit && !mInHabit) {
      // A habit that taps comes back here through PlayInput; the flag keeps it from starting
      // itself again. It is cleared on an exception too, or the habit would stay off from then on.
      mInHabit = true;
      try {
        mHabit();
      } catch (...) {
        mInHabit = false;
        throw;
      }
      mInHabit = false;
    }
  }
}

void Driver::StepUntil(const std::function<bool()>& condition, const std::string& what) {
  for (const double end = Time::realTime() + mPatience; !condition(); Step()) {
    if (Time::realTime() >= end) throw DriveError(fmt::format("waited {} s for {}", mPatience, what));
  }
}

void Driver::PlayInput() {
  Until([] { return Input::Get().isIdle(); }, "the input to be taken");
}

void Driver::Tap(Vector2 point) {
  Input::Get().QueueTap(point);
  PlayInput();
  Wait(kRestAfterTap);
}

int Driver::Tap(const std::string& pathEnding) {
  for (int taps = 1;; ++taps) {
    // Begins empty for each attempt. The wait ends at the first check that adds anything, so the
    // list holds the finds of a single check.
    std::vector<ScreenReader::TapTarget> reachable;
    const auto findsSome = [&] {
      for (const Ref<SceneObject>& object : ScreenReader::FindByEnding(pathEnding)) {
        if (!GameTakesTap(*object)) continue;
        if (const auto point = ScreenReader::FindTapPoint(*object)) reachable.push_back({object, *point});
      }
      return !reachable.empty();
    };
    Until(findsSome, fmt::format("a tap to reach '{}'", pathEnding));
    // Objects with the same ending that cannot be tapped now are not in the list and cause no
    // doubt.
    if (reachable.size() > 1) {
      throw DriveError(fmt::format("it could be {} or {}", reachable[0].object->Path(), reachable[1].object->Path()));
    }
    // No frame has run since the object was found, so it is still there to be read.
    const PressTarget target(*reachable.front().object);
    const Vector2 point = reachable.front().point;
    Input::Get().QueueTouchDown(Input::kMouseFinger, point);
    // Until the finger is down, or the game would not let it be.
    // What a habit would do meanwhile, such as a tap of its own, waits until the press has been judged.
    const auto press = [] { return EventSystem::Get().FindPointer(Input::kMouseFinger); };
    StepUntil([&] { return press() || Input::Get().isIdle(); }, "the finger to go down");
    // The wait also ends when the input has run out with no finger down. The press is then null,
    // counts as not reached, and leads to another try.
    const bool reached = target.ReachedBy(press());
    // The frame of the lift hits the screen as it stands now: something come over the button since the press, such as
    // a dialog, takes the lift, and no click comes. A button gone from the screen has acted on its press.
    const Ref<SceneObject> button = reachable.front().object;
    const bool lost = reached && press()->clickObject && button && button->activeInHierarchy() &&
                      EventSystem::Get().ClickTargetAt(point) != press()->clickObject.get();
    Input::Get().QueueTouchUp(Input::kMouseFinger, point);
    StepUntil([] { return Input::Get().isIdle(); }, "the finger to lift");
    Wait(kRestAfterTap);
    if (reached && !lost) return taps;
    // Checked after the lift, so this failure leaves no finger down. If a dialog took the first
    // press and the second got through, the line above has returned 2.
    if (taps == kMostTapsOnOneTarget) {
      throw DriveError(fmt::format("{} taps on '{}' were each taken by something else", taps, pathEnding));
    }
  }
}

std::vector<double> Driver::Numbers(const std::string& argument, size_t count) {
  std::istringstream words(argument);
  std::vector<double> numbers;
  for (double number = 0; words >> number && number >= 0;) numbers.push_back(number);
  if (!words.eof() || numbers.size() != count)
    throw DriveError(fmt::format("expected {} number(s), none negative", count));
  return numbers;
}

}  // namespace jorvel
