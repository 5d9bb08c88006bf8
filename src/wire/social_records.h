// Other players, friend requests, mail and gifts.
#pragma once

#include "wire/response.h"

namespace jorvel::Jorvel_App_API {

// Games keep another player's best shot in a file that is named by its hash, so the hash must be a plain name.
bool IsPlainBestShotHash(std::string_view hash);

// A player as others see them.
struct PublicProfile {
  std::string FriendID;
  std::string Name;
  int32_t IconID = 0;
  int32_t PartnerID = 0;
  // Changes with the best shot; empty without one. One that is not plain is read as empty.
  std::string BestShotHash;
  int64_t LastLogin = 0;
  int32_t LatestClearStageID = 0;
  int32_t JorvelClearNum = 0;
  int32_t LatestNightModeStageID = 0;
  int32_t StarNum = 0;
  int32_t PartnerNum = 0;
  int32_t PhotoNum = 0;

  static void Describe(MapFields<PublicProfile>& f);

  void DropUnsafeBestShotHash();
};

// Without a FriendID when a search found nobody.
struct UserInfoResponse : ResponseBase, PublicProfile {
  static void Describe(MapFields<UserInfoResponse>& f);
};

struct ReqUserInfo : PublicProfile {
  int64_t ReqTime = 0;

  static void Describe(MapFields<ReqUserInfo>& f);
};

struct FriendListResponse : ResponseBase {
  std::vector<UserInfoResponse> Users;

  static void Describe(MapFields<FriendListResponse>& f);
};

struct UserListResponse : ResponseBase {
  std::vector<UserInfoResponse> Users;

  static void Describe(MapFields<UserListResponse>& f);
};

struct ReqUserListResponse : ResponseBase {
  std::vector<ReqUserInfo> Users;

  static void Describe(MapFields<ReqUserListResponse>& f);
};

struct MapStayerListResponse : ResponseBase {
  std::vector<UserInfoResponse> DayModeUsers;
  std::vector<UserInfoResponse> NightModeUsers;

  static void Describe(MapFields<MapStayerListResponse>& f);
};

struct BestShotDataResponse : ResponseBase {
  // A city snapshot in hexadecimal.
  std::string BestShot;

  static void Describe(MapFields<BestShotDataResponse>& f);
};

struct Items {
  int32_t ItemID = 0;
  int32_t Num = 0;

  static void Describe(MapFields<Items>& f);
};

struct Mail {
  static constexpr int32_t kSupport = 1;
  // The game makes the item of a friend's gift itself.
  static constexpr int32_t kGift = 3;
  static constexpr int32_t kWelcomeBack = 4;
  static constexpr int32_t kLoginBonus = 5;

  std::string MailID;
  // "Japanese|English" for players in Japan, then the same pair for everyone else.
  std::string Title;
  int64_t ReceiveDate = 0;
  std::string SenderID;
  // 0 for never.
  int64_t Expiration = 0;
  int32_t MailType = 0;
  std::vector<Jorvel_App_API::Items> Items;
  // 0 for none.
  int32_t TalkDemoID = 0;

  static void Describe(MapFields<Mail>& f);
};

struct GetMailsResponse : ResponseBase {
  std::vector<Mail> Mails;

  static void Describe(MapFields<GetMailsResponse>& f);
};

struct PostGiftsRequest {
  std::vector<std::string> Friends;

  static void Describe(MapFields<PostGiftsRequest>& f);
};

struct PostGiftsResponse : ResponseBase {
  std::vector<std::string> CouldntSendIDList;

  static void Describe(MapFields<PostGiftsResponse>& f);
};

}  // namespace jorvel::Jorvel_App_API
