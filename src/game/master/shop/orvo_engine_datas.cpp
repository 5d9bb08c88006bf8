/*
 * Reads the assist settings and derives two views from the rows, a lookup by shop id and a list by
 * priority. Both hold copies, so Initialize must run after decoding and again whenever the rows
 * change.
 */
#include "game/master/shop/orvo_engine_datas.h"

#include <algorithm>

namespace jorvel {

void OrvoEngineDatas::Initialize() {
  datas.clear();
  sortedlist.clear();
  for (const OrvoEngine1Data& setting : ae1datas) {
    // The first row of a shop id wins, whatever its priority: with priorities 1 and then 9 for one
    // id, the 9 is dropped from both views. Equal priorities keep row order.
    if (datas.try_emplace(setting.shopid, setting).second) sortedlist.push_back(setting);
  }
  std::ranges::stable_sort(sortedlist, std::greater(), &OrvoEngine1Data::priority);
}

void OrvoEngineDatas::Describe(MapFields<OrvoEngineDatas>& f) {
  f("version", &OrvoEngineDatas::version);
  f("ae1datas", &OrvoEngineDatas::ae1datas);
}

void OrvoEngineDatas::OrvoEngineBaseData::Describe(MapFields<OrvoEngineBaseData>& f) {
  f("kind", &OrvoEngineBaseData::kind);
  f("shopid", &OrvoEngineBaseData::shopid);
  f("priority", &OrvoEngineBaseData::priority);
}

void OrvoEngineDatas::OrvoEngine1Data::Describe(MapFields<OrvoEngine1Data>& f) {
  f("ratio", &OrvoEngine1Data::ratio);
  f("losecountthr", &OrvoEngine1Data::losecountthr);
  f("interval", &OrvoEngine1Data::interval);
  f.Inherit<OrvoEngineBaseData>();
}

}  // namespace jorvel
