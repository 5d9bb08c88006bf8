/*
 * Gives the kinds of user that friend lists and mails can point to their comparisons, their saved
 * form and, for the game's own characters, their making from the master table. Each kind is
 * compared by what identifies it: a player by FriendID, a character by its icon, images and frame.
 * A user held through the base is saved with the number of its kind, which tells the reader which
 * class to make.
 */
#include "game/save/player/user_info.h"

#include "game/core/time/date_time_util.h"
#include "game/core/values/color_extensions.h"
#include "game/master/collection/character_datas.h"
#include "game/master/master_tables.h"

namespace jorvel::Data::User {

// Compares the icon alone; users with different names and the same icon are equal here.
bool UserInfoBase::Equals(const UserInfoBase* other) const { return other && other->IconID == IconID; }

bool UserInfoPlayer::Equals(const UserInfoBase* other) const {
  // The cast gives null for a null pointer and for a user of another kind, so both compare as
  // unequal. Name and icon play no part.
  const auto* player = dynamic_cast<const UserInfoPlayer*>(other);
  return player && player->FriendID == FriendID;
}

// An id made only of white space counts as none, as does an empty one.
bool UserInfoOther::HasFriendID() const { return FriendID.find_first_not_of(" \t\n\v\f\r") != std::string::npos; }

DateTime UserInfoOther::LoginTimeUTC() const {
  return DateTimeUtil::UnixTimeStampToDateTime(static_cast<double>(LoginTime));
}

Color UserInfoHollin::CrayonColor() const { return ToXRGB(CrayonColorHex); }

bool UserInfoHollin::Equals(const UserInfoBase* other) const {
  const auto* character = dynamic_cast<const UserInfoHollin*>(other);
  // A failed cast reaches the base comparison as null, which answers false, and the && then stops
  // before character is read. This order must stay.
  return UserInfoBase::Equals(character) && character->ListItemImageID == ListItemImageID &&
         character->DetailImageID == DetailImageID && character->FriendFrameID == FriendFrameID;
}

// Null while the character table is not loaded, or when no row has this id. Callers must be ready
// for both.
std::shared_ptr<UserInfoHollin> UserInfoHollin::Create(int characterId) {
  if (!Masters().mHollinCharacterDatas) return nullptr;
  for (const auto& [key, character] : Masters().mHollinCharacterDatas->datas) {
    // The id is a column and not taken to be the table's key, hence the search through the rows.
    // The first match wins.
    if (character.character_id != characterId) continue;
    const auto user = std::make_shared<UserInfoHollin>();
    // The name and description are copied as text and saved with the user, so they do not follow a
    // later change of language.
    user->UserName = character.LocalizedCharacterName();
    user->Description = character.LocalizedCharacterDesc();
    // One id serves as both images. IconID is left at its default, so characters made here differ
    // by these ids and the frame.
    user->ListItemImageID = user->DetailImageID = characterId;
    user->FriendFrameID = character.friend_frame_id;
    user->CrayonColorHex = character.crayon_color_hex;
    return user;
  }
  return nullptr;
}

// The numbers go into saved data, so each must stay with its class, and a new kind needs a number
// not yet used. Changing one would make older records read as another kind.
void UserInfoBase::DescribeKinds(UnionKinds<UserInfoBase>& kinds) {
  kinds.Name("Data.User.Player.IUserInfoDatable");
  kinds.Kind<UserInfoBase>(0);
  kinds.Kind<UserInfoPlayer>(1);
  kinds.Kind<UserInfoOther>(2);
  kinds.Kind<UserInfoHollin>(3);
}

void UserInfoBase::Describe(ArrayFields<UserInfoBase>& f) {
  f("IconID", &UserInfoBase::IconID);
  f("UserName", &UserInfoBase::UserName);
}

void UserInfoPlayer::Describe(ArrayFields<UserInfoPlayer>& f) {
  f.Inherit<UserInfoBase>();
  f("FriendID", &UserInfoPlayer::FriendID);
  f("LatestStageID", &UserInfoPlayer::LatestStageID);
  f("PartnerID", &UserInfoPlayer::PartnerID);
  f("BestShot", &UserInfoPlayer::BestShot);
  f("JorvelStageClearCount", &UserInfoPlayer::JorvelStageClearCount);
  f("PossessStarCount", &UserInfoPlayer::PossessStarCount);
  f("PossessPartnerCount", &UserInfoPlayer::PossessPartnerCount);
  f("PossessPhotoCount", &UserInfoPlayer::PossessPhotoCount);
  f("BestShotFrameID", &UserInfoPlayer::BestShotFrameID);
}

void UserInfoOther::Describe(ArrayFields<UserInfoOther>& f) {
  // Takes in the player's fields, which take in the base's: 2 + 9 + 2 = 13 in all. A field added
  // to UserInfoPlayer is therefore added here too, ahead of LoginTime.
  f.Inherit<UserInfoPlayer>();
  f("LoginTime", &UserInfoOther::LoginTime);
  f("BestShotHash", &UserInfoOther::BestShotHash);
}

void UserInfoHollin::Describe(ArrayFields<UserInfoHollin>& f) {
  f.Inherit<UserInfoBase>();
  f("Description", &UserInfoHollin::Description);
  f("ListItemImageID", &UserInfoHollin::ListItemImageID);
  f("DetailImageID", &UserInfoHollin::DetailImageID);
  f("FriendFrameID", &UserInfoHollin::FriendFrameID);
  f("CrayonColorHex", &UserInfoHollin::CrayonColorHex);
}

}  // namespace jorvel::Data::User
