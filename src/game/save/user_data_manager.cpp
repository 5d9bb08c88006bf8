#include "game/save/user_data_manager.h"

#include "game/core/not_built_yet.h"
#include "game/save/user_data.h"

namespace jorvel {

using Data::UserData;

void UserDataManager::Start() {
  NotBuiltYet("AddressablePseudo::IsInitialised, to wait for before the save is loaded");
  UserData::Instance().Load(false);
  IsInitilized = true;
}

void UserDataManager::OnApplicationPause(bool) {}

bool UserDataManager::Save(bool force) { return IsInitilized && UserData::Instance().SaveAll(force); }

bool UserDataManager::IsCrush() const { return IsInitilized && UserData::Instance().IsCrush(); }

void UserDataManager::CrushLog() const {
  if (IsInitilized) UserData::Instance().CrushLog();
}

}  // namespace jorvel
