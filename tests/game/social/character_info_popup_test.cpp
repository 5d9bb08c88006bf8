// A character friend's card, as the mail box and the friends screen open it.
#include "game/social/friends/popups/character_info_popup.h"

#include "engine/ui/text.h"
#include "game/master/collection/character_datas.h"
#include "game/save/player/user_info.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using CharacterInfoPopupTest = ScreenTest;

TEST_F(CharacterInfoPopupTest, TheDescriptionWrapsBetweenWords) {
  Masters().mHollinCharacterDatas = std::make_shared<CharacterDatas>();
  Masters().mHollinCharacterDatas->datas[1] = {.character_id = 1, .crayon_color_hex = 0xFF6F6882};
  Open<CharacterInfoPopup>(Key::CharacterInfoPopup,
                           [](CharacterInfoPopup& popup) { popup.InitPopup(Data::User::UserInfoHollin::Create(1)); });
  Settle();
  ExpectWrappedBetweenWords(*Find<Text>("Desc/Viewport/Content/Text"));
  Shot("character_card");
}

}  // namespace
}  // namespace jorvel
