// The base of the game's scene components. It keeps cancellation tokens by key and a bag of subscriptions, and ends
// them all when the component is destroyed; a subclass need call nothing for that.
//
//   StartTask(GetCancellationToken("Countdown", true), [this] { return Countdown(); });  // ends the one before
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/scene/scene_object.h"
#include "game/core/containers/collection_extensions.h"

namespace jorvel::Types {

class ComponentEx : public Component {
 public:
  ComponentEx();

  Transform& CacheTransform() const { return transform(); }
  // Empty unless the transform is a rect.
  Ref<RectTransform> CacheRectTransform() const { return transform().isRect() ? &transform() : nullptr; }
  SceneObject& CacheGameObject() const { return sceneObject(); }
  bool IsDestroyed() const { return isDestroyed(); }

  // The key's token, new if there was none. Once the component is destroyed, every form gives a cancelled one.
  CancellationToken GetCancellationToken(const std::string& key);
  // Always a new token. The old one is cancelled if `replace` is set, and is otherwise only forgotten.
  CancellationToken GetCancellationToken(const std::string& key, bool replace);
  // A new token under the first free key of "0", "1" and so on: `auto [key, token] = GetCancellationToken();`
  std::pair<std::string, CancellationToken> GetCancellationToken();
  // Cancels the key's token, if there is one, and frees the key.
  void CancelAsync(const std::string& key);

  // Gives a tween an id that no other holds, and reserves it until `RemoveTweenId`.
  template <class Tween>
  static Tween SetIntTweenId(Tween tween) {
    tween.Id(ReserveTweenId());
    return tween;
  }
  // Gives `TWEEN_ID_NONE`, so that a kept id is cleared in the same statement: `mId = RemoveTweenId(mId);`
  static int RemoveTweenId(int id);

 protected:
  Subscriptions& RxDisposable() { return m_RxDisposable; }

  // Each of these replaces the contents of `out` with what it gathers. `out` is a list of components, or a `ByPath`.
  // The singular forms leave one entry in a list even when they find nothing.
  template <class T>
  using ByPath = OrderedMap<std::string, std::vector<Ref<T>>>;

  template <class Out>
  bool TryRegisterComponent(Out& out) const {
    return Register(out, {GetComponent<Gathered<Out>>()});
  }
  template <class Out>
  bool TryRegisterComponentInChildren(Out& out, bool includeInactive = false) const {
    return Register(out, {GetComponentInChildren<Gathered<Out>>(includeInactive)});
  }
  template <class Out>
  bool TryRegisterComponentInParent(Out& out) const {
    return Register(out, {GetComponentInParent<Gathered<Out>>()});
  }
  template <class Out>
  bool TryRegisterComponents(Out& out) const {
    return Register(out, sceneObject().GetComponents<Gathered<Out>>());
  }
  template <class Out>
  bool TryRegisterComponentsInChildren(Out& out, bool includeInactive = false) const {
    return Register(out, GetComponentsInChildren<Gathered<Out>>(includeInactive));
  }
  template <class Out>
  bool TryRegisterComponentsInParent(Out& out, bool includeInactive = false) const {
    return Register(out, sceneObject().GetComponentsInParent<Gathered<Out>>(includeInactive));
  }

 private:
  template <class T>
  static T* ComponentIn(std::vector<Ref<T>>&);
  template <class T>
  static T* ComponentIn(ByPath<T>&);
  template <class Out>
  using Gathered = std::remove_pointer_t<decltype(ComponentIn(std::declval<Out&>()))>;

  template <class T>
  static bool Register(std::vector<Ref<T>>& list, std::vector<Ref<T>> found) {
    list = std::move(found);
    return true;
  }
  template <class T>
  static bool Register(ByPath<T>& map, const std::vector<Ref<T>>& found) {
    map.clear();
    for (const Ref<T>& component : found) {
      if (component) AddIfNeed(map[component->Path()], component);
    }
    return true;
  }

  static int ReserveTweenId();
  void EndEverything();

  std::map<std::string, CancellationSource> m_CancelList;
  Subscriptions m_RxDisposable;
};

}  // namespace jorvel::Types
