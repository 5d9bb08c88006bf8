// Every kind as the server sees it: its number, its name, and its members with their order and types.
#include <fmt/ranges.h>

#include "game/actionlog/action_log_manager.h"
#include "game/save/player/action_log_saves.h"
#include "support/game_test.h"

namespace jorvel {
namespace {

using Manager = ActionLogManager;

// A name alone is an integer; "$" marks a text or null, and "." a real.
std::string Members(const Value& record) {
  // Keeps the order of the record's own map, so a text compared with the result pins the order of
  // the members as well as their names and types. An empty record gives an empty text.
  std::vector<std::string> members;
  for (const auto& [name, value] : record.AsMap()) {
    // The integer test comes first, so only a number that is no integer reaches the "." mark;
    // whatever is left, a null included, gets "$". In currency_spends the integer num stays bare,
    // the real cost becomes "cost." and the text cost_detail becomes "cost_detail$".
    members.push_back(name + (value.IsInt() ? "" : value.IsNumber() ? "." : "$"));
  }
  return fmt::format("{}", fmt::join(members, " "));
}

// The 22 members that follow the kind's own in each record that the test below sends. The compiler
// joins the pieces without a separator, so each piece but the last must end in a space, or two
// names would run together, as in store_currency_code$device_language$. No space stands at either
// end, because the check adds the one that is needed.
constexpr std::string_view kCommonMembers =
    "version paid_ccy free_ccy paid_ccy_detail$ cc$ device_cc$ store_country_code$ store_currency_code$ "
    "device_language$ store_name$ app_name$ ts date play_days continuous_days interval_days local_ts total_time "
    "cleard_stage_day cleard_stage_night cleard_stage_jorvel vip";

// One row of the table: what a kind must look like once its sender has run on a blank record. Rows
// do not depend on each other, since the test empties the queues between them.
struct Kind {
  // The value of the kind's enumerator. It also decides which of the save's two queues the test
  // looks in, so a wrong number can fail the size check before the number itself is compared.
  int number;
  // Must be spelled exactly as the enumerator, since a posted record names its kind to the server
  // by this text and not by its number.
  std::string_view name;
  std::function<void()> send;
  // Only the kind's own members, in the notation of Members and in their queued order. Empty for a
  // kind that has none, such as dau, and then no space is put before the common ones.
  std::string members;
};

// Turns a sender into a call without arguments. The {} takes its type from the sender's parameter,
// so one template serves senders with different record types, and std::function gives the results
// one type for the table. The call goes through a plain function pointer, which carries no default
// arguments, so it fits a sender that takes exactly a record and a flag. Another shape needs a
// lambda that calls the sender by name, the form that the row for backup_select has.
std::function<void()> Blank(auto producer) {
  return [producer] { producer({}, false); };
}

// Numbers run from 0 to 80 without 45 and 49, which makes 79 rows; a new kind needs a row here, or
// the count at the end of the test fails. One name can differ in type between kinds: stage_id is a
// text in puzzle_starts but an integer in currency_spends, currency_charges, point_gets_carnival
// and campnotice_dialog. Order differs too: currency_spends has prev_free_ccy before
// prev_paid_ccy, and currency_charges the other way round. Building the table only stores the
// senders; none runs before the test calls it.
const std::vector<Kind> kKinds = {
    {0, "installs", Blank(Manager::Send_installs), "step"},
    {1, "tutorials", Blank(Manager::Send_tutorials), "step total_count place stage_type ev_id stage_id$ skip"},
    {2, "play_sessions", Blank(Manager::Send_play_sessions),
     "start_time end_time stars load_time map_time puzzle_time"},
    {3, "device", Blank(Manager::Send_device), "device_name$ os$ internet_connection"},
    {4, "login_bonuses", Blank(Manager::Send_login_bonuses),
     "login_bonus_id item_id item_id1 item_num num_before num_after login_type$ bonus_no is_omit_results"},
    {5, "ad_todo", Blank(Manager::Send_ad_todo), "total_count map_id stage_type ev_id"},
    {6, "full_todo", Blank(Manager::Send_full_todo),
     "todo_type map_id m_ev_id todo_id created_date time_elapsed full_num line_num stage_type ev_id stage_id$"},
    {7, "split_todo", Blank(Manager::Send_split_todo), "todo_type num den m_ev_id todo_id created_date time_elapsed"},
    {8, "clear_todo", Blank(Manager::Send_clear_todo),
     "todo_type map_id m_ev_id todo_id time_elapsed clear_num stage_type ev_id stage_id$"},
    {9, "trunk_open", Blank(Manager::Send_trunk_open),
     "type reward_id count_nomal count_jorvel count_alt icon_gets_num icon_gets_den stage_type ev_id stage_id$"},
    {10, "souvenir_open", Blank(Manager::Send_souvenir_open),
     "souvenir_id reward_id get_time take_time num_before num_after"},
    {11, "currency_spends", Blank(Manager::Send_currency_spends),
     "spend_type related_id num cost. cost_detail$ spend_free_ccy spend_paid_ccy stage_type ev_id stage_id "
     "prev_free_ccy prev_paid_ccy charge_rank arppu_rank charge_value."},
    {12, "currency_charges", Blank(Manager::Send_currency_charges),
     "product_id$ cost_doll. cost. currency_code$ charge_free_ccy charge_paid_ccy list_type stage_type charge_type"
     " ev_id stage_id prev_paid_ccy prev_free_ccy charge_rank arppu_rank charge_value. order_id$"},
    {13, "ad_night", Blank(Manager::Send_ad_night),
     "total_count day_id night_id misshon_rem misshon_cleared daymap_cleared daystars_rem daystars_got"},
    {14, "ad_jorvel", Blank(Manager::Send_ad_jorvel),
     "total_count allmisshon_cleared allstars_got icon_rem total_trunk_count"},
    {15, "puzzle_starts", Blank(Manager::Send_puzzle_starts),
     "play_id$ stage_type ev_id stage_id$ stamina_effect_type advert_bonus booster_effect_type camp_category$ "
     "after_stamina cost_stamina"},
    {16, "puzzle_finishes", Blank(Manager::Send_puzzle_finishes),
     "play_id$ stage_type ev_id stage_id$ result use_booster$ bonus_skip count_next camp_category$ score stars "
     "moves play_time max_stars drops_num continue_cnt stamina total_play_cnt stats_play_cnt stats_lose_cnt seed "
     "buff$ act$"},
    {17, "puzzle_starts_r", Blank(Manager::Send_puzzle_starts_r),
     "play_id$ stage_type ev_id stage_id$ stage_num icon_rem play_alt stamina_effect_type advert_bonus "
     "booster_effect_type camp_category$ after_stamina cost_stamina rank rank_stars ranking_id rank_total_play "
     "rank_total_join"},
    {18, "puzzle_finishes_r", Blank(Manager::Send_puzzle_finishes_r),
     "play_id$ stage_type ev_id stage_id$ stage_num result use_booster$ bonus_skip count_next camp_category$ score"
     " stars moves play_time max_stars drops_num continue_cnt stamina total_play_cnt stats_play_cnt stats_lose_cnt"
     " seed buff$ rank rank_stars ranking_id rank_total_play rank_total_join act$"},
    {19, "puzzle_starts_ev", Blank(Manager::Send_puzzle_starts_ev),
     "play_id$ stage_type ev_id stage_id$ stamina_effect_type advert_bonus booster_effect_type camp_category$ "
     "after_stamina cost_stamina"},
    {20, "puzzle_finishes_ev", Blank(Manager::Send_puzzle_finishes_ev),
     "play_id$ stage_type ev_id stage_id$ result use_booster$ bonus_skip count_next camp_category$ score stars "
     "moves play_time max_stars drops_num continue_cnt stamina total_play_cnt stats_play_cnt stats_lose_cnt seed "
     "buff$ act$"},
    {21, "continues", Blank(Manager::Send_continues),
     "play_id$ stage_type ev_id stage_id$ advert_bonus booster_effect_type camp_category$ continue_cnt "
     "total_continue_cnt"},
    {22, "use_boosters", Blank(Manager::Send_use_boosters),
     "play_id$ item_id stage_type ev_id stage_id$ advert_bonus booster_effect_type camp_category$ use_moves "
     "use_time use_booster"},
    {23, "change_profiles", Blank(Manager::Send_change_profiles),
     "before_name$ after_name$ before_icon_id after_icon_id before_partner_id after_partner_id"},
    {24, "sns_posts", Blank(Manager::Send_sns_posts), "type place stage_type ev_id stage_id$"},
    {25, "comeback_users", Blank(Manager::Send_comeback_users), "type action_date segment last_date"},
    {26, "new_users", Blank(Manager::Send_new_users), ""},
    {27, "restores", Blank(Manager::Send_restores),
     "_from_support_id$ from_app_name$ _to_support_id$ to_app_name$ restore_code$"},
    {28, "advert_offers", Blank(Manager::Send_advert_offers), "media ad_play place type stage_type ev_id stage_id$"},
    {29, "advert_watches", Blank(Manager::Send_advert_watches),
     "watch watch_count media play_id$ stage_type ev_id stage_id$ booster_effect_type camp_category$ place "
     "today_ply type kind amount started stars charge_rank charge_value."},
    {30, "photo_mode", Blank(Manager::Send_photo_mode),
     "count map_id stage_type save_type flame film_used num_before num_after hidden_id hap_id$ hap_par hap_oc"},
    {31, "charge_vip", Blank(Manager::Send_charge_vip),
     "charge_type count con_count max_count charge_rank charge_value. started"},
    {32, "mail_send", Blank(Manager::Send_mail_send), "ad friends _friend_id$"},
    {33, "mail_lost", Blank(Manager::Send_mail_lost), "item_id amount got_time. _friend_id$"},
    {34, "friend_req", Blank(Manager::Send_friend_req), "type friends _friend_id$"},
    {35, "friend_app", Blank(Manager::Send_friend_app), "_friend_id$ type friends_before friends_after"},
    {36, "offer_dialog", Blank(Manager::Send_offer_dialog),
     "offer_id result play_id$ place stage_type ev_id stage_id$ booster_effect_type camp_category$ started stars "
     "charge_rank charge_value. arppu_rank"},
    {37, "ar_load", Blank(Manager::Send_ar_load), "name type type_count type_ss type_sns"},
    {38, "start_up", Blank(Manager::Send_start_up), "type notification_id"},
    {39, "reward_gets_carnival", Blank(Manager::Send_reward_gets_carnival),
     "type reward_id point_mine point_friend friends pc_ev_id$ ev_id total_play"},
    {40, "point_gets_carnival", Blank(Manager::Send_point_gets_carnival),
     "type points_get points_get_box points_get_1st points_get_up points_before points_after _friend_id$ pc_ev_id$"
     " ev_id stage_type stage_id bonus_chance. bonus_1st. point_up."},
    {41, "jorvel_ranking", Blank(Manager::Send_jorvel_ranking),
     "rank rank_stars ranking_id rank_total_play rank_total_join"},
    {42, "age_dialog", Blank(Manager::Send_age_dialog), "month_purchase iapid$ age_segment result age_change count"},
    {43, "limit_charges", Blank(Manager::Send_limit_charges), "age_segment iapid$ month_purchase"},
    {44, "souvenir_gets", Blank(Manager::Send_souvenir_gets),
     "souvenir_id num_before num_after stage_type ev_id stage_id$"},
    {46, "star_gets", Blank(Manager::Send_star_gets),
     "type item_num num_before num_after source source_id1$ source_id2 stage_type ev_id stage_id$"},
    {47, "star_uses", Blank(Manager::Send_star_uses),
     "type item_num num_before num_after source source_id1$ stage_type ev_id stage_id$"},
    {48, "dau", Blank(Manager::Send_dau), ""},
    {50, "item_get_boosters", Blank(Manager::Send_item_get_boosters),
     "item_id item_num num_before num_after source source_id1$ source_id2 get_id stage_type ev_id stage_id$"},
    {51, "item_get_coins", Blank(Manager::Send_item_get_coins),
     "item_id item_num num_before num_after source source_id1$ source_id2 get_id stage_type ev_id stage_id$"},
    {52, "item_get_hearts", Blank(Manager::Send_item_get_hearts),
     "item_id item_num num_before num_after source source_id1$ source_id2 get_id stage_type ev_id stage_id$"},
    {53, "item_get_others", Blank(Manager::Send_item_get_others),
     "item_id item_num num_before num_after source source_id1$ source_id2 get_id stage_type ev_id stage_id$"},
    {54, "item_use_boosters", Blank(Manager::Send_item_use_boosters),
     "item_id item_num num_before num_after source source_id1$ get_id stage_type ev_id stage_id$ rem_time"},
    {55, "item_use_coins", Blank(Manager::Send_item_use_coins),
     "item_id item_num num_before num_after source source_id1$ get_id stage_type ev_id stage_id$ rem_time"},
    {56, "item_use_hearts", Blank(Manager::Send_item_use_hearts),
     "item_id item_num num_before num_after source source_id1$ get_id stage_type ev_id stage_id$ rem_time"},
    {57, "item_use_others", Blank(Manager::Send_item_use_others),
     "item_id item_num num_before num_after source source_id1$ get_id stage_type ev_id stage_id$ rem_time"},
    {58, "campnotice_dialog", Blank(Manager::Send_campnotice_dialog),
     "campnotice_id type detail ad stage_type ev_id stage_id"},
    {59, "deeplink", Blank(Manager::Send_deeplink), "schedule_id banner$ link$"},
    {60, "step_15", Blank(Manager::Send_step_15), "step"},
    {61, "ar_open", Blank(Manager::Send_ar_open),
     "place schedule_id$ total_count today_count stage_type ev_id stage_id$"},
    {62, "ar_menu", Blank(Manager::Send_ar_menu), "type type_total_count type_today_count"},
    {63, "ar_snap_step", Blank(Manager::Send_ar_snap_step), "step type_total_count type_today_count"},
    {64, "ar_snap_finish", Blank(Manager::Send_ar_snap_finish), "camera partner$ flame$ stamp$ save_type"},
    {65, "download_start", Blank(Manager::Send_download_start),
     "load_id type size device_name$ os$ internet_connection"},
    {66, "download_error", Blank(Manager::Send_download_error),
     "load_id type size error_count progress. device_name$ os$ internet_connection"},
    {67, "download_finish", Blank(Manager::Send_download_finish),
     "load_id type size error_count time start_time end_time device_name$ os$ internet_connection"},
    {68, "load_map_start", Blank(Manager::Send_load_map_start), "load_id device_name$ os$ stage_type ev_id stage_id$"},
    {69, "load_map_finish", Blank(Manager::Send_load_map_finish),
     "load_id time start_time end_time device_name$ os$ stage_type ev_id stage_id$"},
    {70, "load_puzzle_start", Blank(Manager::Send_load_puzzle_start),
     "load_id device_name$ os$ stage_type ev_id stage_id$"},
    {71, "load_puzzle_finish", Blank(Manager::Send_load_puzzle_finish),
     "load_id time start_time end_time device_name$ os$ stage_type ev_id stage_id$"},
    {72, "support_data", Blank(Manager::Send_support_data),
     "receive_step item_id num city_id stage_order_id time_zone"},
    {73, "step_6", Blank(Manager::Send_step_6), "step"},
    {74, "item_get_infiniteheart", Blank(Manager::Send_item_get_infiniteheart),
     "item_id item_num num_before num_after source source_id1$ source_id2 get_id stage_type ev_id stage_id$"},
    {75, "item_end_infiniteheart", Blank(Manager::Send_item_end_infiniteheart), "stage_type ev_id stage_id$"},
    {76, "backup_pop", Blank(Manager::Send_backup_pop), "reason$"},
    {77, "backup_select", [] { Manager::Send_backup_select({}, false); },
     "play_time name$ coins partners stage_type city _support_id$ restore_code$ day night jorvel reason$"},
    {78, "enter", Blank(Manager::Send_enter),
     "enter type place offer_id schedule_id total_count charge_rank arppu_rank stage_type ev_id stage_id$"},
    {79, "step_new", Blank(Manager::Send_step_new), "step place stage_type ev_id stage_id$"},
    {80, "point_up", Blank(Manager::Send_point_up),
     "result points_get_before points_get_after points_get_box points_get_1st bonus_chance. bonus_1st. point_up. "
     "play_id$ stage_type ev_id stage_id$ pc_ev_id$ booster_effect_type camp_category$ charge_rank charge_value. "
     "arppu_rank"},
};

using ActionLogKindsTest = GameTest;

// Sends each kind of the table once and checks where the record landed, its number, its name and
// its whole member list. The lists are compared as complete texts, so a member added, dropped,
// renamed, moved or changed from integer to real fails its row.
TEST_F(ActionLogKindsTest, EachProducerQueuesItsKindWithItsMembers) {
  // The kinds that go to the queue from which nothing is pushed out: installs, currency_spends,
  // currency_charges, charge_vip, dau, support_data and step_new. The other kinds are expected in
  // the ordinary queue, whose oldest records give way when it is full. A kind that changes queues
  // must be changed here too.
  const std::set certain{0, 11, 12, 31, 48, 72, 79};
  Data::User::ActiionLogSaves& saves = *save().mActionLogSaves;
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    // Empties both queues, so that the size check below can ask for exactly one record and the
    // first one is the one just sent. It must come before the send, not after it.
    saves.InitWork();
    kind.send();

    const auto& queue = certain.contains(kind.number) ? saves.mActionLogCertaintySendList : saves.mActionLogList;
    // Ends the test at the first kind with another count, because the lines below read the first
    // element, which an empty queue does not have. A record that went to the wrong queue shows up
    // here as a size of 0.
    ASSERT_EQ(queue.size(), 1);
    EXPECT_EQ(static_cast<int>(queue[0]->kind), kind.number);
    EXPECT_EQ(EnumName(queue[0]->kind), kind.name);
    // Puts the expected text together: for installs it is "step", a space and the common members;
    // for new_users, whose own list is empty, it is the common members alone, since a leading
    // space would spoil the match.
    EXPECT_EQ(Members(queue[0]->log),
              fmt::format("{}{}{}", kind.members, kind.members.empty() ? "" : " ", kCommonMembers));
  }
  // All but the next test's.
  EXPECT_EQ(kKinds.size() + 1, EnumMembers<Define::ActionLog::KIND>().size());
}

// This record is made directly and turned into a value, so neither a sender nor a queue takes
// part, and its list is written out in full. It ends with 10 of the 22 common members and lacks
// the others, such as the coins, the play days, the total time and the cleared stages.
TEST_F(ActionLogKindsTest, TheMembershipStateEndsWithTheServersMembers) {
  EXPECT_EQ(Members(ToValue(ActionLog::ActionLog_vip_state())),
            "charge_type product_id$ order_id$ cost_doll. cost. currency_code$ count con_count max_count started "
            "version cc$ device_cc$ store_country_code$ store_currency_code$ device_language$ store_name$ app_name$ "
            "ts date");
}

}  // namespace
}  // namespace jorvel
