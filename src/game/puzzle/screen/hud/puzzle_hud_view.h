// The head-up display of a stage: the label, moves, goals, score, event points, booster bar and pause button. It reads
// the game's numbers in each frame that runs, and lets a frame of its own run only while its score gauge fills.
// `HudPresenter` is how the rules reach it. Its prefab is puzzle/hud/PuzzleHud.
#pragma once

#include "engine/async/observable.h"
#include "game/city/time_zone.h"
#include "game/master/shop/shop_item_datas.h"
#include "game/puzzle/puzzle_kinds.h"
#include "game/puzzle/screen/popups/boosters/booster_icon.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class AnimationEvents;
class CanvasGroup;
class PuzzleBoosterUsePopup;
class PuzzleConditionIcon;
class PuzzleFennickGauge;
class PuzzleGame;
class ScoreGauge;

// Shown when the player comes back to a stage that was left running.
class ResumePopup : public PopupBase {
 public:
  void InitPopup(Callback<> closed) { mCloseCallBack = std::move(closed); }
  void OnClick_Close();

  static void Describe(ComponentFields<ResumePopup>& f);

 private:
  Callback<> mCloseCallBack;
};

class PuzzleHudView : public Component {
 public:
  using BoosterId = Define::Item::BoosterId;
  using Goal = Define::Puzzle::PO_CONDITION_KIND;

  static constexpr std::array boostertbl{BoosterId::BoosterPointCrush, BoosterId::BoosterSideCrush,
                                         BoosterId::BoosterFallCrush, BoosterId::BoosterShuffle,
                                         BoosterId::BoosterAllCrush};

  static void Describe(ComponentFields<PuzzleHudView>& f);

  // ---- The counters: puzzle_hud_view.cpp

  void Init(PuzzleGame& game);
  // For the stage that has just been built.
  void PrepareStage();
  bool IsBusy() const { return mPopupShowing; }
  // Empty when the stage has no such goal.
  Ref<Transform> GetConditionIconGO(Goal goal) const;
  void InitialEventPoint();
  void SpringDisplay(bool shown);
  // The stage's name and its time of day, at the top.
  void ShowStageName(bool shown);
  void EventPointSpringDisplay(bool shown);
  void MoveNumBonusAnimStart();
  void MoveNumBonusAnimStop();
  void PointAtFirstStar();
  // While `tapped` is set, a button covers the screen.
  void SetScreenButtonCallback(Callback<> tapped);
  void OnClickScreen();

  // ---- The booster bar: puzzle_hud_view_boosters.cpp

  void UpdateDisplayBoosterIcons(bool animate);
  // Empty when the bar does not show it.
  Ref<PuzzleBoosterListItem> GetBoosterIcon(BoosterId kind) const;
  void CloseNowBoosterUI(bool use);
  // Until the subscription is disposed of, every purchase refreshes the bar.
  Subscription FollowPurchases();

  // ---- The pause: puzzle_hud_view_pause.cpp

  void OnClickPause();
  void OpenResumePopup();

  bool UpdateEnable = true;
  Ref<Transform> mEffectParent1;
  Ref<Transform> mEffectParent2;
  Ref<Transform> mSpringBase;
  Ref<Text> mMoveLimit;
  Ref<Transform> mConditionBase;
  Ref<Image> mEventPointIcon;
  Ref<PuzzleFennickGauge> mPuzzleFennickGauge;
  Ref<Transform> mFooterFrame;
  std::vector<Ref<PuzzleBoosterListItem>> mBoosterIcons;
  Ref<PuzzleBoosterUsePopup> mBoosterUseUI;
  Ref<SceneObject> mButtonDisableFilter;
  Ref<AnimationEvents> mNoticeShuffle;
  Ref<AnimationEvents> mNoticeRemainMove;
  Ref<AnimationEvents> mNoticeScoreShort;
  Ref<AnimationEvents> mMovePlusEffect;

 private:
  enum class WayOut { Retry, Map };

  void Awake() override;
  void Update() override;
  void OnDisable() override { mFollowing = false; }
  // While nothing of its own moves, it follows the game in the frames that run for other reasons, and keeps none busy.
  void FollowWhileCaughtUp();
  void SetStage(int number, Define::City::TimeZone zone, bool special);
  void InitialCondition();
  void UpdateMoveNum();
  void UpdateCondition();
  void UpdateEventPoint();

  void SetBoosterIcons();
  void CheckAllCrush();
  void OnClickBoosterIcon(BoosterId kind, BoosterIcon& icon);
  Task<> OfferBooster(Ref<BoosterIcon> icon);
  Task<> DescribeAllCrush(ShopItemDatas::ShopItemData pack);
  Task<> SellBooster(ShopItemDatas::ShopItemData pack);
  void UseBoosterMode(BoosterIcon& icon);
  void EndBoosterMode(BoosterId kind, bool used);

  bool CanPause() const;
  Task<> ShowPaused(AddressableKeyEnum key, Callback<PopupBase&> init);
  void ConfirmGivingUp(WayOut way, Ref<PopupBase> pause);

  Ref<PuzzleGame> mPG;
  Ref<Text> mStageNum;
  Ref<SceneObject> mStageIconDay;
  Ref<SceneObject> mStageIconNight;
  Ref<SceneObject> mStageIconJorvel;
  Ref<ScoreGauge> mScoreGauge;
  Ref<Transform> mEventPointBase;
  Ref<Text> mEventPointNum;
  Ref<Transform> mBoosterListContent;
  Ref<SceneObject> mBgFilter;
  Ref<SceneObject> mFooterFilter;
  Ref<SceneObject> mScreenButton;
  std::shared_ptr<Prefab> mConditionIconPrefab;
  std::shared_ptr<Prefab> mBoosterItemPrefab;

  std::map<Goal, Ref<PuzzleConditionIcon>> mIcons;
  std::map<Goal, int> mOldPOConditionKindNums;
  int mOldMoveNum = -1;
  int mOldEventPoint = -1;
  Color mMoveColor{};
  Vector2 mSpringBasePos{};
  Vector2 mEventPointBasePos{};
  Callback<> mOnScreenClickCallBack;
  Ref<SceneObject> mChoiceBoosterIcon;
  // The button whose twin is in hand, hidden meanwhile.
  Ref<CanvasGroup> mChosenBoosterButton;
  bool mAllCrushDiplay = false;
  bool mAllCrushCanBuy = false;
  bool mPopupShowing = false;
  // In the last frame; so the back key that closes something does not pause as well.
  bool mCouldPause = false;
  bool mFollowing = false;
};

}  // namespace jorvel
