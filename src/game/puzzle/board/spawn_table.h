// The weights by which the kind of a new piece is drawn: the stage's colours, and the other kinds that its refill
// deals.
#pragma once

#include <span>

#include "game/puzzle/puzzle_define.h"

namespace jorvel {

class SpawnTable {
 public:
  // Starts over with one weight for each of the first colours.
  void SetColors(std::span<const float> weights);
  void Add(PO_KIND kind, float weight);
  // The weight that it had goes to the first colour.
  void RemovePORatio(PO_KIND kind);

  // With `spBanned`, a colour. Otherwise any kind that is not in `ignoreKinds`.
  PO_KIND GetRandomPOKind(bool spBanned, std::span<const PO_KIND> ignoreKinds = {}) const;
  // Gives a jam cookie of random colour its colour. Any other kind stays as it is.
  PO_KIND GetSpawnRandomKindExchange(PO_KIND kind) const;
  // No colour repeats until all of the stage's are used.
  Define::Puzzle::KindList GetRandomCrayonColors(int count) const;

 private:
  struct Entry {
    PO_KIND kind;
    float weight;
  };

  // The colours come first.
  std::vector<Entry> mEntries;
  size_t mColorCount = 0;
  float mTotalPORatio = 0;
  float mSPBannedTotalPORatio = 0;
};

}  // namespace jorvel
