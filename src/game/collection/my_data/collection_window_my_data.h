// The room's first page: the player's own profile card, whose buttons rename, copy the friend code, lead to the other
// pages and leave for the friend list or the item screen. The first visit explains the friends with pictures.
#pragma once

#include "game/collection/collection_screen.h"
#include "game/save/player/user_info.h"

namespace jorvel {

class Image;
class UserInfoItem;

class CollectionWindowMyData : public Types::ComponentEx {
 public:
  // Makes the card the first time, and refills it after.
  void Activate(bool aWithMask = false);
  void Deactivate() {}
  void UpdatePlayerInfo();

  // The card's record, from the save.
  static Data::User::UserInfoPlayer MakePlayerInfo();

  static void Describe(ComponentFields<CollectionWindowMyData>& f);

 private:
  Task<> BuildCard();
  Task<> Fill(Data::User::UserInfoPlayer record);
  Task<> ShowFriendTutorial();
  void Subscribe(UserInfoItem& card);
  void OnChangeUserName();
  void OnCopyUserId();
  void JumpTo(CollectionScreen::Mode mode);
  void Leave(GameStateManager::GameStateType state);

  Ref<CollectionScreen> mCollectionScreen;
  Ref<Image> mDisableFilter;
  Ref<UserInfoItem> mInfoItem;
  bool mLoadingCard = false;
};

}  // namespace jorvel
