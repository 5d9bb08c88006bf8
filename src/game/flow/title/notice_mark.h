// A notice that the title owes the player, kept as a preference until the player has closed it, so that a game closed
// before the title showed it tells at the next launch. The first cause marked stands until then.
#pragma once

#include <string_view>

#include "engine/scene/preferences.h"

namespace jorvel {

template <class Cause>
class NoticeMark {
 public:
  explicit constexpr NoticeMark(std::string_view key) : mKey(key) {}

  void Mark(Cause cause) const {
    if (IsMarked()) return;
    Preferences::SetInt(mKey, static_cast<int>(cause));
    Preferences::Flush();
  }
  bool IsMarked() const { return Preferences::GetInt(mKey) > 0; }
  Cause Marked() const { return static_cast<Cause>(Preferences::GetInt(mKey)); }
  // Once the player has closed the notice.
  void Clear() const {
    Preferences::DeleteKey(mKey);
    Preferences::Flush();
  }

 private:
  std::string_view mKey;
};

}  // namespace jorvel
