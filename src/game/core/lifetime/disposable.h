// The base of small owned helpers whose end others may want to hear of.
#pragma once

#include <memory>

#include "engine/async/observable.h"

namespace jorvel::Types {

class Disposable {
 public:
  Disposable() = default;
  virtual ~Disposable() { Dispose(false); }
  Disposable(const Disposable&) = delete;
  Disposable& operator=(const Disposable&) = delete;

  // Only the first call does anything.
  virtual void Dispose() { Dispose(true); }
  bool IsDisposed() const { return m_Disposed; }

  // Sends once, on `Dispose`. Both streams then complete.
  Observable<> OnDisposeManaged() { return streams().managed; }
  // Sends once, on `Dispose` or else on destruction, when the derived object is gone already.
  Observable<> OnDisposeUnManaged() { return streams().unmanaged; }

 private:
  struct Streams {
    Subject<> managed;
    Subject<> unmanaged;

    void Complete() const;
  };

  Streams& streams();
  void Dispose(bool disposing);

  bool m_Disposed = false;
  // Made on demand, since most of these objects have no listener.
  std::unique_ptr<Streams> mStreams;
};

}  // namespace jorvel::Types
