// The numbers by which the code and the tables name shop rows, offers and puzzle assists.
#pragma once

#include <cstdint>

namespace jorvel::Define {

namespace ShopItem {

// A name without a number takes the one above it plus one. A name put into the middle of a run
// therefore shifts those below it, up to the next written number, and a table that holds the old
// numbers would then name other rows.
enum class ID : int32_t {
  MissileBomb = 1,
  FennickDouble,
  RirivoBall,
  ScoreUp,
  FennickCharge,
  MovePlus,
  PointCrush,
  SideCrush,
  FallCrush,
  ColorCrush,
  Shuffle,
  AllCrush,

  Film = 100,

  DoubleChance1_MB = 200,
  DoubleChance1_W,
  DoubleChance1_M,
  DoubleChance2_MB_W,
  DoubleChance2_MB_M,
  DoubleChance2_W_M,
  DoubleChance3,

  Continue = 900,
  Continue2,
  Continue3,
  Continue4,
  Continue5,
  Continue6,
  Continue7,
  Continue8,
  Continue9,
  Continue10,
  ContinueVip,
  ContinueDiscount,
  ContinueTutrorial = 920,

  Heart = 1000,
  AdHeart = 1050,
  OfferHeartSingle = 1060,
  OfferHeartBargain,

  InfinityHeart15 = 1100,
  InfinityHeart30,
  InfinityHeart60,
  InfinityHeart1440,
  // The numbers do not rise with the names: InfinityHeart1440 is 1103 and this one is 1104.
  InfinityHeart120,
  InfinityHeart360,
  InfinityHeart720,

  AdPresent = 1500,
  AdBeforePuzzle = 1510,
  AdRewardCoinDoubleUp = 1520,
  AdPuzzleForce = 1530,

  OfferBestValue = 2000,
  GoodStart = 2003,
  CasualCoinPackA,
  CasualCoinPackB,
  PuzzleItemSet,
  MarvelousCoinPack,
  SpecialSale1,
  SpecialSale2,
  OfferPointCrush = 2500,
  DailyItemA = 2600,
  DailyItemB,
  DailyItemC,

  Partner = 3000,
  icon = 3200,
  flame = 3400,

  // From here to HeartSet50_sale the plain rows are even, and the `_sale` row of each is one
  // higher: HeartSet10 is 3612 and HeartSet10_sale is 3613. A single name put in between would
  // break the pairs below it.
  ItemSetMiniA_00 = 3600,
  ItemSetMiniA_sale_00,
  ItemSetMiniB_00,
  ItemSetMiniB_sale_00,
  ItemSetMiniA_01,
  ItemSetMiniA_sale_01,
  ItemSetMiniB_01,
  ItemSetMiniB_sale_01,
  SituationSetA,
  SituationSetA_sale,
  SituationSetB,
  SituationSetB_sale,
  HeartSet10,
  HeartSet10_sale,
  HeartSet20,
  HeartSet20_sale,
  HeartSet30,
  HeartSet30_sale,
  HeartSet40,
  HeartSet40_sale,
  HeartSet50,
  HeartSet50_sale,

  QZ_Pack = 3800,

  Coin1 = 4000,
  Coin2,
  Coin3,
  Coin4,
  Coin5,
  Coin6,
  CoinSet1 = 4100,
  CoinSet2,
  CoinSet3,
  CoinSet4,
  CoinSet5,

  Vip = 5000,

  ExpansionAlbum_0 = 6000,
  ExpansionAlbum_1,
  ExpansionAlbum_2,
  ExpansionAlbum_3,
  ExpansionAlbum_4,
  ExpansionAlbum_5,
  ExpansionAlbum_6,
  ExpansionAlbum_7,

  DecorationPack = 7000,

  OrvoEngine1_1 = 8001,
  OrvoEngine1_2,
  OrvoEngine1_3,
  OrvoEngine1_4,
  OrvoEngine1_5,

  PCPointUpChance_1 = 9000,
  PCPointUpChance_2,

  DummyStepUp_1 = 90000,
  DummyStepUp_2,
  DummyStepUp_3,
  DummyExplorersPack = 90010,
  DummyBargainPack_1 = 90020,
  DummyBargainPack_2,
  DummyBargainPack_3,
  DummyBargainPack_4,
  DummyBargainPack_5,
  DummyStagePack = 90030,
  DummyUnlimitedHeartPack = 90040,
};

// A parameter that takes a shop row by its name, or by the plain number that a table holds.
struct AnyID {
  // Both constructors are implicit, so a call may pass `row.id` or an `ID` as it stands. The
  // number is not checked here; `ShopManager::FindRow` gives null for one that has no row.
  constexpr AnyID(int32_t id) : number(id) {}
  constexpr AnyID(ID id) : number(static_cast<int32_t>(id)) {}

  // Lets `row.id == ShopId(ID::Vip)` compare plain integers, which an enum class does not allow by
  // itself.
  constexpr operator int32_t() const { return number; }

  int32_t number;
};

// A row's `costtype`. Any other costs nothing.
inline constexpr int kCostMoney = 0;
inline constexpr int kCostCoins = 1;

// Where a purchase was made, as the action log knows it.
inline constexpr int kSpendInPuzzle = 1;
inline constexpr int kSpendOnLives = 4;
inline constexpr int kSpendOnFilm = 5;
inline constexpr int kSpendOnOffer = 7;
inline constexpr int kSpendInShop = 18;
inline constexpr int kSpendOnEventPoints = 21;

}  // namespace ShopItem

namespace Sale {

// Offer ids are numbered apart from the shop rows: 3 is an offer here, but RirivoBall as a row.
inline constexpr int OFFERHEARTSINGLE_OFFERID = 3;
inline constexpr int OFFERHEART_OFFERID = 4;

}  // namespace Sale

namespace OrvoEngine {
enum class Kind : int32_t { None, NO01_PO_RATIO, Max };
}

}  // namespace jorvel::Define
