/*
 * Turns mails as the server sends them into the records that the player's save keeps, and those
 * into rows that stay listed for a set time. ReceiveHide::Create fills a record from the wire
 * form, settles its kind and looks up its sender. ConvertShowData later copies that record into a
 * ReceiveShow and stamps the moment until which it is listed. The Describe functions name the
 * members that are saved.
 */
#include "game/save/player/mail_records.h"

#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/deep_copy.h"
#include "game/shop/item_helper.h"
#include "game/social/friends/friend_manager.h"
#include "wire/social_records.h"

namespace jorvel::MailData {
namespace {

// Present and Compensation have no kind of their own and fall to Support, as does a number that
// the enum does not name: 2 (Present) and 99 (Compensation) both give Support.
PrefabType KindOf(ReceiveHide::ServerMailType type) {
  switch (type) {
    case ReceiveHide::ServerMailType::FriendGift: return PrefabType::Gift;
    case ReceiveHide::ServerMailType::WelcomeBack: return PrefabType::WelcomeBack;
    case ReceiveHide::ServerMailType::LoginBonus: return PrefabType::LoginBonus;
    default: return PrefabType::Support;
  }
}

}  // namespace

// A missing or blank FriendID leaves User as it was, while an id that finds nobody sets User to
// null.
bool InfoBase::SyncUserByID() {
  if (!FriendID || IsNullOrWhitespace(*FriendID)) return false;
  User = FriendManager::Instance().GetUser(*FriendID);
  return User != nullptr;
}

std::shared_ptr<ReceiveHide> ReceiveHide::Create(const Jorvel_App_API::Mail& mail) {
  const auto type = static_cast<ServerMailType>(mail.MailType);
  const auto stored = std::make_shared<ReceiveHide>();
  stored->PrefabID = KindOf(type);
  stored->FriendID = mail.SenderID;
  stored->MailID = mail.MailID;
  stored->Title = mail.Title;
  // The server's 0 for "no demo" becomes -1 here.
  stored->StoryDemoID = mail.TalkDemoID == 0 ? kNoStoryDemo : mail.TalkDemoID;
  // Narrower than the kind above: a Present gets the Support kind, but IsSupport stays false.
  stored->IsSupport = type == ServerMailType::Support || type == ServerMailType::Compensation;
  stored->ReceiveTimeStamp = mail.ReceiveDate;
  stored->Expire = mail.Expiration;
  if (type != ServerMailType::FriendGift) {
    // Made before the loop, so that a mail without items holds an empty list, and only a friend's
    // gift holds none. Items() gives an empty span for both.
    stored->Item.emplace();
    for (const auto& [id, count] : mail.Items) stored->Item->push_back({static_cast<Define::Item::Id>(id), count});
  }
  // Unlimited lives begin unasked, unless they make up for something.
  if (type != ServerMailType::Compensation &&
      std::ranges::any_of(stored->Items(), ItemHelper::IsInfinityHeart, &ItemData::ID)) {
    // Replaces the kind chosen above, so a login bonus that holds unlimited lives is no longer a
    // LoginBonus row. A friend's gift cannot come here, as its Items() is empty.
    stored->PrefabID = PrefabType::ForceInfiniteHeart;
    stored->IsInvisible = true;
  }
  // The result is not needed: a mail whose sender is not found is still returned, with a null
  // User.
  stored->SyncUserByID();
  return stored;
}

bool ReceiveHide::HasAnyItem(std::span<const Define::Item::Id> ids) const {
  // Each call of Items() makes a new span over the same vector, so the two iterators can be
  // compared. With no items, or no ids, the answer is false.
  return std::ranges::find_first_of(Items(), ids, {}, &ItemData::ID) != Items().end();
}

DateTime ReceiveHide::ReceiveTimeUTC() const { return DateTimeUtil::UnixTimeStampToDateTime(ReceiveTimeStamp); }
DateTime ReceiveHide::ExpireTimeUTC() const { return DateTimeUtil::UnixTimeStampToDateTime(Expire); }

std::shared_ptr<ReceiveShow> ReceiveHide::ConvertShowData(TimeSpan span) const {
  const auto listed = std::make_shared<ReceiveShow>();
  // Assigns only the ReceiveHide part. That shares the User pointer, so the next line must come
  // after it to give the row its own sender.
  static_cast<ReceiveHide&>(*listed) = *this;
  listed->User = Types::DeepCopy(User);
  listed->SetRemainLimitSpan(span);
  return listed;
}

DateTime ReceiveShow::LimitShowTimeUTC() const { return DateTimeUtil::UnixTimeStampToDateTime(LimitShowTimeStamp); }
TimeSpan ReceiveShow::RemainLimitSpan() const { return LimitShowTimeUTC() - DateTimeUtil::Now(); }

// Keeps the end as a moment and not as a length, so saving and loading do not start the span
// again. RemainLimitSpan turns negative once that moment has passed.
void ReceiveShow::SetRemainLimitSpan(TimeSpan span) {
  LimitShowTimeStamp = DateTimeUtil::DateTimeToUnixTimeStamp(DateTimeUtil::Now() + span);
}

void InfoBase::Describe(ArrayFields<InfoBase>& f) {
  f("PrefabID", &InfoBase::PrefabID);
  f("User", &InfoBase::User);
  f("FriendID", &InfoBase::FriendID);
}

void ReceiveHide::ItemData::Describe(ArrayFields<ItemData>& f) {
  f("ID", &ItemData::ID);
  f("Count", &ItemData::Count);
}

void ReceiveHide::Describe(ArrayFields<ReceiveHide>& f) {
  f.Inherit<InfoBase>();
  f("MailID", &ReceiveHide::MailID);
  f("Title", &ReceiveHide::Title);
  f("Item", &ReceiveHide::Item);
  f("StoryDemoID", &ReceiveHide::StoryDemoID);
  f("IsSupport", &ReceiveHide::IsSupport);
  f("ReceiveTimeStamp", &ReceiveHide::ReceiveTimeStamp);
  f("IsInvisible", &ReceiveHide::IsInvisible);
  f("Expire", &ReceiveHide::Expire);
}

void ReceiveShow::Describe(ArrayFields<ReceiveShow>& f) {
  f.Inherit<ReceiveHide>();
  f("LimitShowTimeStamp", &ReceiveShow::LimitShowTimeStamp);
}

}  // namespace jorvel::MailData
