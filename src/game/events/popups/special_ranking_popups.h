// The special mode's ranking, as the city shows it: the standings with the time left, the table of rewards by rank,
// the announcement of a new ranking, the result with its rewards, and the notice that a result was missed.
//
// The standings come from the special-mode save (`JorvelModeSaves::CalRanking`), the rewards from the table that the
// city loaded for the ranking. Row r - 1 of the table holds the rewards of rank r; a rank beyond the table earns
// nothing and shows none. The popups grant nothing: the city has granted, logged and saved before it opens them.
#pragma once

#include "engine/tween/tween.h"
#include "game/master/shop/reward_datas.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Image;
class PartnerViewer;
class RawImage;
class ScrollRect;
class Text;

namespace JORVEL {
class Button;
}

namespace SpecialRanking {

// The rewards of a rank, or none beyond the table or without one.
const JorvelRankingRewardDatas::JorvelRankingRewardData* RewardRowOf(int rank);
// The scroll position that brings the row at `index` into view: the first row at the top (1), the last at the bottom
// (0); a list of one row stays at the top.
float ScrollPositionOf(int index, int rowCount);
// Hours, minutes and seconds to the end of the running ranking; zeros once it has passed.
std::string TimeLeftText();

}  // namespace SpecialRanking

// What a row of the standings shows of a player: the icon, the name, the stars, and the rank's badges and number.
class JRRankRow : public Component {
 public:
  static void Describe(ComponentFields<JRRankRow>& f);

 protected:
  // `markMe` runs once the icon has arrived, on the player's own row alone.
  void SetPlayer(const std::string& username, int star, int iconid, bool me, Callback<> markMe);

  Ref<Image> mIcon;
  Ref<Text> mUserName;
  Ref<Text> mStarNum;
  std::vector<Ref<SceneObject>> mRankGOs;
  Ref<Text> mRankNum;
};

// One rank of the standings. Each of the first badges marks its own rank; the last stands behind every other rank,
// whose number the rank text shows.
class JRRankingListItem : public JRRankRow {
 public:
  void SetData(const std::string& username, int star, int iconid, int ranknum, bool me);

  static void Describe(ComponentFields<JRRankingListItem>& f);
};

// One row of the reward table: its rank's badge, and the icons of its rewards.
class JRRankingInfoListItem : public Component {
 public:
  void SetData(const JorvelRankingRewardDatas::JorvelRankingRewardData& rewarddata);

  static void Describe(ComponentFields<JRRankingInfoListItem>& f);

 private:
  std::vector<Ref<SceneObject>> mRankGOs;
  std::vector<Ref<Text>> mRankNums;
  Ref<Transform> mItemParent;
  Routine mAddIcons;
};

// A rank of the standings with its rewards beside it.
class JRListItem : public JRRankRow {
 public:
  void SetData(const std::string& username, int star, int iconid, int ranknum, bool me);

  static void Describe(ComponentFields<JRListItem>& f);

 private:
  Ref<JRRankingInfoListItem> mRewards;
};

// The standings: the first three in the header, every further rank as a row, and the time left, every frame.
class JRRankingPopup : public PopupBase {
 public:
  static constexpr std::string_view TIMEFORMAT = "{:02}:{:02}:{:02}";

  void InitPopup(Callback<> closecb);
  // Stops a running build and starts again.
  void CreateList();
  void OnClick_Close();
  void OnClick_Info();
  // 0 for the first row, which is rank 4.
  void SetCenterItem(int index);

  static void Describe(ComponentFields<JRRankingPopup>& f);

 private:
  void Update() override;
  Task<> BuildList();

  Ref<Transform> mContent;
  Ref<ScrollRect> mScrollRect;
  Ref<JORVEL::Button> mCloseButtuon;
  Ref<Text> mTimeValue;
  std::vector<Ref<Image>> mTopIcons;
  std::vector<Ref<Text>> mTopNames;
  std::vector<Ref<Text>> mTopStarNums;

  Callback<> mCloseCallBack;
  // Made for the header, as its icons arrive; the next build removes them.
  std::shared_ptr<std::vector<Ref<SceneObject>>> mEffects = std::make_shared<std::vector<Ref<SceneObject>>>();
  Routine mBuild;
};

// The rewards of every rank, in the table's order.
class JRRankingInfoPopup : public PopupBase {
 public:
  void InitPopup(Callback<> closecb);
  void OnClick_Close();

  static void Describe(ComponentFields<JRRankingInfoPopup>& f);

 private:
  Task<> BuildList();

  Ref<Transform> mContent;
  Ref<JORVEL::Button> mCloseButtuon;
  Callback<> mCloseCallBack;
  Routine mBuild;
};

// A new ranking has begun. It spins in, and on either button spins away into the ranking banner when there is one;
// only then does the button's callback run.
class JRStartPopup : public PopupBase {
 public:
  enum class CLOSEKIND { OK, CLOSE };

  void InitPopup(Callback<> ok, Callback<> close, Ref<SceneObject> closeTarget);
  void OnClick_Ok() { Answer(CLOSEKIND::OK, AddressableKeyEnum::JV_SE_001); }
  void OnClick_Close() { Answer(CLOSEKIND::CLOSE, AddressableKeyEnum::JV_SE_004); }

  static void Describe(ComponentFields<JRStartPopup>& f);

 private:
  Tween PlayEntrance() override;
  Tween PlayExit() override;
  Tween Spin();
  void Answer(CLOSEKIND kind, AddressableKeyEnum sound);

  Callback<> mOkCallback;
  Callback<> mCloseCallback;
  Ref<SceneObject> mCloseAnimeTarget;
  CLOSEKIND mCloseKind = CLOSEKIND::CLOSE;
};

// The result of a ranking that has ended: the top three appear one by one, then the player's rank and its rewards,
// the other ranks and the host cheering. It cannot be closed until the show has ended.
class JRRewardPopup : public PopupBase {
 public:
  static constexpr float partner_y = -5.1f;

  void InitPopup(Callback<> closecb);
  void OnClick_Close();
  void DisplayRewards();
  // Stops a running build and starts again.
  void CreateList();
  void SetCenterItem(int index);

  bool IsEffecting() const { return effecting; }

  static void Describe(ComponentFields<JRRewardPopup>& f);

 private:
  Task<> StagedEffect();
  Task<> BuildList();

  Ref<Transform> mContent;
  Ref<ScrollRect> mScrollRect;
  Ref<JORVEL::Button> mCloseButtuon;
  Ref<Text> mResultRankText;
  std::vector<Ref<Transform>> mTopIconBases;
  std::vector<Ref<Image>> mTopIcons;
  std::vector<Ref<Text>> mTopNames;
  std::vector<Ref<Text>> mTopStarNums;
  Ref<RawImage> mPartnerScreen;
  Ref<PartnerViewer> mPartnerViewer;
  Ref<SceneObject> mBackEffect;
  Ref<Transform> mItemParent;

  Callback<> mCloseCallBack;
  std::vector<Data::User::JorvelModeSaves::JorvelModeRankingItemData> mRankingList;
  int mRank = 1;
  std::string mBeforeBgm;
  bool effecting = true;
  std::shared_ptr<std::vector<Ref<SceneObject>>> mEffects = std::make_shared<std::vector<Ref<SceneObject>>>();
  Routine mBuild;
  Routine mEffect;
};

// The result of a ranking was not collected in time.
class JRRewardLostPopup : public PopupBase {
 public:
  void InitPopup(Callback<> closecb) { mCloseCallBack = std::move(closecb); }
  void OnClick_Close();

  static void Describe(ComponentFields<JRRewardLostPopup>& f);

  Callback<> mCloseCallBack;
};

}  // namespace jorvel
