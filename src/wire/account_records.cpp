/*
 * Gives the codec the fields of the sign-in, profile and action-log records as pairs of a key and
 * a member pointer, since C++ cannot list a struct's members by itself. A member added to a struct
 * in the header has no key until its Describe names it too. The response records call Inherit
 * first for the ServerTime they share; the requests have no base and list only their own members.
 */
#include "wire/account_records.h"

namespace jorvel::Jorvel_App_API {

// The three status constants are static, so they are not fields and get no key here. A record
// whose Status was never set holds 0, which is none of them.
void VersionCheckResponse::Describe(MapFields<VersionCheckResponse>& f) {
  f.Inherit<ResponseBase>();
  f("Status", &VersionCheckResponse::Status);
}

void HeardLoginBonus::Describe(MapFields<HeardLoginBonus>& f) {
  f("GroupID", &HeardLoginBonus::GroupID);
  f("ValidAt", &HeardLoginBonus::ValidAt);
  f("GrantedIdx", &HeardLoginBonus::GrantedIdx);
  f("HeardAt", &HeardLoginBonus::HeardAt);
}

void LoginDevicesRequest::Describe(MapFields<LoginDevicesRequest>& f) {
  f("Uuid", &LoginDevicesRequest::Uuid);
  f("DeviceName", &LoginDevicesRequest::DeviceName);
  f("OS", &LoginDevicesRequest::OS);
  f("OSVersion", &LoginDevicesRequest::OSVersion);
  f("ApplicationVersion", &LoginDevicesRequest::ApplicationVersion);
  f("NotificationToken", &LoginDevicesRequest::NotificationToken);
  f("CountryID", &LoginDevicesRequest::CountryID);
  f("Cc", &LoginDevicesRequest::Cc);
  f("DeviceCc", &LoginDevicesRequest::DeviceCc);
  f("AppName", &LoginDevicesRequest::AppName);
  f("StoreName", &LoginDevicesRequest::StoreName);
  f("DeviceLanguage", &LoginDevicesRequest::DeviceLanguage);
  f("StoreCountryCode", &LoginDevicesRequest::StoreCountryCode);
  f("StoreCurrencyCode", &LoginDevicesRequest::StoreCurrencyCode);
  // Text that is itself JSON, so it goes as one string value and not as a nested object.
  f("DauFlagBody", &LoginDevicesRequest::DauFlagBody);
  f("IDFA", &LoginDevicesRequest::IDFA);
  f("AppsFlyerID", &LoginDevicesRequest::AppsFlyerID);
  // A list of records, whose own keys come from HeardLoginBonus::Describe.
  f("HeardLoginBonuses", &LoginDevicesRequest::HeardLoginBonuses);
}

void LoginDevicesResponse::Describe(MapFields<LoginDevicesResponse>& f) {
  f.Inherit<ResponseBase>();
  f("IsNew", &LoginDevicesResponse::IsNew);
  f("FriendID", &LoginDevicesResponse::FriendID);
  f("SupportID", &LoginDevicesResponse::SupportID);
  f("SessionID", &LoginDevicesResponse::SessionID);
  f("IsPrivacyDelete", &LoginDevicesResponse::IsPrivacyDelete);
  f("IsComeback", &LoginDevicesResponse::IsComeback);
  f("IsTransferredAway", &LoginDevicesResponse::IsTransferredAway);
  // Optional, so that a reply without a profile can be told from one whose profile is blank.
  f("Shown", &LoginDevicesResponse::Shown);
}

void LoginDevicesAckRequest::Describe(MapFields<LoginDevicesAckRequest>& f) {
  f("Uuid", &LoginDevicesAckRequest::Uuid);
}

void UserInfoUpdateRequest::Describe(MapFields<UserInfoUpdateRequest>& f) {
  f("Name", &UserInfoUpdateRequest::Name);
  f("IconID", &UserInfoUpdateRequest::IconID);
  f("PartnerID", &UserInfoUpdateRequest::PartnerID);
  f("BestShot", &UserInfoUpdateRequest::BestShot);
  f("BestShotHash", &UserInfoUpdateRequest::BestShotHash);
}

void IdfaUpdateRequest::Describe(MapFields<IdfaUpdateRequest>& f) { f("IDFA", &IdfaUpdateRequest::IDFA); }

void CountryUpdateRequest::Describe(MapFields<CountryUpdateRequest>& f) {
  f("CountryID", &CountryUpdateRequest::CountryID);
  f("Cc", &CountryUpdateRequest::Cc);
}

void NgWordCheckResponse::Describe(MapFields<NgWordCheckResponse>& f) {
  f.Inherit<ResponseBase>();
  f("IsOk", &NgWordCheckResponse::IsOk);
}

void ActionLog::Describe(MapFields<ActionLog>& f) {
  f("FlagName", &ActionLog::FlagName);
  f("FlagBody", &ActionLog::FlagBody);
  f("LogID", &ActionLog::LogID);
}

void PostActionLogRequest::Describe(MapFields<PostActionLogRequest>& f) {
  // The key is in capitals here, while the login records spell it Uuid. The two are different JSON
  // keys.
  f("UUID", &PostActionLogRequest::UUID);
  f("Logs", &PostActionLogRequest::Logs);
}

}  // namespace jorvel::Jorvel_App_API
