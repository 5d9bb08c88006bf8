// What every call of `ApiRequest` returns. It tests true when the call was started, and can be awaited:
//
//   const auto mails = co_await ApiRequest::GetMails();
//   if (mails) Show(mails->Mails); else Complain(mails.error.Code);
#pragma once

#include "engine/async/completion.h"
#include "wire/response.h"

namespace jorvel::Jorvel_App_API {

template <class Record>
struct ApiResult {
  // Null after a failure.
  std::shared_ptr<Record> record;
  ErrorResponse error;

  explicit operator bool() const { return record != nullptr; }
  const Record* operator->() const { return record.get(); }
};

// A refused call fails at once, with the code NOWSENDING. One that ends in a reboot never ends: its scene does.
template <class Record>
struct ApiCall : Completion<ApiResult<Record>> {
  bool started = false;

  operator bool() const { return started; }
};

}  // namespace jorvel::Jorvel_App_API
