/*
 * Maps the members of the ad, offer, shop, notice and deep link records to their wire keys. Each
 * `Describe` is static and hands over pairs of a key and a member pointer, so it describes the
 * type and reads no record. The values come from elsewhere: constructing a record takes some
 * defaults from `Current`, and the caller sets the rest. A key is a separate literal, so renaming
 * a member leaves the wire name as it was.
 */
#include "game/actionlog/records/offer_records.h"

namespace jorvel::ActionLog {

void ActionLog_advert_offers::Describe(MapFields<ActionLog_advert_offers>& f) {
  f("media", &ActionLog_advert_offers::media);
  f("ad_play", &ActionLog_advert_offers::ad_play);
  f("place", &ActionLog_advert_offers::place);
  f("type", &ActionLog_advert_offers::type);
  // Adds `stage_type`, `ev_id` and `stage_id`. The first and last are read when the record is
  // built, while `ev_id` stays 0 unless the caller sets it.
  f.Flatten(&ActionLog_advert_offers::stage);
}

void ActionLog_advert_watches::Describe(MapFields<ActionLog_advert_watches>& f) {
  f("watch", &ActionLog_advert_watches::watch);
  f("watch_count", &ActionLog_advert_watches::watch_count);
  f("media", &ActionLog_advert_watches::media);
  f("play_id", &ActionLog_advert_watches::play_id);
  f.Flatten(&ActionLog_advert_watches::stage);
  f("booster_effect_type", &ActionLog_advert_watches::booster_effect_type);
  f("camp_category", &ActionLog_advert_watches::camp_category);
  f("place", &ActionLog_advert_watches::place);
  f("today_ply", &ActionLog_advert_watches::today_ply);
  f("type", &ActionLog_advert_watches::type);
  f("kind", &ActionLog_advert_watches::kind);
  f("amount", &ActionLog_advert_watches::amount);
  f("started", &ActionLog_advert_watches::started);
  f("stars", &ActionLog_advert_watches::stars);
  f("charge_rank", &ActionLog_advert_watches::charge_rank);
  f("charge_value", &ActionLog_advert_watches::charge_value);
}

void ActionLog_offer_dialog::Describe(MapFields<ActionLog_offer_dialog>& f) {
  f("offer_id", &ActionLog_offer_dialog::offer_id);
  f("result", &ActionLog_offer_dialog::result);
  f("play_id", &ActionLog_offer_dialog::play_id);
  // Here 1 is the puzzle and 2 the city, the reverse of `ActionLog_enter`, so a value can't be
  // carried over from one record to the other.
  f("place", &ActionLog_offer_dialog::place);
  f.Flatten(&ActionLog_offer_dialog::stage);
  f("booster_effect_type", &ActionLog_offer_dialog::booster_effect_type);
  f("camp_category", &ActionLog_offer_dialog::camp_category);
  f("started", &ActionLog_offer_dialog::started);
  f("stars", &ActionLog_offer_dialog::stars);
  f("charge_rank", &ActionLog_offer_dialog::charge_rank);
  f("charge_value", &ActionLog_offer_dialog::charge_value);
  f("arppu_rank", &ActionLog_offer_dialog::arppu_rank);
}

void ActionLog_enter::Describe(MapFields<ActionLog_enter>& f) {
  f("enter", &ActionLog_enter::enter);
  // The numbers follow the order of `ShopEntrance`: `Offer` is 3 and `CityBuyCoin` is 10. A new
  // entrance put anywhere but at the end would shift those after it.
  f("type", &ActionLog_enter::type);
  f("place", &ActionLog_enter::place);
  f("offer_id", &ActionLog_enter::offer_id);
  f("schedule_id", &ActionLog_enter::schedule_id);
  f("total_count", &ActionLog_enter::total_count);
  f("charge_rank", &ActionLog_enter::charge_rank);
  f("arppu_rank", &ActionLog_enter::arppu_rank);
  f.Flatten(&ActionLog_enter::stage);
}

void ActionLog_campnotice_dialog::Describe(MapFields<ActionLog_campnotice_dialog>& f) {
  f("campnotice_id", &ActionLog_campnotice_dialog::campnotice_id);
  f("type", &ActionLog_campnotice_dialog::type);
  f("detail", &ActionLog_campnotice_dialog::detail);
  f("ad", &ActionLog_campnotice_dialog::ad);
  f("stage_type", &ActionLog_campnotice_dialog::stage_type);
  f("ev_id", &ActionLog_campnotice_dialog::ev_id);
  // A number from `Current::StageID()`. Flattening `StageGroup` instead would turn this key into
  // text, since the group uses `StageIDText()`.
  f("stage_id", &ActionLog_campnotice_dialog::stage_id);
}

void ActionLog_deeplink::Describe(MapFields<ActionLog_deeplink>& f) {
  f("schedule_id", &ActionLog_deeplink::schedule_id);
  f("banner", &ActionLog_deeplink::banner);
  f("link", &ActionLog_deeplink::link);
}

}  // namespace jorvel::ActionLog
