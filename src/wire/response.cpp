/*
 * Names the JSON fields of the reply base and of the error reply, which inherits ServerTime from
 * it.
 */
#include "wire/response.h"

namespace jorvel::Jorvel_App_API {

void ResponseBase::Describe(MapFields<ResponseBase>& f) { f("ServerTime", &ResponseBase::ServerTime); }

void ErrorResponse::Describe(MapFields<ErrorResponse>& f) {
  f.Inherit<ResponseBase>();
  f("Code", &ErrorResponse::Code);
  f("Message", &ErrorResponse::Message);
}

}  // namespace jorvel::Jorvel_App_API
