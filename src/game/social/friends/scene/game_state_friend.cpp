/*
 * Looks up the friends screen's controller and reports the state as loaded once it is initialised,
 * or at once when the scene has none.
 */
#include "game/social/friends/scene/game_state_friend.h"

#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "game/social/friends/scene/friend_scene_controller.h"

namespace jorvel {

REGISTER_COMPONENT(GameStateFriend);

Task<> GameStateFriend::LoadGameState() {
  SceneCtrl = SceneObject::FindOfType<FriendSceneController>();
  co_await WaitUntil([this] { return !SceneCtrl || SceneCtrl->IsInit(); });
  LoadGameStateFinished();
}

}  // namespace jorvel
