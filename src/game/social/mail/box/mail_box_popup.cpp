// Opening the mail box, turning its pages, its together button and its close.
#include "game/social/mail/box/mail_box_popup.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/assets/res_manager.h"
#include "game/flow/game_main.h"
#include "game/net/popups/server_state_popups.h"
#include "game/social/friends/friend_manager.h"
#include "game/social/mail/box/mail_box_friend_lists.h"
#include "game/social/mail/box/mail_box_list.h"
#include "game/social/mail/box/mail_box_receive_list.h"
#include "game/ui/scroll/snap_scroll_rect.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Port = Define::Jorvel::Port;
using Mode = MailBoxPopup::Mode;

constexpr int kPrev = 0;
constexpr int kNext = 1;

void PlaySe(Key key, Port port) { SoundManager::Instance().Play(key, {.port = port}); }

// Hides without deactivating the object: alpha alone would leave an unseen group that still
// catches taps, so raycasts and interaction go with it.
void Show(const Ref<CanvasGroup>& group, bool shown) {
  if (!group) return;
  group->SetAlpha(shown ? 1 : 0);
  group->SetBlocksRaycasts(shown);
  group->SetInteractable(shown);
}

// A hidden arrow's swing is stood still, as nothing of it shows.
void ShowArrow(const Ref<CanvasGroup>& arrow, bool shown) {
  Show(arrow, shown);
  if (!arrow) return;
  for (const Ref<Animator>& swing : arrow->GetComponentsInChildren<Animator>()) swing->SetEnabled(shown);
}

}  // namespace

REGISTER_COMPONENT(MailBoxPopup);

void MailBoxPopup::Describe(ComponentFields<MailBoxPopup>& f) {
  f.Base<PopupBase>();
  f("m_ScrollHorizontal", &MailBoxPopup::m_ScrollHorizontal);
  f("m_ScrollVertical", &MailBoxPopup::m_ScrollVertical);
  f("m_TabButtons", &MailBoxPopup::m_TabButtons);
  f("m_TabUnselectCGroup", &MailBoxPopup::m_TabUnselectCGroup);
  f("m_TabSelectCGroup", &MailBoxPopup::m_TabSelectCGroup);
  f("m_ArrowCGroup", &MailBoxPopup::m_ArrowCGroup);
  f("m_ContentsItemAddress", &MailBoxPopup::m_ContentsItemAddress);
  f("m_ButtonTogether", &MailBoxPopup::m_ButtonTogether);
  f("m_TogetherButtonText", &MailBoxPopup::m_TogetherButtonText);
  f("m_TogetherButtonCanvasGroup", &MailBoxPopup::m_TogetherButtonCanvasGroup);
  f("m_DisablePanelList", &MailBoxPopup::m_DisablePanelList);
  f.Handler("OnClick_TabReceive", &MailBoxPopup::OnClick_TabReceive);
  f.Handler("OnClick_TabSend", &MailBoxPopup::OnClick_TabSend);
  f.Handler("OnClick_TabAccept", &MailBoxPopup::OnClick_TabAccept);
  f.Handler("OnClick_Prev", &MailBoxPopup::OnClick_Prev);
  f.Handler("OnClick_Next", &MailBoxPopup::OnClick_Next);
  f.Handler("OnClick_Together", &MailBoxPopup::OnClick_Together);
  f.Handler("OnClick_Close", &MailBoxPopup::OnClick_Close);
  f.Handler("OnClick_SearchFriends", &MailBoxPopup::OnClick_SearchFriends);
}

// ---- Creation

void MailBoxPopup::Awake() {
  mPageChange = m_ScrollHorizontal->SetOnChangeIndexCB(Bind(this, [this](int h, int /*v*/) { OnSwipe(h); }));
  for (const Ref<MailBoxPopupVerticalScrollBase>& list : m_ScrollVertical) {
    if (!list) continue;
    list->FuncCloneCell = [this](MailDataManager::PrefabType kind, Ref<Transform> parent) {
      return CloneCell(kind, parent);
    };
  }
  if (const auto receive = m_ScrollVertical[Index(Mode::RECEIVE)].As<MailBoxPopupReceiveScroll>()) {
    receive->OnPartnerChanged.Add(this, [this] { OnPartnerChanged.Emit(); });
  }
  if (const auto accept = m_ScrollVertical[Index(Mode::ACCEPT)].As<MailBoxPopupAcceptScroll>()) {
    // An accepted request can add a friend to send to, so the send page is built again at once.
    accept->OnAcceptPendingUser.Add(this, [this] {
      if (const auto& send = m_ScrollVertical[Index(Mode::SEND)]) send->InitPopup();
    });
  }
  OnClosing.Add(this, [] { FriendManager::Instance().OptimizePendingUser(); });
  // Runs on past Awake; ExecInit waits for its m_AwakeAsyncInited before a list asks for rows.
  StartRoutine(LoadTemplates());
}

void MailBoxPopup::OnDestroy() { mPageChange.Dispose(); }

Task<> MailBoxPopup::LoadTemplates() {
  for (const std::string& address : m_ContentsItemAddress) {
    const std::shared_ptr<Prefab> prefab =
        co_await ResManager::Instance().Load<Prefab>(AddressableKeyHelper::ConvertFromAddress(address));
    // A template that does not load is passed over: unless another address serves its kind,
    // CloneCell gives null for it and the list goes without those rows, but the box still opens.
    if (!prefab) continue;
    // The template says which kind it serves; a later one of the same kind takes over.
    const Ref<MailBoxPopupItemBase> probe = prefab->Instantiate<MailBoxPopupItemBase>(transform());
    if (!probe) continue;
    m_ContentsItem[probe->ContentsID()] = prefab;
    probe->sceneObject().Destroy();
  }
  // Set whatever became of the single templates, as ExecInit would otherwise wait for ever.
  m_AwakeAsyncInited = true;
}

Ref<MailBoxPopupItemBase> MailBoxPopup::CloneCell(MailDataManager::PrefabType kind, Ref<Transform> parent) const {
  const auto found = m_ContentsItem.find(kind);
  if (found == m_ContentsItem.end()) return nullptr;
  return found->second->Instantiate<MailBoxPopupItemBase>(parent);
}

// ---- Opening

void MailBoxPopup::InitPopup(Mode mode) {
  if (m_CurrentState != State::NONE && m_CurrentState != State::BACK) return;
  TweenType = PopupManager::TweenType::Fade;
  // From here IsBusy holds until IDLE, so taps on tabs, arrows and close do nothing while the box
  // opens.
  m_CurrentState = State::INIT;
  // Done before the routine starts, whose first step may wait for templates, so that a box kept
  // from an earlier opening does not show the old page's caption meanwhile.
  SetTogetherButton(mode);
  mInit = StartRoutine(ExecInit(mode));
}

Task<> MailBoxPopup::ExecInit(Mode mode) {
  auto opened = std::make_shared<bool>(false);
  // Listened for before the first wait, since the opening can end while the templates still load.
  // The flag is shared because the handler can outlive this routine.
  OnOpend.Add(this, [opened] { *opened = true; });
  co_await WaitUntil([this] { return m_AwakeAsyncInited; });
  m_ScrollHorizontal->SetHIndexImmediate(Index(mode));
  // Comes before ActivateTab, which sets the together button by whether the page's list is empty.
  for (const Ref<MailBoxPopupVerticalScrollBase>& list : m_ScrollVertical) {
    if (list) list->InitPopup();
  }
  // Forced, as the state is INIT and the mode may equal m_CurrentMode; either would have it
  // refused. With isInit it leaves the state at CHANGE_MODE, so the box stays busy until IDLE is
  // set below.
  ActivateTab(mode, std::nullopt, true, true);
  co_await WaitUntil([opened] { return *opened; });
  co_await NextFrame();
  if (GameMain::Instance().OfflineMode) {
    // The box takes taps once the warning has gone, however it went.
    PopupManager::Instance().ShowThen<OfflineWarningPopup>(
        Key::OfflineWarningPopup, PopupManager::CloseType::Back,
        [](OfflineWarningPopup& popup) { popup.InitPopup({}); },
        Bind(this, [this](PopupResult) { TryChangeState(State::IDLE); }));
  } else {
    TryChangeState(State::IDLE);
  }
}

bool MailBoxPopup::TryChangeState(State state) { return std::exchange(m_CurrentState, state) != state; }

bool MailBoxPopup::IsBusy() const {
  if (m_CurrentState != State::IDLE) return true;
  return std::ranges::any_of(m_ScrollVertical, [](const auto& list) { return list && list->IsBusy(); });
}

// ---- Pages

// A busy box keeps its page, so that the lit tab is always that of the page in view, the one whose rows take taps.
bool MailBoxPopup::CanTurnTo(Mode mode) const { return mode != m_CurrentMode && !IsBusy(); }

void MailBoxPopup::OnClickTab(Mode mode) {
  // Asked before the page moves: ActivateTab would refuse too, but by then the view would already
  // show the new page.
  if (!CanTurnTo(mode)) return;
  m_ScrollHorizontal->SetHIndexImmediate(Index(mode));
  ActivateTab(mode, Key::JV_SE_003, false, false);
}

void MailBoxPopup::OnClickArrow(int step) {
  // At either end the clamp gives the current page, which CanTurnTo refuses: on RECEIVE a step of
  // -1 gives -1, clamped to 0.
  const int page = std::clamp(Index(m_CurrentMode) + step, 0, kModeNum - 1);
  if (!CanTurnTo(static_cast<Mode>(page))) return;
  m_ScrollHorizontal->SetHIndexImmediate(page);
  ActivateTab(static_cast<Mode>(page), Key::JV_SE_021, false, false);
}

// Called when the paged view reports a new page, so a refusal here has to move the view back,
// unlike the tabs and arrows, which ask first.
void MailBoxPopup::OnSwipe(int page) {
  if (page < 0 || page >= kModeNum) return;
  ActivateTab(static_cast<Mode>(page), Key::JV_SE_021, false, false);
  // A page swiped in while the box is busy slides back.
  if (static_cast<Mode>(page) != m_CurrentMode) m_ScrollHorizontal->SetHIndexImmediate(Index(m_CurrentMode));
}

// The one place where the current page changes. Another page needs an idle box or force; the
// current one is set up again with force alone. With RECEIVE shown and a list busy, a swipe to
// SEND returns here with nothing changed.
void MailBoxPopup::ActivateTab(Mode mode, std::optional<AddressableKeyEnum> se, bool force, bool isInit) {
  const bool other = mode != m_CurrentMode;
  if (!((other && (!IsBusy() || force)) || (!other && force))) return;
  m_CurrentState = State::CHANGE_MODE;
  m_CurrentMode = static_cast<Mode>(std::clamp(Index(mode), 0, kModeNum - 1));

  // Just the page in view may speak for the button: without this, a hidden list that empties would
  // disable it for the current page.
  m_TogetherButtonDisposable.Dispose();
  if (const Ref<MailBoxPopupVerticalScrollBase> list = m_ScrollVertical[Index(m_CurrentMode)]) {
    m_TogetherButtonDisposable = list->OnEmptyContent.Add(this, [this] {
      if (m_TogetherButtonCanvasGroup) m_TogetherButtonCanvasGroup->SetBlocksRaycasts(false);
      ShowTogetherButtonPressable();
    });
    ShowTogetherButtonPressable();
  }
  // This makes the button's group take taps again, so it goes before OnDisableFilterSwitcher,
  // which stops them if the list is empty. In the other order an empty page's button would take
  // taps.
  SetTogetherButton(m_CurrentMode);
  OnDisableFilterSwitcher(m_CurrentMode);
  for (int i = 0; i < kModeNum; ++i) {
    const bool current = i == Index(m_CurrentMode);
    Show(m_TabUnselectCGroup[i], !current);
    Show(m_TabSelectCGroup[i], current);
  }
  // While opening there is no sound, and ExecInit sets IDLE itself after the opening has ended.
  if (isInit) return;
  if (se) PlaySe(*se, Port::SE1);
  m_CurrentState = State::IDLE;
}

void MailBoxPopup::SetTogetherButton(Mode mode) {
  if (mode == Mode::ACCEPT) {
    Show(m_TogetherButtonCanvasGroup, false);
    return;
  }
  Show(m_TogetherButtonCanvasGroup, true);
  const std::string caption =
      LocalizeManager::GetWording(mode == Mode::SEND ? "COMMON_MAIL_SEND_ALL" : "COMMON_MAIL_RECEIVE_ALL");
  for (const Ref<Text>& text : m_TogetherButtonText) text->SetText(caption);
}

void MailBoxPopup::OnDisableFilterSwitcher(Mode mode) {
  for (int i = 0; i < kModeNum; ++i) {
    if (m_DisablePanelList[i]) m_DisablePanelList[i]->SetActive(i != Index(mode));
  }
  // Matches the clamp in OnClickArrow: no way back from the first page, none on from the last.
  ShowArrow(m_ArrowCGroup[kPrev], mode != Mode::RECEIVE);
  ShowArrow(m_ArrowCGroup[kNext], mode != Mode::ACCEPT);
  const Ref<MailBoxPopupVerticalScrollBase> list = m_ScrollVertical[Index(mode)];
  if (mode != Mode::ACCEPT && list && list->IsEmpty() && m_TogetherButtonCanvasGroup) {
    m_TogetherButtonCanvasGroup->SetBlocksRaycasts(false);
  }
}

// On an empty list it has the look of every button that can't be pressed.
void MailBoxPopup::ShowTogetherButtonPressable() {
  const Ref<MailBoxPopupVerticalScrollBase> list = m_ScrollVertical[Index(m_CurrentMode)];
  if (const auto button = m_ButtonTogether ? m_ButtonTogether->GetComponent<JORVEL::Button>() : nullptr) {
    // A page without a list counts as pressable here; OnClick_Together tests the list again.
    button->SetInteractable(!(list && list->IsEmpty()));
  }
}

void MailBoxPopup::OnClick_Together() {
  if (IsBusy()) return;
  const Ref<MailBoxPopupVerticalScrollBase> list = m_ScrollVertical[Index(m_CurrentMode)];
  if (list && !list->IsEmpty()) list->OnTogetherActionContents();
}

void MailBoxPopup::OnClick_Close() {
  if (IsBusy()) return;
  PlaySe(Key::JV_SE_004, Port::SE3);
  // The listeners, such as the one that calls OptimizePendingUser, are told before the state and
  // the popup change. BACK then keeps IsBusy true, so a second tap does nothing, and lets
  // InitPopup run for the next opening.
  OnClosing.Emit(*this);
  m_CurrentState = State::BACK;
  Close();
}

}  // namespace jorvel
