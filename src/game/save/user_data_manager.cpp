#include "game/save/user_data_manager.h"

#include "game/assets/bundles/addressable_pseudo.h"
#include "game/save/user_data.h"

namespace jorvel {

using Data::UserData;

void UserDataManager::Start() {
  StartTask([this]() -> Task<> {
    co_await WaitUntil([] { return AddressablePseudo::Instance().IsInitialised(); });
    UserData::Instance().Load(false);
    IsInitilized = true;
  });
}

void UserDataManager::OnApplicationPause(bool) {}

bool UserDataManager::Save(bool force) { return IsInitilized && UserData::Instance().SaveAll(force); }

bool UserDataManager::IsCrush() const { return IsInitilized && UserData::Instance().IsCrush(); }

void UserDataManager::CrushLog() const {
  if (IsInitilized) UserData::Instance().CrushLog();
}

}  // namespace jorvel
