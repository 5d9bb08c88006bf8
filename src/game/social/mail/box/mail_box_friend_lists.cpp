// The send and request pages of the mail box, and their rows.
#include "game/social/mail/box/mail_box_friend_lists.h"

#include "engine/prefab/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/core/util/util.h"
#include "game/flow/game_main.h"
#include "game/net/popups/server_state_popups.h"
#include "game/shop/item_helper.h"
#include "game/social/friends/friend_manager.h"
#include "game/ui/wording/player_name.h"

namespace jorvel {
namespace {

using MailType = MailDataManager::MailType;
using Other = Data::User::UserInfoOther;

// The icon asked for when a cell has no user.
constexpr int kNoUserIconId = 30000;

// Hides by alpha and leaves the object active. Raycasts go off with it, as an invisible group
// would still catch the taps meant for what lies below.
void Show(const Ref<CanvasGroup>& group, bool shown) {
  if (!group) return;
  group->SetAlpha(shown ? 1 : 0);
  group->SetBlocksRaycasts(shown);
}

int FriendCount() { return static_cast<int>(FriendManager::Instance().Friend().size()); }

template <class Cell>
void CopyUser(Cell& cell, const MailDataManager::InfoBase& from) {
  // A sender of another kind, or none, leaves the cell's defaults: empty name and code, and login
  // time 0.
  if (const auto* user = dynamic_cast<const Other*>(from.User.get())) {
    cell.UserName = user->UserName;
    cell.FriendCode = user->FriendID;
    cell.LoginTime = user->LoginTime;
  }
}

}  // namespace

REGISTER_COMPONENT(MailBoxPopupSendScroll);
REGISTER_COMPONENT(MailBoxPopupAcceptScroll);
REGISTER_COMPONENT(MailBoxPopupFriendItem);

// ---- Send

MailBoxPopupSendScroll::SendCell::SendCell(std::string id, const MailDataManager::InfoBase& from,
                                           std::function<void(const std::string&)> onClick)
    : MailBoxCell(std::move(id), 0, from.PrefabID, from.User) {
  CopyUser(*this, from);
  // Takes the id from MailID, because the constructor's own parameter has already been moved into
  // the base.
  OnClick = [onClick = std::move(onClick), id = MailID] { onClick(id); };
}

int MailBoxPopupSendScroll::SendCell::CompareTo(const MailBoxCell* other) const {
  // A login at 200 stands before one at 100, so the result is -1. The times are compared and not
  // subtracted, as 100 - 200 would wrap in an unsigned type. Equal times, or a cell of another
  // kind, fall back on the base order.
  const auto* cell = dynamic_cast<const SendCell*>(other);
  if (!cell || LoginTime == cell->LoginTime) return MailBoxCell::CompareTo(other);
  return LoginTime > cell->LoginTime ? -1 : 1;
}

void MailBoxPopupSendScroll::Describe(ComponentFields<MailBoxPopupSendScroll>& f) {
  f.Base<MailBoxPopupVerticalScrollBase>();
  f("m_CanvasGroupSended", &MailBoxPopupSendScroll::m_CanvasGroupSended);
  f("m_CanvasGroupNoFriends", &MailBoxPopupSendScroll::m_CanvasGroupNoFriends);
}

void MailBoxPopupSendScroll::Awake() {
  OnEmptyContent.Add(this, [this] {
    // An empty page has two meanings: with friends, each of them has had a gift; without, there is
    // nobody to send to. Exactly one message is shown.
    const bool haveFriends = FriendCount() > 0;
    Show(m_CanvasGroupSended, haveFriends);
    Show(m_CanvasGroupNoFriends, !haveFriends);
  });
}

void MailBoxPopupSendScroll::InitPopup() {
  // Both messages start hidden, and only the OnEmptyContent handler added in Awake shows one of
  // them again.
  Show(m_CanvasGroupSended, false);
  Show(m_CanvasGroupNoFriends, false);
  std::vector<CellPtr> cells;
  const std::vector<MailDataManager::InfoBase> friends = MailDataManager::Instance().GetSendListData();
  for (size_t i = 0; i < friends.size(); ++i) {
    // The id is the entry's place in this list, "0", "1" and so on. It names the row in SendOne,
    // in the answer of SendGiftAsync and in Remove, and it means nothing after the next InitPopup.
    cells.push_back(
        std::make_shared<SendCell>(std::to_string(i), friends[i], [this](const std::string& id) { SendOne(id); }));
  }
  Set(std::move(cells));
}

bool MailBoxPopupSendScroll::ShowOfflineDialogIfNeeded() {
  return OfflineWarningPopup::ShowIfOffline(OfflineWarningPopup::MODE::NORMAL);
}

void MailBoxPopupSendScroll::SendOne(const std::string& id) {
  // The offline test comes first, so its warning shows even while a send is running. A tap during
  // a send is otherwise dropped.
  if (ShowOfflineDialogIfNeeded() || mSending) return;
  const auto cell = GetCellDataOrDefault<SendCell>(id);
  if (!cell) return;
  StartRoutine(SendAsync({{cell->FriendCode, id}}, false));
}

void MailBoxPopupSendScroll::OnTogetherActionContents() {
  if (ShowOfflineDialogIfNeeded() || mSending) return;
  std::vector<MailDataManager::GiftAddressee> addressees;
  for (const std::string& id : ItemMailIdArray()) {
    // An id without a send cell is skipped, and with nobody left no request is made.
    if (const auto cell = GetCellDataOrDefault<SendCell>(id)) addressees.push_back({cell->FriendCode, id});
  }
  if (!addressees.empty()) StartRoutine(SendAsync(std::move(addressees), true));
}

// Serves the single row and the button for all. The answer names the entries that went: of 0, 1
// and 2 with 0 and 2 sent, two rows leave, two gifts are logged and row 1 stays.
Task<> MailBoxPopupSendScroll::SendAsync(std::vector<MailDataManager::GiftAddressee> addressees, bool toAll) {
  mSending = true;
  const std::vector<std::string> sent = co_await MailDataManager::Instance().SendGiftAsync(addressees);
  mSending = false;
  for (const std::string& id : sent) Remove(id);
  // Comes after the wait and the removals, so the badge is worked out from the new state.
  MailDataManager::Instance().ForceUpdateBadge(MailType::Send);
  // Only the gifts that went are recorded.
  for (const auto& addressee : addressees) {
    if (std::ranges::find(sent, addressee.entryId) == sent.end()) continue;
    ActionLogManager::Send_mail_send(
        {.ad = toAll ? 1 : 0, .friends = FriendCount(), ._friend_id = addressee.friendCode}, !toAll);
  }
  // A send to all passes false with each record above and calls SendStack once here, after the
  // last of them.
  if (toAll) ActionLogManager::SendStack();
}

// ---- Requests

MailBoxPopupAcceptScroll::AcceptCell::AcceptCell(std::string id, const MailDataManager::InfoBase& from)
    : MailBoxCell(std::move(id), 0, from.PrefabID, from.User) {
  CopyUser(*this, from);
}

void MailBoxPopupAcceptScroll::Describe(ComponentFields<MailBoxPopupAcceptScroll>& f) {
  f.Base<MailBoxPopupVerticalScrollBase>();
  f("m_emptyMessage", &MailBoxPopupAcceptScroll::m_emptyMessage);
}

void MailBoxPopupAcceptScroll::Awake() { m_emptyMessage->sceneObject().SetActive(false); }

void MailBoxPopupAcceptScroll::InitPopup() {
  m_emptyMessage->sceneObject().SetActive(false);
  std::vector<CellPtr> cells;
  const std::vector<MailDataManager::InfoBase> requests = MailDataManager::Instance().GetPendingListData();
  for (size_t i = 0; i < requests.size(); ++i)
    cells.push_back(std::make_shared<AcceptCell>(std::to_string(i), requests[i]));
  // Asked before Set, because cells is moved from there and can no longer tell whether there were
  // requests.
  const bool none = cells.empty();
  Set(std::move(cells));
  if (none) m_emptyMessage->sceneObject().SetActive(true);
}

void MailBoxPopupAcceptScroll::UpdateEmptyStatus() { m_emptyMessage->sceneObject().SetActive(ContentsCount() == 0); }

void MailBoxPopupAcceptScroll::Accept(const std::string& id) {
  // Accept and Refuse share mAnswering, so only one request is answered at a time, whichever row
  // is tapped. Other taps are dropped.
  if (OfflineWarningPopup::ShowIfOffline(OfflineWarningPopup::MODE::NORMAL) || mAnswering) return;
  StartRoutine(AcceptAsync(id));
}

void MailBoxPopupAcceptScroll::Refuse(const std::string& id) {
  if (OfflineWarningPopup::ShowIfOffline(OfflineWarningPopup::MODE::NORMAL) || mAnswering) return;
  StartRoutine(RefuseAsync(id));
}

Task<> MailBoxPopupAcceptScroll::AcceptAsync(std::string id) {
  const auto cell = GetCellDataOrDefault<AcceptCell>(id);
  // The user is held by this pointer over the wait, so it stays valid even if the cell goes
  // meanwhile. A cell without another player as its user ends here, before the flag is set.
  const auto user = cell ? std::dynamic_pointer_cast<Other>(cell->User) : nullptr;
  if (!user) co_return;
  mAnswering = true;
  const bool accepted = co_await FriendManager::Instance().ConnectAcceptFriendAsync(user);
  mAnswering = false;
  // The friend manager has explained a refusal; the row stays, and answers again.
  if (!accepted) co_return;
  // Listeners hear of the new friend while the row is still in the list; it is removed just after.
  OnAcceptPendingUser.Emit();
  Remove(id);
  MailDataManager::Instance().ForceUpdateBadge(MailType::Accept);
  // The new friend can now be sent a gift, so the send badge changes along with the accept badge.
  MailDataManager::Instance().ForceUpdateBadge(MailType::Send);
  UpdateEmptyStatus();
}

// The refusal gives no answer of its own: it has worked when the request has left the received ones.
Task<> MailBoxPopupAcceptScroll::RefuseAsync(std::string id) {
  const auto cell = GetCellDataOrDefault<AcceptCell>(id);
  const auto user = cell ? std::dynamic_pointer_cast<Other>(cell->User) : nullptr;
  if (!user) co_return;
  mAnswering = true;
  co_await FriendManager::Instance().ConnectDenialFriendAsync(user);
  mAnswering = false;
  const auto& pending = FriendManager::Instance().Pending();
  // The received requests are read again after the wait. If the user is still among them the
  // refusal did not work, and the row stays with its buttons.
  if (std::ranges::any_of(pending, [&user](const auto& other) { return other && other->Equals(user.get()); })) {
    co_return;
  }
  Remove(id);
  MailDataManager::Instance().ForceUpdateBadge(MailType::Accept);
  UpdateEmptyStatus();
}

// ---- A row

void MailBoxPopupFriendItem::Describe(ComponentFields<MailBoxPopupFriendItem>& f) {
  f.Base<MailBoxPopupItemBase>();
  f("m_TextUserName", &MailBoxPopupFriendItem::m_TextUserName);
  // Icon and login text may be missing from a row, and OnUpdateItem tests for both. The name is
  // required and is used without a test.
  f("m_ImageIcon", &MailBoxPopupFriendItem::m_ImageIcon).Optional();
  f("m_TextLastLoginDate", &MailBoxPopupFriendItem::m_TextLastLoginDate).Optional();
  f.Handler("OnClick_Send", &MailBoxPopupFriendItem::OnClick_Send);
  f.Handler("OnClick_Accept", &MailBoxPopupFriendItem::OnClick_Accept);
  f.Handler("OnClick_Denial", &MailBoxPopupFriendItem::OnClick_Denial);
  f.Handler("OnClick_Icon", &MailBoxPopupFriendItem::OnClick_Icon);
}

// Fills the row for a cell, and may be called again on the same row with another one. It therefore
// arms the send button anew and numbers the icon request afresh.
void MailBoxPopupFriendItem::OnUpdateItem(const std::shared_ptr<MailBoxCell>& data) {
  MailBoxPopupItemBase::OnUpdateItem(data);
  mCell = data;
  mSendArmed = true;
  std::string name;
  uint64_t login = 0;
  if (const auto send = std::dynamic_pointer_cast<MailBoxPopupSendScroll::SendCell>(data)) {
    name = send->UserName;
    login = send->LoginTime;
  } else if (const auto request = std::dynamic_pointer_cast<MailBoxPopupAcceptScroll::AcceptCell>(data)) {
    name = request->UserName;
    login = request->LoginTime;
  } else {
    // A cell of neither page is let go, so that the click handlers find nothing and do nothing.
    mCell = nullptr;
    return;
  }
  // Another player's name is shown as it was typed.
  m_TextUserName->SetRichText(false);
  m_TextUserName->SetText(ShownPlayerName(name));
  if (m_ImageIcon) {
    // Guards against late icons. If request 1 is still loading when the row gets a new cell, the
    // counter goes to 2, and the sprite of request 1 is ignored when it comes.
    const int request = ++mIconRequest;
    ItemHelper::GetIconSprite(data->User ? data->User->IconID : kNoUserIconId,
                              Bind(this,
                                   [this, request](std::shared_ptr<Sprite> sprite) {
                                     if (request == mIconRequest && sprite) m_ImageIcon->SetSprite(std::move(sprite));
                                   }),
                              true);
  }
  if (m_TextLastLoginDate) {
    m_TextLastLoginDate->SetText(Util::GenerateLoginTimeText(DateTimeUtil::UnixTimeStampToDateTime(login)));
  }
}

void MailBoxPopupFriendItem::OnClick_Send() {
  const auto cell = std::dynamic_pointer_cast<MailBoxPopupSendScroll::SendCell>(mCell);
  // One tap for each filling of the row: exchange reads the flag and clears it in one step. The
  // cell is tested first, so a tap without one does not use it up. OnClick leads to SendOne.
  if (!cell || !std::exchange(mSendArmed, false)) return;
  cell->OnClick();
}

void MailBoxPopupFriendItem::OnClick_Accept() {
  if (!mCell) return;
  // The row holds no pointer to its page and looks for it among its parents. On the send page
  // there is no such list, so nothing happens.
  if (const Ref<MailBoxPopupAcceptScroll> list = GetComponentInParent<MailBoxPopupAcceptScroll>())
    list->Accept(mCell->MailID);
}

void MailBoxPopupFriendItem::OnClick_Denial() {
  if (!mCell) return;
  if (const Ref<MailBoxPopupAcceptScroll> list = GetComponentInParent<MailBoxPopupAcceptScroll>())
    list->Refuse(mCell->MailID);
}

void MailBoxPopupFriendItem::OnClick_Icon() {
  if (!mCell) return;
  // The kind of cell tells the page: only a request's cell opens the user's info as pending.
  const bool isPending = std::dynamic_pointer_cast<MailBoxPopupAcceptScroll::AcceptCell>(mCell) != nullptr;
  ShowUserInfo(std::dynamic_pointer_cast<Other>(mCell->User), isPending);
}

}  // namespace jorvel
