/*
 * Runs actions once on cancellation, or immediately for latecomers.
 */
#include "engine/async/cancellation.h"

namespace jorvel {

Subscription CancellationToken::OnCancel(Callback<> action) const {
  if (!mState) return {};
  if (!mState->cancelled) return mState->onCancel.Add(std::move(action));
  action();
  return {};
}

void CancellationSource::Cancel() const {
  // The flag is set before any action runs, so a nested Cancel returns here and a nested OnCancel
  // acts at once.
  if (std::exchange(mToken.mState->cancelled, true)) return;
  std::exchange(mToken.mState->onCancel, {}).Emit();
}

}  // namespace jorvel
