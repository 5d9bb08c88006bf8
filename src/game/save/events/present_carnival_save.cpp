/*
 * Counts the player's own and friends' points in a carnival and remembers which stages were played
 * and which have paid. Friends' points arrive as running totals, which `UpdateFirneds` turns into
 * gains by comparing them with the totals stored last time. It leaves `mFriendPoint` unchanged, so
 * the caller must pass its result to `AddFriendPoint` afterwards. Paid stages are single bits in a
 * byte list for each city, and `PlaceOf` finds the bit for both the setter and the getter.
 */
#include "game/save/events/present_carnival_save.h"

#include "game/actionlog/action_log_manager.h"
#include "game/city/city_constants.h"
#include "game/save/player/player.h"
#include "game/save/record_helpers.h"
#include "game/save/user_data.h"
#include "wire/ranking_records.h"

namespace jorvel::Data::User {
namespace {

// How the action log names points that came through a friend.
constexpr int kFriendPoints = 1;

// The index of a byte in a city's list, and a mask with one bit set within it.
struct BitPlace {
  size_t byte;
  uint8_t mask;
};

// Nothing for a stage that has no bit.
std::optional<BitPlace> PlaceOf(int cityId, int orderId, Define::City::TimeZone zone) {
  // Orders run from 1 to `kPerCity` - 1, and only the zones with index 0 and 1 have a bit.
  if (cityId == Define::City::CITY_ID_JORVEL || orderId < 1 || orderId >= StageIDHelper::kPerCity || IndexOf(zone) > 1)
    return std::nullopt;
  // Order 6 with zone index 1 gives bit (6 - 1) * 2 + 1 = 11, which is byte 1 with mask 8. Saves
  // hold these positions, so the layout must not change.
  const size_t bit = static_cast<size_t>(orderId - 1) * 2 + IndexOf(zone);
  return BitPlace{bit / 8, static_cast<uint8_t>(1 << bit % 8)};
}

void LogFriendPoints(const std::string& eventId, const std::string& friendCode, int gained, int before) {
  ActionLogManager::Send_point_gets_carnival({.type = kFriendPoints,
                                              .points_get = gained,
                                              .points_before = before,
                                              .points_after = SaturatedSum(before, gained),
                                              ._friend_id = friendCode,
                                              .pc_ev_id = eventId},
                                             false);
}

}  // namespace

void PresentCarnivalSave::Friend::Describe(ArrayFields<Friend>& f) {
  f("mFriendid", &Friend::mFriendid);
  f("mPoint", &Friend::mPoint);
  f("mCumulatePoint", &Friend::mCumulatePoint);
  f("mLastPoint", &Friend::mLastPoint);
}

void PresentCarnivalSave::Describe(ArrayFields<PresentCarnivalSave>& f) {
  f.Inherit<IEventSave>();
  f("mPoint", &PresentCarnivalSave::mPoint);
  f("mLastPoint", &PresentCarnivalSave::mLastPoint);
  f("mFriendPoint", &PresentCarnivalSave::mFriendPoint);
  f("mLastFriendPoint", &PresentCarnivalSave::mLastFriendPoint);
  f("_mFlags", &PresentCarnivalSave::_mFlags);
  f("_mStageGotPointFlags", &PresentCarnivalSave::_mStageGotPointFlags);
  f("mFriends", &PresentCarnivalSave::mFriends);
  f("mLastPointForBigGift", &PresentCarnivalSave::mLastPointForBigGift);
  f("_mPlayedStageId", &PresentCarnivalSave::_mPlayedStageId);
}

// With 80 points and a maximum of 100, adding 30 gives 100. A count already above `max` is brought
// down to it.
void PresentCarnivalSave::AddPoint(int points, int max) { mPoint = std::min(SaturatedSum(mPoint, points), max); }

void PresentCarnivalSave::AddFriendPoint(int points, int max) {
  mFriendPoint = std::min(SaturatedSum(mFriendPoint, points), max);
}

int PresentCarnivalSave::UpdateFirneds(const Jorvel_App_API::GetPresentCarnivalPointsResponse& response) {
  int gained = 0;
  for (const auto& report : response.FriendPointList) {
    // A friend seen for the first time gets an entry with a total of 0, so the whole reported
    // total counts as gained.
    Friend& helper = mFriends[report.FriendID];
    helper.mFriendid = report.FriendID;
    // A stored total of 70 and a report of 100 give 30. The same report again gives 0, so handling
    // a response twice adds nothing.
    const int increase = SaturatedSum(report.CumulatePoint, -int64_t{helper.mCumulatePoint});
    // Stored even when it is lower: after a fall from 100 to 90 nothing is gained, and a later 95
    // gives 5.
    helper.mCumulatePoint = report.CumulatePoint;
    if (increase > 0) {
      helper.mPoint = SaturatedSum(helper.mPoint, increase);
      // `mFriendPoint` does not move in this loop, so the gains so far are added for the log. From
      // 50, gains of 10 and 5 are logged as starting at 50 and at 60.
      LogFriendPoints(mID, report.FriendID, increase, SaturatedSum(mFriendPoint, gained));
      gained = SaturatedSum(gained, increase);
    }
    ActionLogManager::SendStack();
  }
  return gained;
}

void PresentCarnivalSave::SetPlayedStage(int stageId, TimeZone zone) {
  // The zone's own value is the mask here, not its index as in `PlaceOf`. Zones played earlier
  // stay set.
  _mPlayedStageId[stageId] |= static_cast<int32_t>(zone);
}

bool PresentCarnivalSave::IsPlayedStage(int stageId, TimeZone zone) const {
  return ValueOrDefault(_mPlayedStageId, stageId) & static_cast<int32_t>(zone);
}

void PresentCarnivalSave::SetGotStageFlag(int cityId, int orderId, TimeZone zone, bool got) {
  const auto place = PlaceOf(cityId, orderId, zone);
  if (!place) return;
  ByteList& bytes = _mStageGotPointFlags[cityId];
  // A list grows only as far as the highest stage touched.
  if (bytes.size() <= place->byte) bytes.resize(place->byte + 1);
  uint8_t& byte = bytes[place->byte];
  byte = got ? byte | place->mask : byte & ~place->mask;
}

bool PresentCarnivalSave::GetGotStageFlag(int cityId, int orderId, TimeZone zone) {
  const auto place = PlaceOf(cityId, orderId, zone);
  if (!place) return false;
  // The lookup can add an empty list for a new city, which is why this method is not const.
  const ByteList& bytes = _mStageGotPointFlags[cityId];
  // A byte beyond the end of the list means that the stage has not paid yet.
  return place->byte < bytes.size() && (bytes[place->byte] & place->mask);
}

}  // namespace jorvel::Data::User
