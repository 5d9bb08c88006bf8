// Plays the running engine from a script, on a virtual clock: one command a line, each answered by a line of JSON.
// The commands are rows of two tables: screen_commands.cpp needs only the engine, game_commands.cpp knows the game.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "engine/base/math.h"
#include "engine/base/value.h"

namespace jorvel {

class Driver;
class RepaintCheck;
class SceneObject;

// A command could not do what it was asked.
class DriveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DriveCommand {
  // One word or two, such as "until text".
  std::string_view name;
  std::string_view usage;
  // Gets the rest of the line. May add to the answer.
  void (*run)(Driver& driver, const std::string& argument, Value& answer);
};

std::span<const DriveCommand> ScreenCommands();
std::span<const DriveCommand> GameCommands();
// The "state" and the "popups", for `look` and for the report of a failure.
void DescribeGame(Value& answer);
// Where the game waits for a tap anywhere, as a lesson's words do; none when it does not.
std::optional<Vector2> GameTapAnywherePoint();
// False while the game would ignore a tap on the object: its popup is moving, or its button is locked or cooling down.
bool GameTakesTap(const SceneObject& object);

class Driver {
 public:
  static constexpr double kPatienceSeconds = 120;

  explicit Driver(std::ostream& answers);
  ~Driver();

  static std::string Usage();

  // Both stop at the first failure, answer it, and return false.
  bool RunScript(std::istream& script, const std::filesystem::path& folder = ".");
  bool RunFile(const std::filesystem::path& file);

  // For commands. Each throws DriveError when it fails, and when an error is logged that was not expected.
  void Step();
  void Wait(double seconds);
  void Skip(double seconds);
  // Fails after `seconds` of virtual time; by default, after the driver's patience.
  void Until(const std::function<bool()>& condition, const std::string& what, std::optional<double> seconds = {});
  // From now on, what every wait without a time of its own allows; `kPatienceSeconds` at first.
  void SetPatience(double seconds) { mPatience = seconds; }
  // Runs frames until the queued input has been played.
  void PlayInput();
  void Tap(Vector2 point);
  // Waits until a tap can reach the one object whose path ends so, and taps again while something else takes the
  // press. The number of taps.
  int Tap(const std::string& pathEnding);
  void Include(const std::filesystem::path& file);
  // From now on, logged errors that contain the text are no failure.
  void ExpectError(std::string text) { mExpectedErrors.push_back(std::move(text)); }
  // Closes the game and opens it again on the same data folder, with the clock where it stopped. `whileClosed` may
  // change the folder in between.
  using Relauncher = std::function<void(const std::function<void()>& whileClosed)>;
  void SetRelaunch(Relauncher relaunch) { mRelaunch = std::move(relaunch); }
  void Relaunch(const std::function<void()>& whileClosed = {});
  // Runs each frame that the driver steps, so that a benchmark can measure it.
  using FrameWatch = std::function<void(const std::function<void()>& frame)>;
  void SetFrameWatch(FrameWatch watch) { mFrameWatch = std::move(watch); }
  // From now on, each frame is also painted as the window paints it, at that size, and checked against a whole
  // repaint; none stops that.
  void CheckRepaints(std::optional<Vector2Int> size);
  const RepaintCheck* repaintCheck() const { return mRepaintCheck.get(); }
  // The line of the script that is being carried out. Safe from any thread, as a write that ends the process on a
  // worker asks it.
  std::string command() const;

  // Once the frames stepped since the driver began come to `seconds` of play, `stop` runs in place of the next frame.
  // It must not return.
  void SetStopAt(double seconds, std::function<void()> stop);
  // Seconds of play in the frames stepped so far; a skip adds none.
  double playedSeconds() const;

  // Runs before each frame that a command waits through, as a player who does something whenever it can be done.
  // What it does inside is not itself interrupted. None when empty.
  void SetHabit(std::function<void()> habit) { mHabit = std::move(habit); }

  // Exactly `count` numbers.
  static std::vector<double> Numbers(const std::string& argument, size_t count);

 private:
  void RunLines(std::istream& script, const std::filesystem::path& folder);
  void RunLine(const std::string& line);
  void CheckLog();
  // As `Until`, but without the habit.
  void StepUntil(const std::function<bool()>& condition, const std::string& what);
  bool Report(const std::function<void()>& work);

  std::ostream& mAnswers;
  std::vector<std::filesystem::path> mFolders;
  mutable std::mutex mLineLock;
  std::string mLine;
  std::vector<std::string> mExpectedErrors;
  Relauncher mRelaunch;
  FrameWatch mFrameWatch;
  double mPatience = kPatienceSeconds;
  std::function<void()> mHabit;
  bool mInHabit = false;
  int64_t mFramesStepped = 0;
  std::optional<int64_t> mStopFrame;
  std::function<void()> mStop;
  std::unique_ptr<RepaintCheck> mRepaintCheck;
};

}  // namespace jorvel
