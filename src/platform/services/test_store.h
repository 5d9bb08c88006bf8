// The stand-in store. It takes no money: it sells at the listed price whatever the player confirms.
#pragma once

#include "platform/services/store.h"

namespace jorvel {

class TestStore : public Store {
 public:
  bool IsReady() const override { return true; }
  void FetchPrices(Callback<bool> finished) override { finished(true); }
  std::optional<Price> PriceOf(const Listing& listing) const override;
  void Purchase(const Listing& listing, Callback<Outcome> finished) override;

  // Asks the player, with the product's title and price. The game supplies it; without it nothing is sold.
  Callback<std::string, std::string, Callback<bool>> confirm;
  // For tests: the payment fails after the player has confirmed it.
  bool failPayments = false;

 private:
  int mOrders = 0;
};

}  // namespace jorvel
