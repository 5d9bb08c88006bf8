// Which of the heart popups a player gets, and what it offers.
#pragma once

#include <memory>

#include "game/assets/keys/addressable_keys.h"

namespace jorvel {

struct SaleItem;

struct HeartOffer {
  // Asking starts the sale of the special offer that it picks. `lose` is for a player who has run out of hearts.
  static HeartOffer Choose(bool lose);

  // Offers of infinite hearts are not logged here.
  void LogAnswer(bool bought) const;

  AddressableKeyEnum popup{};
  // Either may be null.
  std::shared_ptr<SaleItem> sale;
  std::shared_ptr<SaleItem> freeHeart;
  // The flag for the popup, which is always set when there is no free heart.
  bool lose = false;
  bool logsArppuRank = true;
};

}  // namespace jorvel
