// The popup layer. It loads popups and keeps them for reuse, stacks them, dims what lies under the top one and gives
// that one the back key. It lives in the persistent scene, and moves from canvas to canvas with the game's states.
//
// A caller that waits on a popup hears of it through `ShowAndWait` or `ShowThen`, which end whenever the popup goes:
// answered, closed in any way, destroyed, or never loaded. A flag set only by the popup's own buttons is no way to
// wait: the prefab may fail to load, and deleting the popups of a kind closes or destroys one that another caller
// opened, neither of which presses a button.
//
//   PopupManager::Instance().Show<CommonPopup>(key, CloseType::Back, Bind(this, [this](CommonPopup& popup) {
//     popup.InitPopup(CommonPopup::ButtonType::OkAndCancel, title, body);
//     popup.OnOK.Add(this, [this] { Delete(); });
//   }));
#pragma once

#include <map>

#include "engine/async/observable.h"
#include "engine/base/ordered_map.h"
#include "game/assets/asset_address.h"
#include "game/assets/load_handle.h"
#include "game/core/lifetime/singleton_component.h"

namespace jorvel {

class PopupBase;

// How a popup ended. `Failed` means that it never opened, or was destroyed while open.
enum class PopupResult { OK, Cancel, Closed, Failed };

class PopupManager : public SingletonComponent<PopupManager> {
 public:
  // What `Show` does with the current popup: closes it, hides it until the new one closes, or leaves it underneath.
  enum class CloseType { Close, Hide, Back };
  enum class TweenType { Scale, Drop, None, Fade, Slide, Immediate };
  // A popup that is shown at time scale 0 needs `RealTime`.
  enum class UpdateMode { Normal, RealTime };
  enum class SEType { All, OpenOnly, CloseOnly, None };

  // Its `option` is the popup's id, which is its address. When the prefab cannot be loaded the handle ends empty,
  // nothing opens, and the callback of `Show` is not called.
  using Handle = std::shared_ptr<LoadHandle<PopupBase>>;

  static constexpr Color DefaultFilterColor{0, 0, 0, 0.5f};
  // The sibling index that puts the layer in front of all else on a canvas.
  static constexpr int kFrontmost = 100;

  // `loaded` runs before the popup opens, inside this call if the prefab is at hand. Call `InitPopup` and add the
  // handlers there; those of the popup's last use are gone. T is the class on the prefab's root.
  template <class T = PopupBase>
  Handle Show(const AssetAddress& id, CloseType closeType, std::type_identity_t<Callback<T&>> loaded = {}) {
    return ShowPopup(id.text, closeType, Downcast(std::move(loaded)));
  }
  // The same, and ends once the popup has closed.
  template <class T = PopupBase>
  Task<PopupResult> ShowAndWait(const AssetAddress& id, CloseType closeType,
                                std::type_identity_t<Callback<T&>> loaded = {}) {
    return ShowUntilClosed(id.text, closeType, Downcast(std::move(loaded)));
  }
  // The same for a caller that is no coroutine: `ended` is called once, however the popup goes.
  template <class T = PopupBase>
  void ShowThen(const AssetAddress& id, CloseType closeType, std::type_identity_t<Callback<T&>> loaded,
                Callback<PopupResult> ended) {
    StartTask(Tell(ShowUntilClosed(id.text, closeType, Downcast(std::move(loaded))), std::move(ended)));
  }

  // For a popup that answers through a callback that it is given as it loads: `answered` is called once, after the
  // popup has gone however it went, with its last answer, or with `none` when it gave none (it never loaded, say).
  template <class T, class Answer>
  void ShowForAnswer(const AssetAddress& id, CloseType closeType, Answer none,
                     std::type_identity_t<std::function<void(T&, Callback<Answer>)>> loaded,
                     std::type_identity_t<Callback<Answer>> answered) {
    const auto kept = std::make_shared<Answer>(std::move(none));
    ShowThen<T>(
        id, closeType,
        [kept, loaded = std::move(loaded)](T& popup) {
          loaded(popup, [kept](Answer answer) { *kept = std::move(answer); });
        },
        [kept, answered = std::move(answered)](PopupResult) { answered(*kept); });
  }

  // Loads the popup's prefab and builds an instance that sleeps until `Show` asks for that id, so that the frame in
  // which it opens only wakes it. Nothing is done when one is at hand or on its way; an instance that is never shown
  // goes with the others of its id.
  void Ready(const AssetAddress& id);

  // Offers hearts, over the current popup. `closed` is called once, and tells whether the player bought any.
  void ShowHeartPopup(bool lose, Callback<bool> closed = {});
  // Presents, one after another, the partners, then the icons and frames, then the infinite hearts among items that
  // have been granted. `finished` tells whether the player took a new partner along. The caller says whether
  // unlimited hearts were running before its grant, as only it can: the grant has made them run either way, and the
  // announcement tells a start from an extension.
  void StartShowUniqueItems(std::vector<int> itemIds, Callback<bool> finished, bool showPartner = true,
                            bool showOther = true, bool heartsRanBefore = false);
  static Task<> ShowUniqueItem(std::vector<int> itemIds, Callback<bool> finished, bool showPartner, bool showOther,
                               bool heartsRanBefore = false);

  // These three act on the current popup, and only while it takes input.
  void Back();
  void PushBlackFilter();
  void Close();
  void CloseAll();
  // Destroys every instance; one that is showing is closed first, so that its caller hears that it has gone.
  void DeletePopups(const AssetAddress& id);
  // Destroys one instance as it closes, from its own `OnClose` or `OnHide`; the others of its id, which other callers
  // may be showing already, stay.
  void DeletePopup(PopupBase& popup);
  void DeleteAll();

  // From now on every popup of the id fails to load, as one whose prefab is missing does, and `kEveryPopup` makes
  // every popup fail; an empty id ends every failure. For the driver, which tries the game's waits with it.
  static constexpr std::string_view kEveryPopup = "all";
  static void FailLoads(const std::string& id);

  bool IsReady() const { return mIsReady; }
  // A prefab is loading.
  bool IsBusy() const { return !popupLoadList.empty(); }
  Ref<PopupBase> CurrentPopup() const { return mCurrentPopup; }
  // The stack, bottom first, hidden popups included.
  const std::vector<Ref<PopupBase>>& ActivePopup() const { return mActivePopup; }
  int GetActivePopupCount() const { return static_cast<int>(mActivePopup.size()); }
  bool IsCurrentPopupConnectionError() const;
  // Also true while one is loading.
  bool IsDisplayConnectionErrorPopup() const;

  bool BlackFilterActive() const { return blackFilter && blackFilter->activeSelf(); }
  // It fades in over `seconds`, and goes at once.
  void EnableBlackFilter(bool enable, float seconds = 0.5f);
  void SetBlackFilterColor(Color color);
  void SetBlackFilterColorDefault() { SetBlackFilterColor(DefaultFilterColor); }

  // False, with nothing changed, when no canvas has that name or path.
  bool ChangeCanvas(std::string_view canvasName, int siblingIndex = kFrontmost);
  void ChangeCanvas(Transform& canvas, int siblingIndex = kFrontmost);
  void ChangeLastCanvas();
  // Sends the new canvas just before the layer moves.
  Observable<Ref<Transform>> PreChangeCanvas() const { return m_PreChangeCanvas; }

 private:
  using Loaded = Callback<PopupBase&>;

  template <class T>
  static Loaded Downcast(Callback<T&> loaded) {
    return [loaded = std::move(loaded)](auto& popup) { loaded(dynamic_cast<T&>(popup)); };
  }

  void Start() override;
  void Update() override;
  Task<> LoadBlackFilter();
  void MakeBlackFilter(const Prefab& prefab);

  // An instance built ahead, and whether its root wakes, as it would have in a build of its own.
  struct Readied {
    Ref<SceneObject> object;
    bool active = true;

    // Gives the object, awake as a build would have left it; null when it has gone meanwhile.
    Ref<SceneObject> Wake() const;
  };

  Handle ShowPopup(const std::string& id, CloseType closeType, Loaded loaded);
  static bool FailsToLoad(const std::string& id);
  Task<> FailLoad(Handle request, Loaded loaded);
  Task<PopupResult> ShowUntilClosed(std::string id, CloseType closeType, Loaded loaded);
  static Task<> Tell(Task<PopupResult> shown, Callback<PopupResult> ended);
  Ref<PopupBase> FindReusable(const std::string& id) const;
  std::optional<Readied> TakeReadied(const std::string& id);
  Task<> OpenReadied(Handle request, Readied readied, Loaded loaded);
  Ref<PopupBase> MakePopup(const std::string& id, Ref<SceneObject> object);
  void OnPopupBuilt(const Handle& request, Ref<SceneObject> object, const Loaded& loaded);
  void OpenPopup(PopupBase& popup, const std::string& id, const Loaded& loaded);
  void ReopenOnceHidden(PopupBase& popup);
  void onClosePopup(PopupBase& popup);
  void LiftFilterIfIdle();

  bool mIsReady = false;
  std::vector<Handle> popupLoadList;
  Ref<PopupBase> mCurrentPopup;
  std::vector<Ref<PopupBase>> mActivePopup;
  // Every instance of each id, oldest first.
  OrderedMap<std::string, std::vector<Ref<PopupBase>>> loadedPopup;
  // By id; one without an object is still loading.
  std::map<std::string, Readied> mReadied;
  Ref<SceneObject> blackFilter;

  Subject<Ref<Transform>> m_PreChangeCanvas;
  Ref<Transform> mLastCanvasTransform;
  int mLastSiblingIndex = kFrontmost;
};

}  // namespace jorvel
