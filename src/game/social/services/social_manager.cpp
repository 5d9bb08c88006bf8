#include "game/social/services/social_manager.h"

#include <array>
#include <ranges>

#include "engine/prefab/fields.h"
#include "engine/scene/scene.h"
#include "engine/scene/updates.h"
#include "game/social/services/qtx_sns_game_services.h"

namespace jorvel {
namespace {

constexpr size_t kSNSKinds = static_cast<size_t>(SNS::GooglePlayGameServices) + 1;

}  // namespace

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

void SocialManager::OnResume() {
  ForEach(&QTXSNS::OnResume);
  WakeUpdates(*this);
}

void SocialManager::Update() {
  ForEach(&QTXSNS::Update);
  if (std::ranges::none_of(mSNS, [](const auto& entry) { return entry.second->HasWork(); })) RestUpdates(*this);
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
  // A copy, since a handler may quit the game; on the stack, since this runs in every frame that has a request. There
  // is at most one service of each kind.
  std::array<std::shared_ptr<QTXSNS>, kSNSKinds> services;
  std::ranges::copy(mSNS | std::views::values, services.begin());
  for (const std::shared_ptr<QTXSNS>& service : services) {
    if (service) ((*service).*step)();
  }
}

}  // namespace jorvel
