/*
 * Sends the records of a tutorial step and hands out the first boosters, with an effect that the
 * caller can await.
 */
#include "game/puzzle/flow/tutorial_records.h"

#include "game/actionlog/action_log_manager.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/flow/game_state_manager.h"
#include "game/puzzle/flow/flow_presenter.h"
#include "game/puzzle/flow/win_booking.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/user_data.h"

namespace jorvel::TutorialRecords {

using ActionLog::FunnelPlace;

void SendTutorialLog(int step, bool sendRequest, FunnelPlace stepPlace) {
  // Any state other than Puzzle is reported as the city. The step record below takes the caller's
  // place instead, so the two can differ.
  const bool inPuzzle = GameStateManager::Instance().CurrentState == GameStateManager::GameStateType::Puzzle;
  ActionLogManager::Send_tutorials({.step = step,
                                    .total_count = Data::UserData::Instance().mActionLogSaves->mTutorialPassedCount,
                                    .place = inPuzzle ? FunnelPlace::Puzzle : FunnelPlace::City},
                                   sendRequest);
  ActionLogManager::Send_step_new({.step = step, .place = stepPlace}, sendRequest);
  AppsFlyerManager::SendEvent_TUTORIAL_COMPLETION(step);
}

Completion<> GrantFirstBoosters(FlowPresenter& presenter) {
  using enum Define::Item::Id;
  const std::vector boosters{FreeUnlimitedBoosterPointCrush, FreeUnlimitedBoosterSideCrush,
                             FreeUnlimitedBoosterFallCrush, FreeUnlimitedBoosterShuffle};
  // The boosters are granted and logged before the effect starts, so having them does not depend
  // on its end.
  for (const Define::Item::Id booster : boosters) GrantStageItem(booster, 1, ActionLog::GainSource::BoosterTutorial);
  ActionLogManager::SendStack();

  const Completion<> shown;
  // One amount per booster, matched by position. The presenter completes the same `shown` that the
  // caller gets back.
  presenter.GetBoostersEffect(boosters, std::vector(boosters.size(), 1), shown);
  return shown;
}

}  // namespace jorvel::TutorialRecords
