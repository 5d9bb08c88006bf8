/*
 * Keeps a page's sorted entries and, under m_Contents, a row for the first of them up to
 * m_CloneCount. Set sorts the entries, takes old rows of the same kind or has FuncCloneCell make
 * new ones, and then has each row show its entry. Both Set and Remove finish in UpdateIsEmpty,
 * which raises OnEmptyContent when the rows left do not exceed IgnoreContentCount, so that count
 * has to be right before either is called. Rows that show another player use ShowUserInfo to open
 * that player's card.
 */
#include "game/social/mail/box/mail_box_list.h"

#include "engine/prefab/fields.h"
#include "engine/scene/scene_object.h"
#include "game/social/friends/friend_manager.h"
#include "game/social/friends/popups/user_info_popup.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {

void MailBoxPopupVerticalScrollBase::Describe(ComponentFields<MailBoxPopupVerticalScrollBase>& f) {
  f("m_Contents", &MailBoxPopupVerticalScrollBase::m_Contents);
  f("m_CloneCount", &MailBoxPopupVerticalScrollBase::m_CloneCount);
}

int MailBoxPopupVerticalScrollBase::MailBoxCell::CompareTo(const MailBoxCell* other) const {
  if (!other) return 1;
  if (ReceivedDate == other->ReceivedDate) return 0;
  return ReceivedDate < other->ReceivedDate ? -1 : 1;
}

void MailBoxPopupVerticalScrollBase::Set(std::vector<CellPtr> cells) {
  std::erase(cells, nullptr);
  std::ranges::stable_sort(cells, [](const CellPtr& a, const CellPtr& b) { return a->CompareTo(b.get()) < 0; });
  m_CellData = std::move(cells);

  // Rows of a kind that occurs again are kept for it.
  std::vector<Ref<MailBoxPopupItemBase>> pool;
  for (auto& [cell, item] : m_ContentsItem) {
    if (item) pool.push_back(item);
  }
  m_ContentsItem.clear();
  int counted = 0;
  for (const CellPtr& cell : m_CellData) {
    Ref<MailBoxPopupItemBase> item;
    // A row is matched by its kind alone, so it may have shown a different entry before;
    // OnUpdateItem below fills it anew.
    const auto reused = std::ranges::find(pool, cell->PrefabID, &MailBoxPopupItemBase::ContentsID);
    if (reused != pool.end()) {
      item = *reused;
      pool.erase(reused);
    } else if (FuncCloneCell) {
      item = FuncCloneCell(cell->PrefabID, m_Contents);
    }
    if (item) {
      m_ContentsItem.emplace_back(cell, item);
      // A reused row still stands where it was, so each row in turn goes to the end, which leaves
      // them in sorted order.
      item->transform().SetAsLastSibling();
    }
    // Counts entries, also those that got no row: with m_CloneCount 3 the loop ends after the
    // third entry, while the rest stay in m_CellData without a row.
    if (m_CloneCount != CLONE_COUNT_INFINITY && ++counted >= m_CloneCount) break;
  }
  for (const Ref<MailBoxPopupItemBase>& unused : pool) unused->sceneObject().Destroy();
  for (const auto& [cell, item] : m_ContentsItem) item->OnUpdateItem(cell);
  UpdateIsEmpty();
}

bool MailBoxPopupVerticalScrollBase::Remove(const std::string& id) {
  const auto cell = std::ranges::find(m_CellData, id, &MailBoxCell::MailID);
  if (cell == m_CellData.end()) return false;
  const auto row = std::ranges::find(m_ContentsItem, *cell, &std::pair<CellPtr, Ref<MailBoxPopupItemBase>>::first);
  if (row != m_ContentsItem.end()) {
    if (row->second) row->second->sceneObject().Destroy();
    m_ContentsItem.erase(row);
  }
  m_CellData.erase(cell);
  UpdateIsEmpty();
  return true;
}

std::vector<std::string> MailBoxPopupVerticalScrollBase::ItemMailIdArray() const {
  std::vector<std::string> ids;
  for (const auto& [cell, item] : m_ContentsItem) ids.push_back(cell->MailID);
  return ids;
}

void MailBoxPopupVerticalScrollBase::UpdateIsEmpty() {
  // With 3 rows and 2 of them ignored, 1 is left and the list is not empty; once that row goes, 2
  // - 2 gives 0 and it is.
  mIsEmpty = ContentsCount() - IgnoreContentCount < 1;
  if (mIsEmpty) OnEmptyContent.Emit();
}

void MailBoxPopupItemBase::Describe(ComponentFields<MailBoxPopupItemBase>& f) {
  f("m_ContentsID", &MailBoxPopupItemBase::m_ContentsID);
}

void MailBoxPopupItemBase::ShowUserInfo(const std::shared_ptr<Data::User::UserInfoOther>& user, bool isPending) {
  if (!user) return;
  const FriendManager& friends = FriendManager::Instance();
  const auto holds = [&user](const FriendManager::UserList& list) {
    // Matched by FriendID, as the lists may hold another object for the same player.
    return std::ranges::any_of(list, [&user](const auto& each) { return each && each->FriendID == user->FriendID; });
  };
  const bool isFriend = holds(friends.Friend());
  const bool requested = holds(friends.Requesting());
  PopupManager::Instance().Show<UserInfoPopup>(AddressableKeyEnum::UserInfoPopup, PopupManager::CloseType::Back,
                                               [user, isFriend, requested, isPending](UserInfoPopup& popup) {
                                                 popup.InitPopup(user, isFriend, requested, isPending);
                                               });
}

void MailBoxPopupItemBase::OnUpdateItem(const std::shared_ptr<MailBoxCell>& /*data*/) { m_UpdateDisp.Clear(); }

}  // namespace jorvel
