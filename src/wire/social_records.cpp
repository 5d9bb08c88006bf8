/*
 * Ties wire keys to the members of the profile, mail and gift records, and checks the best shot
 * hash. PublicProfile's fields are described once, and UserInfoResponse and ReqUserInfo take them
 * over through Inherit. Its description also registers a hook for after reading, which empties a
 * hash that IsPlainBestShotHash rejects.
 */
#include "wire/social_records.h"

#include <algorithm>
#include <cctype>

namespace jorvel::Jorvel_App_API {

bool IsPlainBestShotHash(std::string_view hash) {
  constexpr size_t kMaxSize = 64;
  // The parameter is unsigned because std::isalnum is undefined for negative values other than
  // EOF, and a plain char may be negative.
  const auto isPlain = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c == '+'; };
  // An empty hash passes, as does one of 64 characters, while 65 fail. Neither slash nor backslash
  // is in the set, so the hash cannot lead into another folder. The ban on a leading dot shuts out
  // "." and "..", while "a.b" passes.
  return hash.size() <= kMaxSize && !hash.starts_with('.') && std::ranges::all_of(hash, isPlain);
}

void PublicProfile::DropUnsafeBestShotHash() {
  // A rejected hash costs only itself: the rest of the profile stays, and the player reads as one
  // without a best shot.
  if (!IsPlainBestShotHash(BestShotHash)) BestShotHash.clear();
}

void PublicProfile::Describe(MapFields<PublicProfile>& f) {
  f("FriendID", &PublicProfile::FriendID);
  f("Name", &PublicProfile::Name);
  f("IconID", &PublicProfile::IconID);
  f("PartnerID", &PublicProfile::PartnerID);
  f("BestShotHash", &PublicProfile::BestShotHash);
  f("LastLogin", &PublicProfile::LastLogin);
  f("LatestClearStageID", &PublicProfile::LatestClearStageID);
  f("JorvelClearNum", &PublicProfile::JorvelClearNum);
  f("LatestNightModeStageID", &PublicProfile::LatestNightModeStageID);
  f("StarNum", &PublicProfile::StarNum);
  f("PartnerNum", &PublicProfile::PartnerNum);
  f("PhotoNum", &PublicProfile::PhotoNum);
  f.AfterRead(&PublicProfile::DropUnsafeBestShotHash);
}

void UserInfoResponse::Describe(MapFields<UserInfoResponse>& f) {
  f.Inherit<ResponseBase>();
  f.Inherit<PublicProfile>();
}

void ReqUserInfo::Describe(MapFields<ReqUserInfo>& f) {
  f.Inherit<PublicProfile>();
  f("ReqTime", &ReqUserInfo::ReqTime);
}

void FriendListResponse::Describe(MapFields<FriendListResponse>& f) {
  f.Inherit<ResponseBase>();
  f("Users", &FriendListResponse::Users);
}

void UserListResponse::Describe(MapFields<UserListResponse>& f) {
  f.Inherit<ResponseBase>();
  f("Users", &UserListResponse::Users);
}

void ReqUserListResponse::Describe(MapFields<ReqUserListResponse>& f) {
  f.Inherit<ResponseBase>();
  f("Users", &ReqUserListResponse::Users);
}

void MapStayerListResponse::Describe(MapFields<MapStayerListResponse>& f) {
  f.Inherit<ResponseBase>();
  f("DayModeUsers", &MapStayerListResponse::DayModeUsers);
  f("NightModeUsers", &MapStayerListResponse::NightModeUsers);
}

void BestShotDataResponse::Describe(MapFields<BestShotDataResponse>& f) {
  f.Inherit<ResponseBase>();
  f("BestShot", &BestShotDataResponse::BestShot);
}

void Items::Describe(MapFields<Items>& f) {
  f("ItemID", &Items::ItemID);
  f("Num", &Items::Num);
}

void Mail::Describe(MapFields<Mail>& f) {
  f("MailID", &Mail::MailID);
  f("Title", &Mail::Title);
  f("ReceiveDate", &Mail::ReceiveDate);
  f("SenderID", &Mail::SenderID);
  f("Expiration", &Mail::Expiration);
  f("MailType", &Mail::MailType);
  // Within Mail, Items is the member, which hides the record type of that name, so the header
  // spells the element type with its namespace.
  f("Items", &Mail::Items);
  f("TalkDemoID", &Mail::TalkDemoID);
}

void GetMailsResponse::Describe(MapFields<GetMailsResponse>& f) {
  f.Inherit<ResponseBase>();
  f("Mails", &GetMailsResponse::Mails);
}

void PostGiftsRequest::Describe(MapFields<PostGiftsRequest>& f) { f("Friends", &PostGiftsRequest::Friends); }

void PostGiftsResponse::Describe(MapFields<PostGiftsResponse>& f) {
  f.Inherit<ResponseBase>();
  f("CouldntSendIDList", &PostGiftsResponse::CouldntSendIDList);
}

}  // namespace jorvel::Jorvel_App_API
