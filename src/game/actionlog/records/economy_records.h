// Records of what the player gains, spends and buys: items, coins, stars, chests and the membership.
#pragma once

#include "game/actionlog/records/groups.h"
#include "game/shop/item_ids.h"

namespace jorvel::ActionLog {

enum class GainSource : int64_t {
  StageReward = 3,
  AdPresent = 4,
  CharacterGift = 5,
  VipBox = 6,
  Membership = 8,
  Mission = 9,
  StarTrunk = 10,
  SouvenirBox = 11,
  PresentCarnival = 12,
  Offer = 15,
  WelcomeBack = 17,
  Shop = 18,
  FriendGift = 19,
  Ranking = 20,
  BoosterTutorial = 21,
  LoginBonus = 22,
  ForcedInfiniteLife = 23,
  Support = 99,
  OtherMail = 100,
};

enum class UseSource : int64_t { Elsewhere, StageStart, Play, AfterPlay, Lives, PhotoMode, City = 7 };

// An item, given by its name or by the plain number that a table holds.
struct LoggedItem {
  LoggedItem(Define::Item::Id item = {}) : id(item) {}
  LoggedItem(int32_t number) : id(static_cast<Define::Item::Id>(number)) {}
  LoggedItem(Define::Item::AnyId item) : id(item.id()) {}

  Define::Item::Id id;

  static void Describe(MapFields<LoggedItem>& f);
};

struct ItemGain {
  LoggedItem item_id;
  int64_t item_num = 0;
  int64_t num_before = 0;
  int64_t num_after = 0;
  GainSource source{};
  NullableString source_id1;  // Which stage, mission, box or shop item it was.
  int64_t source_id2 = 0;
  int64_t get_id = 0;  // For boosters, the time of the grant; their use repeats it.
  StageGroup stage;

  static void Describe(MapFields<ItemGain>& f);
};
using ActionLog_item_get_boosters = ItemGain;
using ActionLog_item_get_coins = ItemGain;
using ActionLog_item_get_hearts = ItemGain;
using ActionLog_item_get_others = ItemGain;
using ActionLog_item_get_infiniteheart = ItemGain;

struct ItemUse {
  LoggedItem item_id;
  int64_t item_num = 0;
  int64_t num_before = 0;
  int64_t num_after = 0;
  UseSource source{};
  NullableString source_id1;  // The city or the stage.
  int64_t get_id = 0;
  StageGroup stage;
  int64_t rem_time = -1;  // A booster's earliest deadline, in Unix seconds.

  static void Describe(MapFields<ItemUse>& f);
};
using ActionLog_item_use_boosters = ItemUse;
using ActionLog_item_use_coins = ItemUse;
using ActionLog_item_use_hearts = ItemUse;
using ActionLog_item_use_others = ItemUse;

using ActionLog_item_end_infiniteheart = StageGroup;

struct ActionLog_currency_spends {
  int64_t spend_type = 0;
  int64_t related_id = 0;  // The shop item.
  int64_t num = 0;
  double cost = 0;  // What the paid coins among those spent had cost, in dollars.
  NullableString cost_detail;
  int64_t spend_free_ccy = 0;
  int64_t spend_paid_ccy = 0;
  int64_t stage_type = Current::StageType();
  int64_t ev_id = 0;
  int64_t stage_id = Current::StageID();
  int64_t prev_free_ccy = 0;
  int64_t prev_paid_ccy = 0;
  int64_t charge_rank = Current::ChargeRank();
  int64_t arppu_rank = Current::ArppuRank();
  double charge_value = Current::ChargeValue();

  static void Describe(MapFields<ActionLog_currency_spends>& f);
};

struct ActionLog_currency_charges {
  NullableString product_id;
  double cost_doll = 0;  // In dollars.
  double cost = 0;       // In the store's currency.
  NullableString currency_code;
  int64_t charge_free_ccy = 0;
  int64_t charge_paid_ccy = 0;
  int64_t list_type = 0;  // 1 when the shop was opened from the offer to continue.
  int64_t stage_type = Current::StageType();
  int64_t charge_type = 0;
  int64_t ev_id = 0;
  int64_t stage_id = Current::StageID();
  int64_t prev_paid_ccy = 0;
  int64_t prev_free_ccy = 0;
  int64_t charge_rank = Current::ChargeRank();
  int64_t arppu_rank = Current::ArppuRank();
  double charge_value = Current::ChargeValue();
  NullableString order_id;

  static void Describe(MapFields<ActionLog_currency_charges>& f);
};

struct ActionLog_charge_vip {
  int64_t charge_type = 0;
  int64_t count = 0;
  int64_t con_count = 0;  // Purchases in a row.
  int64_t max_count = 0;
  int64_t charge_rank = Current::ChargeRank();
  double charge_value = Current::ChargeValue();
  int64_t started = Current::Started();

  static void Describe(MapFields<ActionLog_charge_vip>& f);
};

// The client never sends it.
struct ActionLog_vip_state {
  int64_t charge_type = 0;
  NullableString product_id;
  NullableString order_id;
  double cost_doll = 0;
  double cost = 0;
  NullableString currency_code;
  int64_t count = 0;
  int64_t con_count = 0;
  int64_t max_count = 0;
  int64_t started = 0;
  ActionLogBase_server server;

  static void Describe(MapFields<ActionLog_vip_state>& f);
};

// A purchase that the monthly limit of the player's age group refused.
struct ActionLog_limit_charges {
  int64_t age_segment = 0;
  NullableString iapid;
  int64_t month_purchase = 0;

  static void Describe(MapFields<ActionLog_limit_charges>& f);
};

struct ActionLog_age_dialog {
  int64_t month_purchase = 0;
  NullableString iapid;
  int64_t age_segment = 0;
  int64_t result = 0;  // The segment chosen, or 0.
  int64_t age_change = 0;
  int64_t count = 0;

  static void Describe(MapFields<ActionLog_age_dialog>& f);
};

struct ActionLog_star_gets {
  int64_t type = 0;  // 1 for stars, 2 for the special mode's; so too in the next two.
  int64_t item_num = 0;
  int64_t num_before = 0;
  int64_t num_after = 0;
  int64_t source = 0;
  NullableString source_id1;
  int64_t source_id2 = 0;
  StageGroup stage;

  static void Describe(MapFields<ActionLog_star_gets>& f);
};

struct ActionLog_star_uses {
  int64_t type = 0;
  int64_t item_num = 0;
  int64_t num_before = 0;
  int64_t num_after = 0;
  int64_t source = 0;
  NullableString source_id1;
  StageGroup stage;

  static void Describe(MapFields<ActionLog_star_uses>& f);
};

// One for each reward.
struct ActionLog_trunk_open {
  int64_t type = 0;
  int64_t reward_id = 0;
  int64_t count_nomal = 0;
  int64_t count_jorvel = 0;
  int64_t count_alt = 0;
  int64_t icon_gets_num = 0;
  int64_t icon_gets_den = 0;
  StageGroup stage;

  static void Describe(MapFields<ActionLog_trunk_open>& f);
};

struct ActionLog_souvenir_gets {
  int64_t souvenir_id = 0;
  int64_t num_before = 0;
  int64_t num_after = 0;
  StageGroup stage;

  static void Describe(MapFields<ActionLog_souvenir_gets>& f);
};

// One for each reward.
struct ActionLog_souvenir_open {
  int64_t souvenir_id = 0;
  int64_t reward_id = 0;
  int64_t get_time = 0;   // When the box was received.
  int64_t take_time = 0;  // From when it could be opened.
  int64_t num_before = 0;
  int64_t num_after = 0;

  static void Describe(MapFields<ActionLog_souvenir_open>& f);
};

}  // namespace jorvel::ActionLog
