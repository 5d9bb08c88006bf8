// A download that has yet to begin, and how one fails.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/async/callback.h"

namespace jorvel {

// `what()` is a code word such as "ConnectionException".
class DownloadError : public std::runtime_error {
 public:
  explicit DownloadError(const std::string& code, std::string detail = {})
      : std::runtime_error(code), detail(std::move(detail)) {}

  // Such as "NotReachableError"; may be empty.
  std::string detail;
};

struct DownloadObserver {
  // From 0 to 0.999, and then 1 just before `completed`.
  Callback<float> progress;
  // Exactly one of these two is called.
  Callback<const DownloadError&> failed;
  Callback<> completed;
};

class [[nodiscard]] DownloadObservable {
 public:
  explicit DownloadObservable(std::function<void(DownloadObserver)> run) : mRun(std::move(run)) {}

  // Begins the download, which cannot be stopped. It may end inside this call.
  void Subscribe(DownloadObserver observer) const { mRun(std::move(observer)); }

 private:
  std::function<void(DownloadObserver)> mRun;
};

}  // namespace jorvel
