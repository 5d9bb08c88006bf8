// The popup of a won stage. Once open it plays one sequence: the carnival's bonus, the new stars, the winning streak, a
// new best, the rewards and their flight into its own header, and last the buttons. A tap hurries the waits.
//
// Retry and Next only call back, and their caller closes the popup; Close calls back and closes it.
#pragma once

#include "game/puzzle/puzzle_presenter.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Prefab;
class ScoreRankingList;
class Sprite;
class Texture;
class WinRewardSlot;

// The steps of the sequence pass their results on through the fields. ApplyCarnivalBonus settles
// mGainEventPoint before RewardAnimation sends the points flying, and OfferDoubleUp sets the flag
// that LogUnwatchedOffer reads when the player leaves.
class PuzzleWinPopup : public PopupBase {
 public:
  void InitPopup(const PuzzlePresenter::WinDialog& dialog);
  // All five click handlers test this first, so whatever raises one of the three flags has to
  // lower it on each way out, or the popup stops answering.
  bool IsBusy() const { return mMoviePlaying || mHeartPopup || mShareProcessing; }

  void OnClick_Movie();
  void OnClick_Retry();
  void OnClick_Next();
  void OnClick_Share();
  void OnClick_Close();

  static void Describe(ComponentFields<PuzzleWinPopup>& f);

 private:
  // Counts only while mTutorial is set. OnClick_Close then accepts a tap in AwaitsClose alone and
  // moves on to Closed, so a second tap finds the state changed and does nothing.
  enum class TutorialState { Starting, AwaitsClose, Closed };
  using Stars = std::array<Ref<SceneObject>, 3>;

  static constexpr float ST_SCALE_ANIME_WAIT = 0.5f;
  // Played by name on mEventBannerGetEffect, so the state in that animator has to keep exactly
  // this name.
  static constexpr std::string_view EventPointGetAnimatorStateName = "Ef_PresentCarnivalPointGetEffect";

  Tween PlayEntrance() override;
  Tween PlayExit() override;

  void ResetButtons();
  void ShowResult(const PuzzlePresenter::WinDialog& dialog);
  void ShowHeldStars();
  void SetWindowAnime();
  void PrepareRewards();
  Task<> MakeHeader();
  // In the order of the rewards: slot i shows reward_itemids[i]. Two slots mean that a third
  // reward would not be shown.
  std::array<Ref<WinRewardSlot>, 2> Slots() const { return {mItem1GO, mItem2GO}; }
  const Stars& NowStars() const;
  const Stars& NowStarPSs() const;

  // The sequence, in puzzle_win_popup_sequence.cpp.
  Task<> PlaySequence();
  Task<> Wait(float seconds);
  Task<> StarAnimation();
  Task<> BoostRushAnimation();
  Task<> HiScoreAnimation();
  Task<> RewardAnimation();
  void FlyStars();
  void FlyCoins(bool sound, float moveDelay);
  void FlyHearts();
  void DropHeaderIn();
  Task<> ShowButtons();
  Task<> ShowRanking();
  Task<> TutorialCoroutine();

  // Videos and leaving, in puzzle_win_popup_buttons.cpp.
  void OfferDoubleUp();
  Task<> WatchDoubleUp();
  void GrantDoubleUp();
  Task<> DoubleupAnimation();
  Task<> WatchForcedVideo();
  void GoOn(const Callback<>& callback);
  void LogDoubleUp(int watch, bool send) const;
  void LogUnwatchedOffer(bool send) const;
  Task<> DrawScoreCard();
  void Share(const std::shared_ptr<Texture>& picture);

  // The present carnival, in puzzle_win_popup_carnival.cpp.
  void ResetEventPoints();
  Task<> LoadEventSprites();
  Task<> ApplyCarnivalBonus();
  int calcBonusPoint(float rate) const;
  void addBonusPoint(float rate, bool bought);
  void Send_Point_Up(bool bought) const;
  Task<> EventPointGainAnimation(float delay);
  Tween LaunchEventIcon(const std::shared_ptr<Prefab>& prefab, Callback<> arrived);
  void PlayEventPointGetEffect();
  void StopEventPulses();
  Task<> playEventBonusEffect();

  Ref<Transform> mMainWindow;
  Ref<Transform> mWindow;
  Ref<Animator> mWindowAnime;
  Ref<SceneObject> mWindowEdgePS;
  std::vector<Ref<SceneObject>> mNoRewardEraseGOs;
  Vector2 mWindowPos_Reward{};
  Vector2 mWindowPos_NoReward{};
  Ref<Text> mStageText;
  Ref<SceneObject> mTZIconDay;
  Ref<SceneObject> mTZIconNight;
  Ref<SceneObject> mTZIconJorvel;
  Ref<Text> mScoreText;
  Ref<SceneObject> mHighScoreAnime;
  Ref<SceneObject> mStarSheet;
  Ref<SceneObject> mJorvelStarSheet;
  Stars mStars;
  Stars mJorvelStars;
  Stars mStarPSs;
  Stars mJorvelStarPSs;
  Ref<WinRewardSlot> mItem1GO;
  Ref<WinRewardSlot> mItem2GO;
  Ref<ScoreRankingList> mScoreRankingList;

  Ref<SceneObject> mNormalButtons;
  Ref<SceneObject> mGotoMapButtons;
  Ref<SceneObject> mJorvelModeButtons;
  Ref<Transform> mGotoMapButtonParent;
  Ref<Transform> mRetryButtonParent;
  Ref<Transform> mNextButtonParent;
  Ref<Transform> mJorvelNextButtonParent;
  Ref<SceneObject> mNewText;
  Ref<SceneObject> mJorvelNewText;
  Ref<Text> mNextStageNumberText;
  Stars mNextStageStars;
  Ref<Transform> mMovieButtonParent;
  Ref<Transform> mMovieButtonArrow;
  Ref<Transform> mCloseButton;
  Ref<SceneObject> mShareButton;
  Ref<Transform> mTutorialParent;
  Ref<SceneObject> mTutorialCursor;
  Ref<SceneObject> mTutorialFilter;

  // The most icons that fly for one win. A gain of 4 points sends 4 icons, and a gain of 40 sends
  // 15, each standing for a share of the total.
  int mIconSpawnMax = 15;
  Ref<Transform> mEventIconParent;
  Ref<Transform> mEventPointPortal;
  Ref<SceneObject> mEventPointBase;
  Ref<Image> mEventPointIcon;
  Ref<Transform> mEventBannerGroup;
  Ref<Transform> mEventBannerBase;
  Ref<Image> mEventBannerIcon;
  Ref<Animator> mEventBannerGetEffect;
  Ref<Transform> mEventBannerBonusEffectRoot;
  Ref<Animator> mEventBanner1stBonusEffect;
  Ref<Animator> mEventBannerPointUpEffect;
  Ref<Text> mEventBannerAddPointText;

  WinParamter mResult;
  bool mGotoMap = false;
  int mNextStageStar = 0;
  bool mOpenAnimeSkip = false;
  bool mIsChanceStage = false;
  Callback<> mRetryCallBack;
  Callback<> mNextCallBack;
  Callback<> mCloseCallBack;
  // addBonusPoint calls it with the points of a bought carnival boost. The coin video does not use
  // it: GrantDoubleUp books its coins itself.
  Callback<int> mDoubleUpCallBack;

  // Wait raises it on a touch and leaves it up, so that one tap also cuts the later Waits short.
  // Pauses made with WaitSeconds keep their length.
  bool mSkip = false;
  bool mTutorial = false;
  TutorialState mTutorialState = TutorialState::Starting;
  // Zero while no boost rush counts this win.
  int mBoostRushWinCount = 0;
  Ref<CockpitHeader> mCockpitHeader;
  // RewardAnimation waits until this is false, so it has to be lowered even when no header could
  // be made. The buttons would not come otherwise.
  bool mHeaderLoading = false;
  // The header's resting place, to which DropHeaderIn brings it down.
  Vector2 mCockpitHeaderPos{};
  std::optional<Vector2> mItem1BasePos;
  // Where coins fly from. FlyCoins starts at the mean of these places, and DoubleupAnimation uses
  // the list to tell which slots hold coins.
  std::vector<Ref<Transform>> mBaseGosCoinEffect;
  std::vector<Ref<Transform>> mBaseGosHeartEffect;
  // The coins that the double-up video pays out once more. At zero or less the video is not
  // offered.
  int mBaseAddCoinValue = 0;

  bool isAdvertAvailable = false;
  // Set once a video ran, even if it broke off, so that leaving does not report the offer as
  // declined.
  bool isAdvertWatched = false;
  bool mMoviePlaying = false;
  bool mHeartPopup = false;
  bool mShareProcessing = false;

  // With the bonuses, and without.
  int mGainEventPoint = 0;
  int mGainEventPoint_Before = 0;
  // Set when the boost is bought. It keeps a repeated OK from adding the points again, and keeps
  // the first play's bonus from being added on top.
  bool mHasPointUpBonus = false;
  std::shared_ptr<Sprite> mEventPointIconSprite;
};

}  // namespace jorvel
