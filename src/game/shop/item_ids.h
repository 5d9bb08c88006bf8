// Everything that the game grants, sells or spends has a number in one id space, and its range tells what it is.
// The numbers are stored in saves and tables. A name that ends in `_Max` is one past its range.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace jorvel::Define::Item {

enum class Id : int32_t {
  None = 0,
  PaidCoin = 1,
  FreeCoin = 2,
  Life = 3,
  Star = 4,
  JorvelStar = 5,
  Film = 10,

  // For so many minutes.
  infiniteLife_15 = 100,
  infiniteLife_30,
  infiniteLife_60,
  infiniteLife_1440,
  infiniteLife_120,
  infiniteLife_360,
  infiniteLife_720,

  // Boxes from which one item is drawn. Both ends belong to each range.
  RandomPlayerIcon_Jorvel001 = 1001,
  RandomPlayerIcon_Max999 = 1999,
  RandomPhotoframe_Normal001 = 2001,
  RandomPhotoframe_Max999 = 2999,

  // Special pieces, as rewards.
  Immediately_Fennick = 5000,
  Immediately_Missile,
  Immediately_Bomb,
  Immediately_RirivoBall,

  PaidBoosterMissileBomb = 10001,
  PaidBoosterFennickDouble,
  PaidBoosterRirivoBall,
  PaidBoosterScoreUp,
  PaidBoosterFennickCharge,
  PaidBoosterMovePlus,
  PaidBoosterPointCrush,
  PaidBoosterSideCrush,
  PaidBoosterFallCrush,
  PaidBoosterColorCrush,
  PaidBoosterShuffle,
  PaidBoosterAllCrush,
  PaidBooster_Max,

  // These expire.
  FreeBoosterMissileBomb = 10101,
  FreeBoosterFennickDouble,
  FreeBoosterRirivoBall,
  FreeBoosterScoreUp,
  FreeBoosterFennickCharge,
  FreeBoosterMovePlus,
  FreeBoosterPointCrush,
  FreeBoosterSideCrush,
  FreeBoosterFallCrush,
  FreeBoosterColorCrush,
  FreeBoosterShuffle,
  FreeBoosterAllCrush,
  FreeBooster_Max,

  FreeUnlimitedBoosterMissileBomb = 10201,
  FreeUnlimitedBoosterFennickDouble,
  FreeUnlimitedBoosterRirivoBall,
  FreeUnlimitedBoosterScoreUp,
  FreeUnlimitedBoosterFennickCharge,
  FreeUnlimitedBoosterMovePlus,
  FreeUnlimitedBoosterPointCrush,
  FreeUnlimitedBoosterSideCrush,
  FreeUnlimitedBoosterFallCrush,
  FreeUnlimitedBoosterColorCrush,
  FreeUnlimitedBoosterShuffle,
  FreeUnlimitedBoosterAllCrush,
  FreeUnlimitedBooster_Max,

  Partner = 20001,
  Partner_Max = 29999,
  PlayerIcon = 30001,
  PlayerIcon_Max = 39999,
  Photoframe = 40001,
  Photoframe_Max = 49999,

  // Where a reward came from. These only choose an icon, and are never held.
  GrantStageDay = 99000,
  GrantStageNight,
  GrantStageJorvel,
  GrantStageEvent,
  GrantMissionCity = 99100,
  GrantMissionDaily,
  GrantMissionBeginner,
  GrantCountry = 99200,
  Grant_Max = 99999,
};

enum class BoosterId : int32_t {
  BoosterMissileBomb = 1,
  BoosterFennickDouble,
  BoosterRirivoBall,
  BoosterScoreUp,
  BoosterFennickCharge,
  BoosterMovePlus,
  BoosterPointCrush,
  BoosterSideCrush,
  BoosterFallCrush,
  BoosterColorCrush,
  BoosterShuffle,
  BoosterAllCrush,
  Booster_Max,
};

enum class PLAYERICON_MODE : int32_t { NORMAL, JORVELMODE };

// A parameter that takes an item by its name, or by the plain number that a table holds.
struct AnyId {
  constexpr AnyId(int32_t id) : number(id) {}
  constexpr AnyId(Id id) : number(static_cast<int32_t>(id)) {}

  constexpr operator int32_t() const { return number; }
  constexpr Id id() const { return static_cast<Id>(number); }
  constexpr bool IsIn(Id first, Id end) const { return first <= id() && id() < end; }

  int32_t number;
};

// A booster kind's three stocks, in the order in which they are spent: time-limited, unlimited, paid.
constexpr std::array<Id, 3> BoosterIdToItemIdTbl(BoosterId kind) {
  const auto in = [kind](AnyId first) { return static_cast<Id>(first + static_cast<int>(kind) - 1); };
  return {in(Id::FreeBoosterMissileBomb), in(Id::FreeUnlimitedBoosterMissileBomb), in(Id::PaidBoosterMissileBomb)};
}

// Nothing for an item that is no booster.
constexpr std::optional<BoosterId> ItemIdToBoosterIdTbl(AnyId item) {
  const bool booster = item.IsIn(Id::PaidBoosterMissileBomb, Id::PaidBooster_Max) ||
                       item.IsIn(Id::FreeBoosterMissileBomb, Id::FreeBooster_Max) ||
                       item.IsIn(Id::FreeUnlimitedBoosterMissileBomb, Id::FreeUnlimitedBooster_Max);
  return booster ? std::optional(static_cast<BoosterId>(item % 100)) : std::nullopt;
}

// In day changes.
inline constexpr int FREE_BOOSTER_LIFETIME_DAYS = 3;
inline constexpr int FREE_BOOSTER_LIFETIME_DAYS_SEC = 259200;
// From a deadline to its reminder, in seconds.
inline constexpr int FREE_BOOSTER_NOTIFICATION_DIFF = -7200;
inline constexpr int ITEM_RECORD_LIFETIME_DAYS = 10;

inline constexpr int STARTRUNK_NEEDSTARNUM = 20;
inline constexpr int JORVELSTARTRUNK_NEEDSTARNUM = 20;
inline constexpr int JORVELMODE_REWARD_COIN = 25;

// What the boosters chosen before a stage do.
inline constexpr int BOOSTER_MISSILEBOMB_CHANGENUM = 2;
inline constexpr int BOOSTER_FENNICKDOUBLE_CHANGENUM = 2;
inline constexpr int BOOSTER_RIRIVOBALL_CHANGENUM = 1;
inline constexpr float BOOSTER_SCOREUP_MUL = 1.5f;
inline constexpr float BOOSTERNAME_FENNICKCHARGE_MUL = 2.0f;
inline constexpr int BOOSTER_MOVEPLUS_ADDNUM = 5;

}  // namespace jorvel::Define::Item
