// A bundle of baked assets, as it lies deciphered in the data folder after a download: its index, and each asset made
// from its stored value, with the assets that it needs from the same bundle.
#include "engine/bundle/bundle.h"
#include "engine/codec/compression.h"

#include "fuzz/fuzz_target.h"

FUZZ_TARGET(bundle) {
  using namespace jorvel;
  fuzz::NeedEngine();
  // The catalog's CRC is checked before anything is read; a fuzzer could never match it.
  const std::shared_ptr<Bundle> bundle =
      Bundle::Open(std::make_shared<MemoryStream>(Bytes(bytes.begin(), bytes.end())), Crc32(bytes));
  if (!bundle) return;
  BundleSet set;
  set.Add(bundle);
  for (const BundleEntry& entry : bundle->entries()) {
    try {
      bundle->Load(entry, set);
    } catch (const ValueError&) {
    }
  }
}
