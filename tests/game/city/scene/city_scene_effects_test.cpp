// The clips that the city's states wait for.
#include "engine/animation/animator.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/assets/res_manager.h"
#include "game/city/scene/city_scene_test.h"

namespace jorvel {
namespace {

class CitySceneEffectsTest : public CitySceneTest {};

constexpr auto kTakeOffState = AnimatorStateNameEnum::UrbanMovement_BaseLayer_UrbanMovement;

Task<bool> PlayThrough(Ref<CitySceneController> scene, Ref<Animator> clip, CancellationToken token) {
  co_await scene->EffectAsync(clip, AnimatorStateNameHelper::GetStateHash(kTakeOffState),
                              AnimatorStateNameHelper::GetStateLayer(kTakeOffState), 0, -1, 1, nullptr, token);
  co_return true;
}

// A clip that is stopped half-way, as a close stops every clip, stops its caller too, which would otherwise go on to
// record what the clip was the show of: the take-off saved its journey as flown so.
TEST_F(CitySceneEffectsTest, AClipStoppedHalfWayStopsItsCaller) {
  const std::shared_ptr<Prefab> prefab =
      Finish(ResManager::Instance().Load<Prefab>(AddressableKeyEnum::City_UrbanMovement));
  ASSERT_TRUE(prefab);
  const Ref<SceneObject> effect = ResManager::InstantiateGameObject(prefab, &mScene->transform());
  const Ref<Animator> clip = effect->GetComponentInChildren<Animator>();
  ASSERT_TRUE(clip);

  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped" : "played through");
    const auto [key, token] = mScene->GetCancellationToken();
    Task<bool> caller = PlayThrough(mScene, clip, token);
    StepFrames(20);
    ASSERT_FALSE(caller.Ready());
    if (stopped) mScene->CancelAsync(key);
    ASSERT_TRUE(StepUntil([&] { return caller.Ready(); }));
    if (stopped) {
      EXPECT_THROW(caller.Result(), Cancelled);
    } else {
      EXPECT_TRUE(caller.Result());
      mScene->CancelAsync(key);
    }
    // Either way the clip rests where it stopped.
    EXPECT_EQ(clip->speed(), 0);
  }
}

}  // namespace
}  // namespace jorvel
