// For the managers that outlive the scenes, and so cannot wait on a call that a return to the title has dropped.
#pragma once

#include "engine/async/wait.h"
#include "game/net/api_request.h"

namespace jorvel {

// The call's outcome; a failure without a code when the game reboots first.
template <class Record>
Task<Jorvel_App_API::ApiResult<Record>> AnswerOf(Jorvel_App_API::ApiCall<Record> call) {
  co_await WaitUntil([call] { return call.Ready() || ApiRequest::Rebooting(); });
  co_return call.Ready() ? call.Result() : Jorvel_App_API::ApiResult<Record>();
}

}  // namespace jorvel
