/*
 * Runs the belongings screen: ItemScreen owns the pages, the tabs and the state, while each
 * ItemListItem shows one item and keeps its own clock. ResetList starts the routine that builds
 * the rows, and the rows read their counts from the save's inventory. A row that finds expired
 * units reports them through a callback; the screen gathers them, then rebuilds and saves from
 * Update once it is idle. The popups opened here hold a state other than IDLE until they end,
 * which turns away taps. Both components rest after an Update until something wakes them.
 */
#include "game/shop/items/item_screen.h"

#include "engine/async/wait.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/updates.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/define/jorvel.h"
#include "game/core/lifetime/game_static.h"
#include "game/core/text/string_utils.h"
#include "game/core/time/date_time_util.h"
#include "game/core/util/util.h"
#include "game/flow/game_main.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/deadline_item_detail_popup.h"
#include "game/shop/popups/star_trunk_effect_popup.h"
#include "game/story/tutorial/tutorial_image_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/scroll/snap_scroll_rect.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Define::Item::Id;
using Key = AddressableKeyEnum;

// Must match the twelve kinds of BoosterId: the loop that builds the rows and the last paid id,
// 10001 + 12 - 1 = 10012, both rest on it.
constexpr int kBoosterKinds = 12;
// A paid booster's free unlimited twin, and its timed one, are this far above it.
constexpr int kTimedOffset = 100;
constexpr int kUnlimitedOffset = 200;
constexpr int kLife = static_cast<int>(Id::Life);
constexpr int kFirstPaidBooster = 10001;
constexpr int kLastPaidBooster = kFirstPaidBooster + kBoosterKinds - 1;

// Kept outside the screen through GameStatic, so that another state can set it before the screen
// exists.
struct ReturnState {
  GameStateManager::GameStateType state = GameStateManager::GameStateType::City;
};

Data::User::Item& Items() { return *Data::UserData::Instance().mItem; }

bool IsPaidBooster(int id) { return id >= kFirstPaidBooster && id <= kLastPaidBooster; }

}  // namespace

REGISTER_COMPONENT(ItemListItem);
REGISTER_COMPONENT(ItemScreen);

// ---- A row

void ItemListItem::Describe(ComponentFields<ItemListItem>& f) {
  f("mIcon", &ItemListItem::mIcon);
  f("mName", &ItemListItem::mName);
  f("mItemNun", &ItemListItem::mItemNun);
  f("mLimitIcon", &ItemListItem::mLimitIcon);
  f("mLimitGauge", &ItemListItem::mLimitGauge);
  f("mLimitText", &ItemListItem::mLimitText);
  f("mLimitBtn", &ItemListItem::mLimitBtn);
  f("mRemainText", &ItemListItem::mRemainText).Optional();
  f.Handler("OnClick_LimitBtn", &ItemListItem::OnClick_LimitBtn);
}

void ItemListItem::SetData(Ref<ItemScreen> parent, int id, Callback<int, int> deadlineCb) {
  mParent = parent;
  mId = id;
  mDeadLineCb = std::move(deadlineCb);
  // Hidden before the request, since a cached sprite comes back within the call and would
  // otherwise be hidden again. Until the picture arrives the row shows no icon.
  mIcon->SetEnabled(false);
  ItemHelper::GetIconSprite(id,
                            Bind(this,
                                 [this](std::shared_ptr<Sprite> sprite) {
                                   mIcon->SetEnabled(sprite != nullptr);
                                   mIcon->SetSprite(std::move(sprite));
                                 }),
                            true);
  std::string name = ItemHelper::GetName(id, false);
  if (LocalizeManager::Language() == LANGUAGE::ENGLISH) name = StringUtils::LineFeedBeforeParenthesis(name);
  mName->SetText(name);
  if (mRemainText) mRemainText->sceneObject().SetActive(id == kLife);
  UpdateItemNum();
}

void ItemListItem::UpdateItemNum() {
  const Data::User::Item& items = Items();
  int count = mId == kLife ? items.LifeCount() : items.GetItemNum(mId);
  // The paid and the unlimited stock share a row: 3 of 10001 and 2 of 10201 show 5. A timed
  // booster counts alone, because its deadline belongs to its own row.
  if (IsPaidBooster(mId)) count += items.GetItemNum(mId + kUnlimitedOffset);
  mItemNun->SetText(std::to_string(count));
  SetLimit();
}

std::string ItemListItem::LimitText(int64_t deadline, int64_t now) {
  const int64_t left = deadline - now;
  // 180359 seconds left give 50 hours and, from the remaining 359, 5 minutes. Seconds are dropped,
  // so the last minute reads as 0 and 0.
  return Format(LocalizeManager::GetWording("COMMON_TIMELIMIT_FORMAT2"), left / 3600, left % 3600 / 60);
}

void ItemListItem::SetLimit() {
  // Read anew whenever the count is, so once the first unit is gone the next deadline takes its
  // place, or the icon is hidden and mUpdate goes false.
  mLimit = Items().GetEarliestItemDeadline(mId);
  const bool limited = mLimit != Data::User::Item::kNoDeadline;
  if (limited) {
    mLimitDateTime = DateTime::FromUnixSeconds(mLimit);
    mLimitText->SetText(LimitText(mLimit, DateTimeUtil::NowSeconds()));
    mTimerDisplay = Data::User::Item::GetItemDeadlineIconTimerStatus(mLimit);
    SetLimitGauge();
  }
  mLimitIcon->sceneObject().SetActive(limited);
  mUpdate = limited;
}

void ItemListItem::SetLimitGauge() {
  const std::string name = Format("IconBoosterTimer{0}", static_cast<int>(mTimerDisplay));
  mParent->GetSprite(Key::HudAtlas, name, Bind(this, [this](std::shared_ptr<Sprite> sprite) {
                       if (sprite) mLimitGauge->SetSprite(std::move(sprite));
                     }));
}

void ItemListItem::Update() {
  RestUpdates(*this);
  Refresh();
  // The loop ends by itself when there is no clock left, so it may have to start again here. The
  // test keeps a second one from running beside it.
  if (HasClock() && !mEachSecond.IsRunning()) mEachSecond = StartRoutine(RefreshEachSecond());
}

bool ItemListItem::HasClock() const { return mUpdate || (mId == kLife && mRemainText); }

// A wait may end a hair before the second turns: that frame finds the same reading, and waits for the rest.
Task<> ItemListItem::RefreshEachSecond() {
  while (HasClock()) {
    co_await WaitRealSeconds(DateTimeUtil::SecondsToNextSecond());
    Refresh();
  }
}

void ItemListItem::Refresh() {
  if (mUpdate) {
    const int64_t now = DateTimeUtil::NowSeconds();
    // At the very second of the deadline the row still shows 0 left; the check for expired units
    // comes a second later.
    if (now > mLimit) {
      const int expired = Items().CheckItemDeadline(mId);
      // The callback only notes the loss and wakes the screen. The rebuild that destroys this row
      // comes from the screen's Update, so the call below still works on a living row.
      if (expired >= 1 && mDeadLineCb) mDeadLineCb(mId, expired);
      UpdateItemNum();
    } else {
      mLimitText->SetText(LimitText(mLimit, now));
      const BOOSTER_TIMER_DISPLAY step = Data::User::Item::GetItemDeadlineIconTimerStatus(mLimit);
      // The gauge changes in steps, so a sprite is asked for only when the step does, not each
      // second.
      if (step != mTimerDisplay) {
        mTimerDisplay = step;
        SetLimitGauge();
      }
    }
  }
  if (mId == kLife && mRemainText) UpdateLifeRemain();
}

void ItemListItem::UpdateLifeRemain() {
  const Data::User::Item& items = Items();
  const bool full = items.IsNormalLifeFull();
  mRemainText->sceneObject().SetActive(!full);
  if (!full) {
    const int64_t seconds = items.GetLifeRecoverSec();
    // 754 seconds read as 12 minutes and 34 seconds.
    mRemainText->SetText(Format(LocalizeManager::GetWording("ITEM_HEART_RECOVER"), seconds / 60, seconds % 60));
  }
  UpdateItemNum();
}

void ItemListItem::OnClick_LimitBtn() {
  if (mParent) mParent->OnClick_Limit(mId);
}

// ---- The screen

void ItemScreen::Describe(ComponentFields<ItemScreen>& f) {
  f("mTabList", &ItemScreen::mTabList);
  f("mWindowList", &ItemScreen::mWindowList);
  f("mContentList", &ItemScreen::mContentList);
  f("mDisableFilterList", &ItemScreen::mDisableFilterList);
  f("mEmptyMessageList", &ItemScreen::mEmptyMessageList);
  f("mSnapScrollRect", &ItemScreen::mSnapScrollRect);
  f.Handler("OnClick_Item", &ItemScreen::OnClick_Item);
  f.Handler("OnClick_Record", &ItemScreen::OnClick_Record);
  f.Handler("OnClick_Back", &ItemScreen::OnClick_Back);
  f.Handler("OpenTrunk", &ItemScreen::OpenTrunk);
}

void ItemScreen::SetReturnGameState(GameStateType state) { GameStatic<ReturnState>().state = state; }

ItemScreen::GameStateType ItemScreen::ReturnGameState() { return GameStatic<ReturnState>().state; }

void ItemScreen::PlaySe(AddressableKeyEnum key) {
  SoundManager::Instance().Play(key, {.port = Define::Jorvel::Port::AUTO_SE1});
}

void ItemScreen::Start() {
  WakeOnInput(*this);
  mSnapScrollRect->SetOnChangeIndexCB(Bind(this, [this](int h, int v) { OnChangeIndex(h, v); }));
  ActivateTab(Mode::ITEM, false);
  const Data::UserData& save = Data::UserData::Instance();
  // Without a free booster the tutorial does not open and its flag is left alone, so it can still
  // come on a later visit.
  if (!save.mPlayer->TutorialFlag.IsOn(Define::TutorialFlag::Id::MAP_DEADLINE1) && save.mItem->CheckHaveFreeBooster()) {
    OpenTutorial({Define::TutorialFlag::Id::MAP_DEADLINE1});
  }
}

void ItemScreen::ActivateTab(Mode mode, bool scroll) {
  // Ends the circle between tab and scroll: a tab change moves the page, and a report of that move
  // through OnChangeIndex finds the mode already set.
  if (mode == mMode) return;
  // At the first call there is no old tab, and Page() of NONE, which is -1, would be a huge index.
  if (mMode != Mode::NONE) {
    mTabList[Page()]->SetActive(false);
    mDisableFilterList[Page()]->sceneObject().SetActive(true);
  }
  mMode = mode;
  mTabList[Page()]->SetActive(true);
  mDisableFilterList[Page()]->sceneObject().SetActive(false);
  ResetList();
  StartRoutine(ScrollToPage(scroll));
}

Task<> ItemScreen::ScrollToPage(bool smoothly) {
  if (smoothly) {
    mSnapScrollRect->SetHIndex(static_cast<int>(mMode));
    co_return;
  }
  // mMode is read after the wait, so if the tab changes during that frame, the page goes to the
  // newer one.
  co_await NextFrame();
  mSnapScrollRect->SetHIndexImmediate(static_cast<int>(mMode));
}

void ItemScreen::OnChangeIndex(int h, int /*v*/) {
  if (h < 0 || h >= mSnapScrollRect->hPageNum) return;
  PlaySe(Key::JV_SE_021);
  ActivateTab(static_cast<Mode>(h), true);
}

void ItemScreen::OnClick_Item() {
  if (IsBusy()) return;
  PlaySe(Key::JV_SE_003);
  ActivateTab(Mode::ITEM, false);
}

void ItemScreen::OnClick_Record() {
  if (IsBusy()) return;
  PlaySe(Key::JV_SE_003);
  ActivateTab(Mode::RECORD, false);
}

void ItemScreen::ResetList() {
  // The old routine must end first, or two of them could fill the same page and leave rows twice.
  mListRoutine.Stop();
  mListRoutine = StartRoutine(mMode == Mode::RECORD ? CreateRecordList() : CreateItemList());
}

Task<> ItemScreen::CreateItemList() {
  const size_t page = static_cast<size_t>(Mode::ITEM);
  Transform& content = *mContentList[page];
  mEmptyMessageList[page]->sceneObject().SetActive(false);
  // Dropped before the rows are destroyed, so that ItemList and OpenTrunk do not walk rows on
  // their way out.
  mItemList.clear();
  if (content.childCount() > 0) {
    Util::DestroyAllChildren(content.sceneObject());
    co_await NextFrame();
  }
  // Awaited, not called back into this routine: a rebuild may end it while the row is still on its way.
  const std::shared_ptr<Prefab> row = co_await ResManager::Instance().Load<Prefab>(Key::ItemListItem);
  if (!row) {
    Log::Warning("the rows of the item screen did not load");
    co_return;
  }

  const Data::User::Item& items = Items();
  // Lives have a row even at a count of 0; the other items need at least one unit.
  AddRow(row, kLife);
  for (int k = 0; k < kBoosterKinds; ++k) {
    const int paid = kFirstPaidBooster + k;
    // 2 units of 10001, 1 of 10201 and 3 of 10101 give two rows: 10001 with 3 and 10101 with 3.
    if (items.GetItemNum(paid) + items.GetItemNum(paid + kUnlimitedOffset) > 0) AddRow(row, paid);
    if (items.GetItemNum(paid + kTimedOffset) > 0) AddRow(row, paid + kTimedOffset);
  }
  for (const int id : idArray) {
    if (items.GetItemNum(id) > 0) AddRow(row, id);
  }
  if (content.childCount() == 0) mEmptyMessageList[page]->sceneObject().SetActive(true);
}

void ItemScreen::AddRow(const std::shared_ptr<const Prefab>& row, int id) {
  const Ref<ItemListItem> item = ResManager::InstantiateGameObject(row, mContentList[static_cast<size_t>(Mode::ITEM)])
                                     ->GetComponent<ItemListItem>();
  item->SetData(this, id, Bind(this, [this](int expiredId, int count) {
                  // Adds up, as more units of one item may expire before the screen is idle. The
                  // screen rests, so without the wake it would not look at the map.
                  m_LostItems[expiredId] += count;
                  WakeUpdates(*this);
                }));
  mItemList.push_back(item);
}

Task<> ItemScreen::CreateRecordList() {
  const size_t page = static_cast<size_t>(Mode::RECORD);
  co_await DeadlineItemRecords::CreateRecordList(mContentList[page], &mEmptyMessageList[page]->sceneObject());
}

void ItemScreen::SetState(State state) {
  mState = state;
  // Update rests, so a return to IDLE must wake it to handle the units lost while the screen was
  // busy.
  WakeUpdates(*this);
}

// Rests between the player's moves; the input wakes it, and so do a unit that expires and a change of its state.
void ItemScreen::Update() {
  RestUpdates(*this);
  // A popup over the screen, even one that is closing, has the key to itself.
  if (GameMain::Instance().BackKeyTrg() && PopupManager::Instance().GetActivePopupCount() == 0) OnClick_Back();
  if (mState == State::IDLE && !m_LostItems.empty()) {
    // Losses wait in the map while another state holds the screen. ResetList does not wait for the
    // rows, so LOSTITEMS lasts for this block only, and the Update that IDLE wakes finds the map
    // empty.
    SetState(State::LOSTITEMS);
    ResetList();
    SetState(State::IDLE);
    m_LostItems.clear();
    UserDataManager::Instance().Save(false);
  }
}

void ItemScreen::OpenTutorial(std::vector<Define::TutorialFlag::Id> ids) {
  if (ids.empty()) return;
  SetState(State::TUTORIAL);
  std::vector<TutorialImagePopup::Page> pages;
  for (const Define::TutorialFlag::Id id : ids) {
    for (const auto& page : Define::TutorialFlag::TutorialDataTbl.at(id).pagelist) {
      pages.push_back(TutorialImagePopup::Page::From(page));
    }
  }
  // The captures live in the lambda object, not in the coroutine's frame, so that object must last
  // until the routine ends.
  StartRoutine([this, ids, pages]() -> Task<> {
    co_await PopupManager::Instance().ShowAndWait<TutorialImagePopup>(
        Key::TutorialImagePopup, PopupManager::CloseType::Back,
        Bind(this, [this, ids, pages](TutorialImagePopup& popup) {
          popup.InitPopup(pages, false);
          popup.OnOK.Add(this, [ids] { TutorialImagePopup::MarkAsSeen(ids); });
        }));
    SetState(State::IDLE);
  });
}

void ItemScreen::GetSprite(AddressableKeyEnum key, const std::string& name, Callback<std::shared_ptr<Sprite>> cb) {
  // The atlas is part of the key, so equal names in two atlases stay apart.
  const std::string cacheKey = Format("{0}_{1}", AddressableKeyHelper::GetAddress(key), name);
  if (const auto cached = cacheSprites.find(cacheKey); cached != cacheSprites.end()) return cb(cached->second);
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
      key,
      Bind(this,
           [this, cacheKey, name, cb](std::shared_ptr<SpriteAtlas> atlas) {
             // Several rows can ask for one sprite before the atlas arrives; the first answer
             // fills the cache and the rest use it.
             if (const auto cached = cacheSprites.find(cacheKey); cached != cacheSprites.end())
               return cb(cached->second);
             std::shared_ptr<Sprite> sprite = atlas ? atlas->GetSprite(name) : nullptr;
             // A missing sprite is not stored, so the next request tries again.
             if (sprite) cacheSprites[cacheKey] = sprite;
             cb(std::move(sprite));
           }),
      ResManager::CachePriority::Scene);
}

void ItemScreen::OnClick_Back() {
  if (IsBusy()) return;
  PlaySe(Key::JV_SE_004);
  // Not set back to IDLE here, so further taps stay ignored while the game changes state.
  SetState(State::BACK);
  GameStateManager& states = GameStateManager::Instance();
  states.SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, GameStateManager::kFadeSeconds, GameStateManager::Mask::NONE,
                      GameStateManager::FadeType::TIPS, GameStateManager::TipsDisplay::PuzzleOther);
  // Must come before the reset below, or the way back would lead to the city each time.
  states.SetNextGameState(ReturnGameState(), false, true);
  SetReturnGameState(GameStateType::City);
}

void ItemScreen::OnClick_Limit(int id) {
  if (IsBusy()) return;
  SetState(State::DETAIL);
  DeadlineItemDetailPopup::Show(id, Bind(this, [this] { SetState(State::IDLE); }), true);
}

void ItemScreen::OpenTrunk() {
  if (IsBusy()) return;
  SetState(State::TRUNK);
  StarTrunkEffectPopup::Show(Bind(this, [this] {
    // A row may be gone by now, hence the test. The counts are read before IDLE lets a rebuild
    // begin.
    for (const Ref<ItemListItem>& row : mItemList) {
      if (row) row->UpdateItemNum();
    }
    SetState(State::IDLE);
  }));
}

}  // namespace jorvel
