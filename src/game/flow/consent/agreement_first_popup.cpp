/*
 * Runs the wizard as one coroutine: Run asks for the terms, then for the ads consent, then for the
 * download, and skips each step that is not due. A step shows its page with Enter and waits in
 * NextAnswer, and the button handlers only hand an answer to that wait through Give.
 * m_CanChangeMode is true just while a step waits, so taps at other times are dropped. m_Mode
 * tells which page came last; it picks the next entrance, the button that a toggle unlocks and the
 * guide's line. The answers on terms and ads are saved before the next step begins.
 */
#include "game/flow/consent/agreement_first_popup.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/toggle.h"
#include "game/ads/video_ads_manager.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/core/define/flags.h"
#include "game/core/extensions.h"
#include "game/core/text/text_extensions.h"
#include "game/flow/game_main.h"
#include "game/flow/start_up/shared_steps.h"
#include "game/master/manifests.h"
#include "game/master/master_text.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using OtherFlag = Define::OtherFlag::Id;
using Define::Jorvel::DownloadResourceMode;

// In the order of `AnimationState`: the state of the popup's animator, and the guide's if it has one.
constexpr std::pair<std::string_view, std::string_view> ANIMATOR_KEYS[] = {
    {"AgreementPrvCDPRPopup_IN", "AgreementPrvGDPRCAVessa_IN"},
    {"AgreementPrvCDPRPopup_PrvOut", "AgreementPrvGDPRCAVessa_GDPRIN"},
    {"AgreementPrvGDPRPopup_GDPRIN", "AgreementPrvGDPRCAVessa_INtoGDPR"},
    {"AgreementPrvCDPRPopup_GDPROut", "AgreementPrvGDPRCAVessa_DLIN"},
    {"AgreementPrvGDPRPopup_DLIN", "AgreementPrvGDPRCAVessa_INtoDL"},
    {"AgreementPrvCDPRPopup_DLStamp", ""},
};

constexpr float kStampRestSeconds = 0.75f;

// At least 1, also while there is no setting manifest, so that a player still at version 0 is
// asked in any case. With a setting of 3 a player at 2 is asked again; with a setting of 0 a
// player at 1 is not.
int RequiredVersion(int32_t SettingManifest::* version) {
  const auto& settings = GameMain::Statics().mSettingManifest;
  return settings ? std::max(1, (*settings).*version) : 1;
}

int RequiredTerms() { return RequiredVersion(&SettingManifest::terms_of_service_version); }
int RequiredAdsConsent() { return RequiredVersion(&SettingManifest::gdpr_ad_version); }

void PlaySound(Key sound) { SoundManager::Instance().Play(sound, {.port = SoundManager::Port::SE1}); }

}  // namespace

REGISTER_COMPONENT(AgreementFirstPopup);

void AgreementFirstPopup::Describe(ComponentFields<AgreementFirstPopup>& f) {
  f.Base<PopupBase>();
  f("m_PopupFSM", &AgreementFirstPopup::m_PopupFSM);
  f("m_CharacterFSM", &AgreementFirstPopup::m_CharacterFSM);
  f("m_CharacterSerifText", &AgreementFirstPopup::m_CharacterSerifText);
  f("m_PrvToggle", &AgreementFirstPopup::m_PrvToggle);
  f("m_PrvAgreeButton", &AgreementFirstPopup::m_PrvAgreeButton);
  f("m_GDPRToggle", &AgreementFirstPopup::m_GDPRToggle);
  f("m_GDPRAgreeButton", &AgreementFirstPopup::m_GDPRAgreeButton);
  f("m_GDPRDescText", &AgreementFirstPopup::m_GDPRDescText);
  f("m_DLDecideSizeText", &AgreementFirstPopup::m_DLDecideSizeText);
  f("m_CanvasGroup", &AgreementFirstPopup::m_CanvasGroup);
  // This pair serves every page: what an answer means is up to the step that waits for it.
  f.Handler("OnAgree", &AgreementFirstPopup::OnAgree);
  f.Handler("OnDecline", &AgreementFirstPopup::OnDecline);
  f.Handler("OnToggle", &AgreementFirstPopup::OnToggle);
  f.Handler("OnPage", &AgreementFirstPopup::OnPage);
  f.ClipEvent("ShowLine", &AgreementFirstPopup::ShowLine);
}

// As with a character's description, the spaces of the Japanese text break no line; the English lines break at them.
void AgreementFirstPopup::Awake() {
  const std::string body = LocalizeManager::GetWording("LAW_GDPR_BODY_01");
  m_GDPRDescText->SetText(MasterText::IsJapanese() ? ConvertNoBreakSpace(body) : body);
}

void AgreementFirstPopup::InitPopup(bool hasDownload) {
  // Drops a run that is still under way, so that two of them do not wait on the same mAnswer.
  mRun.Stop();
  m_Mode = StateMode::None;
  m_CanChangeMode = false;
  Extensions::Hide(m_CanvasGroup);
  mRun = StartTask(Run(hasDownload));
}

Task<> AgreementFirstPopup::Run(bool hasDownload) {
  // By then the popup is open, and its animators run.
  co_await NextFrame();
  if (ThePlayer().mTermsOfServiceVersion < RequiredTerms()) co_await AskForTerms();
  if (ThePlayer().mGDPRAdVersion < RequiredAdsConsent()) {
    // Coming from the terms, the way out of that page brings in this one; without it the consent
    // has an entrance of its own.
    co_await AskForAds(m_Mode == StateMode::TosAndPP ? AnimationState::Prv_OUT : AnimationState::GDPR_INTERRUPT_IN);
  }
  // Any mode but None means that a question was answered in this run. Both answers are in by now,
  // so one update covers them.
  if (m_Mode != StateMode::None) VideoAdsManager::Instance().UpdateConfigure();

  const bool downloads = hasDownload && co_await CanTransitionDownloadSelect();
  if (downloads) {
    co_await AskForDownload(m_Mode == StateMode::GDPR ? AnimationState::GDPR_OUT : AnimationState::DL_INTERRUPT_IN);
  }
  m_Mode = StateMode::Back;
  using enum GameStateManager::GameStateType;
  m_OnDecideNextState.OnNext(downloads ? Download : Transition);
  if (!downloads) Close();
}

Task<> AgreementFirstPopup::AskForTerms() {
  m_PrvToggle->SetIsOn(false);
  // Set by hand, because OnToggle ignores a change that comes while no answer is awaited.
  m_PrvAgreeButton->SetInteractable(false);
  Enter(StateMode::TosAndPP, AnimationState::Prv_IN);
  while (co_await NextAnswer() == Answer::Cancel) {
    co_await CommonPopup::Tell(Key::CommonPopupS, "", "LAW_Confirm_Agreement_TOS_PREVIEW3");
  }
  // Every acceptance, of new terms too, is a step of the funnel; only the first is also the install's.
  if (ThePlayer().mTermsOfServiceVersion < 1) {
    LogInstallStep(InstallStep::TermsAccepted);
  } else {
    LogFunnelStep(InstallStep::TermsAccepted);
  }
  // Written after the logging above, which reads the old version; the other way round, a first
  // acceptance would pass for a repeated one.
  ThePlayer().mTermsOfServiceVersion = RequiredTerms();
  UserDataManager::Instance().Save();
}

Task<> AgreementFirstPopup::AskForAds(AnimationState entrance) {
  // The old consent does not hold while the question is open again.
  Consent::SetAllowsAds(false);
  m_GDPRToggle->SetIsOn(false);
  m_GDPRAgreeButton->SetInteractable(false);
  Enter(StateMode::GDPR, entrance);
  for (;;) {
    if (co_await NextAnswer() == Answer::Agree) {
      if (ThePlayer().mGDPRAdVersion < 1) LogInstallStep(InstallStep::AdsAgreed);
      // Must precede the next call, which sends nothing while the flag is off.
      Consent::SetAllowsAds(true);
      Consent::SendAdvertisingId();
      break;
    }
    const PopupResult sure =
        co_await PopupManager::Instance().ShowAndWait(Key::AgreementGDPRConfirmPopup, PopupManager::CloseType::Back);
    // Back to the question; any other result counts as declining.
    if (sure == PopupResult::Cancel) continue;
    // The flag keeps a player who declines again under a later version from being logged a second
    // time.
    if (!ThePlayer().OtherFlag.IsOn(OtherFlag::FirstGDPR)) LogInstallStep(InstallStep::AdsDeclined);
    ThePlayer().OtherFlag.On(OtherFlag::FirstGDPR);
    break;
  }
  // Written for either answer, so that a player who declined is not asked again until a higher
  // version is required.
  ThePlayer().mGDPRAdVersion = RequiredAdsConsent();
  UserDataManager::Instance().Save();
}

Task<bool> AgreementFirstPopup::CanTransitionDownloadSelect() {
  if (ThePlayer().DLResMode != DownloadResourceMode::Yet || GameMain::Instance().OfflineMode) co_return false;
  co_await RefreshCatalog();
  const int64_t bytes = co_await DownloadSizeOf(AddressablePseudo::Instance().FirstDownloadLabels());
  // Filled in here, before Enter brings the page into view.
  m_DLDecideSizeText->SetText(DownloadSizeText(bytes));
  co_return true;
}

Task<> AgreementFirstPopup::AskForDownload(AnimationState entrance) {
  Enter(StateMode::DownloadSelect, entrance);
  // The back key does nothing here.
  while (co_await NextAnswer() != Answer::Agree) continue;
  // Give has already closed the gate, so taps during the stamp and the rest after it do nothing.
  m_Mode = StateMode::DownloadDecide;
  co_await PlayAnimation(AnimationState::DL_OUT);
  co_await WaitSeconds(kStampRestSeconds);
  ChooseDownloadMode(DownloadResourceMode::Compact);
  if (!ThePlayer().OtherFlag.IsOn(OtherFlag::FirstResourceDownloaded)) LogInstallStep(InstallStep::DownloadDecided);
}

// The mode is set before the clips start, because their ShowLine event reads it. The entrance is
// not waited for: the step goes straight on to NextAnswer, and an answer may come while the page
// is still moving in.
void AgreementFirstPopup::Enter(StateMode mode, AnimationState entrance) {
  m_Mode = mode;
  Extensions::Show(m_CanvasGroup);
  StartRoutine(PlayAnimation(entrance));
}

// Ends with the popup's clip; the guide's is only started. GDPR_OUT, for example, is entry 3, so
// the guide plays AgreementPrvGDPRCAVessa_DLIN. DL_OUT has no state for the guide, who stays as
// she is.
Task<> AgreementFirstPopup::PlayAnimation(AnimationState state) {
  const auto [body, guide] = ANIMATOR_KEYS[static_cast<int>(state)];
  if (!guide.empty()) m_CharacterFSM->Play(guide);
  co_await m_PopupFSM->PlayUntilFinished(body);
}

void AgreementFirstPopup::ShowLine() {
  m_CharacterSerifText->SetWording(m_Mode == StateMode::TosAndPP ? "LAW_CHARA_WORDS1"
                                   : m_Mode == StateMode::GDPR   ? "LAW_CHARA_WORDS2"
                                                                 : "LAW_CHARA_WORDS3");
}

// Each question gets a fresh completion, since the last one already holds its answer.
Task<AgreementFirstPopup::Answer> AgreementFirstPopup::NextAnswer() {
  mAnswer = {};
  m_CanChangeMode = true;
  const Completion<Answer> answer = mAnswer;
  co_return co_await answer;
}

void AgreementFirstPopup::Give(Answer answer) {
  // Closes the gate before anything else, so that of two quick taps only the first counts.
  if (!std::exchange(m_CanChangeMode, false)) return;
  if (answer == Answer::Agree) PlaySound(Key::JV_SE_126);
  // Set through a copy, because this may resume the wizard at once, and its next NextAnswer would
  // then replace mAnswer in the middle of the call.
  Completion<Answer>(mAnswer).Set(answer);
}

void AgreementFirstPopup::OnToggle(bool on) {
  if (IsBusy()) return;
  (m_Mode == StateMode::TosAndPP ? m_PrvAgreeButton : m_GDPRAgreeButton)->SetInteractable(on);
  PlaySound(on ? Key::JV_SE_121 : Key::JV_SE_125);
}

void AgreementFirstPopup::OnPage(Consent::Page page) {
  if (!IsBusy()) Consent::ShowPage(page);
}

}  // namespace jorvel
