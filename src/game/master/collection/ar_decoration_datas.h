// The stamps and frames of the AR edit screen, and when each is offered.
#pragma once

#include "engine/codec/record.h"

namespace jorvel {

struct ARDecorationDatas {
  struct ARDecorationData {
    struct Data {
      int32_t id = 0;
      int32_t order = 0;
      std::string imagename;
      // Unix seconds.
      double starttime = 0;
      double finishtime = 0;

      DateTime StartTime() const { return DateTime::UnixEpoch().AddSeconds(starttime); }
      DateTime FinishTime() const { return DateTime::UnixEpoch().AddSeconds(finishtime); }

      static void Describe(ArrayFields<Data>& f);
    };

    int32_t version = 0;
    std::vector<Data> datas;

    static void Describe(ArrayFields<ARDecorationData>& f);
  };

  // By group of decorations.
  OrderedMap<int32_t, ARDecorationData> dict;

  static void Describe(ArrayFields<ARDecorationDatas>& f);
};

}  // namespace jorvel
