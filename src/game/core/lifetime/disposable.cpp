/*
 * Runs the one-time end of a disposable object, telling its listeners and then completing both
 * streams.
 */
#include "game/core/lifetime/disposable.h"

#include <utility>

namespace jorvel::Types {

void Disposable::Streams::Complete() const {
  managed.OnCompleted();
  unmanaged.OnCompleted();
}

Disposable::Streams& Disposable::streams() {
  if (!mStreams) mStreams = std::make_unique<Streams>();
  // A listener that comes after disposal gets fresh streams, completed at once, instead of waiting
  // for ever.
  if (m_Disposed) mStreams->Complete();
  return *mStreams;
}

void Disposable::Dispose(bool disposing) {
  if (std::exchange(m_Disposed, true) || !mStreams) return;
  // Taken out first, because a listener may delete this object.
  const std::unique_ptr<Streams> streams = std::move(mStreams);
  if (disposing) streams->managed.OnNext();
  streams->unmanaged.OnNext();
  streams->Complete();
}

}  // namespace jorvel::Types
