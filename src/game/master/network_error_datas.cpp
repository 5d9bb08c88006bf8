/*
 * Reads the rows that describe failed requests and turns a row's wording key into the message to
 * show.
 */
#include "game/master/network_error_datas.h"

#include "game/master/master_text.h"

namespace jorvel {

std::string NetworkErrorDatas::NetworkErrorData::LocalizedMessage() const {
  // A row may leave its message empty; the wording is then not asked at all.
  return MessageKey.empty() ? "" : MasterText::Wording(MessageKey);
}

void NetworkErrorDatas::NetworkErrorData::Describe(MapFields<NetworkErrorData>& f) {
  f("ApiName", &NetworkErrorData::ApiName);
  f("CallOption", &NetworkErrorData::CallOption);
  f("SceneName", &NetworkErrorData::SceneName);
  f("NetworkErrorCode", &NetworkErrorData::NetworkErrorCode);
  f("ServerErrorCode", &NetworkErrorData::ServerErrorCode);
  f("DialogType", &NetworkErrorData::DialogType);
  // Listed as "Message", though it holds a wording key and not the text itself.
  f("Message", &NetworkErrorData::MessageKey);
}

void NetworkErrorDatas::Describe(MapFields<NetworkErrorDatas>& f) {
  f("version", &NetworkErrorDatas::version);
  f("datas", &NetworkErrorDatas::datas);
}

}  // namespace jorvel
