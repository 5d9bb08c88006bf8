// A person as the social screens show them: the player, another player, or a story character who acts as a friend.
// `Player` has an alias for each kind.
#pragma once

#include "engine/codec/record.h"
#include "game/city/time_zone.h"

namespace jorvel::Data::User {

struct UserInfoBase {
  int32_t IconID = 30001;
  std::string UserName;

  virtual ~UserInfoBase() = default;

  // Whether it is the same person, however out of date the rest may be. Null equals nobody.
  virtual bool Equals(const UserInfoBase* other) const;

  static void Describe(ArrayFields<UserInfoBase>& f);
  static void DescribeKinds(UnionKinds<UserInfoBase>& kinds);
};

// Any of the four kinds. A `shared_ptr` to it is stored with its kind.
using IUserInfoDatable = UserInfoBase;

struct UserInfoPlayer : UserInfoBase {
  std::string FriendID;
  int32_t LatestStageID = 1001001;
  int32_t PartnerID = 20001;
  int32_t BestShot = 0;
  int32_t JorvelStageClearCount = 0;
  int32_t PossessStarCount = 0;
  int32_t PossessPartnerCount = 0;
  int32_t PossessPhotoCount = 0;
  int32_t BestShotFrameID = 0;

  bool Equals(const UserInfoBase* other) const override;

  static void Describe(ArrayFields<UserInfoPlayer>& f);
};

struct UserInfoOther : UserInfoPlayer {
  // In Unix seconds.
  uint64_t LoginTime = 0;
  // Names the best-shot picture on the server.
  std::string BestShotHash;

  DateTime LoginTimeUTC() const;

  // From the server's `UserInfoResponse`, with the latest stage of that time zone. Null when it names nobody.
  template <class Profile>
  static std::shared_ptr<UserInfoOther> Create(const Profile& profile, Define::City::TimeZone timeZone) {
    const std::shared_ptr<UserInfoOther> user = Create(profile);
    if (timeZone == Define::City::TimeZone::Night) user->LatestStageID = profile.LatestNightModeStageID;
    return user->HasFriendID() ? user : nullptr;
  }

  // From the server's `ReqUserInfo`, which has the same members.
  template <class Profile>
  static std::shared_ptr<UserInfoOther> Create(const Profile& profile) {
    const auto user = std::make_shared<UserInfoOther>();
    user->IconID = profile.IconID;
    user->UserName = profile.Name;
    user->FriendID = profile.FriendID;
    user->LatestStageID = profile.LatestClearStageID;
    user->PartnerID = profile.PartnerID;
    user->BestShotHash = profile.BestShotHash;
    user->JorvelStageClearCount = profile.JorvelClearNum;
    user->PossessStarCount = profile.StarNum;
    user->PossessPartnerCount = profile.PartnerNum;
    user->PossessPhotoCount = profile.PhotoNum;
    user->LoginTime = static_cast<uint64_t>(profile.LastLogin);
    return user;
  }

  static void Describe(ArrayFields<UserInfoOther>& f);

 private:
  bool HasFriendID() const;
};

// A story character.
struct UserInfoHollin : UserInfoBase {
  std::string Description;
  int32_t ListItemImageID = 0;
  int32_t DetailImageID = 0;
  int32_t FriendFrameID = 0;
  // 0xRRGGBB.
  uint32_t CrayonColorHex = 0;

  Color CrayonColor() const;
  bool Equals(const UserInfoBase* other) const override;

  // Null when the character table is not loaded or has no such character.
  static std::shared_ptr<UserInfoHollin> Create(int characterId);

  static void Describe(ArrayFields<UserInfoHollin>& f);
};

}  // namespace jorvel::Data::User
