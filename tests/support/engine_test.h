// The fixture of every test that needs frames: a deterministic engine on a virtual clock.
#pragma once

#include <gmock/gmock.h>

#include "engine/async/observable.h"
#include "engine/scene/scene_object.h"
#include "support/logged_errors.h"

namespace jorvel {

class EngineTest : public testing::Test {
 protected:
  // 2030-03-04 05:06:07 UTC.
  static constexpr double kStartOfTest = 1898831167;

  explicit EngineTest(EngineOptions options = DefaultOptions());

  static EngineOptions DefaultOptions() { return {.deterministic = true, .wallClock = kStartOfTest}; }

  void StepFrames(int frames = 1);
  void StepSeconds(double seconds);
  // Jumps the real and the wall clock forward, and runs one frame.
  void SkipSeconds(double seconds);
  // Runs that many seconds as the game's loop does: a frame while the next one has work, and otherwise a sleep until
  // something is due (a second at most), on waking from which the frames of the sleep are stepped at once, on the
  // clock of waking, before the next. Calls `shown` after each frame that the loop would show, and says how many.
  int RestSeconds(double seconds, const std::function<void()>& shown = {});
  // Runs frames until the condition holds. False when it still does not after that many virtual seconds.
  [[nodiscard]] bool StepUntil(const std::function<bool()>& condition, double seconds = 30);

  // Runs frames until the task has finished, and gives its result.
  template <class Work>
  auto Finish(Work work) {
    auto task = AsTask(std::move(work));
    if (!StepUntil([&] { return task.Ready(); })) throw std::runtime_error("The task did not finish");
    return task.Result();
  }

  // Runs frames until the stream has ended, and gives what it sent.
  template <class T>
  std::vector<T> Collect(const Observable<T>& stream) {
    auto heard = std::make_shared<std::vector<T>>();
    auto done = std::make_shared<bool>(false);
    stream.Subscribe(nullptr, [heard](const T& value) { heard->push_back(value); }, [done] { *done = true; });
    EXPECT_TRUE(StepUntil([done] { return *done; }));
    return *heard;
  }

  // Ends the engine and starts another with the same options, at the wall clock where this one stopped, or so many
  // seconds before it: the computer's clock set back while the game was closed. `whileClosed` runs between the two,
  // when no engine holds a file.
  void RestartEngine(const std::function<void()>& whileClosed = {}, double clockBack = 0);

  // A component on a new root object.
  template <class T>
  static Ref<T> Make(std::string name = "Object") {
    return SceneObject::Create(std::move(name))->AddComponent<T>();
  }

  // Reset it in a fixture's destructor when destruction steps use that fixture's members.
  std::optional<Engine> mEngine;
};

}  // namespace jorvel
