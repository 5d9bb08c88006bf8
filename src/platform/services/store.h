// Where products are bought for money. Game code goes through ShopManager.
#pragma once

#include <optional>
#include <string>

#include "engine/async/callback.h"
#include "platform/services/service.h"

namespace jorvel {

class Store : public Service<Store> {
 public:
  // A product as the game lists it.
  struct Listing {
    std::string productId;
    std::string title;
    double dollars = 0;
    int yen = 0;
    bool inJapan = false;
  };

  // What it costs this player.
  struct Price {
    double amount = 0;
    std::string currencyCode;
    std::string formatted;
  };

  // The order's id, or nothing when the purchase did not happen.
  using Outcome = std::optional<std::string>;

  static std::unique_ptr<Store> MakeDefault();

  // Whether the prices are known.
  virtual bool IsReady() const = 0;
  virtual void FetchPrices(Callback<bool> finished) = 0;
  virtual std::optional<Price> PriceOf(const Listing& listing) const = 0;
  // Calls back once.
  virtual void Purchase(const Listing& listing, Callback<Outcome> finished) = 0;
};

}  // namespace jorvel
