// A source cancels; its tokens are handed to the work that should then end.
#pragma once

#include <stdexcept>

#include "engine/async/event.h"

namespace jorvel {

// Thrown at the wait of a cancelled task. Left uncaught it is no error.
class Cancelled : public std::runtime_error {
 public:
  Cancelled() : std::runtime_error("The operation was cancelled") {}
};

class CancellationToken {
 public:
  // A token that is never cancelled.
  CancellationToken() = default;

  bool CanBeCancelled() const { return mState != nullptr; }
  bool IsCancelled() const { return mState && mState->cancelled; }
  void ThrowIfCancelled() const {
    if (IsCancelled()) throw Cancelled();
  }
  // Runs `action` on cancellation; at once when that has happened already.
  Subscription OnCancel(Callback<> action) const;

  bool operator==(const CancellationToken&) const = default;

 private:
  friend class CancellationSource;

  struct State {
    bool cancelled = false;
    Event<> onCancel;
  };
  std::shared_ptr<State> mState;
};

// Copies share one state. Dropping a source does not cancel it.
class CancellationSource {
 public:
  CancellationSource() { mToken.mState = std::make_shared<CancellationToken::State>(); }

  CancellationToken token() const { return mToken; }
  bool IsCancelled() const { return mToken.IsCancelled(); }
  void Cancel() const;

 private:
  CancellationToken mToken;
};

}  // namespace jorvel
