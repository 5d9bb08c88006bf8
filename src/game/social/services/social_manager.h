// Owns the social services and steps them each frame while they have a request. It lives in the persistent scene, on
// the object "Network".
//
//   QTXSNS& services = SocialManager::Instance().Item(SNS::GooglePlayGameServices);
#pragma once

#include <map>

#include "game/core/lifetime/singleton_component.h"
#include "game/social/services/qtx_sns_none.h"

namespace jorvel {

class SocialManager : public SingletonComponent<SocialManager> {
 public:
  // For a kind without a provider, a service that declines everything.
  QTXSNS& Item(SNS kind);
  int Count() const { return static_cast<int>(mSNS.size()); }
  // Some service waits for an answer.
  bool IsNetworking() const;

  // The native bridge is ready.
  void OnSetup() { OnResume(); }
  void OnResume();
  void OnSuspned() { ForEach(&QTXSNS::OnSuspned); }
  void Stop() { ForEach(&QTXSNS::Stop); }
  // Ends the services and forgets them.
  void Term();

 private:
  void LateAwake() override;
  void Start() override { ForEach(&QTXSNS::Start); }
  // Rests while no service has a request under way; a new request, or the game's return, wakes it.
  void Update() override;
  void OnApplicationPause(bool paused) override { paused ? OnSuspned() : OnResume(); }
  void OnApplicationQuit() override { Term(); }
  void OnDestroy() override;
  void ForEach(void (QTXSNS::*step)());

  std::map<SNS, std::shared_ptr<QTXSNS>> mSNS;
  QTXSNSNone mNone;
};

}  // namespace jorvel
