/*
 * Supplies the parts of a progress road that do not depend on its length. Stage buttons turn a
 * requested look into a number for their animator. The base road loads a mark, hangs it on a
 * button and picks its picture, and also opens the next stage's button and poses the partner. The
 * slot arrays are left to the ProgressRoad template, which stores each mark that PlaceMark
 * returns.
 */
#include "game/puzzle/screen/results/progress_road.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/scene/random.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/shop/item_helper.h"
#include "game/story/partner/partner.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Anime = Partner::Anime;

constexpr std::array kPoses{Anime::S_PAUSE2, Anime::S_PAUSE3, Anime::S_PAUSE4, Anime::S_PAUSE5};

}  // namespace

REGISTER_COMPONENT(PuzzleProgressButton);
REGISTER_COMPONENT(PuzzleProgressButtonSR);

void PuzzleProgressButton::Describe(ComponentFields<PuzzleProgressButton>& f) {
  f("mNumber", &PuzzleProgressButton::mNumber);
  f("mAnimator", &PuzzleProgressButton::mAnimator);
}

void PuzzleProgressButton::Init(int number, bool cleared) {
  mNumber->SetText(std::to_string(number));
  Request(cleared ? Look::Cleared : Look::Closed);
}

void PuzzleProgressButton::OpenAnime() { Request(Look::Opening); }

// The animator receives the enum's number, from Closed as 1 to FadingOut as 4, so reordering Look
// would change what it plays.
void PuzzleProgressButton::Request(Look look) { mAnimator->SetInteger("AnimRequest", static_cast<int>(look)); }

void ProgressRoadBase::Describe(ComponentFields<ProgressRoadBase>& f) {
  f("mFilterCB", &ProgressRoadBase::mFilterCB);
  f("mStageBase", &ProgressRoadBase::mStageBase);
  f("mGoalSprite", &ProgressRoadBase::mGoalSprite);
  f("mStorySprite", &ProgressRoadBase::mStorySprite);
}

Task<Ref<Transform>> ProgressRoadBase::PlaceMark(Ref<Transform> button, int mark, AddressableKeyEnum prefab,
                                                 std::string_view picturePath) {
  const auto loaded = co_await ResManager::Instance().Load<Prefab>(prefab);
  // The button is checked after the load because it may have been destroyed in the meantime.
  if (!loaded || !button) co_return nullptr;
  Transform& placed = ResManager::InstantiateGameObject(loaded, *button)->transform();
  const Ref<Image> picture = placed.Find(picturePath)->GetComponent<Image>();
  if (mark > 0) {
    // The icon comes through a callback, so the mark may be returned before its picture is set.
    ItemHelper::GetIconSprite(mark, Bind(this, [picture](std::shared_ptr<Sprite> icon) { picture->SetSprite(icon); }));
  } else {
    // Here -1 takes the goal picture, and any other mark that is not positive takes the story's.
    picture->SetSprite(mark == RoadMarks::kGoalMark ? mGoalSprite : mStorySprite);
  }
  co_return placed;
}

void ProgressRoadBase::OpenNext(PuzzleProgressButton& button, bool cleared) {
  // A cleared stage has nothing to open, so it gets neither the sound nor the animation.
  if (cleared) return;
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_029);
  button.OpenAnime();
}

void ProgressRoadBase::StrikeAPose(Partner& partner) {
  // The range follows the size of kPoses, so a pose added there joins the draw; with four poses
  // the index runs from 0 to 3.
  partner.ChangeAnime(kPoses[static_cast<size_t>(EngineRandom::Range(0, static_cast<int>(kPoses.size())))], {}, true);
}

}  // namespace jorvel
