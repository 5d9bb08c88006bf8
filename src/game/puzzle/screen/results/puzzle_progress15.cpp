/*
 * Shows a block of fifteen stages that slides in from the right, has the partner walk from the
 * cleared stage to the next, and leaves to the left on ReturnStart. StageBlock::Around prepares
 * the data and asks RoadMark::Next which stage gets a mark; Init takes the block over and starts
 * DisplayCoroutine. Marks and partner are loaded before the slide, so they arrive together with
 * the road. Update runs beside the coroutine and notes a touch in mSkipFlag, which cuts the waits
 * but not the movements.
 */
#include "game/puzzle/screen/results/puzzle_progress15.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/values/stage_id_helper.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/stage_datas.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/story/partner/partner.h"
#include "game/ui/effects/render_util.h"

namespace jorvel {
namespace {

using Anime = Partner::Anime;
using TimeZone = Define::City::TimeZone;
using namespace StageIDHelper;

constexpr float kOffScreen = 1000;
constexpr float kSlideSeconds = 0.75f;
constexpr float kWalkSeconds = 1;
// Just above the HUD's effect layer, which holds the road.
constexpr int kPartnerOrder = 5250;

}  // namespace

REGISTER_COMPONENT(PuzzleProgress15);

// A stage without a save for this time of day counts as not cleared.
bool StageBlock::IsCleared(int stageId, TimeZone zone) {
  const auto save = Data::UserData::Instance().mStages->GetPuzzleStageSave(stageId, zone);
  return save && save->IsClear();
}

std::optional<RoadMark> RoadMark::Next(int cityId, TimeZone zone) {
  const auto* table = Masters().mCityStageDatasDict.Find(cityId);
  if (!table || !*table) return std::nullopt;
  // The number of cleared stages stands in for the position reached: with 7 cleared, the first
  // stage ahead is the one with orderid 8. This relies on stages being cleared in order.
  const auto reached = std::ranges::count_if(
      (*table)->stages, [zone](const auto& row) { return StageBlock::IsCleared(row.first, zone); });
  const std::shared_ptr<Stage> last = (*table)->GetFinalStage();
  for (const auto& [id, stage] : (*table)->stages) {
    const auto puzzle = stage->GetPuzzleStage(zone);
    // A stage without rewards is passed over entirely, even for a story or the goal.
    if (!puzzle || puzzle->rewarddatas.empty()) continue;
    if (stage->orderid > reached) {
      const auto partner = std::ranges::find_if(
          puzzle->rewarddatas, [](const RewardData& reward) { return ItemHelper::IsPartner(reward.itemid); });
      if (partner != puzzle->rewarddatas.end()) return RoadMark{id, partner->itemid, *partner};
      const bool storyAfter = !Data::UserData::Instance().mStoryDemos->IsAlreadyRead(
          {cityId, stage->orderid, zone, Define::Jorvel::Direction2::Next});
      if (storyAfter && stage != last) return RoadMark{id, StageBlock::kStoryMark, {}};
    }
    // Outside the check for stages ahead, so the last stage gives the goal mark even when it is
    // already cleared.
    if (stage == last) return RoadMark{id, StageBlock::kGoalMark, {}};
  }
  return std::nullopt;
}

// Stage 20 has index 19 % 15 = 4, so its block starts at 16 and ends at 30.
StageBlock StageBlock::Around(int stageId, TimeZone zone) {
  const int cityId = ExtractionCityIDFromStageID(stageId);
  // At least 1, since a number of 0 would give a negative remainder and so a useless index.
  const int cleared = std::max(StageIDToDisplayID(stageId), 1);
  const RoadMark next = RoadMark::Next(cityId, zone).value_or(RoadMark{});
  StageBlock block;
  block.nowIndex = static_cast<size_t>((cleared - 1) % kSize);
  int number = cleared - static_cast<int>(block.nowIndex);
  for (Slot& slot : block.slots) {
    const int id = DisplayIDToStageID(number);
    if (IsCityStageID(id, cityId)) slot = {number, IsCleared(id, zone), id == next.stageId ? next.mark : 0};
    // Counts on past stages of another city too, so that the later slots keep their numbers.
    ++number;
  }
  const auto& cities = Masters().mCityDatas;
  if (cities && cities->datas.contains(cityId)) block.cityName = cities->datas.at(cityId).LocalizedName();
  return block;
}

void PuzzleProgress15::Describe(ComponentFields<PuzzleProgress15>& f) {
  f.Base<ProgressRoad>();
  f("mCityNameBase", &PuzzleProgress15::mCityNameBase);
  f("mCityName", &PuzzleProgress15::mCityName);
}

void PuzzleProgress15::Init(int partnerId, StageBlock block, Callback<> finished) {
  mBlock = std::move(block);
  mCityNameBase->SetActive(!mBlock.cityName.empty());
  mCityName->SetText(mBlock.cityName);
  mFilterCB->SetAlpha(0);
  transform().SetLocalPosition({kOffScreen, 0, 0});
  StartRoutine(DisplayCoroutine(partnerId, std::move(finished)));
}

// The touch is kept, so one made during loading or the slide also shortens the holds that come
// later.
void PuzzleProgress15::Update() {
  if (GameMain::Instance().mTouchDownTrg) mSkipFlag = true;
}

Task<> PuzzleProgress15::DisplayCoroutine(int partnerId, Callback<> finished) {
  for (size_t i = 0; i < mBlock.slots.size(); ++i) {
    const StageBlock::Slot slot = mBlock.slots[i];
    mStageButtons[i]->Init(slot.number, slot.cleared);
    mStageButtons[i]->sceneObject().SetActive(slot.number > 0);
    if (slot.mark != 0) co_await MakeMark(i);
  }
  co_await MakePartner(partnerId);

  mFilterCB->TweenFade(1, kSlideSeconds);
  co_await transform().TweenLocalMoveX(0, kSlideSeconds).Ease(Ease::OutSine);
  co_await Hold(0.75f);
  // Started on its own and not awaited, so a touch can end the hold below, and bring finished,
  // while the partner is still walking. Untouched, 2.5 s remain after the walk.
  StartRoutine(Walk());
  co_await Hold(kWalkSeconds + 2.5f);
  finished();
}

Task<> PuzzleProgress15::Hold(float seconds) {
  for (; seconds > 0 && !mSkipFlag; seconds -= Time::deltaTime()) co_await NextFrame();
}

// Without a prefab mPartner stays null, and Walk then only raises the mark and opens the next
// stage.
Task<> PuzzleProgress15::MakePartner(int partnerId) {
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(fmt::format("Cha_{}", partnerId));
  if (!prefab) co_return;
  mPartner = ResManager::InstantiateGameObject(prefab, mStageBase)->GetComponent<Partner>();
  // The button's local position fits only while the partner, placed under mStageBase, shares the
  // button's parent.
  mPartner->transform().SetLocalPosition(mStageButtons[mBlock.nowIndex]->transform().localPosition());
  mPartner->transform().SetLocalScale({60, 60, 1});
  mPartner->ChangeAnime(Anime::WIN);
  RenderUtil::SetMinOrderInLayer(mPartner, kPartnerOrder);
}

Task<> PuzzleProgress15::MakeMark(size_t slot) {
  const Ref<Transform> mark =
      co_await MakeMarkOn(slot, mBlock.slots[slot].mark, AddressableKeyEnum::PuzzleProgressRewardEffect, "Image");
  if (!mark) co_return;
  mark->SetLocalPosition({0, 110, 0});
  mark->TweenLocalMoveY(30, 0.5f).Relative().Loops(Tween::kForever, LoopType::Yoyo);
}

Task<> PuzzleProgress15::Walk() {
  const size_t next = mBlock.nowIndex + 1;
  if (const Ref<Transform> mark = mRewardIconEffects.at(next)) {
    // Ends the endless bob between 110 and 140, which would otherwise pull against the rise.
    Tweens::Of(mark).Kill();
    mark->TweenLocalMoveY(150, 0.5f).Relative();
  }
  if (mPartner) {
    Transform& walker = mPartner->transform();
    const Vector3 goal = mStageButtons[next]->transform().localPosition();
    // When the next stage lies to the left, a negative X scale mirrors the partner: 60 becomes
    // -60.
    if (goal.x < walker.localPosition().x) walker.SetLocalScale(walker.localScale() * Vector3(-1, 1, 1));
    mPartner->ChangeAnime(Anime::C_WALK, {}, true);
    co_await walker.TweenLocalMove(goal, kWalkSeconds);
    StrikeAPose(*mPartner);
  }
  OpenNext(*mStageButtons[next], mBlock.slots[next].cleared);
}

void PuzzleProgress15::ReturnStart(Callback<> finished) {
  mFilterCB->TweenFade(0, kSlideSeconds);
  transform().TweenLocalMoveX(-kOffScreen, kSlideSeconds).Ease(Ease::InBack).OnComplete(std::move(finished));
}

}  // namespace jorvel
