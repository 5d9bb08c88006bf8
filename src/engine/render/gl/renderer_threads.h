// How many threads Mesa's software renderer rasterizes on. By itself it starts one for each core that the process may
// run on, and wakes every one of them for each rasterization, however little there is to draw: a frame at rest repaints
// a few small rectangles, and on a machine of many cores waking the threads costs more than the drawing. Where the
// player has not said, the game asks for a few, in the environment, before its first GL context is made; a GPU's
// driver reads no such setting. Chosen once, as the video driver first starts (`GlSurface::StartVideo`), before any GL
// context is made.
#pragma once

#include <string>
#include <string_view>

namespace jorvel {

class RendererThreads {
 public:
  // What the software renderer reads as it starts.
  static constexpr const char* kVariable = "LP_NUM_THREADS";
  // The most that the game asks for by itself: enough for a whole 540 x 1080 repaint in a frame of 60 a second, while
  // each rasterization wakes no more.
  static constexpr int kMostThreads = 4;

  // The cores that this process may run on, as the renderer counts them by itself.
  static int CoresToRunOn();

  // Takes the player's own setting from the environment, or sets the game's choice for a process that may run on
  // `cores` cores there.
  explicit RendererThreads(int cores);

  // Once GL's renderer is known, from the thread that made the choice. Under the software renderer, logs how many
  // threads it draws on and why; under any other, which reads no such setting, takes the game's choice back out of the
  // environment, so that the programs that the game starts do not inherit it.
  void Settle(std::string_view renderer) const;

  // What the environment holds for the renderer: the player's setting, or the game's choice.
  const std::string& value() const { return mValue; }
  // Whether the player set it rather than the game.
  bool isPlayers() const { return mPlayers; }

 private:
  int mCores = 0;
  std::string mValue;
  bool mPlayers = false;
};

}  // namespace jorvel
