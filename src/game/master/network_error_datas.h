// Which dialog a failed request gets. The rows are tried in order; "-1" or -1 in a column matches anything.
#pragma once

#include "engine/codec/record.h"

namespace jorvel {

struct NetworkErrorDatas {
  struct NetworkErrorData {
    std::string ApiName;
    std::string CallOption;
    // The name of the current game state.
    std::string SceneName;
    int32_t NetworkErrorCode = 0;
    int32_t ServerErrorCode = 0;
    // The name of a `FailedDialogType`.
    std::string DialogType;
    std::string MessageKey;

    std::string LocalizedMessage() const;

    static void Describe(MapFields<NetworkErrorData>& f);
  };

  int32_t version = 0;
  std::vector<NetworkErrorData> datas;

  static void Describe(MapFields<NetworkErrorDatas>& f);
};

}  // namespace jorvel
