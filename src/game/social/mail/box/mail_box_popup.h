// The mail box: three pages (received mails, friends to send a gift to, friend requests), changed by tabs, arrows or a
// swipe, each with its list, and one button under them for the whole current page. The popup manager keeps it between
// openings, so `InitPopup` builds every list again.
#pragma once

#include <array>

#include "game/social/mail/mail_data_manager.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class CanvasGroup;
class Prefab;
class MailBoxPopupItemBase;
class MailBoxPopupVerticalScrollBase;
class SnapScrollRect;
class Text;

class MailBoxPopup : public PopupBase {
 public:
  // Also the page of the paged view.
  enum class Mode : int32_t { RECEIVE = 0, SEND = 1, ACCEPT = 2 };
  enum class State : int32_t { NONE = 0, INIT = 1, IDLE = 2, BACK = 3, CHANGE_MODE = 4 };
  static constexpr int kModeNum = 3;

  // Ignored unless the popup is new or closed.
  void InitPopup(Mode mode);
  // Not idle, or a list is busy: the box neither closes nor turns its pages.
  bool IsBusy() const;
  // Without a sound for a change that the player did not ask for.
  void ActivateTab(Mode mode, std::optional<AddressableKeyEnum> se, bool force, bool isInit);

  // The player closes the box, before its exit.
  PopupEvent OnClosing;
  // A received item changed the player's partner.
  Event<> OnPartnerChanged;
  // The send page's button that looks for friends.
  Event<> OnSearchFriends;

  static void Describe(ComponentFields<MailBoxPopup>& f);

 private:
  static int Index(Mode mode) { return static_cast<int>(mode); }

  void Awake() override;
  void OnDestroy() override;
  Task<> LoadTemplates();
  Task<> ExecInit(Mode mode);
  Ref<MailBoxPopupItemBase> CloneCell(MailDataManager::PrefabType kind, Ref<Transform> parent) const;
  bool TryChangeState(State state);

  void OnClick_TabReceive() { OnClickTab(Mode::RECEIVE); }
  void OnClick_TabSend() { OnClickTab(Mode::SEND); }
  void OnClick_TabAccept() { OnClickTab(Mode::ACCEPT); }
  void OnClickTab(Mode mode);
  void OnClick_Prev() { OnClickArrow(-1); }
  void OnClick_Next() { OnClickArrow(1); }
  void OnClickArrow(int step);
  void OnSwipe(int page);
  bool CanTurnTo(Mode mode) const;
  void OnClick_Together();
  void OnClick_Close();
  void OnClick_SearchFriends() { OnSearchFriends.Emit(); }

  void SetTogetherButton(Mode mode);
  void OnDisableFilterSwitcher(Mode mode);
  void ShowTogetherButtonPressable();

  Ref<SnapScrollRect> m_ScrollHorizontal;
  std::array<Ref<MailBoxPopupVerticalScrollBase>, kModeNum> m_ScrollVertical;
  std::array<Ref<SceneObject>, kModeNum> m_TabButtons;
  std::array<Ref<CanvasGroup>, kModeNum> m_TabUnselectCGroup;
  std::array<Ref<CanvasGroup>, kModeNum> m_TabSelectCGroup;
  // Prev and Next; their arrows swing by a clip of their own.
  std::array<Ref<CanvasGroup>, 2> m_ArrowCGroup;
  std::vector<std::string> m_ContentsItemAddress;
  Ref<SceneObject> m_ButtonTogether;
  std::vector<Ref<Text>> m_TogetherButtonText;
  Ref<CanvasGroup> m_TogetherButtonCanvasGroup;
  std::array<Ref<SceneObject>, kModeNum> m_DisablePanelList;

  bool m_AwakeAsyncInited = false;
  Mode m_CurrentMode = Mode::RECEIVE;
  State m_CurrentState = State::NONE;
  std::map<MailDataManager::PrefabType, std::shared_ptr<Prefab>> m_ContentsItem;
  Subscription m_TogetherButtonDisposable;
  Subscription mPageChange;
  Routine mInit;
};

}  // namespace jorvel
