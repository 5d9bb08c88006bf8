/*
 * Logs purchases, coin spending, item use, stage plays, daily progress and partners won, and
 * answers questions about them over a number of days. New entries go to the back of capped logs;
 * purchases, coins and items also raise running totals, which outlast the entries that are trimmed
 * away. Questions about a span read a log from its newest end, while those about all time use the
 * totals where there are any. Both reading and trimming by age rely on the logs being in time
 * order.
 */
#include "game/save/commerce/act_record.h"

#include "engine/base/far_marks.h"
#include "engine/base/log.h"
#include "game/core/time/date_time_util.h"
#include "game/master/master_tables.h"
#include "game/master/shop/shop_item_datas.h"
#include "game/save/record_helpers.h"

namespace jorvel::Data::User {
namespace {

constexpr int kDaysPerMonth = 30;
constexpr int kCostsRealMoney = 0;

DateTime Today() { return DateTimeUtil::Now().date(); }

// The start of the window, in Unix seconds.
int64_t GetLogLimit(int days) {
  // A multiple of 30 is taken as whole calendar months, so 60 goes back two months from today.
  // Other numbers count today as the first day: 1 starts at today's midnight, and 7 starts six
  // days earlier.
  return (days % kDaysPerMonth == 0 ? Today().AddMonths(-days / kDaysPerMonth) : Today().AddDays(1 - days))
      .ToUnixSeconds();
}

int64_t TimeOf(const auto& entry) { return entry.mTime; }
// Progress entries have a day instead of `mTime`. This overload is preferred to the template for
// them, which lets `Window` serve every log.
int64_t TimeOf(const ActRecord::ProgressRec& entry) { return entry.mDay; }

// Newest first, up to the first entry that is too old.
template <class Entry>
std::vector<Entry> Window(const std::deque<Entry>& log, int days) {
  // All time has no window and gives an empty list, so callers with running totals must answer
  // that case themselves.
  if (days == ActRecord::kAllTime) return {};
  const int64_t limit = GetLogLimit(days);
  // The entries are copied, and one dated exactly at the limit is still included.
  return {log.rbegin(),
          std::find_if(log.rbegin(), log.rend(), [limit](const Entry& entry) { return TimeOf(entry) < limit; })};
}

// The entry's type is kept out of deduction, so that the log alone decides it and callers can pass
// a braced list.
template <class Entry>
void Append(std::deque<Entry>& log, size_t capacity, const std::type_identity_t<Entry>& entry) {
  log.push_back(entry);
  while (log.size() > capacity) log.pop_front();
}

// Stops at the first entry that is recent enough, so an older one behind it would stay.
template <class Entry>
void DropOlderThan(std::deque<Entry>& log, int days) {
  const int64_t limit = GetLogLimit(days);
  while (!log.empty() && log.front().mTime < limit) log.pop_front();
}

template <class Entry>
int CountOfProduct(const std::deque<Entry>& log, int shopId, int days) {
  return static_cast<int>(std::ranges::count(Window(log, days), shopId, &Entry::mShopId));
}

template <class Entry>
auto HighestPrice(const std::deque<Entry>& log, int days) {
  // The result has the price's own type, a float for purchases and an integer for coins. An empty
  // window gives 0.
  decltype(Entry::mPrice) highest = 0;
  for (const Entry& entry : Window(log, days)) highest = std::max(highest, entry.mPrice);
  return highest;
}

// With nothing to count the average is 0, which avoids a division by zero.
float Average(float total, int count) { return count == 0 ? 0 : total / static_cast<float>(count); }

void Tally(OrderedMap<int32_t, int16_t>& totals, int id, int more) {
  int16_t& total = totals[id];
  // The totals have only 16 bits, so the addition goes through `SaturatedSum`; a plain one could
  // wrap.
  total = SaturatedSum(total, more);
}

}  // namespace

void ActRecord::PurchaseRec::Describe(MapFields<PurchaseRec>& f) {
  f("mTime", &PurchaseRec::mTime);
  f("mShopId", &PurchaseRec::mShopId);
  f("mPrice", &PurchaseRec::mPrice);
}

void ActRecord::CoinConsumeRec::Describe(MapFields<CoinConsumeRec>& f) {
  f("mTime", &CoinConsumeRec::mTime);
  f("mShopId", &CoinConsumeRec::mShopId);
  f("mPrice", &CoinConsumeRec::mPrice);
}

void ActRecord::ItemConsumeRec::Describe(MapFields<ItemConsumeRec>& f) {
  f("mTime", &ItemConsumeRec::mTime);
  f("mItemId", &ItemConsumeRec::mItemId);
  f("mNum", &ItemConsumeRec::mNum);
}

void ActRecord::StagePlayRec::Describe(MapFields<StagePlayRec>& f) {
  f("mTime", &StagePlayRec::mTime);
  f("mStageId", &StagePlayRec::mStageId);
  f("mMode", &StagePlayRec::mMode);
  f("mWin", &StagePlayRec::mWin);
  f("mStarNum", &StagePlayRec::mStarNum);
}

void ActRecord::ProgressRec::Describe(MapFields<ProgressRec>& f) {
  f("mDay", &ProgressRec::mDay);
  f("mPlayCnt", &ProgressRec::mPlayCnt);
  f("mStageNum", &ProgressRec::mStageNum);
  f("mStarNum", &ProgressRec::mStarNum);
}

void ActRecord::GetPartnerRec::Describe(MapFields<GetPartnerRec>& f) {
  f("mTime", &GetPartnerRec::mTime);
  f("mPartnerId", &GetPartnerRec::mPartnerId);
}

Bytes ActRecord::Serialize(ActRecord& record) {
  // The time is written into the caller's record too, not just into the bytes.
  record.mSaveTimeStamp = DateTimeUtil::Now();
  return ToLz4MessagePack(record);
}

ActRecord ActRecord::Deserialize(ByteSpan bytes) {
  ActRecord record = FromLz4MessagePack<ActRecord>(bytes);
  record.TakeBackFarRecords(DateTimeUtil::NowSeconds());
  return record;
}

// An entry dated far ahead would count in every window until the clock caught up with it. At the
// front of a log it would also keep `DropOlderThan` from reaching the older entries behind it.
void ActRecord::TakeBackFarRecords(int64_t now) {
  int takenBack = 0;
  const auto takeBack = [&](int64_t& time, int64_t present) {
    if (!IsFarAhead(time, now)) return;
    time = present;
    ++takenBack;
  };
  const auto takeBackAll = [&](auto& log) {
    for (auto& entry : log) takeBack(entry.mTime, now);
  };
  takeBackAll(mPurchaseLog);
  takeBackAll(mCoinConsumeLog);
  takeBackAll(mItemConsumeLog);
  takeBackAll(mStagePlayLog);
  takeBackAll(mGetPartnerLog);
  // Progress entries go back to the start of today, not to the present second, because
  // `AddProgressLog` compares `mDay` with today's midnight to find the current entry.
  const int64_t today = ToTimeStamp(DateTimeUtil::GetDate(ToDateTime(now)));
  for (ProgressRec& day : mProgressLog) takeBack(day.mDay, today);
  if (takenBack > 0) {
    Log::Info(
        "{} records of the shop's were dated more than a day ahead of the clock, which must once have been far "
        "ahead: dated now instead",
        takenBack);
  }
}

void ActRecord::Describe(MapFields<ActRecord>& f) {
  f.NeverBlank();
  f("version", &ActRecord::version);
  f("mSaveTimeStamp", &ActRecord::mSaveTimeStamp);
  f("mBuyDict", &ActRecord::mBuyDict);
  f("mPurchaseLog", &ActRecord::mPurchaseLog);
  f("mPurchaseAmount", &ActRecord::mPurchaseAmount);
  f("mPurchaseCount", &ActRecord::mPurchaseCount);
  f("mCoinConsumeLog", &ActRecord::mCoinConsumeLog);
  f("mCoinConsumeAmount", &ActRecord::mCoinConsumeAmount);
  f("mCoinConsumeCount", &ActRecord::mCoinConsumeCount);
  f("mItemConsumeDict", &ActRecord::mItemConsumeDict);
  f("mItemConsumeLog", &ActRecord::mItemConsumeLog);
  f("mStagePlayLog", &ActRecord::mStagePlayLog);
  f("mProgressLog", &ActRecord::mProgressLog);
  f("mGetPartnerLog", &ActRecord::mGetPartnerLog);
}

void ActRecord::AddPurchaseLog(int shopId, float price) {
  Append(mPurchaseLog, mPurchaseLogMax, {DateTimeUtil::NowSeconds(), shopId, price});
  ++mPurchaseCount;
  mPurchaseAmount += price;
  // Coin purchases are tallied in the same dictionary, so a product's all-time count covers both
  // ways of paying.
  Tally(mBuyDict, shopId, 1);
}

void ActRecord::AddCoinConsumeLog(int shopId, int price) {
  Append(mCoinConsumeLog, mCoinConsumeLogMax, {DateTimeUtil::NowSeconds(), shopId, price});
  // This log is limited twice, by number and by age. The totals below still include what is
  // dropped here.
  DropOlderThan(mCoinConsumeLog, mCoinConsumeLogPeriod);
  ++mCoinConsumeCount;
  mCoinConsumeAmount = SaturatedSum(mCoinConsumeAmount, price);
  Tally(mBuyDict, shopId, 1);
}

void ActRecord::AddItemConsumeLog(int itemId, int16_t count) {
  Append(mItemConsumeLog, mItemConsumeLogMax, {DateTimeUtil::NowSeconds(), itemId, count});
  DropOlderThan(mItemConsumeLog, mItemConsumeLogPeriod);
  Tally(mItemConsumeDict, itemId, count);
}

void ActRecord::AddStagePlayLog(int stageId, int mode, bool win, int stars) {
  Append(mStagePlayLog, mStagePlayLogMax,
         {DateTimeUtil::NowSeconds(), stageId, static_cast<uint8_t>(mode), win, static_cast<uint8_t>(stars)});
}

void ActRecord::AddProgressLog(bool win, bool newClear, int newStars) {
  const int64_t today = Today().ToUnixSeconds();
  // The first play of a day opens an entry, and later plays that day add to it. A log thus holds
  // days rather than single plays.
  if (mProgressLog.empty() || mProgressLog.back().mDay != today) Append(mProgressLog, mProgressLogMax, {.mDay = today});
  ProgressRec& progress = mProgressLog.back();
  ++progress.mPlayCnt;
  // A lost game counts as a play but adds no stage or stars.
  if (!win) return;
  if (newClear) ++progress.mStageNum;
  progress.mStarNum += newStars;
}

void ActRecord::AddGetPartnerLog(int partnerId) {
  Append(mGetPartnerLog, mGetPartnerLogMax, {DateTimeUtil::NowSeconds(), partnerId});
}

// Clears purchases and coin spending with their totals; item use, stage plays, progress and
// partners stay.
void ActRecord::ClearShopRecord() {
  mBuyDict.clear();
  mPurchaseLog.clear();
  mPurchaseAmount = 0;
  mPurchaseCount = 0;
  mCoinConsumeLog.clear();
  mCoinConsumeAmount = 0;
  mCoinConsumeCount = 0;
}

float ActRecord::GetPurchaseAmount(int days) const {
  // The running total also covers purchases that the capped log has already lost.
  if (days == kAllTime) return mPurchaseAmount;
  float amount = 0;
  for (const PurchaseRec& purchase : Window(mPurchaseLog, days)) amount += purchase.mPrice;
  return amount;
}

int ActRecord::GetCoinConsumeAmount(int days) const {
  if (days == kAllTime) return mCoinConsumeAmount;
  int amount = 0;
  for (const CoinConsumeRec& spending : Window(mCoinConsumeLog, days)) amount = SaturatedSum(amount, spending.mPrice);
  return amount;
}

int ActRecord::GetPurchaseCount(int days) const {
  return days == kAllTime ? mPurchaseCount : static_cast<int>(Window(mPurchaseLog, days).size());
}

int ActRecord::GetPurchaseCount(int shopId, int days) const {
  return days == kAllTime ? GetBuyCount(shopId) : CountOfProduct(mPurchaseLog, shopId, days);
}

// This is the average price of one purchase: three that come to 30 give 10.
float ActRecord::GetPurchaseARPPU(int days) const { return Average(GetPurchaseAmount(days), GetPurchaseCount(days)); }

float ActRecord::GetPurchaseMax(int days) const { return HighestPrice(mPurchaseLog, days); }

int ActRecord::GetCoinConsumeCount(int days) const {
  return days == kAllTime ? mCoinConsumeCount : static_cast<int>(Window(mCoinConsumeLog, days).size());
}

int ActRecord::GetCoinConsumeCount(int shopId, int days) const {
  return days == kAllTime ? GetBuyCount(shopId) : CountOfProduct(mCoinConsumeLog, shopId, days);
}

float ActRecord::GetCoinConsumeARPPU(int days) const {
  return Average(static_cast<float>(GetCoinConsumeAmount(days)), GetCoinConsumeCount(days));
}

int ActRecord::GetCoinConsumeMax(int days) const { return HighestPrice(mCoinConsumeLog, days); }

int ActRecord::GetBuyCount(int shopId) const { return ValueOrDefault(mBuyDict, shopId); }

int ActRecord::GetBuyCount(int shopId, int days) const {
  if (days == kAllTime) return GetBuyCount(shopId);
  const auto& table = Masters().mShopItemDatas;
  const ShopItemDatas::ShopItemData* product = table ? table->datas.Find(shopId) : nullptr;
  // Without a table entry the way of paying is unknown, so both logs are counted; a sale stands in
  // only one of them. All time must be answered before this point, because both counts would then
  // return the shared total and the sum would double it.
  if (!product) return GetPurchaseCount(shopId, days) + GetCoinConsumeCount(shopId, days);
  return product->costtype == kCostsRealMoney ? GetPurchaseCount(shopId, days) : GetCoinConsumeCount(shopId, days);
}

int16_t ActRecord::GetItemConsumeCount(int itemId, int days) const {
  if (days == kAllTime) return ValueOrDefault(mItemConsumeDict, itemId);
  int16_t count = 0;
  for (const ItemConsumeRec& use : Window(mItemConsumeLog, days)) {
    if (use.mItemId == itemId) count += use.mNum;
  }
  return count;
}

// The counter is passed as a member pointer, so that one loop can sum plays, cleared stages or
// stars.
int16_t ActRecord::SumProgress(int16_t ProgressRec::* counter, int days) const {
  int16_t sum = 0;
  for (const ProgressRec& progress : Window(mProgressLog, days)) sum += progress.*counter;
  return sum;
}

bool ActRecord::IsGetPartner(int days, int partnerId) const {
  return std::ranges::count(Window(mGetPartnerLog, days), partnerId, &GetPartnerRec::mPartnerId) > 0;
}

}  // namespace jorvel::Data::User
