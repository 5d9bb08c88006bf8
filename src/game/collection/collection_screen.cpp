/*
 * Runs the room's pager of four pages and the tab bar that goes with it. Tabs, arrows, swipes and
 * Back to an earlier page all end in ActivateTab, which lights the tab, prepares the page and
 * moves the pager, with mMode as the current page. Start leads to Open, which takes the start mode
 * from the shared statics, activates the first page, prepares the other three and then listens to
 * the pager. mState is set while the shop, the trunk, an upload or leaving is under way, and the
 * arrows and Back do nothing unless it is IDLE. OnDestroy resets the statics, so a start mode
 * serves one room.
 */
#include "game/collection/collection_screen.h"

#include "engine/input/input.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/updates.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_utility.h"
#include "game/assets/res_manager.h"
#include "game/collection/album/collection_window_album.h"
#include "game/collection/icon/collection_window_icon.h"
#include "game/collection/my_data/collection_window_my_data.h"
#include "game/collection/partner/collection_window_partner.h"
#include "game/core/define/jorvel.h"
#include "game/core/lifetime/game_static.h"
#include "game/flow/game_main.h"
#include "game/save/progress/city_saves.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/popups/shop_popup.h"
#include "game/shop/popups/star_trunk_effect_popup.h"
#include "game/story/partner/partner_viewer.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/scroll/snap_scroll_rect.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Mode = CollectionScreen::Mode;
using Port = Define::Jorvel::Port;
using AlbumMode = CollectionWindowAlbum::Mode;

constexpr float kLeaveFadeSeconds = 0.5f;
// Taken off both sides of the view: one that is 1000 wide from x 0 is tested as 1 to 999, so a
// neighbour that starts at 1000 or ends at 0 does not count.
constexpr float kPageEdge = 1;

size_t IndexOf(Mode mode) { return static_cast<size_t>(mode); }

void PlaySe(AddressableKeyEnum key, Port port) { SoundManager::Instance().Play(key, {.port = port}); }

// Takes scene objects and components alike, a component being switched through the object it sits
// on. A null part is passed over, which the optional selected tab bar relies on.
template <class T>
void SetActive(const Ref<T>& part, bool active) {
  if (!part) return;
  if constexpr (std::is_same_v<T, SceneObject>) {
    part->SetActive(active);
  } else {
    part->sceneObject().SetActive(active);
  }
}

// The first page, the album's list, and the order in which the others are made ready.
struct Opening {
  Mode first;
  AlbumMode album;
  std::array<Mode, 3> prepared;
};

// The first page and the three prepared ones together cover all four, so none is left unbuilt and
// none is prepared twice on opening. The two album starts differ only in the list; an unknown
// value opens as MYDATA.
Opening OpeningFor(CollectionScreen::StartMode start) {
  using Start = CollectionScreen::StartMode;
  switch (start) {
    case Start::PARTNER: return {Mode::PARTNER, AlbumMode::STORY, {Mode::MYDATA, Mode::ALBUM, Mode::ICON}};
    case Start::ALBUM_STORY: return {Mode::ALBUM, AlbumMode::STORY, {Mode::PARTNER, Mode::ICON, Mode::MYDATA}};
    case Start::ALBUM_MANUAL: return {Mode::ALBUM, AlbumMode::MANUAL, {Mode::PARTNER, Mode::ICON, Mode::MYDATA}};
    case Start::ICON: return {Mode::ICON, AlbumMode::STORY, {Mode::ALBUM, Mode::PARTNER, Mode::MYDATA}};
    case Start::MYDATA:
    default: return {Mode::MYDATA, AlbumMode::STORY, {Mode::PARTNER, Mode::ALBUM, Mode::ICON}};
  }
}

}  // namespace

REGISTER_COMPONENT(CollectionScreen);

void CollectionScreen::Describe(ComponentFields<CollectionScreen>& f) {
  f("mTabParent", &CollectionScreen::mTabParent);
  f("mTabParentSelected", &CollectionScreen::mTabParentSelected).Optional();
  f("mTabList", &CollectionScreen::mTabList);
  f("mWindowList", &CollectionScreen::mWindowList);
  f("mDisableFilterList", &CollectionScreen::mDisableFilterList);
  f("mMyData", &CollectionScreen::mMyData);
  f("mPartner", &CollectionScreen::mPartner);
  f("mAlbum", &CollectionScreen::mAlbum);
  f("mIcon", &CollectionScreen::mIcon);
  f("mSnapScrollRect", &CollectionScreen::mSnapScrollRect);
  // May be absent from the prefab, so Start checks it before papering the wall.
  f("mWall", &CollectionScreen::mWall).Optional();
  f.Handler("OnClick_TabMyPage", &CollectionScreen::OnClick_TabMyPage);
  f.Handler("OnClick_TabPartner", &CollectionScreen::OnClick_TabPartner);
  f.Handler("OnClick_TabAlbum", &CollectionScreen::OnClick_TabAlbum);
  f.Handler("OnClick_TabIcon", &CollectionScreen::OnClick_TabIcon);
  f.Handler("OnClick_LeftCursor", &CollectionScreen::OnClick_LeftCursor);
  f.Handler("OnClick_RightCursor", &CollectionScreen::OnClick_RightCursor);
  f.Handler("OnClick_Back", &CollectionScreen::OnClick_Back);
  f.Handler("OpenTrunk", &CollectionScreen::OpenTrunk);
}

CollectionScreen::Statics& CollectionScreen::Shared() { return GameStatic<Statics>(); }

// Nothing moves yet: Open and ActivateTab read these values later. OnDestroy puts both back, so a
// value set before the former room is destroyed is lost.
void CollectionScreen::SetStartMode(StartMode mode, bool onlyMode) {
  Shared().mStartMode = mode;
  Shared().mOnlyMode = onlyMode;
}

void CollectionScreen::GetSprite(AddressableKeyEnum _key, std::string _name,
                                 Callback<std::shared_ptr<Sprite>> _finishcb) {
  const std::string cacheKey = fmt::format("{}_{}", AddressableKeyHelper::GetAddress(_key), _name);
  if (const auto cached = Shared().cacheSprites.find(cacheKey); cached != Shared().cacheSprites.end()) {
    // On a hit the callback runs inside this call, before GetSprite returns; on a miss it waits
    // for the atlas load.
    return _finishcb(cached->second);
  }
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
      _key, [cacheKey, name = std::move(_name), finished = std::move(_finishcb)](std::shared_ptr<SpriteAtlas> atlas) {
        auto& cache = Shared().cacheSprites;
        // Another request may have filled it meanwhile; both then hand out the same sprite.
        if (const auto cached = cache.find(cacheKey); cached != cache.end()) return finished(cached->second);
        std::shared_ptr<Sprite> sprite = atlas ? atlas->GetSprite(name) : nullptr;
        // Only a sprite that was found is kept, so a failed load or an unknown name is tried again
        // at the next request.
        if (sprite) cache.emplace(cacheKey, sprite);
        finished(std::move(sprite));
      });
}

void CollectionScreen::Start() {
  WakeOnInput(*this);
  mMode = Mode::NONE;
  mBackMode = Mode::NONE;
  mState = State::IDLE;
  GetSprite(AddressableKeyEnum::MyRoomAtlas, "Wallpaper", Bind(this, [this](std::shared_ptr<Sprite> paper) {
              if (!paper || !mWall) return;
              mWall->SetSprite(std::move(paper));
              mWall->SetColor(Color::White());
            }));
  StartRoutine(Open());
}

Task<> CollectionScreen::Open() {
  // The windows begin in the same frame; they are asked for their pages in the next.
  co_await NextFrame();
  const Opening opening = OpeningFor(Shared().mStartMode);
  // Stored before any page is prepared, because PreparePage takes the album's list from here,
  // whether the album comes first or later.
  mAlbumMode = static_cast<int>(opening.album);
  // Every tab starts dimmed; the first page lights its own.
  for (size_t page = 0; page < kPages; ++page) {
    SetActive(mTabList[page], false);
    SetActive(mDisableFilterList[page], true);
  }
  ActivateTab(opening.first, false);
  // Every page is made at once, so that a swipe finds it ready.
  for (const Mode page : opening.prepared) PreparePage(page, false);
  mPageChanges = mSnapScrollRect->SetOnChangeIndexCB(Bind(this, [this](int h, int v) { OnChangeIndex(h, v); }));
  mPagerMoves = mSnapScrollRect->onValueChanged.Add(Bind(this, [this](Vector2) { ShowPagesInView(); }));
  ShowPagesInView();
  Data::UserData::Instance().mCitys->CanAutoStageSelect = false;
  SoundManager::Instance().PlayBGM(AddressableKeyEnum::JV_BGM_018, 100, 0);
}

// Both pager subscriptions end before the shared state goes. The next room then opens on my data
// with all its tabs, unless SetStartMode is called again.
void CollectionScreen::OnDestroy() {
  mPageChanges.Dispose();
  mPagerMoves.Dispose();
  Shared().mStartMode = StartMode::MYDATA;
  Shared().mOnlyMode = false;
  Shared().cacheSprites.clear();
}

// What it follows each frame is the back key, so it rests until the player's hands move again.
void CollectionScreen::Update() {
  RestUpdates(*this);
  // While a popup is open the back key is not even asked for here, so one press cannot also leave
  // the room.
  const bool frontmost = PopupManager::Instance().GetActivePopupCount() == 0;
  if (frontmost && GameMain::Instance().BackKeyTrg()) OnClick_Back();
}

void CollectionScreen::PreparePage(Mode mode, bool shown) {
  switch (mode) {
    case Mode::MYDATA: mMyData->Activate(); break;
    case Mode::PARTNER: mPartner->Activate(shown); break;
    case Mode::ALBUM:
      // The list is chosen once. Later visits find NONE and leave the album on the list it last
      // had.
      if (mAlbumMode != static_cast<int>(AlbumMode::NONE)) {
        mAlbum->ActivateTab(static_cast<AlbumMode>(mAlbumMode));
        mAlbumMode = static_cast<int>(AlbumMode::NONE);
      }
      break;
    case Mode::ICON: mIcon->Activate(); break;
    default: break;
  }
}

// Moves the room to a page, by scrolling or by a jump in the next frame. aMode must be a real
// page, since it indexes the tab lists; NONE would be -1.
void CollectionScreen::ActivateTab(Mode aMode, bool aScroll) {
  const bool onlyMode = Shared().mOnlyMode;
  SetActive(mTabParent, !onlyMode);
  SetActive(mTabParentSelected, !onlyMode);
  mSnapScrollRect->SetIgnoreDrag(onlyMode);
  // The lines above run even for the page already shown, so a change of mOnlyMode still reaches
  // the tab bar and the drag lock.
  if (aMode == mMode) return;
  // On opening mMode is NONE, so there is no former page to dim or deactivate.
  if (mMode != Mode::NONE) {
    SetActive(mTabList[IndexOf(mMode)], false);
    SetActive(mDisableFilterList[IndexOf(mMode)], true);
    if (mMode == Mode::PARTNER) mPartner->Deactivate();
    if (mMode == Mode::ICON) mIcon->Deactivate();
  }
  mMode = aMode;
  SetActive(mTabList[IndexOf(mMode)], true);
  SetActive(mDisableFilterList[IndexOf(mMode)], false);
  PreparePage(mMode, true);
  if (aScroll) {
    mSnapScrollRect->SetHIndex(static_cast<int>(mMode));
  } else {
    // A jump still waiting for its frame is dropped, or two quick taps could move the pager to the
    // older page as well.
    mJump.Stop();
    mJump = StartRoutine(JumpTo(mMode));
  }
}

Task<> CollectionScreen::JumpTo(Mode mode) {
  co_await NextFrame();
  mSnapScrollRect->SetHIndexImmediate(static_cast<int>(mode));
  // The pager has just moved, so what Open worked out from its former position no longer holds.
  ShowPagesInView();
}

void CollectionScreen::ShowPagesInView() {
  Transform& viewport = mSnapScrollRect->viewport();
  const Rect whole = viewport.rect();
  // A page that only touches the view's edge is out of it.
  const Rect view{whole.x + kPageEdge, whole.y, whole.width - 2 * kPageEdge, whole.height};
  for (const Ref<SceneObject>& page : mWindowList) {
    if (!page) continue;
    const bool inView = RectUtility::BoundsIn(viewport, page->transform()).Overlaps(view);
    // Goes through the viewers on the page at this moment, so one added later is not covered until
    // the next call.
    for (const Ref<PartnerViewer>& viewer : page->GetComponentsInChildren<PartnerViewer>(true)) {
      viewer->SetShown(inView);
    }
  }
}

void CollectionScreen::PlayPageSe() { PlaySe(AddressableKeyEnum::JV_SE_021, Port::AUTO_SE2); }

void CollectionScreen::OnTab(Mode mode) {
  PlaySe(AddressableKeyEnum::JV_SE_003, Port::AUTO_SE1);
  ActivateTab(mode, false);
}

void CollectionScreen::ScrollToMode(Mode mode) {
  PlayPageSe();
  ActivateTab(mode, true);
}

void CollectionScreen::OnClick_LeftCursor() {
  // NONE (-1) and MYDATA (0) both lie below PARTNER (1), so the first page has nothing to its
  // left. From ALBUM (2) the step gives 1, PARTNER.
  if (IsBusy() || mMode < Mode::PARTNER) return;
  ScrollToMode(static_cast<Mode>(static_cast<int>(mMode) - 1));
}

void CollectionScreen::OnClick_RightCursor() {
  // ICON (3) is past ALBUM (2) and ends the row. NONE needs its own test, as -1 + 1 would
  // otherwise open MYDATA.
  if (IsBusy() || mMode == Mode::NONE || mMode > Mode::ALBUM) return;
  ScrollToMode(static_cast<Mode>(static_cast<int>(mMode) + 1));
}

// The pager's index is used directly as a Mode, so the pages in the scene must keep the order of
// the enum. When the index is already the current page, ActivateTab returns before moving the
// pager again.
void CollectionScreen::OnChangeIndex(int h, int /*v*/) {
  if (h < 0 || h >= mSnapScrollRect->hPageNum) return;
  ScrollToMode(static_cast<Mode>(h));
}

void CollectionScreen::OnClick_Back() {
  if (IsBusy()) return;
  PlaySe(AddressableKeyEnum::JV_SE_004, Port::AUTO_SE1);
  if (mBackMode == Mode::NONE) return ChangeGameState(GameStateManager::GameStateType::City);
  // Cleared first, because ActivateTab reads it to bring back the tab bar and dragging.
  Shared().mOnlyMode = false;
  // The exchange empties mBackMode, so the next Back leaves for the city instead of returning here
  // again.
  ActivateTab(std::exchange(mBackMode, Mode::NONE), false);
}

// Only records the choice; the tab bar and dragging change at the next ActivateTab, so call this
// before switching pages.
void CollectionScreen::SetOnlyMode(Mode backMode) {
  Shared().mOnlyMode = true;
  mBackMode = backMode;
}

void CollectionScreen::ChangeGameState(GameStateManager::GameStateType aState) {
  if (IsBusy()) return;
  if (mPartner->IsPartnerChanged() || mIcon->IsIconChanged()) NetworkPutMeProfile(kChangeGeneral);
  // Set after the upload has been started, which puts the state at NETWORK_WAIT. The answer
  // restores the earlier state only from NETWORK_WAIT, so BACK stays and the room does not wait
  // for the server.
  mState = State::BACK;
  GameStateManager& states = GameStateManager::Instance();
  states.SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, kLeaveFadeSeconds, GameStateManager::Mask::NONE,
                      GameStateManager::FadeType::TIPS, GameStateManager::TipsDisplay::PuzzleOther);
  states.SetNextGameState(aState, false, true);
}

void CollectionScreen::NetworkPutMeProfile(int64_t _changeKind) {
  // The earlier state is kept because an upload may start from one other than IDLE, and the answer
  // goes back to it. The wait is set before the call, since offline the answer comes inside it;
  // set afterwards, it would never be lifted.
  const State before = mState;
  mState = State::NETWORK_WAIT;
  // A room that has begun to leave meanwhile stays on its way out.
  Network_PutMeProfile(_changeKind, false, Bind(this, [this, before](bool) {
                         if (mState == State::NETWORK_WAIT) mState = before;
                       }));
  // A name or an icon that the player chose here reaches the backup too, without waiting for its span.
  UserDataManager::Instance().UploadChoicesAtOnce();
}

void CollectionScreen::OpenShop(int startMode) {
  if (IsBusy()) return;
  mState = State::SHOP;
  // A partner bought in the shop joins the partner page.
  ShopPopup::Show(static_cast<ShopPopup::StartMode>(startMode), {}, Bind(this, [this](bool, bool) {
                    // The page is marked for rebuilding in any case, but its list is rebuilt at
                    // once only when it is the current page.
                    mPartner->SetReCreate();
                    if (mMode == Mode::PARTNER) mPartner->ReCreatePartnerList(true);
                    mState = State::IDLE;
                  }));
}

void CollectionScreen::OpenTrunk() {
  if (IsBusy()) return;
  // Holds off the arrows, Back and the shop until the popup's callback returns the room to IDLE.
  mState = State::TRUNK;
  StarTrunkEffectPopup::Show(Bind(this, [this] { mState = State::IDLE; }));
}

}  // namespace jorvel
