/*
 * Drives the title from loading to the next state. LoadGameState prepares the screen and sets
 * StartTitle, the next Update runs BeginTitle, and the first tap is taken once StartTitleCoroutine
 * has returned true. TakeTap moves the state from WaitForTap to Wait, which shuts out further taps
 * until a routine sets WaitForTap again. The play tap goes on through OnWizardDecided and
 * CheckDownloadCoroutine to Leave, which writes the Transition's mode before it asks for the next
 * state.
 */
#include "game/flow/title/game_state_title.h"

#include "engine/async/timeless_wait.h"
#include "engine/input/input.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/updates.h"
#include "game/core/define/flags.h"
#include "game/core/define/jorvel.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/consent/agreement_first_popup.h"
#include "game/flow/game_main.h"
#include "game/flow/start_up/shared_steps.h"
#include "game/flow/states/game_state_transition.h"
#include "game/flow/title/title_screen.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/story/demo/story_demo_manager.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using OtherFlag = Define::OtherFlag::Id;

constexpr int kOpeningStoryId = 1;

// With an opening story this runs only when the story ends, so a game closed midway finds
// FirstStartUp still off and gets the story again.
void StartTheTitleProper() {
  ThePlayer().OtherFlag.On(OtherFlag::FirstStartUp);
  Data::UserData::Instance().SavePlayerData();
  SoundManager::Instance().PlayBGM(Key::JV_BGM_018, 100, 0);
}

void OnOpeningStoryEnded(bool skipped) {
  StartTheTitleProper();
  // A skipped story logs two steps, StorySkipped and then StoryEnded.
  if (skipped) LogInstallStep(InstallStep::StorySkipped, false);
  LogInstallStep(InstallStep::StoryEnded);
}

}  // namespace

REGISTER_COMPONENT(GameStateTitle);

Task<> GameStateTitle::LoadGameState() {
  GameMain::Statics().mPuzzleStage = nullptr;
  GameMain::Statics().mCurrentCityStageDatas = nullptr;
  co_await ResManager::Instance().Load<SpriteAtlas>(Key::TitleUIAtlas, ResManager::CachePriority::Scene);

  // A damaged save may have lost the flags, and the story would hide the offer to recover it.
  const bool hasBeenHere = ThePlayer().OtherFlag.IsOn(OtherFlag::FirstStartUp, OtherFlag::PlayedFirstPuzzle) ||
                           UserDataManager::Instance().IsCrush();
  // The story is tried only for a newcomer with an intact save. If it begins, OnOpeningStoryEnded
  // starts the title proper later; if not, that happens here, so the flag and the music are never
  // left out.
  if (hasBeenHere || !co_await StartOpeningStory()) StartTheTitleProper();

  LoadGameStateFinished();
  WakeOnInput(*this);
  mTitleScreen = SceneObject::Find("DefaultCanvas/TitleScreen")->GetComponent<TitleScreen>();
  mTitleScreen->TakeTaps(false);
  m_TitleTextLocalizeKey = "COMMON_TITLE_LOADING";
  LocalizeScreen(false);
  // This comes after mTitleScreen is set, because the Update that it wakes runs BeginTitle, which
  // uses that pointer. Until then the state is WaitForLoading, and an Update does nothing.
  SetState(State::StartTitle);
  GameStateManager::Instance().SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, GameStateManager::kFadeSeconds,
                                            GameStateManager::Mask::NONE, GameStateManager::FadeType::TIPS);
}

Task<bool> GameStateTitle::StartOpeningStory() {
  co_await WaitUntil([] { return SoundManager::Instance().IsReady(); });
  StoryDemoManager& stories = StoryDemoManager::Instance();
  stories.Play(kOpeningStoryId, OnOpeningStoryEnded);
  // Either talk data appears, and the story has begun, or the manager stops playing without any,
  // and the answer is false. Waiting for the data alone would hold the title for good in the
  // second case.
  co_await WaitUntil([&stories] { return stories.mCurrentTalkData || !stories.IsPlaying(); });
  co_return stories.mCurrentTalkData != nullptr;
}

void GameStateTitle::LocalizeScreen(bool force) { mTitleScreen->Localise(m_TitleTextLocalizeKey, force); }

// Rests but for the frames that begin the title or bring the player's input; `SetState` and a request to check the
// download wake it too.
void GameStateTitle::Update() {
  RestUpdates(*this);
  if (state == State::StartTitle) BeginTitle();
  if (!IsWaitingForTap()) return;
  // The exchange clears the request as it reads it, so one request makes one automatic play tap. A
  // request that comes while the title is not waiting stays set, since the line above returns
  // first.
  if (std::exchange(ThePlayer().AutoTitleResCheck, false)) return OnClick_TitlePlay();
  if (GameMain::Instance().BackKeyTrg() && PopupManager::Instance().GetActivePopupCount() == 0) AskToQuit();
}

void GameStateTitle::SetState(State next) {
  state = next;
  WakeUpdates(*this);
}

void GameStateTitle::BeginTitle() {
  m_TitleTextLocalizeKey = "COMMON_TITLE_PLAY_02";
  LocalizeScreen(false);
  GameStateManager::Instance().LastLoadTime[GameStateType::Title] = DateTimeUtil::Now();
  // Left in StartTitle, the state would make the next Update begin the title a second time.
  SetState(State::Wait);
  StartRoutine([this]() -> Task<> {
    // The opening story comes first: what the start has to say, such as a failed login's dialog, would cover it.
    co_await WaitUntilTimeless([] { return !StoryDemoManager::Instance().IsPlaying(); });
    if (!co_await StartTitleCoroutine()) co_return;
    mTitleScreen->TakeTaps(true);
    SetState(State::WaitForTap);
  });
}

void GameStateTitle::AskToQuit() {
  PopupManager::Instance().Show<CommonPopup>(Key::ApplicationQuitConfirmPopup, PopupManager::CloseType::Back,
                                             [](CommonPopup& popup) {
                                               popup.InitPopup(CommonPopup::ButtonType::OkAndCancel);
                                               popup.OnOK.Add(popup, [] { GameMain::ApplicationQuit(); });
                                             });
}

// Accepts a tap and closes the door behind it: of two taps in one frame, the second finds Wait and
// gets false. A caller that gets true must either set WaitForTap again or lead away from the
// title.
bool GameStateTitle::TakeTap() {
  if (!IsWaitingForTap()) return false;
  SetState(State::Wait);
  if (!ThePlayer().OtherFlag.IsOn(OtherFlag::FirstTitlePlayPushed)) {
    ThePlayer().OtherFlag.On(OtherFlag::FirstTitlePlayPushed);
    LogInstallStep(InstallStep::FirstTap);
  }
  return true;
}

void GameStateTitle::OnClick_TitlePlay() {
  if (!TakeTap()) return;
  ThePlayer().LatestStartUpTime = static_cast<int64_t>(DateTimeUtil::realtimeSinceStartup());
  StartRoutine([this]() -> Task<> {
    const auto init = Bind(this, [this](AgreementFirstPopup& wizard) {
      // First lets a single decision through, so that one wizard cannot start two download checks
      // or leave twice.
      wizard.OnDecideNextState().First().Subscribe(
          this, [this, &wizard](GameStateType next) { OnWizardDecided(wizard, next); });
      wizard.InitPopup(true);
    });
    const PopupResult result = co_await PopupManager::Instance().ShowAndWait<AgreementFirstPopup>(
        Key::AgreementPrvGDPRPopup, PopupManager::CloseType::Back, init);
    if (result == PopupResult::Failed) SetState(State::WaitForTap);
  });
}

// The wizard's own decision is not subscribed to here, so its closing is what lets the action run.
// A Failed result skips the action, but the title takes taps again either way.
void GameStateTitle::OnClick_AnyButton(Callback<> action) {
  if (!TakeTap()) return;
  StartRoutine([this, action]() -> Task<> {
    const PopupResult result = co_await PopupManager::Instance().ShowAndWait<AgreementFirstPopup>(
        Key::AgreementPrvGDPRPopup, PopupManager::CloseType::Close, [](auto& wizard) { wizard.InitPopup(false); });
    if (result != PopupResult::Failed) action();
    SetState(State::WaitForTap);
  });
}

void GameStateTitle::OnWizardDecided(AgreementFirstPopup& wizard, GameStateType next) {
  if (next == GameStateType::Download) {
    // The wizard stays open over the title until the fade has finished. The subscription has to
    // come before Leave, which asks for the change of state.
    GameStateManager::Instance().OnFadeFinish().First().Subscribe(wizard, [&wizard] { wizard.Close(); });
    return Leave(next);
  }
  StartRoutine([this]() -> Task<> {
    if (const std::optional<GameStateType> checked = co_await CheckDownloadCoroutine()) {
      Leave(*checked);
    } else {
      // The state is still Wait at this point, so a declined download goes back by a soft reboot,
      // which begins the title afresh.
      GameStateTransition::ReturnToTitle();
    }
  });
}

void GameStateTitle::Leave(GameStateType next) {
  using Road = GameStateTransition::State;
  // The title itself is where the offline warning leads, by a reboot that it has asked for already.
  if (next != GameStateType::Title) {
    // The mode is written for Download too, as OfferMissingDownload names Transition as what
    // follows it. A player without the flag thus has GoPuzzleFromTitle set before the download
    // starts.
    const bool hasPlayed = ThePlayer().OtherFlag.IsOn(OtherFlag::PlayedFirstPuzzle);
    GameStateTransition::AddresWrite() = hasPlayed ? Road::GoCityFromTitle : Road::GoPuzzleFromTitle;
  }
  GameStateManager::Instance().SetNextGameState(next);
}

void GameStateTitle::Unload() {
  // The story plays in a manager of its own, so it would run on after the title if it were not
  // stopped here.
  StoryDemoManager::Instance().Stop();
  GameState::Unload();
}

}  // namespace jorvel
