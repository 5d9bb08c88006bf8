// The pictures on the covered screen: the tips, dusk and dawn, and the special mode's take-off.
#include "engine/animation/animator.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/random.h"
#include "engine/ui/canvas_group.h"
#include "game/assets/res_manager.h"
#include "game/core/define/flags.h"
#include "game/flow/game_state_manager.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"
#include "game/ui/animation/animation_events.h"

namespace jorvel {
namespace {

using TipsCondition = GameStateManager::TipsCondition;

constexpr int64_t kOnEntry = static_cast<int64_t>(GameStateManager::TipsDisplay::PuzzleEntry);
constexpr int64_t kElsewhere = static_cast<int64_t>(GameStateManager::TipsDisplay::PuzzleOther);
constexpr int kStage90 = 1002030;
constexpr int kStage105 = 1002045;

constexpr GameStateManager::TipsData TipTable[] = {
    {"TIPS001", kOnEntry},
    {"TIPS002", kOnEntry},
    {"TIPS003", kOnEntry},
    {"TIPS004", kOnEntry},
    {"TIPS005", kOnEntry | kElsewhere},
    {"TIPS006", kOnEntry | kElsewhere},
    {"TIPS007", kOnEntry | kElsewhere, TipsCondition::STAGE90UPPER},
    {"TIPS008", kElsewhere},
    {"TIPS009", kElsewhere},
    {"TIPS010", kElsewhere},
    {"TIPS011", kElsewhere, TipsCondition::OPEN_PHOTO},
    {"TIPS012", kElsewhere, TipsCondition::OPEN_PHOTO},
    {"TIPS013", kElsewhere, TipsCondition::OPEN_NIGHTMODE},
    {"TIPS014", kElsewhere, TipsCondition::STAGE105UPPER},
};

// A stage without a save counts as not cleared.
bool IsClearedByDay(int stageId) {
  const auto stage = Data::UserData::Instance().mStages->GetPuzzleStageSave(stageId, Define::City::TimeZone::Day);
  return stage && stage->IsClear();
}

bool Holds(TipsCondition condition) {
  const BitFlag& flags = Data::UserData::Instance().mPlayer->OtherFlag;
  switch (condition) {
    case TipsCondition::NONE: return true;
    case TipsCondition::STAGE90UPPER: return IsClearedByDay(kStage90);
    case TipsCondition::STAGE105UPPER: return IsClearedByDay(kStage105);
    case TipsCondition::OPEN_PHOTO: return flags.IsOn(Define::OtherFlag::Id::OpenPhotoMode);
    case TipsCondition::OPEN_NIGHTMODE: return flags.IsOn(Define::OtherFlag::Id::OpenNightMode);
  }
  // Reached only by a value that the switch does not list; such a tip is left out.
  return false;
}

}  // namespace

// A tip needs both a matching display bit and a condition that holds. For PuzzleOther and a player
// who has opened and cleared nothing, that leaves five: TIPS005, 006, 008, 009 and 010.
std::vector<GameStateManager::TipsData> GameStateManager::EligibleTips(TipsDisplay display) {
  std::vector<TipsData> tips;
  std::ranges::copy_if(TipTable, std::back_inserter(tips), [display](const TipsData& tip) {
    return (tip.displayflags & static_cast<int64_t>(display)) != 0 && Holds(tip.condition);
  });
  return tips;
}

void GameStateManager::CreateTips(TipsDisplay display, Callback<> finished) {
  // Has to come before the atlas is loaded, since it empties the very cache group that the atlas
  // goes into.
  DeleteTips();
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(AddressableKeyEnum::TipsUIAtlas, {}, CachePriority::Tips);
  const std::vector<TipsData> tips = EligibleTips(display);
  // Both displays have tips without a condition, which keeps the list from being empty. If all of
  // them were given one, at() could throw here.
  CreatePicture(tips.at(EngineRandom::Range(0, static_cast<int>(tips.size()))).addresskey, std::move(finished));
}

void GameStateManager::CreateDayNight(bool toNight, Callback<> finished) {
  // Runs once the load is over. The animation is stopped so that it does not play while the cover
  // is still closing; StartDayNightAnime sets it going. If the prefab did not load there is no
  // picture, and only the callback runs.
  const auto holdStill = [this, finished] {
    if (const Ref<Animator> animator = mPictureGO ? mPictureGO->GetComponent<Animator>() : nullptr) {
      animator->SetSpeed(0);
    }
    finished();
  };
  CreatePicture(toNight ? AddressableKeyEnum::LoadingDayToNight : AddressableKeyEnum::LoadingNightToDay, holdStill);
}

void GameStateManager::CreateJorvel(Callback<> finished) {
  CreatePicture(AddressableKeyEnum::LoadingJorvel, std::move(finished));
}

// FadeInScreen waits on the callback, so it is called at once when the picture, its animator or
// its events component is missing, and otherwise when the animation reports its end.
void GameStateManager::StartDayNightAnime(Callback<> finished) {
  const Ref<Animator> animator = mPictureGO ? mPictureGO->GetComponent<Animator>() : nullptr;
  const Ref<AnimationEvents> events = animator ? animator->GetComponent<AnimationEvents>() : nullptr;
  // One that is playing already may have ended, and would never say so again.
  if (!events || animator->speed() != 0) return finished();
  animator->SetSpeed(1);
  events->mOnAnimationFinish = [finished](SceneObject&) { finished(); };
}

void GameStateManager::CreatePicture(const AssetAddress& address, Callback<> finished) {
  DeletePicture();
  if (!mPictureParentCG) return finished();
  // The address is captured by value, since the load outlives the call: CreateTips passes one
  // taken from a local list.
  mPictureLoad = StartRoutine([this, address, finished]() -> Task<> {
    if (const auto prefab = co_await ResManager::Instance().Load<Prefab>(address, CachePriority::None)) {
      mPictureGO = ResManager::InstantiateGameObject(prefab, mPictureParentCG->transform());
    }
    // Also called when no prefab came, so a missing picture does not hold up the fade.
    finished();
  });
}

void GameStateManager::DeletePicture() {
  // Stopped first, or a load still under way would put up its picture after this one is gone. The
  // callback of a stopped load is not called.
  mPictureLoad.Stop();
  if (mPictureGO) std::exchange(mPictureGO, nullptr)->Destroy();
}

void GameStateManager::DeleteTips() {
  DeletePicture();
  ResManager::Instance().RemoveAddressableCaches(CachePriority::Tips);
}

}  // namespace jorvel
