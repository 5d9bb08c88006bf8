#include "game/save/player/mail_records.h"

#include "game/core/time/date_time_util.h"
#include "game/core/values/deep_copy.h"

namespace jorvel::MailData {

DateTime ReceiveHide::ReceiveTimeUTC() const { return DateTimeUtil::UnixTimeStampToDateTime(ReceiveTimeStamp); }
DateTime ReceiveHide::ExpireTimeUTC() const { return DateTimeUtil::UnixTimeStampToDateTime(Expire); }

std::shared_ptr<ReceiveShow> ReceiveHide::ConvertShowData(TimeSpan span) const {
  const auto listed = std::make_shared<ReceiveShow>();
  static_cast<ReceiveHide&>(*listed) = *this;
  listed->User = Types::DeepCopy(User);
  listed->SetRemainLimitSpan(span);
  return listed;
}

DateTime ReceiveShow::LimitShowTimeUTC() const { return DateTimeUtil::UnixTimeStampToDateTime(LimitShowTimeStamp); }
TimeSpan ReceiveShow::RemainLimitSpan() const { return LimitShowTimeUTC() - DateTimeUtil::Now(); }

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
