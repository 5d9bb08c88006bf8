// A city scene without its map, overlay and bars, idling in its hub: the states that it enters run on what the save
// holds. tests/game/city/scene/city_scene_states_test.cpp shows its use.
#pragma once

#include "game/city/city_constants.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/save/progress/city_saves.h"
#include "support/screen_test.h"

namespace jorvel {

class CitySceneTest : public ScreenTest {
 protected:
  using StateMode = CitySceneController::StateMode;
  using Zone = Define::City::TimeZone;

  CitySceneTest() {
    Prepare();
    OpenScene();
    EXPECT_TRUE(StepUntil([&] { return Idle(); }));
  }

  // The save as the scene's states expect it; again after a restart, which reads back only what was saved.
  void Prepare() {
    player().mCurrentCityID = 1;
    player().mCurrentTimeZone = Zone::Day;
    player().mMaxCityID = 3;
    // As start-up leaves it.
    GameStateManager::Instance().IsFadeFinished = true;
    // Nothing is due, so that the hub idles.
    const std::shared_ptr<Data::User::CitySave> visited = cities().GetCitySaveData(1);
    visited->IsWatchLandingEffect = visited->IsWatchCityNameCurtain = true;
    visited->WatchShowStageButtonStep = Define::City::STEP_SHOW_STAGE_BUTTON_FIRST;
    for (const auto effect :
         {Data::User::CitySaves::NoticeEffect::Header_StarTrunk, Data::User::CitySaves::NoticeEffect::Footer_ToDo}) {
      cities().NoticeEffectState[effect] = true;
    }
    // The night's tutorial has been seen, so that the hub queues none of its own.
    player().TutorialFlag.On(Define::TutorialFlag::Id::MAP_NIGHTMODE2);
  }

  // A new scene, whose hub begins to run.
  void OpenScene() {
    mScene = Make<CitySceneController>("CityScene");
    // Its own start-up needs the whole game, and takes the scene's first token: the states here begin from a hub
    // that start-up has handed over to.
    mScene->CancelAsync("0");
    mScene->m_CanChangeMode = true;
    mScene->ChangeMode(StateMode::City);
  }

  bool Idle() const { return mScene->Mode() == StateMode::City && !mScene->IsBusy(); }
  // Enters the state from the idle hub, and runs until the scene is idle in the hub again.
  void Enter(StateMode state) {
    mScene->ChangeMode(state);
    Settle();
    ASSERT_TRUE(StepUntil([&] { return Idle(); })) << "the scene stays in state " << static_cast<int>(mScene->Mode());
  }
  bool Visited(StateMode state) const { return mScene->GetLastTransitionNum(state, false) > 0; }
  // How often the scene has left that state.
  int TimesLeft(StateMode state) const { return static_cast<int>(std::ranges::count(mScene->m_StateHistory, state)); }
  static Data::User::CitySaves& cities() { return *save().mCitys; }
  static std::shared_ptr<Data::User::CitySave> firstCity() { return cities().GetCitySaveData(1); }

  Ref<CitySceneController> mScene;
};

}  // namespace jorvel
