// The carnival's main popup: two pages side by side. "My info" shows the player's own points climbing the ladder of
// rewards; "big gift" the gauge that the player and friends fill together, its box, and their ranking. Tabs, cursors
// and a swipe turn the pages, and a badge on each tab says that something waits there.
//
// Opening a page whose shown points lag behind the real ones plays its effect: the gauge runs up, the gifts that it
// passes are stamped and then granted in one claim, and on the big-gift page the friends' gains float up by name.
// A claim grants, logs and saves before its popups open, so closing them early loses nothing.
//
// Files: carnival_info_popup.cpp (set-up, tabs, help, share, close), carnival_info_pages.cpp (building the pages),
// carnival_point_rewards.cpp (the ladder's effect and claim), carnival_big_gift.cpp (the big gift's).
//
// The ladder's animator takes the triggers PresentGet, PresentGetNext, PresentWait, PresentComplete,
// PresentCompleteWait and NoneWait; PresentGet ends with OnAnimationFinish and PresentComplete raises
// OnAnimationEvent1. The big gift's takes GiftWait, GiftShake, GiftJump, OpenGiftIn and OpenGiftWait; the last three
// raise OnAnimationEvent1, and so does the first shake after the gift has filled.
#pragma once

#include "game/core/define/jorvel_enums.h"
#include "game/events/present_carnival_data.h"
#include "game/shop/item_data.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Animator;
class AnimationEvents;
class Badge;
class Image;
class PCRewardItem;
class PCRankingListItem;
class ScrollRect;
class SnapScrollRect;
class Sprite;
class SpriteAtlas;
class Text;

namespace Data::User {
class PresentCarnivalSave;
}
namespace Jorvel_App_API {
struct Schedule;
}

class PresentCarnivalInfoPopup : public PopupBase {
 public:
  enum class Mode : int32_t { NONE = -1, MYINFO, BIGGIFT, MODE_NUM };
  using Reward = PresentCarnivalData::Reward;
  using Save = Data::User::PresentCarnivalSave;

  struct FriendRankingItemData {
    std::string name;
    std::string friendid;
    int32_t point = 0;
    int32_t iconid = 0;
    bool me = false;
  };

  static constexpr std::string_view TIMEFORMAT = "COMMON_REMAINTIME_FORMAT";
  static constexpr std::string_view OUTOFTERM = "COMMON_OUTOFTERM";
  static constexpr int kItemsPerLine = 4;

  // `_closecb` hears whether a claimed reward changed the player's partner. The badges choose the first page.
  void InitPopup(std::shared_ptr<const Jorvel_App_API::Schedule> _schedule, std::shared_ptr<Save> _save,
                 std::shared_ptr<const PresentCarnivalData> _data, const std::string& _poppupaddress, Mode _mode,
                 Callback<bool> _closecb);
  bool IsBusy() const { return playingeffect || mShareProcessing; }
  Mode CurrentMode() const { return mMode; }

  // Sets both tab badges, and gives the page to start on.
  Mode UpdateBadge();
  void ActivateTab(Mode aMode, bool force);
  void UpdateCursor();
  void CreatePage(Mode aMode, bool _reset);
  std::vector<Reward> CheckMyRewardNeedRecive() const;

  // The rows that `x` items fill, `y` to a row.
  static int GetLines(int x, int y);
  // Where a list of `total` rewards stands (1 is the top) to show the row after `reached` rewards.
  static float ListPositionFor(int reached, int total);
  // The ranking, highest first; the player's row is among them.
  static std::vector<FriendRankingItemData> SortRanking(std::vector<FriendRankingItemData> rows);
  // The gauge's stretch that `shown` points lie in: where it starts, and how long it is.
  struct Segment {
    float start = 0;
    float length = 0;
    int next = -1;  // The index of the next reward to reach, or -1.
  };
  static Segment SegmentOf(const std::vector<Reward>& rewards, int shown);

  void OnClick_Close();
  void OnClick_TabMyInfo();
  void OnClick_TabBigGift();
  void OnClick_LeftCursor();
  void OnClick_RightCursor();
  void OnClick_Help();
  void OnClick_Share();
  void OnClick_BigRewardsBox();

  static void Describe(ComponentFields<PresentCarnivalInfoPopup>& f);

 private:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void UpdateTime();
  void ShowPage(Mode page);
  static void PlaySe(AddressableKeyEnum key, Define::Jorvel::Port port);
  // The ladder's and the big gift's effects: the page is turned to and held, and its gauge swells before it rises.
  void BeginEffectOn(Mode page);
  static Task<> RaiseGauge(Ref<Transform> gauge);
  static constexpr double kBeforeGaugeSeconds = 0.1;
  // The gauge swells in thickness, and lengthwise only as far as the room between it and the points icon at its left.
  static constexpr float kGaugePulseLength = 1.05f;
  static constexpr float kGaugePulseThickness = 1.2f;
  static constexpr float kGaugePulseSeconds = 0.3f;

  // carnival_info_pages.cpp
  Task<> BuildPage(Mode mode, bool reset);
  Task<> BuildMyInfo(Ref<Transform> content);
  Task<> BuildBigGift(Ref<Transform> content);
  std::vector<FriendRankingItemData> RankingRows() const;
  Task<> AfterProcess(Mode mode);
  Task<> FirstHelp();
  Task<> NextArrow();
  void RestartNextArrow();
  void ShowHelp();

  // carnival_point_rewards.cpp
  struct LadderClimb;
  Task<> MyRewardEffect();
  LadderClimb StartLadderClimb(std::vector<Reward> crossed);
  // One frame of the climb; true when it has ended, at the top or at a tap.
  bool ClimbOneFrame(LadderClimb& climb);
  void StampReachedRewards(LadderClimb& climb);
  // The stretch from the last reward passed to the next one.
  void NextLadderSegment(LadderClimb& climb) const;
  void ShowLadderGauge(const LadderClimb& climb, int shown, int total);
  // After a tap, where the climb would have ended.
  void ShowSkippedClimbEnd(LadderClimb& climb);
  // The reward's place in the ladder.
  int PlaceOf(const Reward& reward) const;
  // Grants what the climb passed; the flag holds until the claim's popups have closed.
  std::shared_ptr<bool> ClaimClimbed(const std::vector<Reward>& crossed);
  // Stamps, one a frame, without the get animation.
  Task<> StampWithoutAnimation(std::vector<Reward> rewards);
  Task<> ScrollInfoListTo(float target);
  void SetNextIcon(int index);
  int IconIndex(int clearNum, int checkidx) const;
  void GetMyRewardAnimation(Callback<> _finishcb, float _speed, int animNum);
  void GetMyRewards(std::vector<Reward> needReciveRewards, Callback<bool> _finish);
  bool UpdateMyRewardComplete(bool _anime);
  void StartGaugeUpSound();
  void StopGaugeUpSound();
  void ShowMissingPoints(float missing);
  ScrollRect& MyInfoList() const;

  // carnival_big_gift.cpp
  Task<> BigGiftEffect();
  Task<> BigGiftUpFriends(float _waittime);
  Task<> BigGiftGet();
  void GetBigRewards(Callback<bool> _finish);
  bool UpdateBigGiftBoxOpen(bool _anime);
  bool UpdateBigGiftComplete(bool _anime);

  // What a claim grants, summed by item in the order first met, and the unique items among them.
  struct Claim {
    std::vector<ItemData> rows;
    std::vector<int> unique;
  };
  Claim Grant(std::span<const PresentCarnivalData::BigReward> rewards, int type);

  std::shared_ptr<const Jorvel_App_API::Schedule> mSchedule;
  std::shared_ptr<Save> mSave;
  std::shared_ptr<const PresentCarnivalData> mData;
  Callback<bool> mCloseCallBack;
  Mode mMode = Mode::NONE;
  std::array<bool, 2> refreshRequests{};
  bool firstopen = true;
  float mWindowContentBaseHeight = 0;
  std::shared_ptr<SpriteAtlas> mEventAtlas;
  std::shared_ptr<Sprite> mPointIconSprite;
  bool mPartnerChanged = false;
  bool playingeffect = false;
  bool mShareProcessing = false;
  // By the reward's place in the ladder.
  std::map<int, Ref<PCRewardItem>> mRewardGODict;
  OrderedMap<std::string, Ref<PCRankingListItem>> mRankingGODict;
  std::vector<FriendRankingItemData> mRankingDatas;
  std::vector<std::shared_ptr<SpriteAtlas>> mCacheSpriteAtlas;
  Ref<Transform> mMRNextArrowTg;
  Routine mPageBuilding;
  Routine mMyRewardEffect;
  Routine mNextArrow;
  Routine mBigGiftEffect;
  Routine mGaugeUpSound;
  Routine mAfterProcess;
  int addPointPerSec = 150;
  float mGetAnimationSpeedMax = 3;
  float mGetAnimationSpeedRate = 0.25f;
  bool mListening = false;

  std::vector<Ref<SceneObject>> mWindowList;
  std::vector<Ref<SceneObject>> mTabSelectList;
  std::vector<Ref<SceneObject>> mTabUnSelectList;
  std::vector<Ref<Badge>> mBadgeList;
  std::vector<Ref<Transform>> mContentList;
  std::vector<Ref<ScrollRect>> mScrollRectList;
  std::vector<Ref<SceneObject>> mDisableFilterList;
  Ref<Transform> mWindowParent;
  Ref<Transform> mWindowContent;
  Ref<SnapScrollRect> mSnapScrollRect;
  Ref<Text> mTitle;
  Ref<SceneObject> mTitleTextImage_JP;
  Ref<SceneObject> mTitleTextImage_EN;
  Ref<Text> mTimeText;
  Ref<SceneObject> LeftCurosr;
  Ref<SceneObject> RightCurosr;
  Ref<Image> mMRIconNext;
  Ref<Image> mMRIconNext_EF;
  Ref<Text> mMRBalloonText;
  Ref<Text> mMRBalloon2Text;
  Ref<Image> mMRPointIcon;
  Ref<Transform> mMRPointGaugeBase;
  Ref<Text> mMRPointText;
  Ref<Text> mMRPointTextMax;
  Ref<Image> mMRPointGaugeInner;
  Ref<SceneObject> mMRCharNormal;
  Ref<SceneObject> mMRCharClear;
  Ref<SceneObject> mMRComplete;
  Ref<Transform> mMRNextArrow;
  Ref<Transform> mMRNextArrowSpr;
  Ref<Animator> mMyRewardAnimator;
  Ref<AnimationEvents> mMyRewardEvents;
  Ref<Transform> mBRUpperWindow;
  Ref<Image> mBRPointIcon;
  Ref<Transform> mBRPointGaugeBase;
  Ref<Text> mBRPointText;
  Ref<Text> mBRPointTextMax;
  Ref<Image> mBRPointGaugeInner;
  Ref<ScrollRect> mBRScrollRect;
  std::vector<Ref<SceneObject>> mBRPointBoxEffects;
  Ref<SceneObject> mBRComplete;
  Ref<Animator> mBigGiftAnimator;
  Ref<AnimationEvents> mBigGiftEvents;
};

}  // namespace jorvel
