/*
 * Holds the core of the inventory record: a new player's belongings, reading and writing, the
 * granting of items and the draws from boxes. Counts go through `GetItemNum` and
 * `PutItemInventry`, which hide that the coin balances live in fields of their own while in
 * memory. `AddItem` sends each grant to the method for its kind, since some kinds need more than a
 * count: a deadline, an event or a limit of one.
 */
#include "game/save/items/item.h"

#include "engine/scene/random.h"
#include "game/core/time/date_time_util.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/save/record_helpers.h"
#include "game/shop/item_helper.h"

namespace jorvel::Data::User {
namespace {

using Define::Item::AnyId;
using Define::Item::Id;

constexpr int kStartingFilm = 5;
constexpr int kStartingIcons = 10;

// Unlike `ItemHelper`'s tests, the record takes the end marker for one of the range.
bool IsFromTo(AnyId item, Id first, Id last) { return item.id() >= first && item.id() <= last; }

template <class Table>
std::vector<int> ItemsOfBox(const std::shared_ptr<Table>& table, int box) {
  // A null table gives no ids, so the counts made from it are 0 and a draw gives 0.
  std::vector<int> ids;
  if (!table) return ids;
  for (const auto& [key, row] : table->datas) {
    if (row.boxgachaid == box) ids.push_back(row.id);
  }
  return ids;
}

int DrawOne(const std::vector<int>& ids) {
  return ids.empty() ? 0 : ids[EngineRandom::Range(0, static_cast<int>(ids.size()))];
}

}  // namespace

Item::Item() {
  AddFilm(kStartingFilm);
  AddPartner(Id::Partner);
  // The icons have consecutive ids: offsets 0 to 9 from the first.
  for (int index = 0; index < kStartingIcons; ++index) AddPlayerIcon(AnyId(Id::PlayerIcon) + index);
  AddPhotoFrame(Id::Photoframe);
}

Bytes Item::Serialize(Item& items) {
  // The record is not const here: it is stamped with the time, and `StoreCoins` changes its map
  // before the write.
  items.mSaveTimeStamp = DateTimeUtil::Now();
  return ToLz4MessagePack(items);
}

Item Item::Deserialize(ByteSpan bytes) {
  Item items = FromLz4MessagePack<Item>(bytes);
  // Trimmed at each load, so that the history does not grow from save to save.
  items.DeleteOldDeadlineItemRecord();
  return items;
}

void Item::Describe(MapFields<Item>& f) {
  f.NeverBlank();
  // The quoted names are those of the saved record. Renaming a member must leave its string alone,
  // odd spelling included.
  f("mIsInfinityLifeState", &Item::mIsInfinityLifeState);
  f("version", &Item::version);
  f("mSaveTimeStamp", &Item::mSaveTimeStamp);
  f("MaxNormalLifeCount", &Item::MaxNormalLifeCount);
  f("MaxExtendLifeCount", &Item::MaxExtendLifeCount);
  f("NormalLifeCount", &Item::NormalLifeCount);
  f("ExtendLifeCount", &Item::ExtendLifeCount);
  f("OldestLifeUseTime", &Item::OldestLifeUseTime);
  f("mItemInventry", &Item::mItemInventry);
  f("mInfilintyLifeExpireDate", &Item::mInfilintyLifeExpireDate);
  f("mInfilintyLifeReminingPlayTime", &Item::mInfilintyLifeReminingPlayTime);
  f("mPaidCoinList", &Item::mPaidCoinList);
  f("mItemDeadlineDict", &Item::mItemDeadlineDict);
  f("mDeadlineItemRecList", &Item::mDeadlineItemRecList);
  f("mLockSouvenirBoxList", &Item::mLockSouvenirBoxList);
  f("mItemGetTimeDict", &Item::mItemGetTimeDict);
  f.BeforeWrite(&Item::StoreCoins);
  f.AfterRead(&Item::FinishReading);
}

// Only here do the map's coin entries catch up with the fields. Between writes they may be out of
// date, so balances are read by `GetItemNum`, not from the map.
void Item::StoreCoins() {
  mItemInventry[AnyId(Id::PaidCoin)] = mPaidCoin;
  mItemInventry[AnyId(Id::FreeCoin)] = mFreeCoin;
}

void Item::FinishReading() {
  const int32_t* paid = mItemInventry.Find(AnyId(Id::PaidCoin));
  const int32_t* free = mItemInventry.Find(AnyId(Id::FreeCoin));
  // A record without both balances is refused, rather than read as that of a player with no coins.
  if (!paid || !free) throw ValueError("the inventory has no coin balances");
  mPaidCoin = *paid;
  mFreeCoin = *free;
  std::erase(mLockSouvenirBoxList, nullptr);
}

int Item::GetItemNum(AnyId item) const {
  if (item.id() == Id::PaidCoin) return mPaidCoin;
  if (item.id() == Id::FreeCoin) return mFreeCoin;
  return ValueOrDefault(mItemInventry, item);
}

// Replaces the count and announces nothing; callers such as `SetStar` raise the event themselves.
void Item::PutItemInventry(AnyId item, int count) {
  if (item.id() == Id::PaidCoin) {
    mPaidCoin = count;
  } else if (item.id() == Id::FreeCoin) {
    mFreeCoin = count;
  } else {
    mItemInventry[item] = count;
  }
}

// A negative count takes away. There is no floor at 0, so whoever takes checks first, as `UseFilm`
// does.
void Item::AddCount(AnyId item, int count) { PutItemInventry(item, SaturatedSum(GetItemNum(item), count)); }

// `getTime` matters only to boosters. Partners, icons and frames ignore `count`: a grant of 3 of
// one partner leaves a count of 1.
int Item::AddItem(AnyId item, int count, int64_t getTime) {
  if (ItemHelper::IsPartner(item)) {
    AddPartner(item);
  } else if (ItemHelper::IsPlayerIcon(item)) {
    AddPlayerIcon(item);
  } else if (ItemHelper::IsPhotoframe(item)) {
    AddPhotoFrame(item);
  } else if (item.IsIn(Id::FreeBoosterMissileBomb, Id::FreeBooster_Max)) {
    AddFreeBooster(item, count, ItemHelper::GetFreeItemDeadline(), getTime);
  } else if (Define::Item::ItemIdToBoosterIdTbl(item)) {
    // What gets here is stored without a deadline, so the time-limited range has to be tested
    // before it.
    AddPaidBooster(item, count, getTime);
  } else if (ItemHelper::IsInfinityHeart(item)) {
    AddInfinityLifeTime(GetInfinityLifeTime(item, count));
  } else {
    switch (item.id()) {
      // Paid coins that are given, as a server's mail may give them, were paid for by nobody: they are held at a
      // unit price of 0 beside those bought, which the shop adds with their price.
      case Id::PaidCoin: AddPaidCoin(count, 0); break;
      case Id::FreeCoin: AddFreeCoin(count); break;
      case Id::Life: AddLifeCount(count); break;
      // Through the setter and not `AddCount`, so that the listeners hear of it.
      case Id::Star: SetStar(SaturatedSum(Star(), count)); break;
      case Id::JorvelStar: SetJorvelStar(SaturatedSum(JorvelStar(), count)); break;
      default: AddCount(item, count);
    }
  }
  return GetItemNum(item);
}

void Item::Refresh() const {
  OnCoinChanged.Emit(Coin());
  OnStarChanged.Emit(Star());
  OnJorvelStarChanged.Emit(JorvelStar());
}

void Item::RemoveAllChangeAction() {
  OnCoinChanged.Clear();
  OnStarChanged.Clear();
  OnJorvelStarChanged.Clear();
}

void Item::SetStar(int count) {
  // Stored before it is announced, so a listener that asks for `Star` gets the new count.
  PutItemInventry(Id::Star, count);
  OnStarChanged.Emit(count);
}

void Item::SetJorvelStar(int count) {
  PutItemInventry(Id::JorvelStar, count);
  OnJorvelStarChanged.Emit(count);
}

void Item::UseFilm() {
  if (FilmCount() > 0) AddFilm(-1);
}

void Item::AddUnique(AnyId item, const Event<int>& onGet) {
  // Read before the write, after which every item would look owned and the event would never be
  // raised. A thing that is granted again stays at 1, silently.
  const bool owned = GetItemNum(item) > 0;
  PutItemInventry(item, 1);
  if (!owned) onGet.Emit(item);
}

void Item::AddPartner(AnyId item) {
  if (IsFromTo(item, Id::Partner, Id::Partner_Max)) AddUnique(item, OnGetPartner);
}

bool Item::HasPartner(AnyId item) const { return IsFromTo(item, Id::Partner, Id::Partner_Max) && GetItemNum(item) > 0; }

void Item::AddPlayerIcon(AnyId item) {
  if (IsFromTo(item, Id::PlayerIcon, Id::PlayerIcon_Max)) AddUnique(item, OnGetPlayerIcon);
}

bool Item::HasPlayerIcon(AnyId item) const {
  return IsFromTo(item, Id::PlayerIcon, Id::PlayerIcon_Max) && GetItemNum(item) > 0;
}

void Item::AddPhotoFrame(AnyId item) {
  if (IsFromTo(item, Id::Photoframe, Id::Photoframe_Max)) AddUnique(item, OnGetPhotoFrame);
}

bool Item::HasPhotoFrame(AnyId item) const {
  return IsFromTo(item, Id::Photoframe, Id::Photoframe_Max) && GetItemNum(item) > 0;
}

std::vector<int> Item::NotOwned(std::vector<int> ids) const {
  // The test covers all three collected kinds, so this serves boxes of icons and of frames alike.
  // It filters its own copy of the list.
  std::erase_if(ids, [this](int id) { return CheckHaveUniqueItem(id); });
  return ids;
}

// Since owned icons are left out, a box runs dry: with 9 of its 10 icons owned it gives the tenth,
// and after that is granted, 0. Two draws with no grant between them may give the same id.
int Item::BoxGachzAdidevPlayerIcon(AnyId box) const {
  return DrawOne(NotOwned(ItemsOfBox(Masters().mPlayerIconDatas, box)));
}

int Item::BoxGachaPhotoframe(AnyId box) const { return DrawOne(NotOwned(ItemsOfBox(Masters().mPhotoFrameDatas, box))); }

int Item::BoxGachzAdidevPlayerIconRemainNum(AnyId box) const {
  return static_cast<int>(NotOwned(ItemsOfBox(Masters().mPlayerIconDatas, box)).size());
}

int Item::BoxGachzAdidevPlayerIconNum(AnyId box) const {
  // With 10 icons in the box and 4 not owned, this gives 6.
  return BoxGachzAdidevPlayerIconNumMAX(box) - BoxGachzAdidevPlayerIconRemainNum(box);
}

int Item::BoxGachzAdidevPlayerIconNumMAX(AnyId box) const {
  return static_cast<int>(ItemsOfBox(Masters().mPlayerIconDatas, box).size());
}

}  // namespace jorvel::Data::User
