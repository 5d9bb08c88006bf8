// The road between two stages by night and in the special mode: six stages on a strip, on which the screen's own
// partner walks on the spot while the strip scrolls to the next stage, with a count of the stages left to the next
// thing to look forward to. It borrows the backdrop and the partner of the screen, and gives them back on return.
#pragma once

#include "game/puzzle/screen/results/puzzle_progress15.h"

namespace jorvel {

class AnimationEvents;
class Image;

// What the six slots show: two stages before the cleared one, the cleared one, and three after.
struct StageStrip {
  static constexpr size_t kSize = 6;
  static constexpr size_t kClearedSlot = 2;

  // Around a stage just cleared in a city.
  static StageStrip Around(int stageId, Define::City::TimeZone zone);
  // `clearCount` is the special mode's count before this win; the strip has no marks.
  static StageStrip OfJorvelMode(int clearCount);

  std::array<StageBlock::Slot, kSize> slots;
  // The next mark: an item id, a story, or (zero included) the city's goal.
  int rewardId = 0;
  int rewardCount = 0;
  // Stages from the cleared one to the marked one.
  int remaining = 0;
  bool jorvelMode = false;
};

class PuzzleProgress : public ProgressRoad<PuzzleProgressButtonSR, StageStrip::kSize> {
 public:
  // Row height of the rolling digits.
  static constexpr float FONT_SPAN_Y = 65;

  // `finished` comes when the show is over; the strip then stays on the screen, holding the backdrop and the partner,
  // until `ReturnStart` gives them back.
  void Init(Ref<SceneObject> bg, Ref<Partner> partner, StageStrip strip, Callback<> finished);
  void ReturnStart(Callback<> finished);

  static void Describe(ComponentFields<PuzzleProgress>& f);

 private:
  Task<> DisplayCoroutine(Callback<> finished);
  Task<> FillStrip();
  Task<> FadeIn();
  Task<> WalkToNext();
  void ArriveAtNext();
  void ShowPanels();
  Task<> MakeMark(size_t slot);
  Task<> BorrowBackdropAndPartner();
  void SetRemaineNumber();
  void DecRemaineNumber();
  void CounetrEffect(int ones, int tens);
  Task<> Hold(float seconds);

  // The panel of the wording's language.
  template <class T>
  const Ref<T>& ByLanguage(const Ref<T>& japanese, const Ref<T>& english) const;
  Ref<SceneObject> mTargetBase() const { return ByLanguage(mTargetBaseJP, mTargetBaseEN); }
  Ref<SceneObject> mNextRewardBase() const { return ByLanguage(mNextRewardBaseJP, mNextRewardBaseEN); }
  Ref<Image> mNextRewardIcon() const { return ByLanguage(mNextRewardIconJP, mNextRewardIconEN); }
  Ref<Transform> mNextRewardNumBoard01() const { return ByLanguage(mNextRewardNumBoard01JP, mNextRewardNumBoard01EN); }
  Ref<Transform> mNextRewardNumBoard10() const { return ByLanguage(mNextRewardNumBoard10JP, mNextRewardNumBoard10EN); }
  Ref<AnimationEvents> mNextRewardNumEffectAE() const {
    return ByLanguage(mNextRewardNumEffectAEJP, mNextRewardNumEffectAEEN);
  }
  Ref<Text> mNextRewardNumEffectText01() const {
    return ByLanguage(mNextRewardNumEffectText01JP, mNextRewardNumEffectText01EN);
  }
  Ref<Text> mNextRewardNumEffectText10() const {
    return ByLanguage(mNextRewardNumEffectText10JP, mNextRewardNumEffectText10EN);
  }
  Ref<SceneObject> mGoalBase() const { return ByLanguage(mGoalBaseJP, mGoalBaseEN); }
  Ref<SceneObject> mStoryBase() const { return ByLanguage(mStoryBaseJP, mStoryBaseEN); }

  Ref<CanvasGroup> mCanvasGroup;
  Ref<SceneObject> mTargetBaseJP, mTargetBaseEN;
  Ref<SceneObject> mNextRewardBaseJP, mNextRewardBaseEN;
  Ref<Image> mNextRewardIconJP, mNextRewardIconEN;
  Ref<Transform> mNextRewardNumBoard01JP, mNextRewardNumBoard10JP;
  Ref<Transform> mNextRewardNumBoard01EN, mNextRewardNumBoard10EN;
  Ref<AnimationEvents> mNextRewardNumEffectAEJP;
  Ref<Text> mNextRewardNumEffectText01JP, mNextRewardNumEffectText10JP;
  Ref<AnimationEvents> mNextRewardNumEffectAEEN;
  Ref<Text> mNextRewardNumEffectText01EN, mNextRewardNumEffectText10EN;
  Ref<SceneObject> mGoalBaseJP, mGoalBaseEN;
  Ref<SceneObject> mStoryBaseJP, mStoryBaseEN;
  Ref<Transform> mBgAtari;
  Ref<Transform> mPartnerParent;

  Ref<SceneObject> mBg;
  Ref<Partner> mPartner;
  StageStrip mStrip;
  int mBgSortingMinOrder = 0;
  Vector3 mOrgBgPos{};
  Vector3 mOrgPtPos{};
};

}  // namespace jorvel
