// Records of how the player answers video ads, sale offers, notices and the shop.
#pragma once

#include "game/actionlog/records/groups.h"

namespace jorvel::ActionLog {

enum class ShopEntrance : int64_t {
  Other,
  CityButton,
  DailySale,
  Offer,
  LivesPopup,
  ContinuePopup,
  BoosterBeforePlay,
  BoosterInPlay,
  FilmPopup,
  Notice,
  CityBuyCoin,
};

struct ActionLog_advert_offers {
  int64_t media = 0;    // The ad network.
  int64_t ad_play = 0;  // 1 accepted, 0 declined.
  int64_t place = 0;    // 1 the city, 2 before a play, 3 after it.
  int64_t type = 0;     // 1 or 6 a life, 2 a bonus before the play, 3 double coins, 4 a present, 5 between stages.
  StageGroup stage;

  static void Describe(MapFields<ActionLog_advert_offers>& f);
};

struct ActionLog_advert_watches {
  int64_t watch = 0;  // 0 declined, 1 rewarded, 2 broken off.
  int64_t watch_count = 0;
  int64_t media = 0;
  NullableString play_id = Current::PlayID();
  StageGroup stage;
  int64_t booster_effect_type = Current::BoostRushWinCount();
  NullableString camp_category = Current::CampCategories();
  int64_t place = 0;
  int64_t today_ply = 0;
  int64_t type = 0;
  int64_t kind = 0;  // The reward's item.
  int64_t amount = 0;
  int64_t started = Current::Started();
  int64_t stars = Current::TotalStars();
  int64_t charge_rank = Current::ChargeRank();
  double charge_value = Current::ChargeValue();

  static void Describe(MapFields<ActionLog_advert_watches>& f);
};

struct ActionLog_offer_dialog {
  int64_t offer_id = 0;
  int64_t result = 0;  // 1 bought.
  NullableString play_id = Current::PlayID();
  int64_t place = 0;  // 1 the puzzle, 2 the city.
  StageGroup stage;
  int64_t booster_effect_type = Current::BoostRushWinCount();
  NullableString camp_category = Current::CampCategories();
  int64_t started = Current::Started();
  int64_t stars = Current::TotalStars();
  int64_t charge_rank = Current::ChargeRank();
  double charge_value = Current::ChargeValue();
  int64_t arppu_rank = Current::ArppuRank();

  static void Describe(MapFields<ActionLog_offer_dialog>& f);
};

// The shop was opened.
struct ActionLog_enter {
  int64_t enter = 1;
  ShopEntrance type{};
  int64_t place = 0;  // 1 the city, 2 the puzzle.
  int64_t offer_id = 0;
  int64_t schedule_id = 0;
  int64_t total_count = 0;
  int64_t charge_rank = Current::ChargeRank();
  int64_t arppu_rank = Current::ArppuRank();
  StageGroup stage;

  static void Describe(MapFields<ActionLog_enter>& f);
};

struct ActionLog_campnotice_dialog {
  int64_t campnotice_id = 0;
  int64_t type = 0;
  int64_t detail = 0;  // 1 when the campaign has a page.
  int64_t ad = 0;      // The player's choice.
  int64_t stage_type = Current::StageType();
  int64_t ev_id = 0;
  int64_t stage_id = Current::StageID();

  static void Describe(MapFields<ActionLog_campnotice_dialog>& f);
};

struct ActionLog_deeplink {
  int64_t schedule_id = 0;
  NullableString banner;
  NullableString link;

  static void Describe(MapFields<ActionLog_deeplink>& f);
};

}  // namespace jorvel::ActionLog
