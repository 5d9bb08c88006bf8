// Everything that the player owns: coins, stars, lives, boosters, collected things and souvenir boxes.
// Times held as integers are Unix seconds. Whoever changes the record asks for the save.
#pragma once

#include <limits>

#include "engine/async/event.h"
#include "game/master/shop/reward_datas.h"
#include "game/save/items/item_entries.h"
#include "game/shop/item_ids.h"

namespace jorvel::Data::User {

class Item {
 public:
  using AnyId = Define::Item::AnyId;
  using BoosterId = Define::Item::BoosterId;
  using Id = Define::Item::Id;
  using CoinConsumeInfo = User::CoinConsumeInfo;
  using DeadlineItemRecord = User::DeadlineItemRecord;
  using LockSourvenirBox = User::LockSourvenirBox;
  using PaidCoinInfo = User::PaidCoinInfo;

  // How much of a booster's lifetime is left: TIMER1 is the last third.
  enum class BOOSTER_TIMER_DISPLAY { NONE, TIMER1, TIMER2, TIMER_FULL };

  struct OpenedSouvenirBox {
    RootBoxDatas::RootBoxData box;
    std::vector<int> itemIds;
    std::vector<int> counts;
  };

  static constexpr int LifeRecoverSec = 600;
  static constexpr int64_t kNoDeadline = std::numeric_limits<int64_t>::max();
  static constexpr size_t mGetTimeMaxNum = 50;

  // With a new player's film, partner, icons and frame.
  Item();

  static Bytes Serialize(Item& items);
  static Item Deserialize(ByteSpan bytes);
  static void Describe(MapFields<Item>& f);

  int GetItemNum(AnyId item) const;
  // Grants any item but paid coins, in the way of its kind, and gives its count afterwards.
  int AddItem(AnyId item, int count, int64_t getTime);

  // Announces the coins and both kinds of star as they are.
  void Refresh() const;
  // Drops the listeners to those three.
  void RemoveAllChangeAction();

  // Coins, stars and film.

  int Coin() const;
  int PaidCoin() const { return mPaidCoin; }
  int FreeCoin() const { return mFreeCoin; }
  void AddFreeCoin(int count);
  // `price` is for them all, in dollars.
  void AddPaidCoin(int count, float price);
  // Free coins go first, then the oldest paid ones. The caller has checked that there are enough.
  CoinConsumeInfo SubCoin(int count);
  // The paid coins by unit price: [{"cost":0.500000,"value":100}].
  std::string GetPaidCoinDetail() const;

  int Star() const { return GetItemNum(Id::Star); }
  void SetStar(int count);
  int JorvelStar() const { return GetItemNum(Id::JorvelStar); }
  void SetJorvelStar(int count);

  int FilmCount() const { return GetItemNum(Id::Film); }
  int TotalFilmCount() const { return FilmCount(); }
  void AddFilm(int count) { AddCount(Id::Film, count); }
  void UseFilm();

  // Collected things. An id of another kind is ignored.

  void AddPartner(AnyId item);
  void AddPlayerIcon(AnyId item);
  void AddPhotoFrame(AnyId item);
  bool HasPartner(AnyId item) const;
  bool HasPlayerIcon(AnyId item) const;
  bool HasPhotoFrame(AnyId item) const;
  bool CheckHaveUniqueItem(AnyId item) const { return HasPartner(item) || HasPlayerIcon(item) || HasPhotoFrame(item); }

  // These draw one of the box's items that is not owned, or give 0. They grant nothing.
  int BoxGachzAdidevPlayerIcon(AnyId box) const;
  int BoxGachaPhotoframe(AnyId box) const;
  // Of a box's icons: those not owned, those owned, and all.
  int BoxGachzAdidevPlayerIconRemainNum(AnyId box) const;
  int BoxGachzAdidevPlayerIconNum(AnyId box) const;
  int BoxGachzAdidevPlayerIconNumMAX(AnyId box) const;

  // Lives. Normal ones recover up to their cap; what is granted beyond it is kept as extended lives.

  int LifeCount() const;
  bool IsNormalLifeFull() const { return NormalLifeCount >= MaxNormalLifeCount; }
  void AddLifeCount(int count);
  // Extended lives go first. True when they were enough.
  bool SubLifeCount(int count);
  // Until the next life, from 0 to a whole wait whatever the clock did.
  int64_t GetLifeRecoverSec() const;
  // The Unix epoch while the lives are full.
  DateTime GetFullRecoverDateTime() const;
  // Gives back the lives that are due, and then saves.
  void UpdateLifeCount();

  // Infinite life ends by the clock or by the time played, whichever is first, so that setting the clock back gains
  // nothing.

  void AddInfinityLifeTime(int64_t seconds);
  int64_t GetInfinityLifeRemineSec() const;
  bool IsInfinityLifeEnable() const { return GetInfinityLifeRemineSec() > 0; }
  // Counts the seconds played since the last call, which pass only while the game runs, and keeps the clock's end
  // within a minute of the play time.
  void UpdateInfinityLifeReminingPlayTime(double playedSeconds);
  // Brings the play time left up to the game's unscaled time, which passes only in the frames stepped, also those
  // stepped all at once after a rest: what a count in each frame would have left. Before a grant, and a save.
  void CountInfinityLifePlayTime();
  // The seconds that so many of the item grant.
  static int64_t GetInfinityLifeTime(AnyId item, int count);

  // Boosters. Each kind has three stocks, which `GetItemNum` counts singly.

  int GetBooster(BoosterId kind) const;
  int MissileBomb() const { return GetBooster(BoosterId::BoosterMissileBomb); }
  int FennickDouble() const { return GetBooster(BoosterId::BoosterFennickDouble); }
  int RirivoBall() const { return GetBooster(BoosterId::BoosterRirivoBall); }
  int ScoreUp() const { return GetBooster(BoosterId::BoosterScoreUp); }
  int FennickCharge() const { return GetBooster(BoosterId::BoosterFennickCharge); }
  int MovePlus() const { return GetBooster(BoosterId::BoosterMovePlus); }
  int PointCrush() const { return GetBooster(BoosterId::BoosterPointCrush); }
  int SideCrush() const { return GetBooster(BoosterId::BoosterSideCrush); }
  int FallCrush() const { return GetBooster(BoosterId::BoosterFallCrush); }
  int ColorCrush() const { return GetBooster(BoosterId::BoosterColorCrush); }
  int Shuffle() const { return GetBooster(BoosterId::BoosterShuffle); }
  int AllCrush() const { return GetBooster(BoosterId::BoosterAllCrush); }
  // The stock that would be spent next; the paid one when there is none.
  Id GetBoosterItemId(BoosterId kind) const;
  Id GetItemIdfromBoosterId(BoosterId kind) const { return GetBoosterItemId(kind); }
  // Any time-limited one.
  bool CheckHaveFreeBooster() const;

  void AddPaidBooster(AnyId item, int count, int64_t getTime);
  void AddFreeUnlimitedBooster(AnyId item, int count, int64_t getTime) { AddPaidBooster(item, count, getTime); }
  void AddFreeBooster(AnyId item, int count, int64_t deadline, int64_t getTime);
  // Gives the last stock that it took from. The caller has checked that there are enough.
  Id UseBooster(BoosterId kind, int count);
  // When the next `count` units were gained; 0 where that is not known.
  std::vector<int64_t> GetItemGetTime(AnyId item, int count) const;

  // Deadlines of time-limited boosters.

  // Or kNoDeadline. Without an item, over the kinds that the game hands out.
  int64_t GetEarliestItemDeadline(AnyId item) const;
  int64_t GetEarliestItemDeadline() const;
  std::vector<int64_t> GetDeadlineList(AnyId item) const;
  // These remove the units that are due, and tell how many they were.
  int CheckItemDeadline(AnyId item, int64_t time);
  int CheckItemDeadline(AnyId item, DateTime time);
  int CheckItemDeadline(AnyId item);
  OrderedMap<int32_t, int32_t> CheckAllItemDeadline();
  // Newest first.
  std::vector<DeadlineItemRecord>& GetDeadlineItemRecrd() { return mDeadlineItemRecList; }
  void DeleteOldDeadlineItemRecord();
  BOOSTER_TIMER_DISPLAY GetEarliestItemDeadlineIconTimerStatus(AnyId item) const;
  static BOOSTER_TIMER_DISPLAY GetItemDeadlineIconTimerStatus(int64_t deadline);
  OrderedSet<int64_t> GetBoosterLimitNotificationTimes() const;

  // Souvenir boxes.

  void AddLockSouvenirBox(int boxId);
  bool HasSouvenirBox() const { return !mLockSouvenirBoxList.empty(); }
  bool HasSouvenirBox(int boxId) const;
  // The first to open, or null.
  std::shared_ptr<LockSourvenirBox> GetNearSouvenirBox() const;
  // In the order given.
  const std::vector<std::shared_ptr<LockSourvenirBox>>& LockSouvenirBoxes() const { return mLockSouvenirBoxList; }
  int GetSouvenirBoxCount() const { return static_cast<int>(mLockSouvenirBoxList.size()); }
  int GetCanOpenSouvenirBoxCount() const;
  OrderedSet<int64_t> GetSouvenirBoxNotificationTimes() const;
  // Grants its rewards and removes it. Nothing for a box that is not held, still locked, or not in the table.
  std::optional<OpenedSouvenirBox> OpenLockSouvenirBox(std::shared_ptr<LockSourvenirBox> box);

  int32_t version = 0;
  DateTime mSaveTimeStamp;

  int32_t MaxNormalLifeCount = 5;
  int32_t MaxExtendLifeCount = std::numeric_limits<int32_t>::max();
  int32_t NormalLifeCount = 5;
  int32_t ExtendLifeCount = 0;
  // When the life that is now recovering began to.
  DateTime OldestLifeUseTime = DateTime::UnixEpoch();
  DateTime mInfilintyLifeExpireDate;
  double mInfilintyLifeReminingPlayTime = 0;
  // Infinite life was granted, and the player has not yet been told that it ended.
  bool mIsInfinityLifeState = false;

  // Not saved.
  DateTime LastPlayTime;
  // The unscaled time up to which the play time left is counted; none before its first count.
  std::optional<double> mInfinityLifeCountedTo;

  // With the new count.
  Event<int> OnCoinChanged;
  Event<int> OnStarChanged;
  Event<int> OnJorvelStarChanged;
  // With the id that is newly owned.
  Event<int> OnGetPartner;
  Event<int> OnGetPlayerIcon;
  Event<int> OnGetPhotoFrame;

 private:
  int64_t SecondsUntilNextLife() const;
  void PutItemInventry(AnyId item, int count);
  void AddCount(AnyId item, int count);
  void AddUnique(AnyId item, const Event<int>& onGet);
  std::vector<int> NotOwned(std::vector<int> ids) const;

  void AddItemDeadline(AnyId item, int count, int64_t deadline);
  void DeleteEarliestItemDeadline(AnyId item, int64_t date, int32_t reason);
  void AddItemGetTime(AnyId item, int count, int64_t getTime);
  void DeleteItemGetTime(AnyId item, int count);

  void TakeBoosters(Id stock, int count);
  void GrantSouvenir(const LockSourvenirBox& box, int itemId, int count, int64_t now);

  void StoreCoins();
  void FinishReading();

  // In the file, the two balances are entries of the inventory.
  int32_t mPaidCoin = 0;
  int32_t mFreeCoin = 0;
  OrderedMap<int32_t, int32_t> mItemInventry;
  // Oldest first.
  std::vector<PaidCoinInfo> mPaidCoinList;
  // By item, one time for each unit, earliest first.
  OrderedMap<int32_t, std::vector<int64_t>> mItemDeadlineDict;
  OrderedMap<int32_t, std::vector<int64_t>> mItemGetTimeDict;
  std::vector<DeadlineItemRecord> mDeadlineItemRecList;
  // In the order given. None is null.
  std::vector<std::shared_ptr<LockSourvenirBox>> mLockSouvenirBoxList;
};

}  // namespace jorvel::Data::User
