// The screen of the player's belongings, the Item game state's. Its item page lists lives, boosters and film with their
// counts and, for timed boosters, the time left to the first unit's deadline; its record page lists the timed units
// used or expired. A unit that expires while the screen is shown leaves the inventory at once, and the page is rebuilt
// and saved as soon as the screen is idle.
#pragma once

#include <map>

#include "engine/async/task.h"
#include "engine/base/date_time.h"
#include "engine/scene/scene_object.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/flow/game_state_manager.h"
#include "game/save/items/item.h"
#include "game/story/tutorial_flags.h"

namespace jorvel {

class Image;
class Prefab;
class SnapScrollRect;
class Sprite;
class Text;
class ItemScreen;

namespace JORVEL {
class Button;
}

// One row of the item page.
class ItemListItem : public Component {
 public:
  using BOOSTER_TIMER_DISPLAY = Data::User::Item::BOOSTER_TIMER_DISPLAY;

  void SetData(Ref<ItemScreen> parent, int id, Callback<int, int> deadlineCb);
  // The count held, and the deadline that comes first.
  void UpdateItemNum();
  int Id() const { return mId; }

  // "50h 5m left" for a deadline 50 hours and 5 minutes away.
  static std::string LimitText(int64_t deadline, int64_t now);

  static void Describe(ComponentFields<ItemListItem>& f);

 private:
  // Once after the row is made and each time it is shown again; then the row rests, and its clocks change only at the
  // next second.
  void Update() override;
  bool HasClock() const;
  // The time left, the lives' recovery and the count as they are now.
  void Refresh();
  Task<> RefreshEachSecond();
  void SetLimit();
  void SetLimitGauge();
  void OnClick_LimitBtn();
  void UpdateLifeRemain();

  Ref<ItemScreen> mParent;
  int mId = 0;
  bool mUpdate = false;
  Routine mEachSecond;
  int64_t mLimit = Data::User::Item::kNoDeadline;
  DateTime mLimitDateTime;
  BOOSTER_TIMER_DISPLAY mTimerDisplay = BOOSTER_TIMER_DISPLAY::NONE;
  Ref<Image> mIcon;
  Ref<Text> mName;
  Ref<Text> mItemNun;
  Ref<Image> mLimitIcon;
  Ref<Image> mLimitGauge;
  Ref<Text> mLimitText;
  Ref<JORVEL::Button> mLimitBtn;
  Ref<Text> mRemainText;
  Callback<int, int> mDeadLineCb;
};

class ItemScreen : public Component {
 public:
  enum class Mode { NONE = -1, ITEM, RECORD, MODE_NUM };
  enum class State { IDLE, BACK, SHOP, TRUNK, DETAIL, RECORD, LOSTITEMS, TUTORIAL };
  using GameStateType = GameStateManager::GameStateType;

  // Where the back button leads: the collection's my-data window sets Collection before it changes state. Each use
  // sets it back to the city.
  static void SetReturnGameState(GameStateType state);
  static GameStateType ReturnGameState();

  bool IsBusy() const { return mState != State::IDLE; }
  void SetState(State state);
  Mode CurrentMode() const { return mMode; }
  const std::vector<Ref<ItemListItem>>& ItemList() const { return mItemList; }

  // Only while idle: the star chest over the screen, after which the counts are read again.
  void OpenTrunk();
  void ResetList();
  // The sprite of an atlas through the screen's cache; null when the atlas has none of that name.
  void GetSprite(AddressableKeyEnum key, const std::string& name, Callback<std::shared_ptr<Sprite>> cb);
  // From a row's time-limit icon.
  void OnClick_Limit(int id);

  static void Describe(ComponentFields<ItemScreen>& f);

 private:
  void Start() override;
  void Update() override;

  void ActivateTab(Mode mode, bool scroll);
  Task<> ScrollToPage(bool smoothly);
  void OnChangeIndex(int h, int v);
  void OnClick_Item();
  void OnClick_Record();
  void OnClick_Back();
  Task<> CreateItemList();
  Task<> CreateRecordList();
  void AddRow(const std::shared_ptr<const Prefab>& row, int id);
  void OpenTutorial(std::vector<Define::TutorialFlag::Id> ids);
  static void PlaySe(AddressableKeyEnum key);
  size_t Page() const { return static_cast<size_t>(mMode); }

  std::vector<Ref<SceneObject>> mTabList;
  std::vector<Ref<SceneObject>> mWindowList;
  std::vector<Ref<Transform>> mContentList;
  std::vector<Ref<Image>> mDisableFilterList;
  std::vector<Ref<Transform>> mEmptyMessageList;
  Ref<SnapScrollRect> mSnapScrollRect;

  std::map<int, int> m_LostItems;
  Mode mMode = Mode::NONE;
  State mState = State::IDLE;
  std::vector<Ref<ItemListItem>> mItemList;
  // Listed after the boosters, when held.
  std::vector<int> idArray{static_cast<int>(Define::Item::Id::Film)};
  std::map<std::string, std::shared_ptr<Sprite>> cacheSprites;
  Routine mListRoutine;
};

}  // namespace jorvel
