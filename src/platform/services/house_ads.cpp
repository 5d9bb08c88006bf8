/*
 * Plays out the life of an ad without any outside network. A load waits on a real-time timer and
 * then fails or leaves the ad loaded; a show hands the film to the network's `screen`, whose two
 * callbacks lead back to EarnReward and End. The network's `fault` is read when a load finishes
 * and when a show starts, so a test can change it between the two.
 */
#include "platform/services/house_ads.h"

#include "engine/async/observable.h"

namespace jorvel {
namespace {

using Ending = HouseAds::Ending;
using Fault = HouseAds::Fault;

class HouseAd : public NetworkAd, public std::enable_shared_from_this<HouseAd> {
 public:
  HouseAd(HouseAds& network, Kind kind, Events events) : mNetwork(network), mKind(kind), mEvents(std::move(events)) {}

  void Load(const Extras& extras) override {
    mNetwork.lastExtras = extras;
    ++mNetwork.loadsStarted;
    mLoading += Timer(HouseAds::kLoadSeconds, Clock::Real).Subscribe([this] { FinishLoading(); });
  }

  bool IsLoaded() const override { return mState == State::Loaded; }

  void Show() override {
    // Showing is entered even when nothing was loaded, because End ignores calls in any other
    // state and would otherwise swallow the failure.
    const bool loaded = std::exchange(mState, State::Showing) == State::Loaded;
    mEarned = false;
    if (!loaded || mNetwork.fault == Fault::FailedShow) return End(Ending::Failed);
    if (mNetwork.fault == Fault::EarlyClose) return End(Ending::ClosedEarly);
    if (!mNetwork.screen) return End(Ending::Failed);
    // The callbacks hold the ad weakly, so a film that outlasts its ad calls into nothing.
    mNetwork.screen(
        mKind,
        [weak = weak_from_this()] {
          if (const auto ad = weak.lock()) ad->EarnReward();
        },
        [weak = weak_from_this()](Ending ending) {
          if (const auto ad = weak.lock()) ad->End(ending);
        });
  }

 private:
  enum class State { Empty, Loaded, Showing };

  void FinishLoading() {
    if (mNetwork.fault == Fault::NoFill) return mEvents.failedToLoad();
    mState = State::Loaded;
    mEvents.loaded();
  }

  // As a network does, at the film's end and not at its close.
  void EarnReward() {
    if (mState != State::Showing || mKind != Kind::Rewarded || std::exchange(mEarned, true)) return;
    mEvents.earnedReward();
  }

  void End(Ending ending) {
    if (mState != State::Showing) return;
    if (ending == Ending::Failed) {
      mState = State::Empty;
      return mEvents.failedToShow();
    }
    // This must come before the state changes, as EarnReward pays only while Showing. If the film
    // has already reported the reward, `mEarned` stops a second one.
    if (ending == Ending::WatchedThrough) EarnReward();
    mState = State::Empty;
    mEvents.closed();
  }

  HouseAds& mNetwork;
  Kind mKind;
  Events mEvents;
  State mState = State::Empty;
  bool mEarned = false;
  Subscriptions mLoading;
};

}  // namespace

std::unique_ptr<AdNetwork> AdNetwork::MakeDefault() { return std::make_unique<HouseAds>(); }

std::shared_ptr<NetworkAd> HouseAds::CreateAd(NetworkAd::Kind kind, const std::string& /*unitId*/,
                                              NetworkAd::Events events) {
  return std::make_shared<HouseAd>(*this, kind, std::move(events));
}

}  // namespace jorvel
