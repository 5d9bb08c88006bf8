// The player's room: the one component of the Collection state's scene. Four pages lie side by side in a pager, my
// data, partners, album and icons, each served by its window; the tab bar and the pager follow one another, and one
// screen state guards the actions that must not overlap.
//
// Two services of the class are used without a room being open: the profile upload, which sends the player's name,
// icon, partner and best shot to the server (or keeps them pending while offline), and a cache of atlas sprites.
#pragma once

#include <map>

#include "game/assets/keys/addressable_keys.h"
#include "game/core/scene/component_ex.h"
#include "game/flow/game_state_manager.h"

namespace jorvel {

class CollectionWindowAlbum;
class CollectionWindowIcon;
class CollectionWindowMyData;
class CollectionWindowPartner;
class Image;
class SnapScrollRect;
class Sprite;

class CollectionScreen : public Types::ComponentEx {
 public:
  // The pages, left to right.
  enum class Mode : int32_t { NONE = -1, MYDATA, PARTNER, ALBUM, ICON, MODE_NUM };
  enum class StartMode : int32_t { MYDATA, PARTNER, ALBUM_STORY, ALBUM_MANUAL, ICON };
  enum class State : int32_t { IDLE, BACK, SHOP, TRUNK, ALBUM_DETAIL, NICKNAME, POPUP_WAIT, NETWORK_WAIT };

  // The profile's pending changes, as bits of the player's other flags.
  static constexpr int64_t kChangeGeneral = 256;
  static constexpr int64_t kChangeBestShot = 512;
  static constexpr int64_t kChangeFirst = 1024;
  static constexpr int64_t kChangeAll = kChangeGeneral | kChangeBestShot | kChangeFirst;

  // Where the next room opens, and whether it offers only that page. Set it before asking for the state.
  static void SetStartMode(StartMode mode, bool onlyMode);
  // Sends the profile; offline, or when the server refuses, the change stays pending in the save. `finished` hears
  // true only when the server took it.
  static void Network_PutMeProfile(int64_t _changeKind, bool _mute, Callback<bool> finishCallback = {});
  // After a login: sends what is pending, or answers true at once.
  static void Network_PutMeProfile_OnLogIn(Callback<bool> finishCallback = {});
  // Marks a change as pending and saves it at once, for a change that is sent later: a close before it goes leaves it
  // to the next login.
  static void KeepProfileChange(int64_t changeKind);
  // A sprite of an atlas, through a cache that lives until a room closes. Null when either is missing.
  static void GetSprite(AddressableKeyEnum _key, std::string _name, Callback<std::shared_ptr<Sprite>> _finishcb);
  // The text that tags an uploaded best shot: the friend code and the server's time, as a single-precision number.
  static std::string BestShotHash(const std::string& friendCode, int64_t nowSeconds);

  void ScrollToMode(Mode mode);
  // Lets the partners play only on the pages that the pager has in view, so that one turned away keeps no frame busy.
  // The pager calls it as it moves; a page that adds a partner later calls it too.
  void ShowPagesInView();
  // Leaves the room, sending the partner or icon first when either was changed.
  void ChangeGameState(GameStateManager::GameStateType aState);
  // The upload that holds the screen until it has answered.
  void NetworkPutMeProfile(int64_t _changeKind = kChangeGeneral);
  void NetworkPutMeProfileBestShot() { NetworkPutMeProfile(kChangeBestShot); }
  // Opens the shop on that page (the shop's own numbering).
  void OpenShop(int startMode);
  void OpenTrunk();
  // Only this page is offered; Back returns to `backMode`, or leaves when it is NONE.
  void SetOnlyMode(Mode backMode);

  bool IsBusy() const { return mState != State::IDLE; }
  bool CheckCurrentMode(Mode mode) const { return mMode == mode; }
  Mode CurrentMode() const { return mMode; }
  State GetState() const { return mState; }
  void SetState(State state) { mState = state; }

  void OnClick_TabMyPage() { OnTab(Mode::MYDATA); }
  void OnClick_TabPartner() { OnTab(Mode::PARTNER); }
  void OnClick_TabAlbum() { OnTab(Mode::ALBUM); }
  void OnClick_TabIcon() { OnTab(Mode::ICON); }
  void OnClick_LeftCursor();
  void OnClick_RightCursor();
  void OnClick_Back();
  void OnChangeIndex(int h, int v);

  static void Describe(ComponentFields<CollectionScreen>& f);

 private:
  static constexpr size_t kPages = static_cast<size_t>(Mode::MODE_NUM);

  struct Statics {
    StartMode mStartMode = StartMode::MYDATA;
    bool mOnlyMode = false;
    std::map<std::string, std::shared_ptr<Sprite>> cacheSprites;
  };
  static Statics& Shared();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  Task<> Open();
  void OnTab(Mode mode);
  void ActivateTab(Mode aMode, bool aScroll);
  // Builds or refreshes a page, as its first showing or its preparation does.
  void PreparePage(Mode mode, bool shown);
  Task<> JumpTo(Mode mode);
  void PlayPageSe();

  Ref<SceneObject> mTabParent;
  Ref<SceneObject> mTabParentSelected;
  std::vector<Ref<Image>> mTabList;
  std::vector<Ref<SceneObject>> mWindowList;
  std::vector<Ref<Image>> mDisableFilterList;
  Ref<CollectionWindowMyData> mMyData;
  Ref<CollectionWindowPartner> mPartner;
  Ref<CollectionWindowAlbum> mAlbum;
  Ref<CollectionWindowIcon> mIcon;
  Ref<SnapScrollRect> mSnapScrollRect;
  // Papered from the room's own atlas, which the state loaded before the room opened.
  Ref<Image> mWall;

  Mode mMode = Mode::NONE;
  Mode mBackMode = Mode::NONE;
  // The album's list to open when the album page is first shown; NONE once used.
  int mAlbumMode = 0;
  State mState = State::IDLE;
  Subscription mPageChanges;
  Subscription mPagerMoves;
  Routine mJump;
};

}  // namespace jorvel
