// The board's life: what it loads once, how a showing begins and ends, and the box for "not again today".
#include "game/events/notices/notice_popup.h"

#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/assets/res_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/core/variables/variables.h"
#include "game/flow/game_main.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/screen/screen_fit.h"
#include "game/ui/widgets/button.h"

namespace jorvel {
namespace {

// The button is tested twice: here, for a prefab that has none, and again when someone subscribes,
// as it may be gone by then. The listener is tied to the subscriber's own subscription and ends
// with it.
Observable<> ClicksOf(const Ref<JORVEL::Button>& button) {
  if (!button) return {};
  return Observable<>([button](Observer<Unit> out) {
    if (button) button->onClick.Add([out] { out.Next({}); }, out.subscription);
  });
}

}  // namespace

REGISTER_COMPONENT(NoticePopup);

void NoticePopup::Describe(ComponentFields<NoticePopup>& f) {
  f.Base<PopupBase>();
  f("m_ShowNoticeContentRange", &NoticePopup::m_ShowNoticeContentRange);
  f("m_ScrollAreaRoot", &NoticePopup::m_ScrollAreaRoot);
  f("m_ScrollContentsRoot", &NoticePopup::m_ScrollContentsRoot);
  f("m_emptyMessageText", &NoticePopup::m_emptyMessageText);
  f("m_ScrollAreaAnchoredPosition", &NoticePopup::m_ScrollAreaAnchoredPosition);
  f("m_ScrollAreaSizeDelta", &NoticePopup::m_ScrollAreaSizeDelta);
  f("m_ContentsItemHeaderSpriteName", &NoticePopup::m_ContentsItemHeaderSpriteName);
  f("m_CheckButton", &NoticePopup::m_CheckButton);
  f("m_CheckImage", &NoticePopup::m_CheckImage);
  f("m_CheckImageSpriteName", &NoticePopup::m_CheckImageSpriteName);
  f("m_CloseOrNextButton", &NoticePopup::m_CloseOrNextButton);
  f("m_CloseOrNextButtonText", &NoticePopup::m_CloseOrNextButtonText);
  f.Handler("OnDecideSafeAreaSize", &NoticePopup::OnDecideSafeAreaSize);
}

// Takes the item that was returned last and drops any that were destroyed while they lay in the
// pool. With none left it makes a new copy from the prefab, so a page may ask for any number.
Ref<Variables> NoticePopup::ContentItemPool::Rent() {
  Ref<Variables> item;
  while (!m_Free.empty() && !item) {
    item = m_Free.back();
    m_Free.pop_back();
  }
  if (!item) item = ResManager::InstantiateGameObject(m_BaseItem, m_Parent)->GetComponent<Variables>();
  item->sceneObject().SetActive(true);
  Transform& box = item->transform();
  // The layouts shrink an item by their scale, so a returned one may be narrower than 550. Both
  // work out the new scale from this width and would shrink a reused item a second time without
  // the reset.
  box.SetSizeDelta({kItemWidth, box.sizeDelta().y});
  if (const Ref<RawImage> banner = item->Get<RawImage>("BodyImage")) {
    // A reused item would otherwise show the banner of its former notice until the new texture
    // comes. `LayOutImage` brings the alpha back together with the texture.
    banner->SetAlpha(0);
    banner->SetTexture(nullptr);
  }
  return item;
}

// Return an item once for each `Rent`: nothing here looks for one that is already in the list, and
// a second entry would hand the same item to two notices.
void NoticePopup::ContentItemPool::Return(Ref<Variables> item) {
  if (!item) return;
  item->sceneObject().SetActive(false);
  m_Free.push_back(item);
}

void NoticePopup::Awake() {
  PopupBase::Awake();
  if (m_emptyMessageText) m_emptyMessageText->SetActive(false);
  // The close button acts only on the last page; the back key closes the board from any, unless a popup over it takes
  // the key.
  const Observable<> closing =
      ClicksOf(m_CloseOrNextButton)
          .Where([this] { return m_CurrentPageIndex + 1 >= static_cast<int>(m_PageContents.size()); })
          .Merge(EveryFrameOfWhere(this, [this] {
            return GameMain::Instance().BackKeyTrg() && PopupManager::Instance().CurrentPopup().get() == this;
          }));
  // The state is tested when the tap or key comes, so neither closes a board that is still being
  // set up, is already closing or is held by `SetManualBusy`.
  closing.Where([this] { return m_CurrentState == State::Idle; }).Subscribe(this, [this] { CloseBoard(); });
  ClicksOf(m_CheckButton).Where([this] { return m_CurrentState == State::Idle; }).Subscribe(this, [this] {
    OnClickCheck();
  });
  StartTask(LoadAssetsAsync());
}

// The page's subscriptions go first, so that no tap or late banner reaches a board that is half
// taken down. Completing `m_OnClosing` then ends the stream for those still listening.
void NoticePopup::OnDestroy() {
  m_PageDisp.Clear();
  for (auto& [name, sprite] : m_CachedSprite) sprite.reset();
  m_CachedSprite.clear();
  m_OnClosing.OnCompleted();
  m_CachedAtlas.clear();
  m_CachedContentsHeaderSprite.clear();
  PopupBase::OnDestroy();
}

// Sets the state whatever it was and tells whether that changed it: from Idle to Back gives true,
// from Back to Back false. It refuses no change, so a caller that needs a condition tests it
// first.
bool NoticePopup::TryChangeState(State state) { return std::exchange(m_CurrentState, state) != state; }

// Moves only between Idle and ManualBusy. A request during Init or Back is dropped, not
// remembered, so it can neither cut the start of a showing short nor revive a closing board.
void NoticePopup::SetManualBusy(bool flag) {
  if (flag && m_CurrentState == State::Idle) TryChangeState(State::ManualBusy);
  if (!flag && m_CurrentState == State::ManualBusy) TryChangeState(State::Idle);
}

// Listeners hear first, while the tick and the deep link arguments are still those of this
// showing. The state Back then allows the next `InitPopup` and keeps a waiting `ShowingAsync` from
// setting Idle.
void NoticePopup::CloseBoard() {
  m_OnClosing.OnNext(this);
  TryChangeState(State::Back);
  Close();
}

void NoticePopup::OnClickCheck() {
  m_IsCurrentIgnoreToday = !m_IsCurrentIgnoreToday;
  ShowCheckMark();
}

void NoticePopup::ShowCheckMark() {
  const YesNo mark = m_IsCurrentIgnoreToday ? YesNo::Yes : YesNo::No;
  if (m_CheckImage && m_CheckImageSprite.contains(mark)) m_CheckImage->SetSprite(m_CheckImageSprite.at(mark));
}

// Runs once, from `Awake`; each showing waits for the flag set at the end. A sprite or template
// that fails to load leaves a null sprite or an empty pool and does not hold the flag back.
Task<> NoticePopup::LoadAssetsAsync() {
  // Every request is made before any is awaited.
  std::vector<std::pair<YesNo, Task<std::shared_ptr<Sprite>>>> marks;
  for (const YesNo mark : {YesNo::Yes, YesNo::No}) {
    if (m_CheckImageSpriteName.contains(mark)) {
      marks.emplace_back(mark, LoadFromManagerAsync(AddressableKeyEnum::HudAtlas, m_CheckImageSpriteName.at(mark)));
    }
  }
  std::vector<std::pair<ColorType, Task<std::shared_ptr<Sprite>>>> bands;
  for (const auto& [color, name] : m_ContentsItemHeaderSpriteName) {
    bands.emplace_back(color, LoadFromManagerAsync(AddressableKeyEnum::NoticeAtlas, name));
  }
  const auto textTemplate = ResManager::Instance().Load<Prefab>(AddressableKeyEnum::MenuNoticeItemText);
  const auto imageTemplate = ResManager::Instance().Load<Prefab>(AddressableKeyEnum::MenuNoticeItemImage);
  const auto poolOf = [this](const std::shared_ptr<Prefab>& prefab) -> ContentItemPool {
    if (!prefab || !m_ScrollContentsRoot) return {};
    const Ref<SceneObject> first = ResManager::InstantiateGameObject(prefab, m_ScrollContentsRoot);
    first->SetActive(false);
    const Ref<Variables> variables = first->GetComponent<Variables>();
    // A copy without `Variables` cannot be filled. The empty pool makes the layout methods return
    // false, and notices of that kind are passed over.
    if (!variables) first->Destroy();
    return variables ? ContentItemPool(m_ScrollContentsRoot, prefab, variables) : ContentItemPool();
  };
  m_ContentTextPool = poolOf(co_await textTemplate);
  m_ContentImagePool = poolOf(co_await imageTemplate);
  for (auto& [mark, sprite] : marks) m_CheckImageSprite[mark] = co_await std::move(sprite);
  for (auto& [color, sprite] : bands) m_CachedContentsHeaderSprite[color] = co_await std::move(sprite);
  if (const Ref<CanvasAspectController> fit = GetComponent<CanvasAspectController>();
      fit && fit->isActiveAndEnabled() && !fit->mIsApplyed) {
    // A fitter destroyed meanwhile also ends the wait; otherwise the flag below would stay unset
    // and no page would appear.
    co_await WaitUntil([fit] { return !fit || fit->mIsApplyed; });
  }
  m_AwakeAsyncInited = true;
}

Task<std::shared_ptr<Sprite>> NoticePopup::LoadFromManagerAsync(AddressableKeyEnum atlas, std::string name) {
  if (const auto cached = m_CachedSprite.find(name); cached != m_CachedSprite.end()) co_return cached->second;
  if (!m_CachedAtlas.contains(atlas)) {
    const std::shared_ptr<SpriteAtlas> loaded = co_await ResManager::Instance().Load<SpriteAtlas>(atlas);
    // Another request for the same atlas may have finished during the wait; the first result is
    // kept. A failed load is stored as null and gives null sprites from then on.
    if (!m_CachedAtlas.contains(atlas)) m_CachedAtlas[atlas] = loaded;
  }
  const std::shared_ptr<SpriteAtlas>& loaded = m_CachedAtlas.at(atlas);
  std::shared_ptr<Sprite> sprite = loaded ? loaded->GetSprite(name) : nullptr;
  m_CachedSprite[name] = sprite;
  co_return sprite;
}

// `State{}` is the 0 of a new board and Back the state of a closed one that is handed out again.
// In the other states a showing is under way, and a second set-up would subscribe to its closing
// twice.
void NoticePopup::InitPopup() {
  if (m_CurrentState != State{} && m_CurrentState != State::Back) return;
  TryChangeState(State::Init);
  if (m_CloseOrNextButtonText) m_CloseOrNextButtonText->SetText("");
  if (m_emptyMessageText) m_emptyMessageText->SetActive(false);
  StartTask(ShowingAsync());
}

Task<> NoticePopup::ShowingAsync() {
  // The flag is shared because the listener can outlive this task. It is added before the pages
  // are set up, as the board may finish opening during that wait and the event would be missed.
  const auto opened = std::make_shared<bool>(false);
  OnOpend.Add(this, [opened] { *opened = true; });
  co_await SetUpPagesAsync();
  co_await WaitUntil([opened] { return *opened; });
  co_await NextFrame();
  // A board closed during the waits is in Back and has to stay there.
  if (m_CurrentState == State::Init) TryChangeState(State::Idle);
}

Task<> NoticePopup::SetUpPagesAsync() {
  co_await WaitUntil([this] { return m_AwakeAsyncInited; });
  ResetDeepLinkArgs();
  m_IsCurrentIgnoreToday = true;
  ShowCheckMark();
  // `First` ends the subscription after one closing; on a reused board those of earlier showings
  // would pile up and save again. The tick is read at closing, not now, and without it 0 replaces
  // any earlier time.
  m_OnClosing.First().Subscribe(this, [this] {
    Data::User::Player& player = *Data::UserData::Instance().mPlayer;
    player.LastIgnoreReadNoticeTimeStamp = m_IsCurrentIgnoreToday ? DateTimeUtil::NowSeconds() : 0;
    Data::UserData::Instance().SavePlayerData(false, true);
  });
  m_PageContents = SplitPages(ReserveContents(), m_ShowNoticeContentRange);
  if (m_emptyMessageText) m_emptyMessageText->SetActive(ReserveContents().empty());
  ShowPage(0);
}

std::vector<std::vector<NoticeBoard::ItemPtr>> NoticePopup::SplitPages(const std::vector<ItemPtr>& queue,
                                                                       Vector2Int range) {
  // Starting with one empty page means that an empty queue still has a page 0, which counts as the
  // last and so offers the close button.
  std::vector<std::vector<ItemPtr>> pages(1);
  for (const ItemPtr& item : queue) {
    if (static_cast<int>(pages.back().size()) > range.y) pages.emplace_back();
    pages.back().push_back(item);
  }
  // A short last page joins the one before: with x at 2, a single leftover notice is added to the
  // end of the previous page. A sole page has nothing to join and stays, however short.
  if (pages.size() >= 2 && static_cast<int>(pages.back().size()) < range.x) {
    std::vector<ItemPtr> last = std::move(pages.back());
    pages.pop_back();
    pages.back().insert(pages.back().end(), last.begin(), last.end());
  }
  return pages;
}

}  // namespace jorvel
