// Storing mails, listing them and letting them expire.

#include "engine/base/far_marks.h"
#include "game/actionlog/action_log_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/social/mail/mail_data_manager.h"

namespace jorvel {
namespace {

using namespace MailData;

// Support's mails come first, the latest on top.
bool StoredOrder(const std::shared_ptr<ReceiveHide>& a, const std::shared_ptr<ReceiveHide>& b) {
  // Two mails that are not from support compare as equal here, so under a stable sort they keep
  // the order in which they came.
  if (a->IsSupport != b->IsSupport) return a->IsSupport;
  return a->IsSupport && a->ReceiveTimeStamp > b->ReceiveTimeStamp;
}

// The others follow, the first to leave on top.
bool ListedOrder(const std::shared_ptr<ReceiveShow>& a, const std::shared_ptr<ReceiveShow>& b) {
  // Support against another kind is settled by StoredOrder. Limits are compared only between two
  // mails of other kinds, so support stays on top however late its mails end.
  return a->IsSupport || b->IsSupport ? StoredOrder(a, b) : a->LimitShowTimeStamp < b->LimitShowTimeStamp;
}

// Decides both which mails GetReceiveListData returns and which take up a place in
// ListStoredMails. The rest stay in the player's list unseen.
bool IsShown(const std::shared_ptr<ReceiveShow>& mail) { return !mail->IsInvisible && mail->Item; }

bool IsAlwaysListed(PrefabType kind) {
  return kind == PrefabType::Support || kind == PrefabType::LoginBonus || kind == PrefabType::WelcomeBack ||
         kind == PrefabType::ForceInfiniteHeart;
}

int ShowDays(PrefabType kind) {
  switch (kind) {
    case PrefabType::Support:
    case PrefabType::LoginBonus:
    case PrefabType::ForceInfiniteHeart: return MailDataManager::LIMIT_SUPPORT_DAYS;
    case PrefabType::Gift: return MailDataManager::LIMIT_GIFT_DAYS;
    case PrefabType::Message:
    case PrefabType::WelcomeBack: return MailDataManager::LIMIT_OTHER_DAYS;
    // A kind without a case gets zero days, so ShowSpan leaves it no time on the list.
    default: return 0;
  }
}

// The shorter of the kind's days and the time to the mail's own expiry: with 7 days for the kind
// and 2 until expiry, it is 2 days. It turns negative once the mail has expired.
TimeSpan ShowSpan(const ReceiveHide& mail, DateTime now) {
  const TimeSpan span = TimeSpan::FromDays(ShowDays(mail.PrefabID));
  return mail.IsNoExpire() ? span : std::min(span, mail.ExpireTimeUTC() - now);
}

// Only what another player sent is missed.
void LogLoss(const ReceiveHide& mail) {
  // The cast gives null for a mail without a user as well as for a sender of another type, so one
  // check covers both.
  const auto* sender = dynamic_cast<const Data::User::UserInfoPlayer*>(mail.User.get());
  if (!sender) return;
  for (const auto& [id, count] : mail.Items()) {
    ActionLogManager::Send_mail_lost({.item_id = static_cast<int>(id),
                                      .amount = count,
                                      .got_time = mail.ReceiveTimeStamp,
                                      ._friend_id = sender->FriendID},
                                     false);
  }
}

// Survivors keep their order and the lost ones gather at the end, intact, so they can be copied
// before the erase and logged after it. From A (expired), B, C (expired), the list becomes B; A
// and C are logged, and the result is true.
template <class Mails, class Predicate>
bool DropLost(Mails& mails, Predicate hasExpired) {
  const auto lost = std::ranges::stable_partition(mails, std::not_fn(hasExpired));
  const Mails dropped(lost.begin(), lost.end());
  mails.erase(lost.begin(), lost.end());
  for (const auto& mail : dropped) LogLoss(*mail);
  return !dropped.empty();
}

}  // namespace

// Does not look for a mail with the same id; StoreNewMails does so before it calls. Step 1 records
// the arrival, and TakeMail records step 2.
void MailDataManager::AddHideReceiveDirect(std::shared_ptr<ReceiveHide> mail) {
  auto& stored = player().MailReceiveHideData;
  stored.push_back(mail);
  std::ranges::stable_sort(stored, StoredOrder);
  Receive_Support_Data(*mail, 1);
}

// Adds a copy and leaves the stored mail where it is: ListStoredMails has already taken that out
// of its list. The copy is returned so that the caller can count it.
std::shared_ptr<ReceiveShow> MailDataManager::AddShowReceiveDirect(const ReceiveHide& mail, double limitSeconds) {
  const std::shared_ptr<ReceiveShow> copy = mail.ConvertShowData(TimeSpan::FromSeconds(limitSeconds));
  ListedMails& listed = player().MailReceiveShowData;
  listed.push_back(copy);
  std::ranges::stable_sort(listed, ListedOrder);
  if (!mail.IsInvisible) ForceUpdateBadge(MailType::Receive);
  return copy;
}

void MailDataManager::RemoveReceiveShowUserGiftWithChildren(const Data::User::UserInfoBase* user) {
  const auto isTheirs = [user](const auto& mail) {
    return mail->PrefabID == PrefabType::Gift && mail->User && mail->User->Equals(user);
  };
  if (std::erase_if(player().MailReceiveShowData, isTheirs) > 0) ForceUpdateBadge(MailType::Receive);
}

MailDataManager::ListedMails MailDataManager::GetReceiveListData(bool updateSpecialItems) {
  const DateTime now = DateTimeUtil::Now();
  // The order matters: far limits are corrected before expiry is judged, and expired mails free
  // places before stored ones fill them. With |= every step runs, even after an earlier one
  // reported a change.
  bool changed = TakeBackFarLimits(now);
  changed |= DropExpiredMails(now);
  changed |= ListStoredMails(now);
  changed |= DropRepeatedMails();
  if (changed) ForceUpdateBadge(MailType::Receive);

  ListedMails shown;
  std::ranges::copy_if(player().MailReceiveShowData, std::back_inserter(shown), IsShown);
  // Sorted again because TakeBackFarLimits may have changed limits without reordering the player's
  // list.
  std::ranges::stable_sort(shown, ListedOrder);
  for (const auto& mail : shown) {
    // The pointers are shared with the player's list, so a sender filled in here is part of the
    // save below.
    if (mail->PrefabID == PrefabType::Gift && !mail->User) changed |= mail->SyncUserByID();
  }
  if (updateSpecialItems) {
    CollectWelcomeBackItems();
    CollectForcedMailIDs();
  }
  if (changed) Data::UserData::Instance().SavePlayerData();
  return shown;
}

// A mail listed while the clock was far ahead would stay, its days left counted from that far day, until the real
// clock caught up: it stays as long as one listed now.
bool MailDataManager::TakeBackFarLimits(DateTime now) {
  bool changed = false;
  for (const auto& mail : player().MailReceiveShowData) {
    DateTime limit = mail->LimitShowTimeUTC();
    if (TakeBackFarMark(limit, now, now + ShowSpan(*mail, now), "A listed mail's end")) {
      mail->LimitShowTimeStamp = DateTimeUtil::DateTimeToUnixTimeStamp(limit);
      changed = true;
    }
  }
  return changed;
}

// Listed mails go by their limit, stored ones by their own expiry, and an end exactly at now
// counts as past. Both lists are handled before the results are joined, so a loss in the first
// cannot skip the second.
bool MailDataManager::DropExpiredMails(DateTime now) {
  const bool listed =
      DropLost(player().MailReceiveShowData, [now](const auto& mail) { return mail->LimitShowTimeUTC() <= now; });
  const bool stored = DropLost(player().MailReceiveHideData,
                               [now](const auto& mail) { return !mail->IsNoExpire() && mail->ExpireTimeUTC() <= now; });
  if (listed || stored) ActionLogManager::SendStack();
  return listed || stored;
}

// Of several with one id, the last stays.
bool MailDataManager::DropRepeatedMails() {
  ListedMails& listed = player().MailReceiveShowData;
  std::map<std::string, int> stillToCome;
  for (const auto& mail : listed) ++stillToCome[mail->MailID];
  // For ids A, B, A the counts are 2, 1. The first A drops its count to 1 and goes; B and the
  // second A reach 0 and stay. The map is captured by reference so that copies of the predicate
  // share the counts.
  return std::erase_if(listed, [&](const auto& mail) { return --stillToCome[mail->MailID] > 0; }) > 0;
}

bool MailDataManager::ListStoredMails(DateTime now) {
  size_t shown = std::ranges::count_if(player().MailReceiveShowData, IsShown);
  // The stored list is emptied and refilled, in the same order, with the mails that must wait.
  const auto stored = std::exchange(player().MailReceiveHideData, {});
  for (const std::shared_ptr<ReceiveHide>& mail : stored) {
    // At the maximum a gift waits, while a support mail is still listed and raises the count past
    // it. An invisible mail adds 0.
    if (shown < MAX_SHOW_RECEIVE_DATA_COUNT || IsAlwaysListed(mail->PrefabID)) {
      shown += IsShown(AddShowReceiveDirect(*mail, ShowSpan(*mail, now).totalSeconds()));
    } else {
      player().MailReceiveHideData.push_back(mail);
    }
  }
  return player().MailReceiveHideData.size() < stored.size();
}

void MailDataManager::CollectWelcomeBackItems() {
  WelcomeBackItems.clear();
  for (const auto& mail : player().MailReceiveShowData) {
    if (mail->PrefabID == PrefabType::WelcomeBack)
      std::ranges::copy(mail->Items(), std::back_inserter(WelcomeBackItems));
  }
}

// Rebuilt from nothing, so an id that ReceiveMailDataAsync erased returns if its mail is still
// listed with time left. Invisible mails count too, since the player's whole list is read.
void MailDataManager::CollectForcedMailIDs() {
  ForceInfiniteHeartMailIDs.clear();
  for (const auto& mail : player().MailReceiveShowData) {
    if (mail->PrefabID == PrefabType::ForceInfiniteHeart && mail->RemainLimitSpan() > TimeSpan()) {
      ForceInfiniteHeartMailIDs.push_back(mail->MailID);
    }
  }
}

}  // namespace jorvel
