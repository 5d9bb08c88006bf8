// What every reply of the game server holds, and the codes of its refusals. All wire records travel as JSON, keyed by
// their members' names; their times are Unix seconds.
#pragma once

#include "engine/codec/record.h"

namespace jorvel::Jorvel_App_API {

struct ResponseBase {
  int64_t ServerTime = 0;

  virtual ~ResponseBase() = default;

  static void Describe(MapFields<ResponseBase>& f);
};

struct ErrorResponse : ResponseBase {
  // One of `ErrorCode`, or the client's own result code where no reply could be read.
  int32_t Code = 0;
  // For maintenance, "Japanese|English".
  std::string Message;

  static void Describe(MapFields<ErrorResponse>& f);
};

namespace ErrorCode {
inline constexpr int32_t kMalformed = 1;
inline constexpr int32_t kNoSession = 2;
inline constexpr int32_t kServerFault = 3;
// The server's disk has no room for what the request would change, so nothing was changed. Sent again once there is
// room, it is carried out.
inline constexpr int32_t kDiskFull = 4;
// The server's own data is damaged, or holds what it cannot read: a fault of the server's, not of the connection.
inline constexpr int32_t kServerDataFault = 5;
inline constexpr int32_t kMaintenance = 10;
// This build of the game must be updated before it may log in.
inline constexpr int32_t kUpdateRequired = 11;
inline constexpr int32_t kBanned = 12;
inline constexpr int32_t kAlreadyFriends = 21;
// The transfer names the account that the device already has.
inline constexpr int32_t kTransferToSelf = 24;
// The other player has already asked.
inline constexpr int32_t kAlreadyPending = 27;
inline constexpr int32_t kOwnFriendsFull = 28;
inline constexpr int32_t kOtherFriendsFull = 29;
inline constexpr int32_t kAlreadyRequesting = 30;
// The friend request cannot be sent, or is gone.
inline constexpr int32_t kNoSuchUser = 4000;
inline constexpr int32_t kRequestUnavailable = 4001;
inline constexpr int32_t kWrongTransferCode = 7000;
// The transfer code is the account's own, but the server holds a copy of the account from before it was issued.
inline constexpr int32_t kCodeAfterServersCopy = 7001;
}  // namespace ErrorCode

}  // namespace jorvel::Jorvel_App_API
