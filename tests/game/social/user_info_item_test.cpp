// The profile card in its two modes: what each shows and hides, its height, its three totals, the best photograph's
// slot, and the name that a tap changes.
#include "game/social/profile/user_info_item.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/variables/variables.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/save/player/player.h"
#include "game/ui/widgets/button.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using Mode = UserInfoItem::ShowMode;
using Data::User::UserInfoPlayer;

// Places a card, sets its mode and fills it, then reads the scene's own texts and images. A fill
// is asynchronous, so each test finishes it before it looks.
class UserInfoItemTest : public ScreenTest {
 protected:
  // Sets the mode but fills in nothing: the caller runs InitContent when it needs a player's data
  // on the card.
  Ref<UserInfoItem> MakeCard(Mode mode) {
    const Ref<UserInfoItem> card = Place(Key::UserInfoItem)->GetComponent<UserInfoItem>();
    card->PresetShowContents(mode);
    return card;
  }

  // The tags in the name show whether the card prints it as typed or as markup. The totals 3, 41
  // and 2 differ, so that rows in the wrong order are noticed.
  static UserInfoPlayer Other(int stage) {
    UserInfoPlayer info;
    info.UserName = "<b>Anna</b>";
    info.FriendID = "123456789012";
    info.LatestStageID = stage;
    info.PossessPartnerCount = 3;
    info.PossessStarCount = 41;
    info.JorvelStageClearCount = 2;
    return info;
  }

  // Joins each row's key and value in the order shown, as in "Stars earned 41", so that one
  // comparison covers label, number and order.
  static std::vector<std::string> Rows(const UserInfoItem& card) {
    std::vector<std::string> rows;
    for (const Ref<Variables>& row : card.DetailRows()) {
      rows.push_back(row->Get<Text>("Key")->text() + " " + row->Get<Text>("Value")->text());
    }
    return rows;
  }

  // Each mode has a height of its own: 890 for another player's card and 966 for the player's own,
  // 76 more.
  static float Height(const UserInfoItem& card) { return card.transform().sizeDelta().y; }
};

TEST_F(UserInfoItemTest, AnotherPlayersCardIsReadOnlyWithTheirCityStageAndTotals) {
  const Ref<UserInfoItem> card = MakeCard(Mode::Other);
  EXPECT_FALSE(card->enabled()) << "until the first fill";
  Finish(card->InitContent(Other(1002005), {}));
  EXPECT_TRUE(card->enabled());

  EXPECT_EQ(Height(*card), 890);
  EXPECT_FALSE(Find<Image>("UserInfoItem/Ground")->enabled());
  for (const char* hidden : {"Buttons", "Icon/Edit", "Name/Edit", "Id/Copy", "Icon/Change", "BestShot/Change"}) {
    EXPECT_FALSE(IsShown(hidden)) << hidden;
  }
  EXPECT_EQ(TextAt("Name/Label"), "<b>Anna</b>");
  EXPECT_EQ(TextAt("Progress/City"), Masters().mCityDatas->datas.Find(2)->LocalizedName());
  // Stage 1002005 lies in city 2 and reads as 65: the number shown counts on from the first city
  // and is not the end of the id.
  EXPECT_EQ(TextAt("Progress/Stage"), "Stage 65");
  EXPECT_TRUE(Find<Image>("Progress/Flag")->sprite());
  EXPECT_EQ(TextAt("Id/Label"), "Friend ID: 123456789012");
  EXPECT_EQ(TextAt("Icon/Count"), "Owned: 3");
  EXPECT_THAT(Rows(*card), testing::ElementsAre("Partners met 3", "Stars earned 41", "Sky mode stages cleared 2"));
  EXPECT_EQ(TextAt("Frame/Message"), "No best shot yet") << "an empty hash asks for no photograph";
  EXPECT_FALSE(card->FriendMarkShown()) << "not in the friend list";

  // A second fill replaces the copies: three rows again, the template first.
  const Ref<Variables> first = card->DetailRows().front();
  // Kept to see what becomes of it: the reference turns false once its object is destroyed, which
  // is checked a frame after the second fill.
  const Ref<Variables> copy = card->DetailRows().back();
  UserInfoPlayer later = Other(0);
  later.PossessStarCount = 50;
  Finish(card->InitContent(later, {}));
  StepFrames();
  EXPECT_FALSE(copy) << "the old copy is gone";
  ASSERT_EQ(card->DetailRows().size(), 3);
  // The template row is used again and must survive each fill, since the copies are made from it.
  EXPECT_EQ(card->DetailRows().front(), first);
  EXPECT_EQ(Rows(*card)[1], "Stars earned 50");
  EXPECT_EQ(TextAt("Progress/Stage"), "Stage 1") << "no stage yet reads as the first";
  // A stage id of 0 falls back to city 1 as well, so the city and the stage agree.
  EXPECT_EQ(TextAt("Progress/City"), Masters().mCityDatas->datas.Find(1)->LocalizedName());
}

// A player who has not chosen a name keeps "PL" and the friend ID, which reads as a code: the card names them
// neutrally.
TEST_F(UserInfoItemTest, APlayerWithoutANameIsCalledATraveller) {
  const Ref<UserInfoItem> card = MakeCard(Mode::Other);
  // The first name is "PL" and the very friend ID that Other gives. "PL" alone and "PL12a" are
  // close to it but count as chosen names and stay. One card is filled for all five, so a neutral
  // name must also give way to a real one.
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {{"PL123456789012", "Traveller"}, {"", "Traveller"}, {"PL", "PL"}, {"PL12a", "PL12a"}, {"Pia", "Pia"}};
  for (const auto& c : cases) {
    UserInfoPlayer info = Other(1001003);
    info.UserName = c.name;
    Finish(card->InitContent(info, {}));
    EXPECT_EQ(TextAt("Name/Label"), c.shown) << c.name;
  }
}

TEST_F(UserInfoItemTest, ThePlayersOwnCardHasItsButtonsAndTellsWhyThereIsNoBestShot) {
  // One stage short of the 45th, at which the best shot's button opens. Set before the card is
  // filled.
  player().mLatestClearStageID = 1001044;
  const Ref<UserInfoItem> card = MakeCard(Mode::Player);
  UserInfoPlayer own = Other(1001044);
  own.FriendID = player().FriendCode;
  Finish(card->InitContent(own, {}));

  EXPECT_EQ(Height(*card), 966);
  EXPECT_TRUE(Find<Image>("UserInfoItem/Ground")->enabled());
  for (const char* shown : {"Buttons/Friends", "Buttons/Items", "Icon/Edit", "Name/Edit", "Id/Copy", "Icon/Change"}) {
    EXPECT_TRUE(IsShown(shown)) << shown;
  }
  EXPECT_TRUE(IsShown("BestShot/Change"));
  // The button is shown but cannot be pressed, and the lock with its message tells why.
  EXPECT_FALSE(Find<JORVEL::Button>("BestShot/Change")->interactable()) << "greyed before the 45th stage";
  EXPECT_TRUE(Find<Image>("Frame/Lock")->enabled());
  EXPECT_FALSE(Find<Image>("Frame/None")->enabled());
  EXPECT_EQ(TextAt("Frame/Message"), "Opens with photo mode");

  player().OtherFlag.On(Define::OtherFlag::Id::OpenPhotoMode);
  // Filled again after the flag is set. The lock goes, and the message now points to the album,
  // which has nothing in it yet.
  Finish(card->InitContent(own, {}));
  EXPECT_FALSE(Find<Image>("Frame/Lock")->enabled());
  EXPECT_EQ(TextAt("Frame/Message"), "Pick one in your album") << "an empty album";

  int changes = 0;
  card->OnClickChangeUserName.Add(card, [&] { ++changes; });
  Tap("Name/Edit");
  Tap("Name/Label");
  // One call from the edit button and one from the label itself.
  EXPECT_EQ(changes, 2) << "a tap on the name changes it too";
}

TEST_F(UserInfoItemTest, MasksShowAndHideOnlyTheirParts) {
  using C = UserInfoItem::Contents;
  const Ref<UserInfoItem> card = MakeCard(Mode::Player);
  // Masks combine with |, and parts that are not named, such as User, stay as they were.
  card->HideContents(C::Partner | C::Buttons);
  EXPECT_FALSE(IsShown("UserInfoItem/Partner"));
  EXPECT_FALSE(IsShown("UserInfoItem/Buttons"));
  EXPECT_TRUE(IsShown("UserInfoItem/User"));
  // Takes away one button inside the user part: the copy button goes while the name's edit button
  // stays.
  card->HideContentsButton(UserInfoItem::UserContents::Identifier);
  EXPECT_FALSE(IsShown("Id/Copy"));
  EXPECT_TRUE(IsShown("Name/Edit"));
  // Brings back Partner alone; Buttons, hidden by the same call before, must stay hidden.
  card->ShowContents(C::Partner);
  EXPECT_TRUE(IsShown("UserInfoItem/Partner"));
  EXPECT_FALSE(IsShown("UserInfoItem/Buttons"));
}

}  // namespace
}  // namespace jorvel
