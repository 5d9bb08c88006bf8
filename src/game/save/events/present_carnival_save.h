// The player's points in one present carnival, what each friend has added, and the stages that have paid.
#pragma once

#include "game/city/time_zone.h"
#include "game/save/events/event_save.h"

namespace jorvel::Jorvel_App_API {
struct GetPresentCarnivalPointsResponse;
}

namespace jorvel::Data::User {

class PresentCarnivalSave : public IEventSave {
 public:
  using TimeZone = Define::City::TimeZone;

  enum class FlagBit : uint8_t { FirstHelpWatched = 1, WatchedStartPopup = 2, CanGetFriendGift = 4 };

  struct Friend {
    std::string mFriendid;
    // What the friend has brought the player.
    int32_t mPoint = 0;
    // The friend's own total, as last reported.
    int32_t mCumulatePoint = 0;
    // `mPoint` when it was last shown.
    int32_t mLastPoint = 0;

    static void Describe(ArrayFields<Friend>& f);
  };

  static void Describe(ArrayFields<PresentCarnivalSave>& f);

  bool watchedFirstHelp() const { return HasBit(FlagBit::FirstHelpWatched); }
  void SetWatchedFirstHelp(bool watched) { SetBit(FlagBit::FirstHelpWatched, watched); }
  bool watchedStartPopup() const { return HasBit(FlagBit::WatchedStartPopup); }
  void SetWatchedStartPopup(bool watched) { SetBit(FlagBit::WatchedStartPopup, watched); }
  bool CanGetFriendGift() const { return HasBit(FlagBit::CanGetFriendGift); }
  void SetCanGetFriendGift(bool can) { SetBit(FlagBit::CanGetFriendGift, can); }

  void AddPoint(int points, int max);
  void AddFriendPoint(int points, int max);
  // Takes the friends' totals, and gives the points newly gained, which the caller adds with `AddFriendPoint`.
  int UpdateFirneds(const Jorvel_App_API::GetPresentCarnivalPointsResponse& response);

  void SetPlayedStage(int stageId, TimeZone zone);
  bool IsPlayedStage(int stageId, TimeZone zone) const;
  // Whether a stage's points have been taken. The special mode's never are.
  void SetGotStageFlag(int cityId, int orderId, TimeZone zone, bool got);
  bool GetGotStageFlag(int cityId, int orderId, TimeZone zone);

  // Each `Last` is its count when the rewards were last worked out.
  int32_t mPoint = 0;
  int32_t mLastPoint = 0;
  int32_t mFriendPoint = 0;
  int32_t mLastFriendPoint = 0;
  // `mLastPoint` when the big gift was last shown.
  int32_t mLastPointForBigGift = 0;
  // By friend code.
  OrderedMap<std::string, Friend> mFriends;

 private:
  // By city: two bits a stage, day then night, from the lowest bit of the first byte.
  OrderedMap<int32_t, ByteList> _mStageGotPointFlags;
  // By stage: its time zones, as a mask.
  OrderedMap<int32_t, int32_t> _mPlayedStageId;
};

}  // namespace jorvel::Data::User
