// Input that a file of commands plays into the running game on the real clock, for measuring the real program in a
// real window where nobody can tap: `jorvel-bench rest` leaves the game alone in the city, the shop and a board, and
// drags the map. `jorvel` plays one only when the setting `inputScript` names it; otherwise none exists.
//
//   until state City        # the state has settled; also `until popup ID`, `until no popup`
//   close popups            # presses the back key until no popup has been open for 5 s
//   mark city               # prints "mark city FRAMES", the frames that the window has shown so far
//   wait 20                 # seconds
//   tap 345 1200            # points of the 691 x 1383 screen, from its top left, as the driver takes them
//   drag 500 700 150 700 1  # from, to, and the seconds that it takes
//   back
//   play until popup PuzzleWinPopup  # taps a piece of the board's largest group, one tap at a time, as a lesson
//                                    # allows, and taps its words away, until the popup has opened
//   quit
//
// An `until` that does not hold within two minutes ends the game, which then exits with 1.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/scene/engine.h"

namespace jorvel {

class InputScript : public System {
 public:
  static constexpr double kPatienceSeconds = 120;
  static constexpr double kCalmSeconds = 5;
  static constexpr double kBetweenBacksSeconds = 1;
  static constexpr double kBetweenTapsSeconds = 0.5;

  struct Line {
    int number = 0;
    std::string command;
    // The state, popup or mark that it names, or its numbers.
    std::string word;
    std::vector<double> numbers;
  };

  // Throws ValueError, naming the file and the line, when a line is no command or the file cannot be read.
  static std::vector<Line> Read(const std::filesystem::path& file);

  InputScript();

  // Marks are written to `marks`, which must outlive the engine.
  void Start(std::vector<Line> lines, std::function<uint64_t()> presentedFrames, std::ostream& marks);
  bool failed() const { return mFailed; }

  void Run(Phase phase) override;

 private:
  bool finished() const { return mNext >= mLines.size(); }
  // A wait that has begun lets the game sleep until its end; every other line looks at the game each frame.
  double SecondsToWork() const;
  // Whether the line is done, so that the next may start.
  bool Carry(const Line& line, bool begins);
  bool Until(const Line& line, bool holds);
  bool ClosePopups(const Line& line);
  bool PlayBoard(const Line& line);

  std::vector<Line> mLines;
  size_t mNext = 0;
  // When the line that is being carried out began, in real time; negative before it begins.
  double mLineStart = -1;
  bool mFailed = false;
  double mLastPopupTime = -1;
  double mLastBackTime = -1;
  double mLastTapTime = -1;
  std::function<uint64_t()> mPresentedFrames;
  std::ostream* mMarks = nullptr;
};

}  // namespace jorvel
