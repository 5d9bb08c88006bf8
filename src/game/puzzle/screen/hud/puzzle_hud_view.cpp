/*
 * Keeps the stage's display in step with the game's numbers. `Init` gives it the game,
 * `PrepareStage` builds what depends on the stage, and from then on `Update` compares each number
 * with the last one shown and touches the labels only on a change. Numbers still travelling across
 * the screen are held apart in the game's display counts, so a counter changes when its effect
 * arrives. Panels slide in and out from places recorded in `Awake`.
 */
#include "game/puzzle/screen/hud/puzzle_hud_view.h"

#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/updates.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/text/string_utils.h"
#include "game/core/util/util.h"
#include "game/flow/game_main.h"
#include "game/puzzle/flow/stage_events.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/screen/condition_icon.h"
#include "game/puzzle/screen/hud/puzzle_fennick_gauge.h"
#include "game/puzzle/screen/hud/score_gauge.h"
#include "game/puzzle/screen/popups/boosters/puzzle_booster_use_popup.h"
#include "game/puzzle/screen/popups/clear_conditions.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

// From each panel's place to where it waits out of sight.
constexpr Vector2 kSpringAway{-200, 0};
constexpr Vector2 kEventPointAway{300, 0};
constexpr float kSlideSeconds = 0.5f;
constexpr float kPulseSeconds = 0.25f;
constexpr Color kBonusColor{1, 0.72f, 0.1f, 1};

// The goal is worked out from the recorded `place`, not from where the panel is now, so a slide
// cut short by another does not drift. With a place of x 100 and an `away` of -200, the panel
// hides at x -100.
void Slide(Transform& panel, bool shown, Vector2 place, Vector2 away) {
  Tweens::Of(panel).Kill();
  panel.TweenAnchoredPosition(shown ? place : place + away, kSlideSeconds).Ease(shown ? Ease::OutBack : Ease::InBack);
}

// A pulse killed halfway leaves the label enlarged, so the scale is put back to 1 before a new one
// starts from it.
void Settle(Transform& label) {
  Tweens::Of(label).Kill();
  label.SetLocalScale(1);
}

}  // namespace

REGISTER_COMPONENT(PuzzleHudView);

void PuzzleHudView::Describe(ComponentFields<PuzzleHudView>& f) {
  f("mEffectParent1", &PuzzleHudView::mEffectParent1);
  f("mEffectParent2", &PuzzleHudView::mEffectParent2);
  f("mStageNum", &PuzzleHudView::mStageNum);
  f("mStageIconDay", &PuzzleHudView::mStageIconDay);
  f("mStageIconNight", &PuzzleHudView::mStageIconNight);
  f("mStageIconJorvel", &PuzzleHudView::mStageIconJorvel);
  f("mSpringBase", &PuzzleHudView::mSpringBase);
  f("mMoveLimit", &PuzzleHudView::mMoveLimit);
  f("mMovePlusEffect", &PuzzleHudView::mMovePlusEffect);
  f("mConditionBase", &PuzzleHudView::mConditionBase);
  f("mConditionIconPrefab", &PuzzleHudView::mConditionIconPrefab);
  f("mScoreGauge", &PuzzleHudView::mScoreGauge);
  f("mEventPointBase", &PuzzleHudView::mEventPointBase);
  f("mEventPointNum", &PuzzleHudView::mEventPointNum);
  f("mEventPointIcon", &PuzzleHudView::mEventPointIcon);
  f("mPuzzleFennickGauge", &PuzzleHudView::mPuzzleFennickGauge);
  f("mFooterFrame", &PuzzleHudView::mFooterFrame);
  f("mFooterFilter", &PuzzleHudView::mFooterFilter);
  f("mBoosterListContent", &PuzzleHudView::mBoosterListContent);
  f("mBoosterItemPrefab", &PuzzleHudView::mBoosterItemPrefab);
  f("mBoosterUseUI", &PuzzleHudView::mBoosterUseUI);
  f("mBgFilter", &PuzzleHudView::mBgFilter);
  f("mButtonDisableFilter", &PuzzleHudView::mButtonDisableFilter);
  f("mScreenButton", &PuzzleHudView::mScreenButton);
  f("mNoticeShuffle", &PuzzleHudView::mNoticeShuffle);
  f("mNoticeRemainMove", &PuzzleHudView::mNoticeRemainMove);
  f("mNoticeScoreShort", &PuzzleHudView::mNoticeScoreShort);
  f.Handler("OnClickPause", &PuzzleHudView::OnClickPause);
  f.Handler("OnClickScreen", &PuzzleHudView::OnClickScreen);
}

// The colour and places must be read before anything moves or tints them, since later slides and
// the end of the bonus animation return to them.
void PuzzleHudView::Awake() {
  mMoveColor = mMoveLimit->color();
  mEventPointBasePos = mEventPointBase->anchoredPosition();
  mSpringBasePos = mSpringBase->anchoredPosition();
  mSpringBase->SetAnchoredPosition(mSpringBasePos + kSpringAway);
}

// The gauge reads the power for itself, so it needs the same game.
void PuzzleHudView::Init(PuzzleGame& game) { mPG = mPuzzleFennickGauge->mPG = game; }

// Needs `Init` first, as the score gauge and the goals read the stage's rules from the game.
void PuzzleHudView::PrepareStage() {
  const bool special = GameMain::Instance().PuzzleJorvelMode();
  mScoreGauge->InitialScore(mPG->StageRules(), special);
  InitialCondition();
  SetStage(StageEvents::StageNumber(), GameMain::Statics().mPuzzleTimeZone, special);
  SetBoosterIcons();
}

void PuzzleHudView::SetStage(int number, Define::City::TimeZone zone, bool special) {
  const bool night = zone == Define::City::TimeZone::Night;
  mStageNum->SetText(fmt::format("{} {}", LocalizeManager::GetWording("COMMON_TARGET_STAGE"), number));
  // Exactly one of the three icons is on; the special mode wins over the time of day.
  mStageIconJorvel->SetActive(special);
  mStageIconNight->SetActive(!special && night);
  mStageIconDay->SetActive(!special && !night);
}

void PuzzleHudView::Update() {
  if (mPG && UpdateEnable) {
    mScoreGauge->UpdateScore(mPG->mScore);
    UpdateMoveNum();
    UpdateCondition();
    UpdateEventPoint();
    // Tests whether pausing was possible in the frame before, and only then records the answer for
    // this one.
    if (mCouldPause && GameMain::Instance().BackKeyTrg()) OnClickPause();
    mCouldPause = CanPause();
  }
  // Outside the condition, so that a view without a game, or one held by `UpdateEnable`, also
  // stops asking for frames.
  FollowWhileCaughtUp();
}

// What it shows changes only with the game's work, the player's hands or the popups, and a frame runs for each of
// those.
void PuzzleHudView::FollowWhileCaughtUp() {
  const bool follows = !mPG || !UpdateEnable || mScoreGauge->IsCaughtUp();
  if (std::exchange(mFollowing, follows) == follows) return;
  follows ? WatchUpdates(*this) : WakeUpdates(*this);
}

void PuzzleHudView::UpdateMoveNum() {
  // The second number corrects the count for moves whose effect has not yet played out.
  const int moves = mPG->mMoveNum + mPG->mMoveNumDisplayAddNum;
  const int before = std::exchange(mOldMoveNum, moves);
  const auto write = [this] { mMoveLimit->SetText(std::to_string(mOldMoveNum)); };
  // A loss is written at once: 10 to 9 changes the label directly. A gain such as 10 to 15 first
  // lets the label grow and is written when the pulse turns back.
  if (moves < before) write();
  if (moves <= before) return;
  Transform& label = mMoveLimit->transform();
  Settle(label);
  // `write` reads `mOldMoveNum` when it runs, so a count that changed during the pulse is not
  // overwritten with an older one.
  label.TweenScale(1.2f, kPulseSeconds).Loops(2, LoopType::Yoyo).OnLoop(Bind(this, write));
}

void PuzzleHudView::MoveNumBonusAnimStart() {
  // Killing a pulse in `Settle` also drops the number it was about to write, so the number is
  // written here first.
  mMoveLimit->SetText(std::to_string(mOldMoveNum));
  Settle(mMoveLimit->transform());
  mMoveLimit->transform().TweenScale(1.3f, kPulseSeconds).Loops(Tween::kForever, LoopType::Yoyo);
  mMoveLimit->TweenColor(kBonusColor, kPulseSeconds);
}

void PuzzleHudView::MoveNumBonusAnimStop() {
  Tweens::Of(mMoveLimit->transform()).Kill();
  // The scale is tweened on the transform and the colour on the text, so each has to be killed by
  // itself; the colour tween would otherwise work against the one started below.
  Tweens::Of(*mMoveLimit).Kill();
  mMoveLimit->transform().TweenScale(1, kPulseSeconds);
  mMoveLimit->TweenColor(mMoveColor, kPulseSeconds);
}

void PuzzleHudView::PointAtFirstStar() { mScoreGauge->PointAtFirstStar(); }

void PuzzleHudView::InitialCondition() {
  // Icons of the previous stage go together with both maps, so no entry is left pointing to a
  // destroyed icon.
  Util::DestroyAllChildren(mConditionBase);
  mIcons.clear();
  mOldPOConditionKindNums.clear();
  const auto atlas = ResManager::Instance().GetAddressableCacheAsset<SpriteAtlas>(AddressableKeyEnum::PuzzleBoardAtlas);
  for (const auto& condition : mPG->StageRules().mClearConditions) {
    const Goal goal = condition.ConditionKind;
    mIcons[goal] =
        ResManager::InstantiateGameObject(mConditionIconPrefab, mConditionBase)->GetComponent<PuzzleConditionIcon>();
    mIcons[goal]->SetSprite(ClearConditions::PictureOf(goal, atlas.get()));
    // Shown values are never below 0, so -1 makes the first `UpdateCondition` write every icon,
    // even one that starts at 0.
    mOldPOConditionKindNums[goal] = -1;
  }
  UpdateCondition();
}

// A piece counts for its goal only when it has flown there.
void PuzzleHudView::UpdateCondition() {
  const PlayCounters& counts = mPG->Counters();
  mPG->mClearConditionDisplayChangeRequest = false;
  for (const auto& [goal, icon] : mIcons) {
    const int needed = counts.mPOConditionKindNeedNums[goal];
    // A goal with a needed number counts down from it; one without shows the count the game keeps
    // for it.
    const int open = needed > 0 ? needed - counts.mConditionCrushNums[goal] : counts.mPOConditionKindNums[goal];
    // Pieces still in flight are added back: 20 needed, 8 crushed and 3 flying shows 15. Crushing
    // more than needed, say 22 of 20, would give -2 and is held at 0.
    const int shown = std::max(open + counts.mPOConditionKindDsiplayAddNums[goal], 0);
    if (std::exchange(mOldPOConditionKindNums[goal], shown) == shown) continue;
    icon->SetValue(shown);
    // At 0 the check mark takes the place of the number.
    icon->mNumText->sceneObject().SetActive(shown > 0);
    icon->SetCheckMark(shown == 0);
  }
}

Ref<Transform> PuzzleHudView::GetConditionIconGO(Goal goal) const {
  // Uses `find`, since indexing the map would add an empty icon for a goal the stage does not
  // have.
  const auto found = mIcons.find(goal);
  if (found == mIcons.end()) return nullptr;
  return found->second->transform();
}

void PuzzleHudView::InitialEventPoint() {
  // Starts out of sight, to be slid in by `EventPointSpringDisplay`, which does nothing while the
  // panel is switched off by the next line.
  mEventPointBase->SetAnchoredPosition(mEventPointBasePos + kEventPointAway);
  mEventPointBase->sceneObject().SetActive(GameMain::Instance().mPuzzlePresentCarnivalValidStage);
  if (mPG->mPointIconSprite) mEventPointIcon->SetSprite(mPG->mPointIconSprite);
}

void PuzzleHudView::UpdateEventPoint() {
  // Points on their way are taken off, as the total already holds them: 1200 with 50 in flight
  // shows 1150.
  const int points = mPG->mEventPoint - mPG->mEventPointDisplayAddNums;
  if (std::exchange(mOldEventPoint, points) != points) mEventPointNum->SetText(StringUtils::ToDigitSeparator(points));
}

void PuzzleHudView::SpringDisplay(bool shown) { Slide(*mSpringBase, shown, mSpringBasePos, kSpringAway); }

void PuzzleHudView::ShowStageName(bool shown) {
  if (mStageNum) mStageNum->sceneObject().SetActive(shown);
  // Switches the parent of the day icon, so the icon keeps the state that `SetStage` gave it and
  // is right when shown again.
  if (const Ref<Transform> zone = mStageIconDay ? mStageIconDay->transform().parent() : nullptr) {
    zone->sceneObject().SetActive(shown);
  }
}

void PuzzleHudView::EventPointSpringDisplay(bool shown) {
  if (mEventPointBase->sceneObject().activeSelf()) Slide(*mEventPointBase, shown, mEventPointBasePos, kEventPointAway);
}

void PuzzleHudView::SetScreenButtonCallback(Callback<> tapped) {
  // An empty callback takes the button away, so taps reach what lies under it again.
  mScreenButton->SetActive(static_cast<bool>(tapped));
  mOnScreenClickCallBack = std::move(tapped);
}

void PuzzleHudView::OnClickScreen() {
  // A copy, since it may take itself away.
  const Callback<> tapped = mOnScreenClickCallBack;
  tapped();
}

}  // namespace jorvel
