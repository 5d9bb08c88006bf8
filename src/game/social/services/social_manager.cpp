#include "game/social/services/social_manager.h"

#include "engine/prefab/fields.h"
#include "engine/scene/scene.h"
#include "game/social/services/qtx_sns_game_services.h"

namespace jorvel {

REGISTER_COMPONENT(SocialManager);

void SocialManager::LateAwake() {
  sceneObject().MoveToScene(Scene::Persistent());
  mSNS[SNS::GooglePlayGameServices] = std::make_shared<QTXSNSGPGSAndroid>();
  for (const auto& [kind, service] : mSNS) service->Init(this);
}

QTXSNS& SocialManager::Item(SNS kind) {
  const auto found = mSNS.find(kind);
  return found == mSNS.end() ? mNone : *found->second;
}

bool SocialManager::IsNetworking() const {
  return std::ranges::any_of(mSNS, [](const auto& entry) { return entry.second->IsNetworking(); });
}

void SocialManager::Term() {
  ForEach(&QTXSNS::Term);
  StopAllRoutines();
  mSNS.clear();
}

void SocialManager::OnDestroy() {
  Stop();
  SingletonComponent::OnDestroy();
}

void SocialManager::ForEach(void (QTXSNS::*step)()) {
  // A copy, since a handler may quit the game.
  for (const auto& [kind, service] : std::map(mSNS)) ((*service).*step)();
}

}  // namespace jorvel
