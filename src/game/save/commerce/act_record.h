// What the player has lately bought, spent, used and played, from which the shop chooses its offers.
//
// `days` picks a window of UTC dates that ends today: 7 is today and the six days before, and 0 is today. A multiple of
// 30 counts calendar months instead, so 30 reaches back to this date last month.
#pragma once

#include <deque>

#include "engine/codec/record.h"

namespace jorvel::Data::User {

class ActRecord {
 public:
  // Times are Unix seconds.

  struct PurchaseRec {
    int64_t mTime = 0;
    int32_t mShopId = 0;
    // In dollars.
    float mPrice = 0;

    static void Describe(MapFields<PurchaseRec>& f);
  };

  struct CoinConsumeRec {
    int64_t mTime = 0;
    int32_t mShopId = 0;
    int32_t mPrice = 0;

    static void Describe(MapFields<CoinConsumeRec>& f);
  };

  struct ItemConsumeRec {
    int64_t mTime = 0;
    int32_t mItemId = 0;
    int16_t mNum = 0;

    static void Describe(MapFields<ItemConsumeRec>& f);
  };

  struct StagePlayRec {
    int64_t mTime = 0;
    int32_t mStageId = 0;
    // The time zone.
    uint8_t mMode = 0;
    uint8_t mWin = 0;
    uint8_t mStarNum = 0;

    static void Describe(MapFields<StagePlayRec>& f);
  };

  // One UTC date's plays, first clears and new stars.
  struct ProgressRec {
    int64_t mDay = 0;
    int16_t mPlayCnt = 0;
    int16_t mStageNum = 0;
    int16_t mStarNum = 0;

    static void Describe(MapFields<ProgressRec>& f);
  };

  struct GetPartnerRec {
    int64_t mTime = 0;
    int32_t mPartnerId = 0;

    static void Describe(MapFields<GetPartnerRec>& f);
  };

  // As `days`. Maxima, progress and partners have no such total, and answer 0 or false.
  static constexpr int kAllTime = -1;

  static constexpr size_t mPurchaseLogMax = 100;
  static constexpr size_t mCoinConsumeLogMax = 200;
  static constexpr int mCoinConsumeLogPeriod = 90;
  static constexpr size_t mItemConsumeLogMax = 200;
  static constexpr int mItemConsumeLogPeriod = 90;
  static constexpr size_t mStagePlayLogMax = 20;
  static constexpr size_t mProgressLogMax = 65;
  static constexpr size_t mGetPartnerLogMax = 20;

  static Bytes Serialize(ActRecord& record);
  // Takes back the times that a clock once far ahead gave records, as `TakeBackFarRecords` does.
  static ActRecord Deserialize(ByteSpan bytes);
  static void Describe(MapFields<ActRecord>& f);

  void AddPurchaseLog(int shopId, float price);
  void AddCoinConsumeLog(int shopId, int price);
  void AddItemConsumeLog(int itemId, int16_t count);
  void AddStagePlayLog(int stageId, int mode, bool win, int stars);
  void AddProgressLog(bool win, bool newClear, int newStars);
  void AddGetPartnerLog(int partnerId);
  // Forgets what was bought, for money and for coins.
  void ClearShopRecord();

  float GetPurchaseAmount(int days) const;
  int GetPurchaseCount(int days) const;
  int GetPurchaseCount(int shopId, int days) const;
  // The average.
  float GetPurchaseARPPU(int days) const;
  float GetPurchaseMax(int days) const;
  // Or -1.
  int64_t GetLastPurchaseTime() const { return mPurchaseLog.empty() ? -1 : mPurchaseLog.back().mTime; }

  int GetCoinConsumeAmount(int days) const;
  int GetCoinConsumeCount(int days) const;
  int GetCoinConsumeCount(int shopId, int days) const;
  float GetCoinConsumeARPPU(int days) const;
  int GetCoinConsumeMax(int days) const;

  // However the product is paid for.
  int GetBuyCount(int shopId) const;
  int GetBuyCount(int shopId, int days) const;
  int16_t GetItemConsumeCount(int itemId, int days) const;

  int16_t GetProgressPlayCnt(int days) const { return SumProgress(&ProgressRec::mPlayCnt, days); }
  int16_t GetProgressStage(int days) const { return SumProgress(&ProgressRec::mStageNum, days); }
  int16_t GetProgressStar(int days) const { return SumProgress(&ProgressRec::mStarNum, days); }
  bool IsGetPartner(int days, int partnerId) const;

  // A record that a clock once far ahead dated would count as today's until the real clock came round to it, and
  // never age out: it is dated now instead.
  void TakeBackFarRecords(int64_t now);

  int32_t version = 0;
  DateTime mSaveTimeStamp;

  // Totals of all time.
  OrderedMap<int32_t, int16_t> mBuyDict;
  float mPurchaseAmount = 0;
  int32_t mPurchaseCount = 0;
  int32_t mCoinConsumeAmount = 0;
  int32_t mCoinConsumeCount = 0;
  OrderedMap<int32_t, int16_t> mItemConsumeDict;

  // Oldest first.
  std::deque<PurchaseRec> mPurchaseLog;
  std::deque<CoinConsumeRec> mCoinConsumeLog;
  std::deque<ItemConsumeRec> mItemConsumeLog;
  std::deque<StagePlayRec> mStagePlayLog;
  std::deque<ProgressRec> mProgressLog;
  std::deque<GetPartnerRec> mGetPartnerLog;

 private:
  int16_t SumProgress(int16_t ProgressRec::* counter, int days) const;
};

}  // namespace jorvel::Data::User
