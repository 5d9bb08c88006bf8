// A character friend's card, as the mail box and the friends screen open it.
#include "game/social/friends/popups/character_info_popup.h"

#include "engine/ui/text.h"
#include "game/master/collection/character_datas.h"
#include "game/save/player/user_info.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using CharacterInfoPopupTest = ScreenTest;

// Each line but the last ends in the space that it was broken at.
TEST_F(CharacterInfoPopupTest, TheDescriptionWrapsBetweenWords) {
  Masters().mHollinCharacterDatas = std::make_shared<CharacterDatas>();
  Masters().mHollinCharacterDatas->datas[1] = {.character_id = 1, .crayon_color_hex = 0xFF6F6882};
  Open<CharacterInfoPopup>(Key::CharacterInfoPopup,
                           [](CharacterInfoPopup& popup) { popup.InitPopup(Data::User::UserInfoHollin::Create(1)); });
  Settle();
  const Ref<Text> desc = Find<Text>("Desc/Viewport/Content/Text");
  const TextLayout& layout = desc->layout();
  ASSERT_GT(layout.lines.size(), 1u) << desc->text();
  for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
    EXPECT_EQ(layout.characters[static_cast<size_t>(layout.lines[i].end - 1)].character, U' ')
        << "line " << i << " of " << desc->text();
  }
  Shot("character_card");
}

}  // namespace
}  // namespace jorvel
