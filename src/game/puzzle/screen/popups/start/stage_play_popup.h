// Shown before every stage: its goals, rewards and ranking, three boosters to bring, and the play button. It starts
// nothing and spends nothing; the player's choice goes to the play callback, and the boosters into
// `GameMain::mUsePuzzlePreBoosters`.
#pragma once

#include "game/city/time_zone.h"
#include "game/core/define/flags.h"
#include "game/shop/item_ids.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Animator;
class BoosterIcon;
class BuyBoosterPopup;
class Image;
class ScoreRankingList;
class Text;
struct PresentCarnivalData;
struct PuzzleStage;
struct PuzzleStageData;
struct Stage;

// How the player chose to start a stage.
struct StagePlayChoice {
  // A booster has expired since the popup was made.
  bool itemlost = false;
  // The video was watched to its end.
  bool movie = false;
  bool infinityheart = false;
  bool boostrush = false;
  int brwincount = 0;
  bool presentcarnival = false;
};

class StagePlayPopup : public PopupBase {
 public:
  using BoosterId = Define::Item::BoosterId;
  using TimeZone = Define::City::TimeZone;
  using PlayCallback = Callback<const StagePlayChoice&>;

  // `play` runs at most once, and leaves the popup open. `close` runs just before the player's closing of it.
  void InitPopup(std::shared_ptr<Stage> stage, std::shared_ptr<PuzzleStage> puzzleStage,
                 std::shared_ptr<PuzzleStageData> puzzleStageData, TimeZone timeZone, bool toMapImage,
                 PlayCallback play, Callback<> close);

  void OnClick_Play();
  void OnClick_MoviePlay();
  void OnClick_Close();
  void OnClick_Conditions();
  void BackKey() { OnClick_Close(); }
  void OnClickBoosterButton(BoosterId kind, BoosterIcon& icon);
  void UpdateDisplayBoosterIcons(bool anime);

  // A shop that was opened from here covers the screen; and is about to uncover it.
  Observable<> PostOpenFullScreenPopup() const { return m_PostOpenFullScreenPopup; }
  Observable<> PreCloseFullScreenPopup() const { return m_PreCloseFullScreenPopup; }

  static void Describe(ComponentFields<StagePlayPopup>& f);

 private:
  // The hearts on one of the two play buttons.
  struct HeartMarks {
    Ref<SceneObject> heart;
    Ref<Transform> infinite;
    Ref<SceneObject> balloon;
    Ref<Text> time;
    Tween pulse;

    void ShowInfinite(bool on);
    static void Describe(ComponentFields<HeartMarks>& f);
  };

  void Awake() override { mPlayButtonStartPos = mPlayButton->anchoredPosition(); }
  void OnEnable() override { StartRoutine(WakeForInfiniteLife()); }
  void Update() override;
  void OnDestroy() override;
  Tween PlayEntrance() override;
  Tween PlayExit() override;

  bool IsBusy() const;
  bool IsCleared() const;
  int StageNumber() const;
  void ShowGuideArrow();
  void ShowTitleAndStars();
  Task<> ShowRewards();
  Task<> ShowRanking();
  void EndExpiredInfiniteLife();
  void OnOpened();
  bool NeedsHearts() const;
  Task<> OfferHearts();
  void Play(bool movie, bool infinityHeart);

  // stage_play_popup_boosters.cpp
  void SetUpBoosters();
  bool CheckTutorialStage(int stageId, TimeZone timeZone) const;
  void Select(BoosterIcon& icon, bool selected);
  Task<> TellBoostersAreLocked();
  Task<> SellBooster(Ref<BoosterIcon> icon);
  void RelayShopVisits(BuyBoosterPopup& seller);
  Task<> ConfirmBooster(Ref<BuyBoosterPopup> seller, Ref<BoosterIcon> icon);
  Task<> CheckBoosterAnimationWait();
  void PlayBoosterIconTimerEffect();

  // stage_play_popup_offers.cpp
  void ShowMovieButton();
  void BringInMovieButton();
  Task<> PlayAfterMovie();
  void PrepareOpening();
  void RunOpening();
  void LogWatch(int watch) const;
  void LogDeclinedMovie() const;

  // stage_play_popup_events.cpp
  void CheckBoostRush();
  void SetWindowAnime();
  bool CanTakeCarnivalPoint() const;
  Task<> StartBoostRushUpdateCoroutine();
  Task<> StartPresentCarnivalUpdateCoroutine();
  // The time of infinite life on the play buttons, while it runs.
  void ShowInfiniteLife();
  Task<> WakeForInfiniteLife();
  Task<> ShowCarnivalBalloon(std::shared_ptr<PresentCarnivalData> carnival);
  Task<> setupChanceStage();

  Ref<Transform> mMainWindow;
  Ref<Animator> mWindowAnime;
  Ref<Text> mTitle;
  Ref<Image> mTZIconDay;
  Ref<Image> mTZIconNight;
  Ref<Image> mTZIconJorvel;
  Ref<SceneObject> mStarSheet;
  Ref<SceneObject> mJorvelStarSheet;
  std::array<Ref<SceneObject>, 3> mStars;
  Ref<Transform> mConditionIconGrid;
  Ref<SceneObject> mRewardWindow;
  Ref<Transform> mRewardIconGrid;
  std::array<Ref<BoosterIcon>, 3> mBoosters;
  Ref<Transform> mPlayButton;
  Ref<Transform> mPlayButtonMoveTarget;
  Ref<SceneObject> mGuideArrowPlay;
  HeartMarks mPlayHearts;
  Ref<Transform> mMoviePlayButton;
  HeartMarks mMoviePlayHearts;
  // By the bonus's kind.
  std::array<Ref<Image>, 2> mMoviePlayBonusIcons;
  Ref<SceneObject> mToMapImage;
  Ref<Image> mPCPointBalloon;
  Ref<Image> mPCPointIcon;
  Ref<Text> mPCPointNew;
  Ref<Animator> mPCChanceRoot;
  Ref<ScoreRankingList> mScoreRankingList;
  Vector2 mPlayButtonStartPos{0};

  std::shared_ptr<Stage> mStage;
  std::shared_ptr<PuzzleStage> mPuzzleStage;
  std::shared_ptr<PuzzleStageData> mPuzzleStageData;
  TimeZone mTimeZone = TimeZone::Day;
  PlayCallback mPlayOkCallBack;
  Callback<> mCloseCallBack;
  Subject<> m_PostOpenFullScreenPopup;
  Subject<> m_PreCloseFullScreenPopup;
  Subscriptions mShopRelay;

  bool mBoostRushEnable = false;
  int mBoostRushWinCount = 0;
  bool mPresentCarnivalEnable = false;
  // Boosters expired at this opening, and the save does not know yet; and at any opening.
  bool mLostItemsUnsaved = false;
  bool mExisLostItems = false;
  // A piece's tutorial is due, and boosters would spoil its board.
  bool mTutorialStageFlag = false;
  std::vector<Define::TutorialFlag::Id> mDueTutorials;
  bool isAdvertAvailable = false;
  bool isAdvertWatched = false;
  bool mIsEndInfinity = false;
  std::optional<int64_t> mShownInfiniteSeconds;

  // Each makes the popup ignore its buttons.
  bool mShowingGimmikHelp = false;
  bool mMoving = false;
  bool mShowingBoosterAnimation = false;
  bool mPlayButtonPusshing = false;
  bool mBoosterPopupShowing = false;
};

}  // namespace jorvel
