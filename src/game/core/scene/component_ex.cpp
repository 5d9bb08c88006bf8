/*
 * Ties running tasks, subscriptions and tween ids to scene components. Tokens and subscriptions
 * belong to one component and end with it, whereas tween ids are shared by the whole game and stay
 * reserved until removed.
 */
#include "game/core/scene/component_ex.h"

#include <limits>
#include <set>

#include "game/core/define/jorvel.h"
#include "game/core/lifetime/game_static.h"
#include "game/core/values/random.h"

namespace jorvel::Types {
namespace {

struct TweenIds {
  std::set<int> inUse;
};

}  // namespace

ComponentEx::ComponentEx() {
  destroyed().Add([this] { EndEverything(); });
}

CancellationToken ComponentEx::GetCancellationToken(const std::string& key) {
  return isDestroyed() ? destroyToken() : m_CancelList[key].token();
}

CancellationToken ComponentEx::GetCancellationToken(const std::string& key, bool replace) {
  if (replace) CancelAsync(key);
  // Without `replace` the key is still held here, and must go so that the next line makes a new
  // source.
  m_CancelList.erase(key);
  return GetCancellationToken(key);
}

// With "0" and "2" held, this gives "1".
std::pair<std::string, CancellationToken> ComponentEx::GetCancellationToken() {
  int number = 0;
  while (m_CancelList.contains(std::to_string(number))) ++number;
  return {std::to_string(number), GetCancellationToken(std::to_string(number))};
}

void ComponentEx::CancelAsync(const std::string& key) {
  // Taken out first: the clean-up of a cancelled task may well use the same key.
  if (const auto entry = m_CancelList.extract(key)) entry.mapped().Cancel();
}

int ComponentEx::ReserveTweenId() {
  // Never negative, and so never `TWEEN_ID_NONE`.
  return Random().RangeUntil(0, std::numeric_limits<int>::max(),
                             [](int id) { return GameStatic<TweenIds>().inUse.insert(id).second; });
}

int ComponentEx::RemoveTweenId(int id) {
  GameStatic<TweenIds>().inUse.erase(id);
  return Define::Jorvel::TWEEN_ID_NONE;
}

void ComponentEx::EndEverything() {
  // The map is emptied before the loop, so that clean-up code using a key cannot disturb the
  // iteration.
  for (const auto& [key, source] : std::exchange(m_CancelList, {})) source.Cancel();
  m_RxDisposable.Dispose();
}

}  // namespace jorvel::Types
