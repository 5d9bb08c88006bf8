// The star chests. Twenty stars open one, and the rewards come from a table taken row by row, which starts again after
// its last row. The special mode has a twin with stars and a table of its own, which draws its rewards when it is
// shown. Both show a lock and the stars held while there are too few, open on a tap on the chest, and grant, spend and
// save once the opening has been watched: quitting half-way spends nothing and gains nothing.
//
// The clip of each reward row sends OnAnimationEvent1 as the lid springs open and OnAnimationFinish at its end.
#pragma once

#include "game/master/shop/reward_datas.h"
#include "game/shop/popups/reward_slot_rows.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Animator;
class Image;
class Sprite;
class Text;

// What both chests share: the lock, the buttons, the three reward rows, the opening and the wait after it.
class StarTrunkPopupBase : public PopupBase {
 public:
  using StarTrunkData = StarTrunkDatas::StarTrunkData;

  // The rewards that the chest shows, in the order of its row.
  struct Display {
    std::vector<int> itemIds;
    std::vector<int> counts;
  };

  // The row for so many rewards: two and three have their own, and any other count takes the first.
  static int ChooseRow(size_t count) { return count == 2 || count == 3 ? static_cast<int>(count) : 1; }
  // The clip's trigger of that row.
  static const char* RowTrigger(int row);

  static void Describe(ComponentFields<StarTrunkPopupBase>& f);

 protected:
  // Shows the lock and the progress with fewer than `need` stars; otherwise the chest waits for a tap.
  void InitLock(int stars, int need);
  void SetRowTrigger(int row);
  void SetSlot(int row, size_t slot, std::shared_ptr<Sprite> sprite, int count);
  size_t SlotCount(int row) const;
  // From here on the clip's events act: its event 1 sounds, and its end starts the wait that closes with true.
  void ListenToOpening();
  // Called by the tap on the chest, once the buttons have gone.
  virtual void StartOpening() = 0;

  StarTrunkData mData;
  Callback<bool> mCloseCallBack;
  bool busy = false;
  bool mCanOpen = false;

 private:
  void OnClick_Tap();
  void OnClick_Close();
  void OnAnimationFinish();
  void OnAnimationEvent1();
  // Ends after `time` seconds, or at the first touch.
  Task<> TapWait(float time, Callback<> finishcb);

  Ref<SceneObject> mOkButton;
  Ref<SceneObject> mCloseButton;
  Ref<Animator> mAnimator;
  Ref<SceneObject> mTapBalloon;
  RewardSlotRows mRows;
  Ref<SceneObject> mLockGo;
  Ref<Text> mStarNum;
  bool mListening = false;
};

// The chest of the stars of the cities' stages.
class StarTrunkEffectPopup : public StarTrunkPopupBase {
 public:
  // Opens on the player's current row; `aCloseCB` runs once the popup, and what it went on to show, are done.
  static void Show(Callback<> aCloseCB);
  void InitPopup(const StarTrunkData& data, Callback<bool> closecb);

  // The row that the index points at, after setting an index that lies past the table back to the first row.
  static const StarTrunkData* TakeStep(const StarTrunkDatas& table, int32_t& index);
  // Spends the stars, grants the row and moves on to the next; gives the ids granted.
  static std::vector<int> Grant(const StarTrunkData& data);

  static void Describe(ComponentFields<StarTrunkEffectPopup>& f);

 private:
  void StartOpening() override;
  // Calls `finishcb` once every icon of the first `num` rewards has answered.
  Task<> SpriteLoadWait(int num, Callback<> finishcb);
  void ShowRewards();

  Display mDisplay;
};

// The special mode's chest, of its own stars.
class JorvelStarTrunkEffectPopup : public StarTrunkPopupBase {
 public:
  // `aCloseCB` runs once at the end, told whether the chest was opened.
  static void Show(Callback<bool> aCloseCB);
  void InitPopup(const StarTrunkData& data, std::vector<int> itemids, std::vector<int> values, Callback<bool> closecb);

  // The rewards as this player gets them now: draws are drawn, owned things replaced.
  static Display Resolve(const StarTrunkData& data);
  static std::vector<int> Grant(const Display& rewards);

  static void Describe(ComponentFields<JorvelStarTrunkEffectPopup>& f);

 private:
  void StartOpening() override;
  Task<> mAnimationCoroutine();
  // Fills the row's places one after another, each once its icon has come.
  Task<> FillRow(int row);

  Display mDisplay;
};

}  // namespace jorvel
