// What keeps the next frame busy, as the game's log of work says it, for tests that a screen at rest has none of its
// own.
#pragma once

#include <string>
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

// How many routines wait for the next frame (each a stream of every frame, or a wait for the next), as the log of
// work counts them.
inline int WaitingForAFrame() {
  for (const std::string& work : Agenda::Get().ListWork()) {
    const size_t at = work.find(" waiting for a frame");
    if (!work.starts_with("waits (") || at == std::string::npos) continue;
    const size_t start = work.find_last_of(" (", at - 1) + 1;
    return std::stoi(work.substr(start, at - start));
  }
  return 0;
}

}  // namespace jorvel
