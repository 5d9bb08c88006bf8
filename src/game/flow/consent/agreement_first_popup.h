// The wizard before the game starts: the terms, the consent to personalised advertising, and the first download.
// It asks only what is still due, and with nothing to ask it ends on the next frame, unseen.
//
// Each page is brought in by a state of two animators, the popup's and the guide's. Sounds and the change of the
// guide's line are events of those clips.
#pragma once

#include "game/flow/consent/consent.h"
#include "game/flow/game_state_manager.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Animator;
class CanvasGroup;
class Text;
class Toggle;
namespace JORVEL {
class Button;
}

// The popup AgreementPrvGDPRPopup.
class AgreementFirstPopup : public PopupBase {
 public:
  enum class StateMode { None, TosAndPP, GDPR, DownloadSelect, DownloadDecide, Back };
  enum class AnimationState { Prv_IN, Prv_OUT, GDPR_INTERRUPT_IN, GDPR_OUT, DL_INTERRUPT_IN, DL_OUT };

  void InitPopup(bool hasDownload);
  bool IsBusy() const { return !m_CanChangeMode; }
  // Once a run: Download when the player has decided on it, and then the popup stays open; otherwise Transition.
  Observable<GameStateManager::GameStateType> OnDecideNextState() const { return m_OnDecideNextState; }

  static void Describe(ComponentFields<AgreementFirstPopup>& f);

 private:
  enum class Answer { Agree, Cancel };

  Task<> Run(bool hasDownload);
  Task<> AskForTerms();
  Task<> AskForAds(AnimationState entrance);
  Task<bool> CanTransitionDownloadSelect();
  Task<> AskForDownload(AnimationState entrance);
  void Enter(StateMode mode, AnimationState entrance);
  Task<> PlayAnimation(AnimationState state);
  Task<Answer> NextAnswer();

  void OnAgree() { Give(Answer::Agree); }
  void OnDecline() { Give(Answer::Cancel); }
  void Give(Answer answer);
  void OnToggle(bool on);
  void OnPage(Consent::Page page);
  void ShowLine();
  void Awake() override;

  Ref<Animator> m_PopupFSM;
  Ref<Animator> m_CharacterFSM;
  Ref<Text> m_CharacterSerifText;
  Ref<Toggle> m_PrvToggle;
  Ref<JORVEL::Button> m_PrvAgreeButton;
  Ref<Toggle> m_GDPRToggle;
  Ref<JORVEL::Button> m_GDPRAgreeButton;
  Ref<Text> m_GDPRDescText;
  Ref<Text> m_DLDecideSizeText;
  Ref<CanvasGroup> m_CanvasGroup;

  StateMode m_Mode = StateMode::None;
  // The wizard waits for an answer.
  bool m_CanChangeMode = false;
  Completion<Answer> mAnswer;
  Routine mRun;
  Subject<GameStateManager::GameStateType> m_OnDecideNextState;
};

}  // namespace jorvel
