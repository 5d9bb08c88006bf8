// The settings of the puzzle assist, each switched on by the special offer of one shop product.
#pragma once

#include "engine/codec/record.h"

namespace jorvel {

struct OrvoEngineDatas {
  struct OrvoEngineBaseData {
    // 1 for OrvoEngine1Data, the only kind so far.
    int32_t kind = 0;
    int32_t shopid = 0;
    int32_t priority = 0;

    static void Describe(MapFields<OrvoEngineBaseData>& f);
  };

  struct OrvoEngine1Data : OrvoEngineBaseData {
    int32_t ratio = 0;
    // Losses before the assist acts.
    int32_t losecountthr = 0;
    int32_t interval = 0;

    static void Describe(MapFields<OrvoEngine1Data>& f);
  };

  int32_t version = 0;
  std::vector<OrvoEngine1Data> ae1datas;
  // Made by Initialize: the first setting of each shop id, and the same with the highest priority first.
  OrderedMap<int32_t, OrvoEngine1Data> datas;
  std::vector<OrvoEngine1Data> sortedlist;

  void Initialize();

  static void Describe(MapFields<OrvoEngineDatas>& f);
};

}  // namespace jorvel
