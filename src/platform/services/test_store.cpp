/*
 * Prices listings in yen or dollars and, once the game's `confirm` answers yes, reports a made-up
 * order id.
 */
#include "platform/services/test_store.h"

#include <fmt/format.h>

#include "engine/scene/time.h"

namespace jorvel {
namespace {

// Recurses on the leading digits and pads the last three: 1234567 gives "1,234" and then
// "1,234,567", and 1005 gives "1,005".
std::string WithThousands(int amount) {
  return amount < 1000 ? std::to_string(amount) : fmt::format("{},{:03}", WithThousands(amount / 1000), amount % 1000);
}

}  // namespace

std::unique_ptr<Store> Store::MakeDefault() { return std::make_unique<TestStore>(); }

std::optional<Store::Price> TestStore::PriceOf(const Listing& listing) const {
  if (listing.inJapan) return Price{static_cast<double>(listing.yen), "JPY", "¥" + WithThousands(listing.yen)};
  return Price{listing.dollars, "USD", fmt::format("${:.2f}", listing.dollars)};
}

void TestStore::Purchase(const Listing& listing, Callback<Outcome> finished) {
  if (!confirm) return finished(std::nullopt);
  confirm(listing.title, PriceOf(listing)->formatted, [this, finished](bool confirmed) {
    const bool paid = confirmed && !failPayments;
    // The counter moves only for paid orders, and keeps ids apart when their rounded clock times
    // are equal.
    finished(paid ? Outcome(fmt::format("TEST-{:.0f}-{}", Time::wallClock(), ++mOrders)) : std::nullopt);
  });
}

}  // namespace jorvel
