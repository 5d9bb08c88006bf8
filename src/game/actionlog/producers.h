// The table of kinds: each row is a producer, called like a function of `ActionLogManager`. See docs/action_log.md.
#pragma once

#include "game/actionlog/records/economy_records.h"
#include "game/actionlog/records/event_records.h"
#include "game/actionlog/records/kinds.h"
#include "game/actionlog/records/offer_records.h"
#include "game/actionlog/records/puzzle_records.h"
#include "game/actionlog/records/session_records.h"
#include "game/actionlog/records/social_records.h"

namespace jorvel::ActionLog {

using Define::ActionLog::KIND;

// Adds the common members to a record's own, and queues it. It does nothing while a stage is being tried out.
void Report(KIND kind, Value members, bool certain, bool sendRequest);

// One row of the table: a constant object that is called like a function. Since Record is fixed by
// the row and not deduced from the call, a caller can pass bare braces with named members. ToValue
// strips the type, and from Report on, all kinds take the same path.
template <class Record>
struct Producer {
  // Nothing ties the kind to Record, so a row that pairs the wrong two still compiles. The
  // enumerator's name is what the queue sends to the server, and renaming one changes the log.
  KIND kind;
  // Its records are kept until the server has them, however long the queue gets.
  bool certain = false;

  // With `sendRequest`, the whole queue is posted at once.
  void operator()(const Record& record, bool sendRequest) const { Report(kind, ToValue(record), certain, sendRequest); }
};

// A base of ActionLogManager, which is how the rows come to be called through that class. They are
// static and constant: a call needs no object, and the header can be included in many places
// without a second definition.
class Producers {
  // Certain records go to a list of their own that has no limit, and they stand first in each
  // post. The other kinds share one list of at most MAX_STACK_COUNT: when it is full, the oldest
  // record makes room, whatever its kind. A kind that is logged very often can thus push out
  // records of another.
  static constexpr bool kCertain = true;

 public:
  static constexpr Producer<ActionLog_installs> Send_installs{KIND::installs, kCertain};
  static constexpr Producer<ActionLog_tutorials> Send_tutorials{KIND::tutorials};
  // Sent by PlaySessionLog without a request; that method saves and then posts the queue itself.
  static constexpr Producer<ActionLog_play_sessions> Send_play_sessions{KIND::play_sessions};
  // ReportDevice sends this with a request when the game is paused or resumed, so whatever else
  // has been queued goes out with it.
  static constexpr Producer<ActionLog_device> Send_device{KIND::device};
  static constexpr Producer<ActionLog_login_bonuses> Send_login_bonuses{KIND::login_bonuses};
  static constexpr Producer<ActionLog_ad_todo> Send_ad_todo{KIND::ad_todo};
  static constexpr Producer<ActionLog_full_todo> Send_full_todo{KIND::full_todo};
  static constexpr Producer<ActionLog_split_todo> Send_split_todo{KIND::split_todo};
  static constexpr Producer<ActionLog_clear_todo> Send_clear_todo{KIND::clear_todo};
  static constexpr Producer<ActionLog_trunk_open> Send_trunk_open{KIND::trunk_open};
  static constexpr Producer<ActionLog_souvenir_open> Send_souvenir_open{KIND::souvenir_open};
  static constexpr Producer<ActionLog_currency_spends> Send_currency_spends{KIND::currency_spends, kCertain};
  // The same record type also travels inside other requests, through ToJson_currency_charges, and
  // is not queued there. A purchase keeps a PostHold until its save is on the disk, so this record
  // may wait in the queue although a request was asked for.
  static constexpr Producer<ActionLog_currency_charges> Send_currency_charges{KIND::currency_charges, kCertain};
  static constexpr Producer<ActionLog_ad_night> Send_ad_night{KIND::ad_night};
  static constexpr Producer<ActionLog_ad_jorvel> Send_ad_jorvel{KIND::ad_jorvel};
  // Starts and finishes are separate records, and neither is certain. After a long time offline
  // the list may have dropped a start while its finish is still there, so the two need not match
  // in number.
  static constexpr Producer<ActionLog_puzzle_starts> Send_puzzle_starts{KIND::puzzle_starts};
  static constexpr Producer<ActionLog_puzzle_finishes> Send_puzzle_finishes{KIND::puzzle_finishes};
  static constexpr Producer<ActionLog_puzzle_starts_r> Send_puzzle_starts_r{KIND::puzzle_starts_r};
  static constexpr Producer<ActionLog_puzzle_finishes_r> Send_puzzle_finishes_r{KIND::puzzle_finishes_r};
  static constexpr Producer<ActionLog_puzzle_starts_ev> Send_puzzle_starts_ev{KIND::puzzle_starts_ev};
  static constexpr Producer<ActionLog_puzzle_finishes_ev> Send_puzzle_finishes_ev{KIND::puzzle_finishes_ev};
  static constexpr Producer<ActionLog_continues> Send_continues{KIND::continues};
  static constexpr Producer<ActionLog_use_boosters> Send_use_boosters{KIND::use_boosters};
  static constexpr Producer<ActionLog_change_profiles> Send_change_profiles{KIND::change_profiles};
  static constexpr Producer<ActionLog_sns_posts> Send_sns_posts{KIND::sns_posts};
  static constexpr Producer<ActionLog_comeback_users> Send_comeback_users{KIND::comeback_users};
  static constexpr Producer<ActionLog_new_users> Send_new_users{KIND::new_users};
  static constexpr Producer<ActionLog_restores> Send_restores{KIND::restores};
  static constexpr Producer<ActionLog_advert_offers> Send_advert_offers{KIND::advert_offers};
  static constexpr Producer<ActionLog_advert_watches> Send_advert_watches{KIND::advert_watches};
  static constexpr Producer<ActionLog_photo_mode> Send_photo_mode{KIND::photo_mode};
  // Certain like the currency rows, so a full queue does not drop it.
  static constexpr Producer<ActionLog_charge_vip> Send_charge_vip{KIND::charge_vip, kCertain};
  static constexpr Producer<ActionLog_mail_send> Send_mail_send{KIND::mail_send};
  static constexpr Producer<ActionLog_mail_lost> Send_mail_lost{KIND::mail_lost};
  static constexpr Producer<ActionLog_friend_req> Send_friend_req{KIND::friend_req};
  static constexpr Producer<ActionLog_friend_app> Send_friend_app{KIND::friend_app};
  static constexpr Producer<ActionLog_offer_dialog> Send_offer_dialog{KIND::offer_dialog};
  static constexpr Producer<ActionLog_ar_load> Send_ar_load{KIND::ar_load};
  static constexpr Producer<ActionLog_start_up> Send_start_up{KIND::start_up};
  static constexpr Producer<ActionLog_reward_gets_carnival> Send_reward_gets_carnival{KIND::reward_gets_carnival};
  static constexpr Producer<ActionLog_point_gets_carnival> Send_point_gets_carnival{KIND::point_gets_carnival};
  static constexpr Producer<ActionLog_jorvel_ranking> Send_jorvel_ranking{KIND::jorvel_ranking};
  static constexpr Producer<ActionLog_age_dialog> Send_age_dialog{KIND::age_dialog};
  static constexpr Producer<ActionLog_limit_charges> Send_limit_charges{KIND::limit_charges};
  static constexpr Producer<ActionLog_souvenir_gets> Send_souvenir_gets{KIND::souvenir_gets};
  static constexpr Producer<ActionLog_star_gets> Send_star_gets{KIND::star_gets};
  static constexpr Producer<ActionLog_star_uses> Send_star_uses{KIND::star_uses};
  // Also built by ToJson_dau for use inside another request, which does not put it in this queue.
  static constexpr Producer<ActionLog_dau> Send_dau{KIND::dau, kCertain};
  // Gains come in boosters, coins, hearts and others, and uses below in the same four. Game code
  // should go through Send_item_gets and Send_item_uses, which choose the kind from the item's id,
  // and not call these rows itself.
  static constexpr Producer<ActionLog_item_get_boosters> Send_item_get_boosters{KIND::item_get_boosters};
  static constexpr Producer<ActionLog_item_get_coins> Send_item_get_coins{KIND::item_get_coins};
  static constexpr Producer<ActionLog_item_get_hearts> Send_item_get_hearts{KIND::item_get_hearts};
  static constexpr Producer<ActionLog_item_get_others> Send_item_get_others{KIND::item_get_others};
  static constexpr Producer<ActionLog_item_use_boosters> Send_item_use_boosters{KIND::item_use_boosters};
  static constexpr Producer<ActionLog_item_use_coins> Send_item_use_coins{KIND::item_use_coins};
  static constexpr Producer<ActionLog_item_use_hearts> Send_item_use_hearts{KIND::item_use_hearts};
  static constexpr Producer<ActionLog_item_use_others> Send_item_use_others{KIND::item_use_others};
  static constexpr Producer<ActionLog_campnotice_dialog> Send_campnotice_dialog{KIND::campnotice_dialog};
  static constexpr Producer<ActionLog_deeplink> Send_deeplink{KIND::deeplink};
  static constexpr Producer<ActionLog_step_15> Send_step_15{KIND::step_15};
  static constexpr Producer<ActionLog_ar_open> Send_ar_open{KIND::ar_open};
  static constexpr Producer<ActionLog_ar_menu> Send_ar_menu{KIND::ar_menu};
  static constexpr Producer<ActionLog_ar_snap_step> Send_ar_snap_step{KIND::ar_snap_step};
  static constexpr Producer<ActionLog_ar_snap_finish> Send_ar_snap_finish{KIND::ar_snap_finish};
  static constexpr Producer<ActionLog_download_start> Send_download_start{KIND::download_start};
  static constexpr Producer<ActionLog_download_error> Send_download_error{KIND::download_error};
  static constexpr Producer<ActionLog_download_finish> Send_download_finish{KIND::download_finish};
  static constexpr Producer<ActionLog_load_map_start> Send_load_map_start{KIND::load_map_start};
  static constexpr Producer<ActionLog_load_map_finish> Send_load_map_finish{KIND::load_map_finish};
  static constexpr Producer<ActionLog_load_puzzle_start> Send_load_puzzle_start{KIND::load_puzzle_start};
  static constexpr Producer<ActionLog_load_puzzle_finish> Send_load_puzzle_finish{KIND::load_puzzle_finish};
  // Kept in the unlimited list, unlike the rows around it.
  static constexpr Producer<ActionLog_support_data> Send_support_data{KIND::support_data, kCertain};
  static constexpr Producer<ActionLog_step_6> Send_step_6{KIND::step_6};
  static constexpr Producer<ActionLog_item_get_infiniteheart> Send_item_get_infiniteheart{KIND::item_get_infiniteheart};
  static constexpr Producer<ActionLog_item_end_infiniteheart> Send_item_end_infiniteheart{KIND::item_end_infiniteheart};
  static constexpr Producer<ActionLog_backup_pop> Send_backup_pop{KIND::backup_pop};
  // A function because it has to change the record before queueing it, which a Producer, taking a
  // const reference, does not do. Callers see no difference: braces with named members work here
  // too.
  static void Send_backup_select(ActionLog_backup_select record, bool sendRequest);
  static constexpr Producer<ActionLog_enter> Send_enter{KIND::enter};
  // Certain, while step_6 and step_15 are not: those two can be dropped from a full queue, and
  // this one stays until the server has accepted it.
  static constexpr Producer<ActionLog_step_new> Send_step_new{KIND::step_new, kCertain};
  static constexpr Producer<ActionLog_point_up> Send_point_up{KIND::point_up};

  // The game reports items through these two. They pick the kind by the item's id, and ignore an item that has none.
  // Call them after the change: they count lives and infinite-life time themselves.
  static void Send_item_gets(ItemGain gain, bool sendRequest);
  // As the count is taken inside the call, reporting before the item is deducted would log the
  // number from before the use.
  static void Send_item_uses(ItemUse use, bool sendRequest);
};

}  // namespace jorvel::ActionLog
