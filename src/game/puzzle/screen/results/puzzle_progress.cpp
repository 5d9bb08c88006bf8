/*
 * Plays the walk from a cleared stage to the next on a strip of six slots, with a backdrop and a
 * partner lent by the caller. The strip data is worked out first, by Around or OfJorvelMode; Init
 * keeps it and starts DisplayCoroutine, which fills the strip unseen, fades it in, scrolls it and
 * calls finished. Its steps share that data, the marks made while filling, and the places and
 * sorting order saved when borrowing. ReturnStart undoes the loan from those saved values, so it
 * belongs after finished.
 */
#include "game/puzzle/screen/results/puzzle_progress.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/render/particles/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/values/stage_id_helper.h"
#include "game/flow/game_main.h"
#include "game/puzzle/screen/puzzle_game_screen.h"
#include "game/shop/item_helper.h"
#include "game/story/partner/partner.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/effects/render_util.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Anime = Partner::Anime;
using TimeZone = Define::City::TimeZone;
using namespace StageIDHelper;

// Slot 3: the strip slides one slot to the left, so this button ends where the cleared one, slot
// 2, stood.
constexpr size_t kNextSlot = StageStrip::kClearedSlot + 1;
// Borrowing (0.5 s) and the panels' fade (0.5 s) follow each other, so the filter is full just as
// the panels are.
constexpr float kFilterSeconds = 1;
constexpr float kBorrowSeconds = 0.5f;
constexpr float kPanelSeconds = 0.5f;
constexpr float kWalkSeconds = 1;
constexpr float kHoldSeconds = 2;
// The walk does not wait for the digits. A roll longer than kWalkSeconds would run on into the
// closing hold.
constexpr float kCounterSeconds = 1;
constexpr float kReturnSeconds = 0.5f;
// One slot of the strip, and how far the backdrop drifts meanwhile, so that it seems further away.
constexpr float kSlotSpan = 250;
constexpr float kBackdropDrift = -12.5f;
// In the special mode the partner stands on a higher step.
constexpr float kJorvelModeRise = 100;
// Above the filter and below the buttons; the partner above those, and the panels above all.
constexpr int kBackdropOrder = 5101;
constexpr int kPartnerOrder = 5150;
// A mark stands above its button, bobs, grows when the panels come, and rises when the partner reaches it.
constexpr Vector3 kMarkPlace{0, 130, 0};
constexpr float kMarkBob = 6;
constexpr float kMarkGrowth = 1.8f;
constexpr float kMarkRise = 60;

void PlayParticles(Transform& mark, bool play) {
  for (const Ref<ParticleSystem>& particles : mark.GetComponentsInChildren<ParticleSystem>(true)) {
    play ? particles->Play() : particles->Stop();
  }
}

}  // namespace

REGISTER_COMPONENT(PuzzleProgress);

// For stage 7 the slots hold 5 to 10. For stage 1 the first two come to -1 and 0 and stay empty,
// as does a stage of another city; FillStrip hides a slot whose number is 0.
StageStrip StageStrip::Around(int stageId, TimeZone zone) {
  const int cityId = ExtractionCityIDFromStageID(stageId);
  const int cleared = StageIDToDisplayID(stageId);
  StageStrip strip;
  for (size_t i = 0; i < kSize; ++i) {
    const int number = cleared + static_cast<int>(i) - static_cast<int>(kClearedSlot);
    if (number <= 0) continue;
    const int id = i == kClearedSlot ? stageId : DisplayIDToStageID(number);
    if (IsCityStageID(id, cityId)) strip.slots[i] = {number, StageBlock::IsCleared(id, zone), 0};
  }
  const std::optional<RoadMark> next = RoadMark::Next(cityId, zone);
  // With no mark, rewardId and remaining stay 0, which ShowPanels turns into the goal without a
  // count.
  if (!next) return strip;
  strip.remaining = StageIDToDisplayID(next->stageId) - cleared;
  if (next->mark > 0) {
    const RewardData& reward = next->reward;
    const auto [item, count] =
        ItemHelper::CalRewardValues(reward.itemid, reward.itemvalue, reward.insteaditemid, reward.insteaditemvalue);
    strip.rewardId = item;
    strip.rewardCount = count;
  } else {
    strip.rewardId = next->mark;
  }
  // With 2 stages remaining the mark goes to slot 4. From 4 remaining on it lies past slot 5, so
  // no button carries it, though the panels still show it.
  const int markedSlot = static_cast<int>(kClearedSlot) + strip.remaining;
  if (markedSlot >= 0 && markedSlot < static_cast<int>(kSize)) {
    strip.slots[static_cast<size_t>(markedSlot)].mark = strip.rewardId;
  }
  return strip;
}

// With a count of 10 the slots show 9 to 14, and the cleared slot holds 11, this win included.
// With 0 the first two slots both end at 0 and are hidden.
StageStrip StageStrip::OfJorvelMode(int clearCount) {
  StageStrip strip;
  strip.jorvelMode = true;
  for (size_t i = 0; i < kSize; ++i) {
    const int number = clearCount + static_cast<int>(i) - 1;
    strip.slots[i] = {std::max(number, 0), i <= kClearedSlot, 0};
  }
  return strip;
}

// Both language versions are bound, since ByLanguage chooses between them at run time.
void PuzzleProgress::Describe(ComponentFields<PuzzleProgress>& f) {
  f.Base<ProgressRoad>();
  f("mCanvasGroup", &PuzzleProgress::mCanvasGroup);
  f("mTargetBaseJP", &PuzzleProgress::mTargetBaseJP);
  f("mTargetBaseEN", &PuzzleProgress::mTargetBaseEN);
  f("mNextRewardBaseJP", &PuzzleProgress::mNextRewardBaseJP);
  f("mNextRewardBaseEN", &PuzzleProgress::mNextRewardBaseEN);
  f("mNextRewardIconJP", &PuzzleProgress::mNextRewardIconJP);
  f("mNextRewardIconEN", &PuzzleProgress::mNextRewardIconEN);
  f("mNextRewardNumBoard01JP", &PuzzleProgress::mNextRewardNumBoard01JP);
  f("mNextRewardNumBoard10JP", &PuzzleProgress::mNextRewardNumBoard10JP);
  f("mNextRewardNumBoard01EN", &PuzzleProgress::mNextRewardNumBoard01EN);
  f("mNextRewardNumBoard10EN", &PuzzleProgress::mNextRewardNumBoard10EN);
  f("mNextRewardNumEffectAEJP", &PuzzleProgress::mNextRewardNumEffectAEJP);
  f("mNextRewardNumEffectText01JP", &PuzzleProgress::mNextRewardNumEffectText01JP);
  f("mNextRewardNumEffectText10JP", &PuzzleProgress::mNextRewardNumEffectText10JP);
  f("mNextRewardNumEffectAEEN", &PuzzleProgress::mNextRewardNumEffectAEEN);
  f("mNextRewardNumEffectText01EN", &PuzzleProgress::mNextRewardNumEffectText01EN);
  f("mNextRewardNumEffectText10EN", &PuzzleProgress::mNextRewardNumEffectText10EN);
  f("mGoalBaseJP", &PuzzleProgress::mGoalBaseJP);
  f("mGoalBaseEN", &PuzzleProgress::mGoalBaseEN);
  f("mStoryBaseJP", &PuzzleProgress::mStoryBaseJP);
  f("mStoryBaseEN", &PuzzleProgress::mStoryBaseEN);
  f("mBgAtari", &PuzzleProgress::mBgAtari);
  f("mPartnerParent", &PuzzleProgress::mPartnerParent);
}

template <class T>
const Ref<T>& PuzzleProgress::ByLanguage(const Ref<T>& japanese, const Ref<T>& english) const {
  // Any language but Japanese gets the English object. The result refers to one of the arguments,
  // so it must not outlive them.
  return LocalizeManager::Language() == LANGUAGE::JAPANESE ? japanese : english;
}

// Both groups start transparent, so that marks can load over several frames unseen. The backdrop
// and the partner are tested for null before each use.
void PuzzleProgress::Init(Ref<SceneObject> bg, Ref<Partner> partner, StageStrip strip, Callback<> finished) {
  mBg = bg;
  mPartner = partner;
  mStrip = strip;
  mCanvasGroup->SetAlpha(0);
  mFilterCB->SetAlpha(0);
  StartRoutine(DisplayCoroutine(std::move(finished)));
}

// Digits and marks must be in place before the fade shows them. Only the closing hold can be cut
// short by a touch.
Task<> PuzzleProgress::DisplayCoroutine(Callback<> finished) {
  SetRemaineNumber();
  ShowPanels();
  co_await FillStrip();
  co_await FadeIn();
  co_await WalkToNext();
  ArriveAtNext();
  co_await Hold(kHoldSeconds);
  finished();
}

Task<> PuzzleProgress::FillStrip() {
  for (size_t i = 0; i < mStageButtons.size(); ++i) {
    const StageBlock::Slot slot = mStrip.slots[i];
    mStageButtons[i]->sceneObject().SetActive(slot.number > 0);
    if (slot.number <= 0) continue;
    mStageButtons[i]->Init(slot.number, slot.cleared);
    if (RoadMarks::IsMark(slot.mark)) co_await MakeMark(i);
  }
}

// The partner's 0.5 s, the panels' 0.5 s and a pause of 0.5 s add up to 1.5 s before the walk; the
// filter's fade runs alongside without being awaited.
Task<> PuzzleProgress::FadeIn() {
  mFilterCB->SetAlpha(0);
  mFilterCB->TweenFade(1, kFilterSeconds);
  co_await BorrowBackdropAndPartner();

  mCanvasGroup->SetAlpha(0);
  const Tween panels = mCanvasGroup->TweenFade(1, kPanelSeconds);
  for (const Ref<Transform>& mark : mRewardIconEffects) {
    if (!mark) continue;
    // MakeMark left the mark at scale 0 with its particles stopped, so it first becomes visible
    // here.
    mark->TweenScale(kMarkGrowth, kPanelSeconds);
    PlayParticles(*mark, true);
  }
  co_await panels;
  co_await WaitSeconds(kPanelSeconds);
}

// The partner walks, the backdrop drifts, and the strip slides one stage on.
Task<> PuzzleProgress::WalkToNext() {
  if (mPartner) mPartner->ChangeAnime(Anime::C_WALK, {}, true);
  if (mBg) mBg->transform().TweenLocalMoveX(kBackdropDrift, kWalkSeconds).Relative();
  const Tween walk = mStageBase->TweenLocalMoveX(-kSlotSpan, kWalkSeconds).Relative();
  DecRemaineNumber();
  if (const Ref<Transform>& mark = mRewardIconEffects[kNextSlot]) {
    // The endless bob moves Y as well and would fight the rise. It swings between 130 and 136, so
    // the mark ends between 190 and 196.
    Tweens::Of(mark).Kill();
    mark->TweenLocalMoveY(kMarkRise, kPanelSeconds).Relative();
  }
  co_await walk;
}

void PuzzleProgress::ArriveAtNext() {
  OpenNext(*mStageButtons[kNextSlot], mStrip.slots[kNextSlot].cleared);
  if (mPartner) StrikeAPose(*mPartner);
}

// A rewardId above zero is an item, kStoryMark a story, and any other value, 0 included, the
// city's goal. The special mode returns early with the target, reward and goal panels hidden.
void PuzzleProgress::ShowPanels() {
  mTargetBaseJP->SetActive(false);
  mTargetBaseEN->SetActive(false);
  if (mStrip.jorvelMode) {
    mTargetBase()->SetActive(false);
    mNextRewardBase()->SetActive(false);
    mGoalBase()->SetActive(false);
    return;
  }
  mTargetBase()->SetActive(mStrip.remaining > 0);
  const int next = mStrip.rewardId;
  mNextRewardBase()->SetActive(next > 0);
  if (next > 0) {
    mGoalBase()->SetActive(false);
    // The sprite comes through a callback, so the panel may be up before its icon.
    ItemHelper::GetIconSprite(
        next, Bind(this, [icon = mNextRewardIcon()](std::shared_ptr<Sprite> sprite) { icon->SetSprite(sprite); }));
  } else if (next == StageBlock::kStoryMark) {
    mStoryBase()->SetActive(true);
  } else {
    mGoalBase()->SetActive(true);
  }
}

// The bob is relative, so the mark must be put in its place before the bob starts. The mark stays
// at scale 0 until FadeIn.
Task<> PuzzleProgress::MakeMark(size_t slot) {
  const int kind = mStrip.slots[slot].mark;
  const Ref<Transform> mark =
      co_await MakeMarkOn(slot, kind, AddressableKeyEnum::PuzzleProgressRewardEffectJR, "UserIcon/Image");
  if (!mark) co_return;
  // Zero or less means a goal or a story, not an item, so the parts that dress up a reward are
  // switched off.
  if (kind <= 0) {
    for (const char* part :
         {"UserIcon/EF_Icon", "UserIcon/EF_Icon2", "UserIcon/LabelRibbon", "UserIcon/LabelRibbonNEW"}) {
      mark->Find(part)->sceneObject().SetActive(false);
    }
  }
  mark->SetLocalPosition(kMarkPlace);
  mark->SetLocalScale(Vector3(0));
  mark->TweenLocalMoveY(kMarkBob, 0.5f).Relative().Loops(Tween::kForever, LoopType::Yoyo);
  PlayParticles(*mark, false);
}

// The partner keeps its own parent and glides to the world position of mPartnerParent. Only its
// tween is awaited; the backdrop's takes the same 0.5 s.
Task<> PuzzleProgress::BorrowBackdropAndPartner() {
  if (mBg) {
    mOrgBgPos = mBg->transform().position();
    mBg->transform().TweenMove(mBgAtari->position(), kBorrowSeconds);
  }
  // The rise must come before the partner's target is read below, or the partner would stop on the
  // lower step.
  if (mStrip.jorvelMode)
    mPartnerParent->SetLocalPosition(mPartnerParent->localPosition() + Vector3(0, kJorvelModeRise, 0));
  Tween walkIn;
  if (mPartner) {
    mOrgPtPos = mPartner->transform().position();
    walkIn = mPartner->transform().TweenMove(mPartnerParent->position(), kBorrowSeconds);
  }
  if (mBg) {
    // The backdrop's order is read before it is overwritten. The partner's is not kept, since
    // ReturnStart gives it a fixed one.
    mBgSortingMinOrder = RenderUtil::CalMinOrderInLayer(mBg);
    RenderUtil::SetMinOrderInLayer(mBg, kBackdropOrder);
  }
  if (mPartner) RenderUtil::SetMinOrderInLayer(mPartner->sceneObject(), kPartnerOrder);
  co_await walkIn;
}

// Digit 3 puts a board at -65 * 7 = -455 and digit 2 at -520, so one row further down counts one
// less. For 12 remaining, the boards get 1 and 2.
void PuzzleProgress::SetRemaineNumber() {
  const int remaining = mStrip.remaining;
  const auto place = [](Transform& board, int digit) {
    Vector3 at = board.localPosition();
    at.y = -FONT_SPAN_Y * static_cast<float>(10 - digit);
    board.SetLocalPosition(at);
  };
  place(*mNextRewardNumBoard10(), remaining / 10);
  place(*mNextRewardNumBoard01(), remaining % 10);
}

// From 20 to 19 both boards roll, from 19 to 18 only the ones. A 0 rolls on from -650 to -715, one
// row past the zero, not back to the nine at -65.
void PuzzleProgress::DecRemaineNumber() {
  const int remaining = mStrip.remaining;
  if (remaining < 0) return;
  const int ones = (remaining - 1) % 10;
  const int tens = (remaining - 1) / 10;
  // Counts the boards still rolling, so that the effect plays once, after the last of them. It is
  // shared because the callbacks outlive this call.
  const auto pending = std::make_shared<int>(1);
  const auto arrived = Bind(this, [this, pending, ones, tens] {
    if (--*pending == 0) CounetrEffect(ones, tens);
  });
  if (tens < remaining / 10) {
    ++*pending;
    mNextRewardNumBoard10()
        ->TweenLocalMoveY(-FONT_SPAN_Y, kCounterSeconds)
        .Relative()
        .Ease(Ease::OutBack)
        .OnComplete(arrived);
  }
  mNextRewardNumBoard01()
      ->TweenLocalMoveY(-FONT_SPAN_Y, kCounterSeconds)
      .Relative()
      .Ease(Ease::OutBack)
      .OnComplete(arrived);
}

void PuzzleProgress::CounetrEffect(int ones, int tens) {
  mNextRewardNumEffectText01()->SetText(std::to_string(ones));
  // A lone digit reads better than one led by a zero.
  mNextRewardNumEffectText10()->SetText(tens == 0 ? "" : std::to_string(tens));
  const Ref<AnimationEvents> effect = mNextRewardNumEffectAE();
  effect->sceneObject().SetActive(true);
  effect->mOnAnimationFinish = [](SceneObject& shown) { shown.SetActive(false); };
}

// The touch is read frame by frame and not remembered, so one made during the walk does not
// shorten this wait.
Task<> PuzzleProgress::Hold(float seconds) {
  for (seconds -= Time::deltaTime(); seconds > 0; seconds -= Time::deltaTime()) {
    if (GameMain::Instance().mTouchDownTrg) co_return;
    co_await NextFrame();
  }
}

void PuzzleProgress::ReturnStart(Callback<> finished) {
  if (mBg) mBg->transform().TweenMove(mOrgBgPos, kReturnSeconds);
  if (mPartner) mPartner->transform().TweenMove(mOrgPtPos, kReturnSeconds);
  mFilterCB->TweenFade(0, kReturnSeconds);
  for (const Ref<PuzzleProgressButtonSR>& button : mStageButtons) {
    if (button->sceneObject().activeSelf()) button->FadeoutStart();
  }
  for (const Ref<Transform>& mark : mRewardIconEffects) {
    if (!mark) continue;
    mark->TweenScale(0, kReturnSeconds / 2);
    for (const Ref<ParticleSystem>& particles : mark->GetComponentsInChildren<ParticleSystem>(true)) {
      particles->sceneObject().SetActive(false);
    }
  }
  // The sorting orders go back only after the fade; until then the backdrop and the partner must
  // stay above the filter.
  mCanvasGroup->TweenFade(0, kReturnSeconds).OnComplete(Bind(this, [this, finished = std::move(finished)] {
    Tweens::Of(mCanvasGroup).Kill();
    if (mPartner) RenderUtil::SetMinOrderInLayer(mPartner->sceneObject(), PuzzleGameScreen::PARTNER_MIN_ORDER);
    if (mBg) RenderUtil::SetMinOrderInLayer(mBg, mBgSortingMinOrder);
    finished();
  }));
}

}  // namespace jorvel
