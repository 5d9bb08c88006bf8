// What the three lists of the mail box share: a sorted list of entries, a row for each up to a set number, rows of the
// same kind reused when the entries change, and the news that nothing is left to act on.
//
// A list's rows are copies of the templates that the mail box loads; the box hands each list the maker of its rows.
#pragma once

#include "engine/async/event.h"
#include "engine/scene/component.h"
#include "game/social/mail/mail_data_manager.h"

namespace jorvel {

class MailBoxPopupItemBase;

class MailBoxPopupVerticalScrollBase : public Component {
 public:
  using PrefabType = MailDataManager::PrefabType;

  // One entry: a mail, a friend or a request.
  struct MailBoxCell {
    MailBoxCell(std::string id, double receiveTimestamp, PrefabType prefabId,
                std::shared_ptr<Data::User::IUserInfoDatable> user)
        : MailID(std::move(id)), ReceivedDate(receiveTimestamp), PrefabID(prefabId), User(std::move(user)) {}
    virtual ~MailBoxCell() = default;

    // Below zero puts this entry first. The base puts the earlier one first.
    virtual int CompareTo(const MailBoxCell* other) const;

    std::string MailID;
    // In Unix seconds.
    double ReceivedDate = 0;
    PrefabType PrefabID{};
    std::shared_ptr<Data::User::IUserInfoDatable> User;
  };
  using CellPtr = std::shared_ptr<MailBoxCell>;
  using CloneCell = std::function<Ref<MailBoxPopupItemBase>(PrefabType, Ref<Transform>)>;

  // No limit on the rows.
  static constexpr int CLONE_COUNT_INFINITY = 0;

  virtual bool IsBusy() const { return mIsBusy; }
  // The page's button for all its entries at once.
  virtual void OnTogetherActionContents() {}
  // Fills the list as the mail box opens.
  virtual void InitPopup() = 0;

  // Replaces the entries, sorts them and rebuilds the rows.
  void Set(std::vector<CellPtr> cells);
  // False when no entry has that id. The other rows stay as they are.
  bool Remove(const std::string& id);
  template <class T>
  std::shared_ptr<T> GetCellDataOrDefault(const std::string& id) const {
    const auto found = std::ranges::find(m_CellData, id, &MailBoxCell::MailID);
    return found == m_CellData.end() ? nullptr : std::dynamic_pointer_cast<T>(*found);
  }
  // The ids of the entries that have a row, in row order.
  std::vector<std::string> ItemMailIdArray() const;
  int ContentsCount() const { return static_cast<int>(m_ContentsItem.size()); }
  bool IsEmpty() const { return mIsEmpty; }

  CloneCell FuncCloneCell;
  // Rows that do not count against emptiness.
  int IgnoreContentCount = 0;
  // Each time nothing is left to act on.
  Event<> OnEmptyContent;

  static void Describe(ComponentFields<MailBoxPopupVerticalScrollBase>& f);

 protected:
  void UpdateIsEmpty();

 private:
  Ref<Transform> m_Contents;
  int m_CloneCount = 1;
  std::vector<CellPtr> m_CellData;
  // In row order.
  std::vector<std::pair<CellPtr, Ref<MailBoxPopupItemBase>>> m_ContentsItem;
  bool mIsEmpty = true;
  bool mIsBusy = false;
};

// The base of every row. Its template says which kind of entry it shows.
class MailBoxPopupItemBase : public Component {
 public:
  using PrefabType = MailDataManager::PrefabType;
  using MailBoxCell = MailBoxPopupVerticalScrollBase::MailBoxCell;

  PrefabType ContentsID() const { return m_ContentsID; }
  // Shows one entry. An override begins by calling this, which ends what the last entry's row listened to.
  virtual void OnUpdateItem(const std::shared_ptr<MailBoxCell>& data);

  static void Describe(ComponentFields<MailBoxPopupItemBase>& f);

 protected:
  Subscriptions& UpdateDisposable() { return m_UpdateDisp; }
  // Another player's card: `isPending` for a request that the player has still to answer, which the card leaves to the
  // mail box.
  static void ShowUserInfo(const std::shared_ptr<Data::User::UserInfoOther>& user, bool isPending);

 private:
  void OnDestroy() override { m_UpdateDisp.Clear(); }

  PrefabType m_ContentsID{};
  Subscriptions m_UpdateDisp;
};

}  // namespace jorvel
