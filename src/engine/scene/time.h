// The clocks, as they stood when the frame began. Nothing in the game reads a clock of the system.
#pragma once

#include <cstdint>

#include "engine/scene/engine.h"

namespace jorvel {

class Time : public System {
 public:
  // Scaled time stands still at time scale 0; unscaled time is the plain sum of the steps.
  static float deltaTime() { return Self().mDelta; }
  static double time() { return Self().mTime; }
  static float unscaledDeltaTime() { return Self().mUnscaledDelta; }
  static double unscaledTime() { return Self().mUnscaledTime; }
  // Seconds since the start, pauses and system sleep included.
  static double realTime() { return Self().mRealTime; }
  // The device's date and time in Unix seconds. Its user can set it to anything.
  static double wallClock() { return Self().mWallClockAtStart + realTime(); }
  static int64_t frameCount() { return Self().mFrameCount; }

  static float timeScale() { return Self().mScale; }
  // Takes effect with the next frame.
  static void SetTimeScale(float scale) { Self().mScale = std::max(scale, 0.0f); }
  static void SetWallClock(double unixSeconds) { Self().mWallClockAtStart = unixSeconds - realTime(); }

 private:
  friend class Engine;

  static Time& Self() { return Engine::Get<Time>(); }

  void Advance(float deltaTime, double realTime) {
    ++mFrameCount;
    mUnscaledDelta = deltaTime;
    mUnscaledTime += deltaTime;
    mDelta = deltaTime * mScale;
    mTime += mDelta;
    mRealTime = realTime;
  }

  int64_t mFrameCount = 0;
  float mScale = 1;
  float mDelta = 0;
  float mUnscaledDelta = 0;
  double mTime = 0;
  double mUnscaledTime = 0;
  double mRealTime = 0;
  double mWallClockAtStart = Engine::Current().options().wallClock;
};

}  // namespace jorvel
