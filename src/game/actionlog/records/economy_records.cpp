/*
 * Ties each member of the item, currency, membership, star and chest records to the key it carries
 * in the log. A Describe is static and hands over only key strings and pointers to members, so it
 * needs no record and reads no values; those are set when a sender builds the struct. A nested
 * group goes through Flatten without a key of its own, and the Describe of its type supplies the
 * keys. A member added to a struct without a line here still compiles but stays out of the map.
 */
#include "game/actionlog/records/economy_records.h"

namespace jorvel::ActionLog {

// ItemGain and ItemUse both flatten their item, so this one key serves both, and renaming it
// changes every record that is an alias of either.
void LoggedItem::Describe(MapFields<LoggedItem>& f) { f("item_id", &LoggedItem::id); }

// Five record names are aliases of this struct, so a key added here appears in all of them, from
// boosters to infinite hearts.
void ItemGain::Describe(MapFields<ItemGain>& f) {
  f.Flatten(&ItemGain::item_id);
  // The three counts are independent members that start at 0, and nothing derives one from
  // another. For 3 coins added to 5, the sender must give item_num 3, num_before 5 and num_after
  // 8.
  f("item_num", &ItemGain::item_num);
  f("num_before", &ItemGain::num_before);
  f("num_after", &ItemGain::num_after);
  f("source", &ItemGain::source);
  f("source_id1", &ItemGain::source_id1);
  f("source_id2", &ItemGain::source_id2);
  f("get_id", &ItemGain::get_id);
  f.Flatten(&ItemGain::stage);
}

void ItemUse::Describe(MapFields<ItemUse>& f) {
  f.Flatten(&ItemUse::item_id);
  f("item_num", &ItemUse::item_num);
  f("num_before", &ItemUse::num_before);
  f("num_after", &ItemUse::num_after);
  f("source", &ItemUse::source);
  f("source_id1", &ItemUse::source_id1);
  // Must stay comparable with the get_id of ItemGain, since the shared value is what links a
  // booster's use to its grant.
  f("get_id", &ItemUse::get_id);
  f.Flatten(&ItemUse::stage);
  // The default of -1 keeps a use with no deadline set apart from one that carries a Unix time.
  f("rem_time", &ItemUse::rem_time);
}

void ActionLog_currency_spends::Describe(MapFields<ActionLog_currency_spends>& f) {
  f("spend_type", &ActionLog_currency_spends::spend_type);
  f("related_id", &ActionLog_currency_spends::related_id);
  f("num", &ActionLog_currency_spends::num);
  f("cost", &ActionLog_currency_spends::cost);
  f("cost_detail", &ActionLog_currency_spends::cost_detail);
  f("spend_free_ccy", &ActionLog_currency_spends::spend_free_ccy);
  f("spend_paid_ccy", &ActionLog_currency_spends::spend_paid_ccy);
  // The stage keys are named one by one here. Flattening a StageGroup as well would give
  // stage_type, ev_id and stage_id a second time.
  f("stage_type", &ActionLog_currency_spends::stage_type);
  f("ev_id", &ActionLog_currency_spends::ev_id);
  f("stage_id", &ActionLog_currency_spends::stage_id);
  f("prev_free_ccy", &ActionLog_currency_spends::prev_free_ccy);
  f("prev_paid_ccy", &ActionLog_currency_spends::prev_paid_ccy);
  // This and the next two are read from Current when the record is constructed, not when it is
  // described, so the moment of building decides which totals are logged.
  f("charge_rank", &ActionLog_currency_spends::charge_rank);
  f("arppu_rank", &ActionLog_currency_spends::arppu_rank);
  f("charge_value", &ActionLog_currency_spends::charge_value);
}

void ActionLog_currency_charges::Describe(MapFields<ActionLog_currency_charges>& f) {
  f("product_id", &ActionLog_currency_charges::product_id);
  f("cost_doll", &ActionLog_currency_charges::cost_doll);
  // Means something only together with currency_code, while cost_doll can be compared across
  // stores.
  f("cost", &ActionLog_currency_charges::cost);
  f("currency_code", &ActionLog_currency_charges::currency_code);
  f("charge_free_ccy", &ActionLog_currency_charges::charge_free_ccy);
  f("charge_paid_ccy", &ActionLog_currency_charges::charge_paid_ccy);
  f("list_type", &ActionLog_currency_charges::list_type);
  f("stage_type", &ActionLog_currency_charges::stage_type);
  f("charge_type", &ActionLog_currency_charges::charge_type);
  f("ev_id", &ActionLog_currency_charges::ev_id);
  f("stage_id", &ActionLog_currency_charges::stage_id);
  // Paid comes before free, the reverse of currency_spends. Each key is bound to its own member,
  // so the order cannot swap the values.
  f("prev_paid_ccy", &ActionLog_currency_charges::prev_paid_ccy);
  f("prev_free_ccy", &ActionLog_currency_charges::prev_free_ccy);
  f("charge_rank", &ActionLog_currency_charges::charge_rank);
  f("arppu_rank", &ActionLog_currency_charges::arppu_rank);
  f("charge_value", &ActionLog_currency_charges::charge_value);
  f("order_id", &ActionLog_currency_charges::order_id);
}

void ActionLog_charge_vip::Describe(MapFields<ActionLog_charge_vip>& f) {
  f("charge_type", &ActionLog_charge_vip::charge_type);
  f("count", &ActionLog_charge_vip::count);
  f("con_count", &ActionLog_charge_vip::con_count);
  f("max_count", &ActionLog_charge_vip::max_count);
  f("charge_rank", &ActionLog_charge_vip::charge_rank);
  f("charge_value", &ActionLog_charge_vip::charge_value);
  // Counts down from 0: a first start ten days ago is logged as -10.
  f("started", &ActionLog_charge_vip::started);
}

void ActionLog_vip_state::Describe(MapFields<ActionLog_vip_state>& f) {
  f("charge_type", &ActionLog_vip_state::charge_type);
  f("product_id", &ActionLog_vip_state::product_id);
  f("order_id", &ActionLog_vip_state::order_id);
  f("cost_doll", &ActionLog_vip_state::cost_doll);
  f("cost", &ActionLog_vip_state::cost);
  f("currency_code", &ActionLog_vip_state::currency_code);
  f("count", &ActionLog_vip_state::count);
  f("con_count", &ActionLog_vip_state::con_count);
  f("max_count", &ActionLog_vip_state::max_count);
  // Defaults to 0 here, unlike in charge_vip, where it comes from Current.
  f("started", &ActionLog_vip_state::started);
  // Adds the shared keys of the server form. Its store_currency_code is distinct from the
  // currency_code above, so the two do not collide.
  f.Flatten(&ActionLog_vip_state::server);
}

void ActionLog_limit_charges::Describe(MapFields<ActionLog_limit_charges>& f) {
  f("age_segment", &ActionLog_limit_charges::age_segment);
  f("iapid", &ActionLog_limit_charges::iapid);
  f("month_purchase", &ActionLog_limit_charges::month_purchase);
}

void ActionLog_age_dialog::Describe(MapFields<ActionLog_age_dialog>& f) {
  f("month_purchase", &ActionLog_age_dialog::month_purchase);
  f("iapid", &ActionLog_age_dialog::iapid);
  f("age_segment", &ActionLog_age_dialog::age_segment);
  // Because 0 stands for no choice, no real age segment can be numbered 0.
  f("result", &ActionLog_age_dialog::result);
  f("age_change", &ActionLog_age_dialog::age_change);
  f("count", &ActionLog_age_dialog::count);
}

void ActionLog_star_gets::Describe(MapFields<ActionLog_star_gets>& f) {
  f("type", &ActionLog_star_gets::type);
  f("item_num", &ActionLog_star_gets::item_num);
  f("num_before", &ActionLog_star_gets::num_before);
  f("num_after", &ActionLog_star_gets::num_after);
  // A plain integer in the star records, not a GainSource, so the compiler does not hold it to
  // that enum's values.
  f("source", &ActionLog_star_gets::source);
  f("source_id1", &ActionLog_star_gets::source_id1);
  f("source_id2", &ActionLog_star_gets::source_id2);
  f.Flatten(&ActionLog_star_gets::stage);
}

void ActionLog_star_uses::Describe(MapFields<ActionLog_star_uses>& f) {
  f("type", &ActionLog_star_uses::type);
  f("item_num", &ActionLog_star_uses::item_num);
  f("num_before", &ActionLog_star_uses::num_before);
  f("num_after", &ActionLog_star_uses::num_after);
  f("source", &ActionLog_star_uses::source);
  f("source_id1", &ActionLog_star_uses::source_id1);
  f.Flatten(&ActionLog_star_uses::stage);
}

void ActionLog_trunk_open::Describe(MapFields<ActionLog_trunk_open>& f) {
  f("type", &ActionLog_trunk_open::type);
  // Differs between the records of one opening: a trunk with three rewards gives three records.
  f("reward_id", &ActionLog_trunk_open::reward_id);
  // The compiler does not check key strings against member names. Renaming the member leaves the
  // key as it is, and changing the key changes what readers of the log must look for.
  f("count_nomal", &ActionLog_trunk_open::count_nomal);
  f("count_jorvel", &ActionLog_trunk_open::count_jorvel);
  f("count_alt", &ActionLog_trunk_open::count_alt);
  f("icon_gets_num", &ActionLog_trunk_open::icon_gets_num);
  f("icon_gets_den", &ActionLog_trunk_open::icon_gets_den);
  f.Flatten(&ActionLog_trunk_open::stage);
}

void ActionLog_souvenir_gets::Describe(MapFields<ActionLog_souvenir_gets>& f) {
  f("souvenir_id", &ActionLog_souvenir_gets::souvenir_id);
  f("num_before", &ActionLog_souvenir_gets::num_before);
  f("num_after", &ActionLog_souvenir_gets::num_after);
  f.Flatten(&ActionLog_souvenir_gets::stage);
}

// Carries no stage keys, unlike souvenir_gets, so an opening cannot be placed in a stage from this
// record alone.
void ActionLog_souvenir_open::Describe(MapFields<ActionLog_souvenir_open>& f) {
  f("souvenir_id", &ActionLog_souvenir_open::souvenir_id);
  f("reward_id", &ActionLog_souvenir_open::reward_id);
  f("get_time", &ActionLog_souvenir_open::get_time);
  f("take_time", &ActionLog_souvenir_open::take_time);
  f("num_before", &ActionLog_souvenir_open::num_before);
  f("num_after", &ActionLog_souvenir_open::num_after);
}

}  // namespace jorvel::ActionLog
