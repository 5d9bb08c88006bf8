#pragma once

#include "game/save/player/player.h"
#include "game/save/user_data.h"

namespace jorvel {

// The running game's save and its player record, for the files that read them at every turn.
inline Data::UserData& TheSave() { return Data::UserData::Instance(); }
inline Data::User::Player& ThePlayer() { return *TheSave().mPlayer; }

}  // namespace jorvel
