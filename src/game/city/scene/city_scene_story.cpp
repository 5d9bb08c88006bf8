// The story state, which plays the reserved story scenes over the map and then decides what follows, and the two
// operations through which a story steers the map. Also the photo state, as far as it goes without photo mode.
#include "game/actionlog/action_log_manager.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/map/points/city_story_balloon.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/stage_datas.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/story/demo/story_demo_manager.h"
#include "game/story/tutorial/tutorial_ui_manager.h"
#include "game/ui/bars/cockpit_bar.h"
#include "game/ui/bars/cockpit_footer.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/sound/sound_helper.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;
using MapMode = CityObject::StateMode;
using Direction2 = Define::Jorvel::Direction2;

// After this story the first city's forced play of its next stage begins.
constexpr int kForcedStageAfter = Define::City::STAGE_ID_FORCE_PUZZLE_TRANSITION;
// The step sent to the log the first time StoryFollowUp forces the next stage on a player.
constexpr int kForcedStageStep = 1180;
// The funnel ids of the first-time photo tutorial's steps are this plus the step.
constexpr int kPhotoModeTutorialStepBase = 20100;

Data::User::CitySaves& Cities() { return *TheSave().mCitys; }

// Gives 0 while no stage table is loaded, so StoryFollowUp's test of current against the count
// fails and the stage stays where it is.
int CurrentCityStageCount() {
  const auto& stages = GameMain::Statics().mCurrentCityStageDatas;
  return stages ? static_cast<int>(stages->stages.size()) : 0;
}

}  // namespace

// The music of the current city in its zone, when the table names one.
void CitySceneController::PlayCityMusic() {
  // Leaves the playing music alone when the city has no row or its bgm id maps to no key.
  // m_HasPlayBGM is set only once a track has really been requested, and OnStoryDemo_Exit reads it
  // to decide whether music still has to be started.
  const Data::User::Player& player = ThePlayer();
  const auto& cities = Masters().mCityDatas;
  const CityData* city = cities ? cities->datas.Find(player.mCurrentCityID) : nullptr;
  if (!city) return;
  const int bgm = city->modes.at(Define::City::IndexOf(player.mCurrentTimeZone)).bgmid;
  if (const std::optional<AddressableKeyEnum> key = SoundHelper::BGM_IdToAddressKey(bgm)) {
    SoundManager::Instance().PlayBGM(*key, 100, BGM_FADE_DEFAULT);
    m_HasPlayBGM = true;
  }
}

// True clears the view for a story, false gives it back: the map's objects and scrolling, both
// cockpit bars and the city layout. Each part is tested by itself, so a missing one does not keep
// the others from switching.
void CitySceneController::SetStoryDemoMode(bool exec_story) {
  if (m_CityCtrl) {
    if (exec_story) {
      m_CityCtrl->HideStoryDemoObject();
      m_CityCtrl->DisableCityScrollSnap();
    } else {
      m_CityCtrl->ShowStoryDemoObject();
      m_CityCtrl->RevertCityScrollSetting();
      m_CityCtrl->RevertScrollOnExitExecStoryDemo();
    }
  }
  for (const Ref<CockpitBar> bar : {Ref<CockpitBar>(m_Header), Ref<CockpitBar>(m_Footer)}) {
    if (bar) exec_story ? bar->Hide() : bar->Show();
  }
  if (m_CityLayout) exec_story ? m_CityLayout->Hide() : m_CityLayout->Show();
}

// Stages count from 1 here and the map's index from 0, so stage 4 goes to index 3, and a
// fractional 3.5 to 2.5. A duration of exactly 0 jumps there at once instead of running the eased
// scroll.
void CitySceneController::ScrollStage(float stage, float duration) {
  if (!m_CityCtrl) return;
  const float index = stage - 1;
  if (duration == 0) return m_CityCtrl->StageWarpTo(index);
  m_CityCtrl->Scroll(index, duration, true, Ease::InOutCubic);
}

// Takes over the list, replacing the former one, and refreshes each balloon before listening to
// it. The entries must be live, as they are used here untested. Every call adds a subscription per
// balloon, so a balloon handed over twice would answer one click twice.
void CitySceneController::WatchStoryBalloons(std::vector<Ref<CityStoryBalloon>> balloons) {
  m_StoryBalloons = std::move(balloons);
  for (const Ref<CityStoryBalloon>& balloon : m_StoryBalloons) {
    balloon->OnUpdateContent();
    RxDisposable() += balloon->OnClick().Subscribe(
        this, [this](const CityStoryBalloon::Click& click) { RetellStory(click.first, click.second); });
  }
}

// A story told again stands over the idle city, which holds still until it ends, and then begins afresh.
void CitySceneController::RetellStory(int stageOrderId, Direction2 timing) {
  // A click counts only in the idle City state and while the scene gate lets it through; otherwise
  // it is dropped without sound or effect.
  if (mMode != StateMode::City || !PassesSceneGate()) return;
  const Data::User::Player& player = ThePlayer();
  const Data::User::StoryPosition position{.cityId = player.mCurrentCityID,
                                           .stageOrderId = stageOrderId,
                                           .timeZone = player.mCurrentTimeZone,
                                           .timing = timing};
  Data::User::StoryDemoSaves& stories = *TheSave().mStoryDemos;
  // Only a story that exists at this position and has been read can be told again. An unread one
  // is left to the reserved path through OnStoryDemo_Enter, which also decides what follows it.
  if (!stories.ContainsStory(position) || !stories.IsAlreadyRead(position)) return;
  const int storyId = Data::User::StoryDemoSaves::GetStoryID(position);
  PlayButtonSound(Define::Jorvel::Port::SE2);
  // The story takes the view itself; the city gives it back, should the story end without doing so.
  m_CanChangeMode = false;
  SetChildrenControl(false, false, false, false, false);
  // Shared by both endings handed to Play, so the view and the right to change modes come back
  // either way. The right is restored before City is asked for. No stage is advanced here, since
  // StoryFollowUp is not involved.
  const auto told = Bind(this, [this] {
    SetStoryDemoMode(false);
    m_CanChangeMode = true;
    ChangeMode(StateMode::City);
  });
  StoryDemoManager::Instance().Play(storyId, [told](bool) { told(); }, told);
}

Task<> CitySceneController::OnStoryDemo_Enter() {
  const auto [key, token] = GetCancellationToken();
  Data::User::StoryDemoSaves& stories = *TheSave().mStoryDemos;
  const int storyId = stories.GetNextStoryID();
  // The story's snapshot of the map; one that cannot be written must be no reason to miss the story.
  if (m_CityCtrl) {
    // Taken before the map is switched to its StoryDemo mode below. A cancellation is passed on
    // and ends this state; any other failure is logged and the story goes on.
    try {
      co_await WithCancellation(token, m_CityCtrl->StoryPhotographingAsync(storyId, false, "", -1, true, {}));
    } catch (const Cancelled&) {
      throw;
    } catch (const std::exception& error) {
      Log::Warning("Story {}'s photograph could not be taken: {}", storyId, error.what());
    }
  }
  SetChildrenControl(false, false, false, false, std::nullopt);
  if (m_CityCtrl) {
    m_CityCtrl->ChangeMode(MapMode::StoryDemo, true);
    // The map may go away during the wait, so the condition tests it each time and a missing map
    // ends the wait.
    co_await WithCancellation(token, WaitWhile([this] { return m_CityCtrl && m_CityCtrl->IsBusy(); }));
  }

  // Shared with the callback, which may write it after this coroutine has moved on to its waits.
  // It stays Prev if the callback is not called, and StoryFollowUp then takes its Prev branch.
  auto timing = std::make_shared<Direction2>(Direction2::Prev);
  const Completion<> played =
      stories.Play([timing](int id) { *timing = Data::UserData::Instance().mStoryDemos->GetStoryTiming(id); });
  // Both values are read right after Play and kept across the waits. The id is needed if the story
  // fails, and couldStep tells StoryFollowUp later whether this story may advance the stage.
  const int playing = stories.PlayingID();
  const bool couldStep = stories.CanStepStage;

  // The story has already been started by Play; this pause only delays the fade-in and the
  // shutter.
  co_await WithCancellation(token, WaitSeconds(0.5f));
  GameStateManager& states = GameStateManager::Instance();
  if (states.IsFadeout) states.FadeIn();
  // The story starts while the shutter plays out.
  if (m_FadingEffect) StartTask(token, FinishLeftShutter(token));
  // A story that is under way always reaches the decision below, unless the game closes meanwhile: a close is no
  // failure, and the story, still playing in the save, is resumed at the next launch with what follows it.
  try {
    co_await played;
  } catch (const Cancelled&) {
    throw;
  } catch (const std::exception& error) {
    // Marked read, so that it is neither resumed on every return to the hub nor at the next launch.
    Log::Warning("Story {} could not be played: {}", playing, error.what());
    // Without an id there is nothing to mark. The playing id is cleared and the save written in
    // any case.
    if (playing != Data::User::StoryDemoSaves::STORY_ID_NONE) stories.SetReadFlag(playing, true);
    stories.PlayingStoryID = Data::User::StoryDemoSaves::STORY_ID_NONE;
    TheSave().SaveStoryDemoData();
  }
  // The story just played may have changed what the balloons show. They are tested here because
  // some may have gone since they were handed over.
  for (const Ref<CityStoryBalloon>& balloon : m_StoryBalloons) {
    if (balloon) balloon->OnUpdateContent();
  }
  m_CanChangeMode = true;
  SetStability();
  co_await WaitInitAsync(token);
  CancelAsync(key);
  // Runs after a failed story as well as a told one, so the hub is not left standing in the
  // StoryDemo state.
  ChangeMode(StoryFollowUp(*timing, couldStep));
}

// Chooses the next state and, on the way, may move the player's stage. The order of the tests
// matters: a further reserved story, a Prev story and a waiting reward each return before the
// stage is touched.
StateMode CitySceneController::StoryFollowUp(Direction2 timing, bool couldStep) {
  Data::User::Player& player = ThePlayer();
  const std::shared_ptr<Data::User::CitySave> save = Cities().GetCitySaveData(player.mCurrentCityID);
  if (TheSave().mStoryDemos->HasReserve()) return StateMode::StoryDemo;
  if (timing == Direction2::Prev) {
    if (m_CityCtrl) m_CityCtrl->ChangeMode(MapMode::City, false);
    // The name curtain comes first for a city whose curtain has not been watched; otherwise the
    // way leads straight to the puzzle.
    return save->IsWatchCityNameCurtain ? StateMode::GotoPuzzle : StateMode::ShowCityNameCurtain;
  }
  if (!save->ReceivedEffectRewardItem.empty()) return StateMode::ShowDialogAchieveReward;

  // Kept in a constant because the forced-stage test below concerns the stage just finished, even
  // after the player has been moved on. With 20 stages, stage 5 leads to 6, while 20 fails the
  // test and stays.
  const int current = player.CurrentStageOrderID();
  if (current < CurrentCityStageCount() && couldStep) {
    // True when more friends are reserved than the default count while the player's own list holds
    // exactly that count. With a default of 2, three reserved and two owned give true; two
    // reserved give false.
    const bool friendsWaiting =
        static_cast<int>(m_ReserveBecomeFriendHollin.size()) > m_DefaultHollinFriendsCount &&
        static_cast<int>(player.FriendHollinCharacterList.size()) == m_DefaultHollinFriendsCount;
    if (friendsWaiting || m_AfterTheNextModePlan == StateMode::Photogram) {
      // The step is held back rather than applied: OnPhotogram_Exit later makes the cached number
      // the current stage and saves it.
      m_CacheStageOrderId = current + 1;
    } else {
      player.SetCurrentStageOrderID(current + 1);
    }
    Cities().CanAutoStageSelect = true;
    if (StageIDHelper::OrderIDToStageID(player.mCurrentCityID, current) == kForcedStageAfter) {
      // Set each time this stage is stepped past, whereas the flag below limits the log entry to
      // the first time.
      m_ForceGotoPuzzleMode = true;
      if (!player.RenounceFlag.IsOn(Define::RenounceFlag::Id::Stage_15_ForceStage16)) {
        ActionLogManager::Send_step_new({.step = kForcedStageStep, .place = ActionLog::FunnelPlace::City}, true);
        player.RenounceFlag.On(Define::RenounceFlag::Id::Stage_15_ForceStage16);
      }
    }
  }
  // Tested after the step, so the stage has already been moved or cached when the souvenir box is
  // shown.
  if (save->CanWatchGiveSouvenirBox()) return StateMode::GiveSouvenirBox;
  if (!m_ReserveBecomeFriendHollin.empty() || !save->CanShowStageButtonStep()) {
    // With friends waiting, the City state is entered without the layout showing itself.
    if (!m_ReserveBecomeFriendHollin.empty()) m_AutoShowLayoutInCityMode = false;
    return StateMode::City;
  }
  while (save->CanShowStageButtonStep()) save->StepShowStageButton();
  return StateMode::InspectionShowStageButtonStep;
}

void CitySceneController::OnStoryDemo_Exit(StateMode next) {
  if (next != StateMode::City) SetChildrenControl(false, false, false, false, std::nullopt);
  // Another story keeps the silence or its own music. Otherwise the city's track starts only if
  // nothing is playing and none has been requested before.
  if (next != StateMode::StoryDemo && !SoundManager::Instance().IsPlayBGM() && !m_HasPlayBGM) PlayCityMusic();
  m_CanEnterState = true;
}

Task<> CitySceneController::OnPhotogram_Enter() {
  Data::User::Player& player = ThePlayer();
  using Renounce = Define::RenounceFlag::Id;
  // Logs the opening of photo mode once: stage 6 must be cleared, and the flag set here shuts out
  // later visits.
  if (!player.RenounceFlag.IsOn(Renounce::Stage_6_PhotoMode_Activate) &&
      player.RenounceFlag.IsOn(Renounce::Stage_6_Cleared)) {
    ActionLogManager::Send_step_6({.step = 4}, true);
    player.RenounceFlag.On(Renounce::Stage_6_PhotoMode_Activate);
  }
  // Back from a screen over photo mode, with no City state between: photo mode is still set up.
  const int photogram = GetLastTransitionNum(StateMode::Photogram, false);
  // Setup runs on a first visit, or when City has the smaller number: City 1 and Photogram 3 set
  // up again, City 5 and Photogram 2 skip to the controls below.
  if (photogram < 0 || GetLastTransitionNum(StateMode::City, true) < photogram) {
    const auto [key, token] = GetCancellationToken();
    SetChildrenControl(false, false, false, false, std::nullopt);
    if (m_CityLayout) {
      co_await m_CityLayout->HidePhotoIconTutorial(token);
      m_CityLayout->HideArrow();
      m_CityLayout->HideStageButton();
      StartTask(token, m_CityLayout->DisappearAsync());
    }
    const bool tutorialDue = player.OtherFlag.IsOn(Define::OtherFlag::Id::OpenPhotoMode) && !Cities().OpenedPhotoMode;
    // Without photo mode on the map there is no lesson to give, but the first visit counts as made, or the hub would
    // open photo mode again at every return.
    if (tutorialDue && !(m_CityCtrl && m_CityCtrl->PhotogramCtrl())) EndPhotoModeTutorial();
    if (m_CityCtrl) {
      m_CityCtrl->ShowStageButtonStar();
      // The controller is tested again because tutorialDue was read before EndPhotoModeTutorial
      // could record the visit, and so is still true on a map without photo mode. The subscription
      // is made before the map enters Photogram mode, and the blocker stays up until the lesson
      // completes.
      if (tutorialDue && m_CityCtrl->PhotogramCtrl()) {
        if (m_ScreenBlocker) m_ScreenBlocker->SetRaycastTarget(true);
        m_StateDisp += m_CityCtrl->OnPhotogramStepTutorial().Subscribe(
            this, [this](const std::pair<int, Observer<Unit>>& step) { StartTask(TalkOfPhotoMode(step)); },
            Bind(this, [this] { EndPhotoModeTutorial(); }));
      }
      if (!m_IsStability)
        co_await WithCancellation(token, WaitUntil([this] { return !m_CityCtrl || m_CityCtrl->CanChangeMode(); }));
      // Tested afresh, since the map may have gone during the wait above.
      if (m_CityCtrl) {
        m_CityCtrl->ChangeMode(MapMode::Photogram, false);
        co_await WithCancellation(token, WaitWhile([this] { return m_CityCtrl && m_CityCtrl->IsBusy(); }));
      }
    }
    if (m_Header) {
      using Contents = CockpitHeader::Contents;
      m_Header->HideContentsButton(Contents::Heart | Contents::Coin | Contents::StarTrunk);
      m_Header->SetContentsAnim(Contents::StarTrunk, CockpitHeader::AnimFlag::Pause);
      m_Header->DisableContentsButtonCollider(Contents::UserIcon);
    }
    if (m_Footer) m_Footer->Hide();
    if (m_CityLayout) m_CityLayout->Hide();
    SoundManager::Instance().PlayBGM(AddressableKeyEnum::JV_BGM_001, 100, 0);
    CancelAsync(key);
  }
  // Reached by both paths, so a return from a screen over photo mode gets its controls back
  // without repeating the setup.
  SetChildrenControl(true, true, true, false, std::nullopt);
  if (m_CityCtrl) m_CityCtrl->CanAutoStalkStagePlan = false;
  m_CanChangeMode = true;
  SetStability();
}

// Shows one step, waits for a tap, then signals the observer so that the map's tutorial can go on.
// The pair is taken by value because it must outlive the callback that started this task.
Task<> CitySceneController::TalkOfPhotoMode(std::pair<int, Observer<Unit>> step) {
  if (m_CityLayout) m_CityLayout->ShowPhotoModeTutorial(step.first);
  co_await TutorialUIManager::TapWait();
  step.second.Next({});
  step.second.Complete();
  // Steps 1 to 3 have funnel ids, so step 2 is sent as 20102; any other step is sent as 0.
  const int id = step.first >= 1 && step.first <= 3 ? kPhotoModeTutorialStepBase + step.first : 0;
  const Data::User::Player& player = ThePlayer();
  const int stageType = player.mCurrentCityID == Define::City::CITY_ID_JORVEL    ? 4
                        : player.mCurrentTimeZone == Define::City::TimeZone::Day ? 1
                                                                                 : 2;
  ActionLogManager::Send_tutorials({.step = id,
                                    .total_count = TheSave().mActionLogSaves->mTutorialPassedCount,
                                    .place = ActionLog::FunnelPlace::City,
                                    .stage = {.stage_type = stageType, .ev_id = 0}},
                                   true);
  AppsFlyerManager::SendEvent_TUTORIAL_COMPLETION(id);
}

// Serves both the finished lesson and the map without photo mode. The visit is recorded before the
// save is written, so tutorialDue is false from then on.
void CitySceneController::EndPhotoModeTutorial() {
  TutorialUIManager::Instance().DestroyTutorialWindow(TutorialWindow::CloseType::Scale);
  if (m_ScreenBlocker) m_ScreenBlocker->SetRaycastTarget(false);
  Cities().OpenedPhotoMode = true;
  TheSave().SaveCityData();
}

Task<> CitySceneController::OnPhotogram_Exit(StateMode next) {
  SetChildrenControl(false, false, false, false, std::nullopt);
  using enum StateMode;
  static constexpr StateMode kWithoutFade[] = {City,    MyRoom,    BuyHeart,
                                               BuyCoin, StarTrunk, InspectionShowStageButtonStep};
  // A state outside the list, such as GotoPuzzle, is entered only after the screen has fully faded
  // out; the listed ones follow without a fade.
  if (std::ranges::find(kWithoutFade, next) == std::end(kWithoutFade)) {
    GameStateManager& states = GameStateManager::Instance();
    states.FadeOut();
    co_await WaitUntil([&states] { return states.IsFadeFinished && states.IsFadeout; });
  }
  if (m_AfterTheNextModePlan == Photogram) m_AfterTheNextModePlan = None;
  // Applies the step StoryFollowUp held back. A cached 7 becomes the current stage and is saved,
  // then the cache returns to -1, unless the stage button inspection is planned: then the 7 is
  // kept and the map's automatic following stays off.
  if (m_CacheStageOrderId > 0) {
    ThePlayer().SetCurrentStageOrderID(m_CacheStageOrderId);
    TheSave().SaveStoryDemoData();
    TheSave().SavePlayerData();
    const bool keep = m_AfterTheNextModePlan == InspectionShowStageButtonStep;
    if (m_CityCtrl) m_CityCtrl->CanAutoStalkStagePlan = !keep;
    if (!keep) m_CacheStageOrderId = -1;
  }
  if (next != Photogram) PlayCityMusic();
  // Shows again the three contents that entering hid and lets the star trunk's animation run.
  if (m_Header) {
    m_Header->ShowContentsButton(CockpitHeader::Contents::Heart | CockpitHeader::Contents::Coin |
                                 CockpitHeader::Contents::StarTrunk);
    m_Header->SetContentsAnim(CockpitHeader::Contents::StarTrunk, CockpitHeader::AnimFlag::Auto);
  }
}

}  // namespace jorvel
