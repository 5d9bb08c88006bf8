/*
 * Draws random piece kinds by weight. SetColors restarts the table with the colours, and Add
 * appends other kinds after them, so it has to be called later. The first mColorCount entries are
 * therefore the colours, and a draw with specials banned reads just that part.
 */
#include "game/puzzle/board/spawn_table.h"

#include "game/puzzle/puzzle_util.h"

namespace jorvel {

using namespace Define::Puzzle;

void SpawnTable::SetColors(std::span<const float> weights) {
  mEntries.clear();
  mTotalPORatio = 0;
  for (size_t i = 0; i < weights.size(); ++i) Add(FillPOTbl.at(i), weights[i]);
  mColorCount = weights.size();
  // Taken while the table holds nothing but colours.
  mSPBannedTotalPORatio = mTotalPORatio;
}

void SpawnTable::Add(PO_KIND kind, float weight) {
  mEntries.push_back({kind, weight});
  mTotalPORatio += weight;
}

void SpawnTable::RemovePORatio(PO_KIND kind) {
  // Colours stay, because removing one would shift another kind into the first mColorCount
  // entries.
  if (PuzzleUtil::IsColorPOKind(kind)) return;
  const auto entry = std::ranges::find(mEntries, kind, &Entry::kind);
  if (entry != mEntries.end()) mEntries.erase(entry);
}

PO_KIND SpawnTable::GetRandomPOKind(bool spBanned, std::span<const PO_KIND> ignoreKinds) const {
  const std::span<const Entry> entries(mEntries.data(), spBanned ? mColorCount : mEntries.size());
  const auto isKept = [&](const Entry& entry) {
    // The ignore list has no effect when specials are banned.
    return spBanned || std::ranges::find(ignoreKinds, entry.kind) == ignoreKinds.end();
  };

  float total = spBanned ? mSPBannedTotalPORatio : mTotalPORatio;
  if (!spBanned && !ignoreKinds.empty()) {
    total = 0;
    for (const Entry& entry : entries) total += isKept(entry) ? entry.weight : 0;
  }

  // With weights 2, 3 and 5 the total is 10. A draw of 4 passes the first sum, 2, and stops at the
  // second, 5.
  const float draw = PuzzleUtil::Random(0.0f, total);
  float sum = 0;
  for (const Entry& entry : entries) {
    if (!isKept(entry)) continue;
    sum += entry.weight;
    if (sum >= draw) return entry.kind;
  }
  return FillPOTbl.front();
}

PO_KIND SpawnTable::GetSpawnRandomKindExchange(PO_KIND kind) const {
  switch (kind) {
    case PO_KIND::COLOR_JAMCOOKIE_RANDOM_1: return SpawnRandomJAMCookieColorTbl.at(GetRandomPOKind(true));
    case PO_KIND::COLOR_JAMCOOKIE_RANDOM_2: return SpawnRandomJAMCookie2ColorTbl.at(GetRandomPOKind(true));
    case PO_KIND::COLOR_JAMCOOKIE_RANDOM_3: return SpawnRandomJAMCookie3ColorTbl.at(GetRandomPOKind(true));
    default: return kind;
  }
}

KindList SpawnTable::GetRandomCrayonColors(int count) const {
  // At least one colour is taken, so that the remainder below never divides by zero.
  const KindList order =
      PuzzleUtil::Shuffle(KindList(FillPOTbl.begin(), FillPOTbl.begin() + std::max<size_t>(mColorCount, 1)));
  KindList colors;
  // Colours repeat in the same order once used up: five from three gives the first two again.
  for (int i = 0; i < count; ++i) colors.push_back(order[i % order.size()]);
  return colors;
}

}  // namespace jorvel
