// Signing in, the player's own profile, and the action log.
#pragma once

#include "wire/response.h"
#include "wire/social_records.h"

namespace jorvel::Jorvel_App_API {

struct VersionCheckResponse : ResponseBase {
  static constexpr int32_t kCurrent = 1;
  static constexpr int32_t kUpdateOffered = 2;
  static constexpr int32_t kUpdateRequired = 3;

  int32_t Status = 0;

  static void Describe(MapFields<VersionCheckResponse>& f);
};

// Where a login bonus stood when the game last heard of it.
struct HeardLoginBonus {
  int32_t GroupID = 0;
  // The start of the campaign's run, in Unix seconds.
  int64_t ValidAt = 0;
  int32_t GrantedIdx = 0;
  // The server time of the answer that told of it, in Unix seconds.
  int64_t HeardAt = 0;

  static void Describe(MapFields<HeardLoginBonus>& f);
};

struct LoginDevicesRequest {
  // The installation id: whoever knows it is this player.
  std::string Uuid;
  std::string DeviceName;
  std::string OS;
  std::string OSVersion;
  int32_t ApplicationVersion = 0;
  std::string NotificationToken;
  int32_t CountryID = 0;
  std::string Cc;
  std::string DeviceCc;
  std::string AppName;
  std::string StoreName;
  std::string DeviceLanguage;
  NullableString StoreCountryCode;
  std::string StoreCurrencyCode;
  // The JSON text of an action-log record.
  std::string DauFlagBody;
  std::string IDFA;
  std::string AppsFlyerID;
  // What the save heard of the login bonuses: a server that holds an older copy of the account, or has made it anew,
  // takes it, so that it pays no day twice.
  std::vector<HeardLoginBonus> HeardLoginBonuses;

  static void Describe(MapFields<LoginDevicesRequest>& f);
};

struct LoginDevicesResponse : ResponseBase {
  // Makes the game start a new save. Holds until the login is acknowledged.
  bool IsNew = false;
  std::string FriendID;
  std::string SupportID;
  std::string SessionID;
  bool IsPrivacyDelete = false;
  bool IsComeback = false;
  // With `IsNew`: the device's account went to another device with a transfer code.
  bool IsTransferredAway = false;
  // What other players see of the player, which the last backup and profile set; none for a new account, or from a
  // server before it.
  std::optional<PublicProfile> Shown;

  static void Describe(MapFields<LoginDevicesResponse>& f);
};

struct LoginDevicesAckRequest {
  std::string Uuid;

  static void Describe(MapFields<LoginDevicesAckRequest>& f);
};

struct UserInfoUpdateRequest {
  std::string Name;
  int32_t IconID = 0;
  int32_t PartnerID = 0;
  // A city snapshot in hexadecimal, and its tag. Without them the best shot stays as it is.
  NullableString BestShot;
  NullableString BestShotHash;

  static void Describe(MapFields<UserInfoUpdateRequest>& f);
};

struct IdfaUpdateRequest {
  std::string IDFA;

  static void Describe(MapFields<IdfaUpdateRequest>& f);
};

struct CountryUpdateRequest {
  int32_t CountryID = 0;
  std::string Cc;

  static void Describe(MapFields<CountryUpdateRequest>& f);
};

struct NgWordCheckResponse : ResponseBase {
  bool IsOk = false;

  static void Describe(MapFields<NgWordCheckResponse>& f);
};

struct ActionLog {
  std::string FlagName;
  // The record's JSON text; empty for one from a file that kept only its kind.
  std::string FlagBody;
  // Unique to the record, so that the server keeps one that is posted again once; left out for one from an older file.
  NullableString LogID;

  static void Describe(MapFields<ActionLog>& f);
};

struct PostActionLogRequest {
  std::string UUID;
  std::vector<ActionLog> Logs;

  static void Describe(MapFields<PostActionLogRequest>& f);
};

}  // namespace jorvel::Jorvel_App_API
