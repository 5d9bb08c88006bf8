// Streams of values over time. A `Subject` sends; an `Observable` is a stream to subscribe to, and each operator
// makes a new stream from it. Nothing runs until Subscribe, and a subscription ends with its owner:
//
//   coins.Where([](int count) { return count == 0; }).First().Subscribe(this, [this] { OfferCoins(); });
#pragma once

#include "engine/async/completion.h"
#include "engine/async/wait.h"

namespace jorvel {

class Component;

// The value of a stream whose events carry none.
using Unit = std::monostate;

// What a stream's source sends to. Sending does nothing once the subscription has ended.
template <class T>
struct Observer {
  Callback<const T&> onNext;
  Callback<> onCompleted;
  Subscription subscription;

  bool IsActive() const { return subscription.IsActive(); }
  void Next(const T& value) const {
    if (IsActive()) onNext(value);
  }
  void Complete() const {
    if (!IsActive()) return;
    subscription.Dispose();
    onCompleted();
  }
};

template <class T = Unit>
class Observable {
 public:
  using Source = std::function<void(Observer<T>)>;

  // Never sends.
  Observable() = default;
  // `source` runs for each subscription.
  explicit Observable(Source source) : mSource(std::move(source)) {}

  // `onNext` may take the value or nothing. Without an owner, only disposing or completing ends the subscription.
  template <class Function>
  Subscription Subscribe(Ref<const Object> owner, Function onNext, Callback<> onCompleted = {}) const {
    if (!owner && owner.id().IsSet()) return {};
    const Subscription subscription = Subscription::Begin(owner.get());
    const auto guarded = [owner, onNext = std::move(onNext)](const T& value) mutable {
      Guarded(owner.get(), [&] { Invoke(onNext, value); });
    };
    Attach({guarded, std::move(onCompleted), subscription});
    return subscription;
  }

  template <class Function>
  Subscription Subscribe(Function onNext) const {
    return Subscribe(nullptr, std::move(onNext));
  }

  // For `co_await`: the next value. Throws Cancelled when the stream completes without one.
  Task<T> Next() const { return NextOf(*this); }

  template <class Predicate>
  Observable Where(Predicate accepts) const {
    return Pipe<T>([accepts](const Observer<T>& out, const T& value) mutable {
      if (Invoke(accepts, value)) out.Next(value);
    });
  }

  template <class Function>
  auto Select(Function convert) const {
    using U = std::decay_t<decltype(Invoke(convert, std::declval<const T&>()))>;
    return Pipe<U>([convert](const Observer<U>& out, const T& value) mutable { out.Next(Invoke(convert, value)); });
  }

  Observable Take(int count) const {
    return Pipe<T>([count](const Observer<T>& out, const T& value) mutable {
      const int left = --count;
      if (left >= 0) out.Next(value);
      if (left <= 0) out.Complete();
    });
  }

  Observable First() const { return Take(1); }

  Observable Skip(int count) const {
    return Where([count]() mutable {
      if (count <= 0) return true;
      --count;
      return false;
    });
  }

  template <class Predicate>
  Observable TakeWhile(Predicate goesOn) const {
    return Pipe<T>([goesOn](const Observer<T>& out, const T& value) mutable {
      Invoke(goesOn, value) ? out.Next(value) : out.Complete();
    });
  }

  Observable DistinctUntilChanged() const {
    return Where([last = std::optional<T>()](const T& value) mutable { return std::exchange(last, value) != value; });
  }

  template <class U>
  Observable TakeUntil(Observable<U> end) const {
    return Observable([source = *this, end](Observer<T> out) {
      end.Attach({[out](const U&) { out.Complete(); }, {}, out.subscription.Child()});
      source.Attach(out);
    });
  }

  // Completes when both have.
  Observable Merge(Observable other) const {
    return Observable([source = *this, other](Observer<T> out) {
      const Callback<> oneCompleted = [out, open = 2]() mutable {
        if (--open == 0) out.Complete();
      };
      source.Attach({out.onNext, oneCompleted, out.subscription.Child()});
      other.Attach({out.onNext, oneCompleted, out.subscription.Child()});
    });
  }

  // The way to write another operator. Each subscription gets its own copy of `step`, with whatever state it holds.
  template <class U, class Step>
  Observable<U> Pipe(Step step) const {
    return Observable<U>([source = *this, step](Observer<U> out) {
      source.Attach({[out, step = step](const T& value) mutable { step(out, value); }, [out] { out.Complete(); },
                     out.subscription.Child()});
    });
  }

  void Attach(Observer<T> observer) const {
    if (mSource) mSource(std::move(observer));
  }

 private:
  template <class Function>
  static decltype(auto) Invoke(Function& function, const T& value) {
    if constexpr (std::invocable<Function&, const T&>) {
      return function(value);
    } else {
      return function();
    }
  }

  static Task<T> NextOf(Observable stream) {
    const Completion<T> next;
    Subscriptions subscription;
    subscription += stream.Subscribe(nullptr, next, [next] { next.Fail(std::make_exception_ptr(Cancelled())); });
    co_return co_await next;
  }

  Source mSource;
};

// Copies share their subscribers.
template <class T = Unit>
class Subject : public Observable<T> {
 public:
  Subject() : Subject(std::make_shared<State>()) {}

  void OnNext(const T& value = T()) const {
    if (!mState->completed) mState->next.Emit(value);
  }

  // Ends every subscription, and those made later at once.
  void OnCompleted() const {
    if (std::exchange(mState->completed, true)) return;
    mState->next.Clear();
    std::exchange(mState->completion, {}).Emit();
  }

  bool HasObservers() const { return mState->next.HasHandlers(); }

 private:
  struct State {
    Event<const T&> next;
    Event<> completion;
    bool completed = false;
  };

  explicit Subject(std::shared_ptr<State> state)
      : Observable<T>([weak = std::weak_ptr(state)](Observer<T> out) {
          const std::shared_ptr<State> state = weak.lock();
          if (!state || state->completed) return out.Complete();
          state->next.Add(out.onNext, out.subscription);
          state->completion.Add([out] { out.Complete(); }, out.subscription);
        }),
        mState(std::move(state)) {}

  std::shared_ptr<State> mState;
};

// A value that sends itself to each new subscriber, and again whenever it changes.
template <class T>
class Property {
 public:
  explicit Property(T value = T()) : mValue(std::make_shared<T>(std::move(value))) {}

  const T& value() const { return *mValue; }
  void Set(T value) {
    if (value == *mValue) return;
    *mValue = value;
    mChanges.OnNext(value);
  }

  Observable<T> Observe() const {
    return Observable<T>([value = mValue, changes = Observable<T>(mChanges)](Observer<T> out) {
      changes.Attach(out);
      out.Next(T(*value));
    });
  }

 private:
  std::shared_ptr<T> mValue;
  Subject<T> mChanges;
};

enum class Clock { Scaled, Real };

// Once a frame, from the next frame on.
Observable<> EveryFrame(Phase phase = Phase::Update);
// Once a frame while the component's object is active; completes when the component is destroyed.
Observable<> EveryFrameOf(Ref<Component> component, Phase phase = Phase::Update);
// Sends once, when the component is destroyed.
Observable<> DestructionOf(Ref<Component> component);
// Sends once after the time, and completes.
Observable<> Timer(float seconds, Clock clock = Clock::Scaled);
// Sends 0, 1, 2 and so on: the first after `firstDelay` if given, and then one each period.
Observable<int64_t> Interval(float period, Clock clock = Clock::Scaled, std::optional<float> firstDelay = {});

// What `read` gives now, and then each different value that it gives, looking once a frame.
template <std::invocable Reader>
auto EveryValueChanged(Reader read) {
  const Observable<> nowAndEveryFrame([](Observer<Unit> out) {
    EveryFrame().Attach(out);
    out.Next({});
  });
  return nowAndEveryFrame.Select(std::move(read)).DistinctUntilChanged();
}

}  // namespace jorvel
