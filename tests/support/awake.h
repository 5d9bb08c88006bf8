// What keeps the next frame busy, as the game's log of work says it, for tests that a screen at rest has none of its
// own.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/agenda.h"

namespace jorvel {

// The classes of the components that still update, with their counts: "components (jorvel::GameMain, jorvel::ShopItem
// x28)"; empty when none does.
inline std::string AwakeComponents() {
  for (const std::string& work : Agenda::Get().ListWork()) {
    if (work.starts_with("components (")) return work;
  }
  return "";
}

// Whether a component of the class, named without "jorvel::", has work in the next frame.
inline bool IsAwake(const std::string& name) {
  const std::string listed = AwakeComponents();
  for (const char* after : {",", ")", " x"}) {
    if (listed.find("jorvel::" + name + after) != std::string::npos) return true;
  }
  return false;
}

// Everything that keeps the next frame busy, as the log of work writes it.
inline std::string AwakeWork() {
  std::string text;
  for (const std::string& work : Agenda::Get().ListWork()) text += (text.empty() ? "" : "; ") + work;
  return text;
}

// In how many of the next `frames` frames, each run by `step`, something that names `source` kept the frame busy: a
// clip at fewer poses a second than the game's sixty asks only for the frames of its poses.
template <class Step>
int FramesBusyWith(std::string_view source, int frames, Step step) {
  int busy = 0;
  for (int frame = 0; frame < frames; ++frame) {
    busy += AwakeWork().find(source) != std::string::npos;
    step();
  }
  return busy;
}

// In how many of the next `frames` frames `read` gives another value than in the frame before: how often a clip shows
// a new pose. `until` runs frames until the condition that it is given holds, looking before each frame and after it.
template <class Read, class Until>
int NewPoses(int frames, Read read, Until until) {
  auto last = read();
  int changes = 0;
  int looks = 0;
  until([&] {
    const auto now = read();
    changes += now != last;
    last = now;
    return ++looks > frames;
  });
  return changes;
}

// How many routines wait in a way that keeps the next frame busy, as the log of work counts them: each wait for the
// next frame (or a stream of every frame), and each condition that is looked at in every frame, which the log names by
// its class.
inline int BusyWaits() {
  for (const std::string& work : Agenda::Get().ListWork()) {
    if (!work.starts_with("waits (")) continue;
    // Split where no class name is open: "waits (f(int, int)::$_0 x2, g()::$_1, 3 waiting for a frame)".
    const std::string_view listed = std::string_view(work).substr(7, work.size() - 8);
    std::vector<std::string_view> entries;
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i < listed.size(); ++i) {
      if (listed[i] == '(' || listed[i] == '<') ++depth;
      if (listed[i] == ')' || listed[i] == '>') --depth;
      if (depth == 0 && listed.substr(i).starts_with(", ")) {
        entries.push_back(listed.substr(start, i - start));
        start = i + 2;
      }
    }
    entries.push_back(listed.substr(start));
    const auto number = [](std::string_view digits) {
      const bool whole = !digits.empty() && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
      return whole ? std::stoi(std::string(digits)) : 0;
    };
    int count = 0;
    for (const std::string_view entry : entries) {
      const size_t times = entry.rfind(" x");
      if (entry.ends_with(" waiting for a frame")) {
        count += number(entry.substr(0, entry.find(' ')));
      } else if (times != std::string_view::npos && number(entry.substr(times + 2)) > 0) {
        count += number(entry.substr(times + 2));
      } else {
        ++count;
      }
    }
    return count;
  }
  return 0;
}

}  // namespace jorvel
