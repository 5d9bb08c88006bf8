// What the store knows of a product that is sold for money.
#pragma once

#include <string>

#include "engine/base/date_time.h"

namespace jorvel {

struct PItem {
  std::string name;
  int sortOrder = 0;
  int ItemNo = 0;
  std::string StoreProductID;
  int Amount = 0;
  double Cost = 0;
  std::string CurrencyCode;
  std::string formattedPrice;
  // The store has given its price.
  bool storeInfo = false;
  std::string childProductID;
  int iconID = 0;
  // Of a completed purchase.
  std::string orderID;
  std::string signature;
  DateTime startTime;
  DateTime endTime{9999, 1, 1};

  PItem Clone() const { return *this; }
  bool InTime() const;
  bool IsSDUp() const { return true; }
  std::string ToString() const;
};

}  // namespace jorvel
