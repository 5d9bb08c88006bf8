// The title, where every soft reboot ends. Before it takes a tap it shows the server's notices, recovers a damaged save
// and logs in (game_state_title_start.cpp). The play tap then passes the consent wizard and the download check
// (game_state_title_download.cpp).
#pragma once

#include "game/flow/game_state.h"
#include "game/flow/game_state_manager.h"

namespace jorvel {

class AgreementFirstPopup;
class TitleScreen;

class GameStateTitle : public GameState {
 public:
  enum class State { WaitForLoading, StartTitle = 5, WaitForTap, Wait = 9 };

  bool IsWaitingForTap() const { return state == State::WaitForTap; }
  // Both are ignored unless the title waits for a tap. `action` runs once the wizard has closed.
  void OnClick_TitlePlay();
  void OnClick_AnyButton(Callback<> action);
  void LocalizeScreen(bool force);

  void Unload() override;

 private:
  using GameStateType = GameStateManager::GameStateType;

  Task<> LoadGameState() override;
  void Update() override;
  // Whether it has begun. It runs on over the title.
  Task<bool> StartOpeningStory();
  void SetState(State next);
  void BeginTitle();
  bool TakeTap();
  void AskToQuit();
  void OnWizardDecided(AgreementFirstPopup& wizard, GameStateType next);
  void Leave(GameStateType next);

  // False when the title must take no tap: it ends in a reboot, or tells a suspended player so.
  Task<bool> StartTitleCoroutine();
  // Where to go, or nowhere when the player declines the download.
  Task<std::optional<GameStateType>> CheckDownloadCoroutine();

  State state = State::WaitForLoading;
  Ref<TitleScreen> mTitleScreen;
  std::string m_TitleTextLocalizeKey;
};

}  // namespace jorvel
