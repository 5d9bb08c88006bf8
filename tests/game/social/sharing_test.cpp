/*
 * Shares an offer, an invitation and pictures, and reads the outcome from the test device: its
 * list of shares, its clipboard and its album folder. The tests of what the player is told post,
 * wait for the common popup, read its texts and close it before they post again. Failures are
 * brought about by a file in the album's place, a record of an unknown city or a refused GL read;
 * the device must then hold no new share and no copied text.
 */
#include "engine/base/files.h"
#include "engine/render/render_texture.h"
#include "game/photo/photograph_manager.h"
#include "game/save/files/encrypted_files.h"
#include "game/social/sharing/share_offer_popup.h"
#include "game/social/sharing/share_util.h"
#include "game/ui/popups/common_popup.h"
#include "platform/device/local_device.h"
#include "platform/settings.h"
#include "support/gl_refusals.h"
#include "support/queued_logs.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using SharingTest = ScreenTest;

// The count goes to 1 with the back key and to 2 with the share button, so neither way calls back
// twice or not at all.
TEST_F(SharingTest, TheOfferCallsBackOnceWhicheverWayItEnds) {
  int closed = 0;
  const auto offer = [&] {
    Open<ShareOfferPopup>(Key::ShareOfferPopup, [&](auto& popup) { popup.InitPopup([&] { ++closed; }); });
  };
  offer();
  Shot("share_offer_en");
  PressBack();
  EXPECT_EQ(closed, 1);
  // Leaving by the back key must not share: the single share counted further down then comes from
  // the button alone.
  EXPECT_TRUE(LocalDevice::Current().shares.empty());

  UseLanguage(LANGUAGE::JAPANESE);
  offer();
  Shot("share_offer_ja");
  Tap("BtnShare");
  EXPECT_EQ(closed, 2);
  ASSERT_EQ(LocalDevice::Current().shares.size(), 1);
  // An empty path means that the offer shares words without a picture.
  EXPECT_TRUE(LocalDevice::Current().shares[0].picture.empty());
  EXPECT_EQ(QueuedLogs(Define::ActionLog::KIND::sns_posts).at(0)["place"], 7);
}

// The built-in server's pages are on loopback, where no friend could open them: the invitation then goes without a
// link, with the friend ID alone, and says so. A link that others can reach goes along.
TEST_F(SharingTest, AnInvitationLinksOnlyToWhatOthersCanReachAndSaysWhatWasCopied) {
  // Set before the first post, because the invitation names the friend ID that the player has at
  // that moment.
  player().FriendCode = "123456789012";
  const std::string invitation =
      "I'm popping my way around the world in Jorvel. Come along! My friend ID is 123456789012.";
  // Leaves the popup open, so that the caller can read its texts. Each caller that shares again
  // has to press back first, or the wait would find the old popup.
  const auto share = [this] {
    ShareUtil::Post(ShareUtil::Invitation());
    UntilPopup<CommonPopup>(Key::CommonPopup);
    return LocalDevice::Current().Clipboard();
  };
  const auto told = [] { return testing::Contains(testing::HasSubstr("It has no link to the game")); };

  // Loopback by number and by name, a host under the reserved name .test, and a path without a
  // host. For each one the copied text ends after the friend ID.
  for (const char* unreachable :
       {"http://127.0.0.1:8400/Web/site/en.html", "http://localhost/j", "http://example.test/j", "/Web/site/en.html"}) {
    Settings::Current().links.shareEn = unreachable;
    EXPECT_EQ(share(), invitation) << unreachable;
    EXPECT_THAT(Texts(), told()) << unreachable;
    EXPECT_THAT(Texts(), testing::Contains(testing::HasSubstr(invitation)));
    Shot("share_invitation_unlinked_en");
    PressBack();
  }

  Settings::Current().links.shareEn = "https://jorvel.example/play";
  // The link follows the same sentence after one space, and the note about the missing link is
  // gone from the popup.
  EXPECT_EQ(share(), invitation + " https://jorvel.example/play");
  EXPECT_THAT(Texts(), testing::Not(told()));
  PressBack();
  EXPECT_TRUE(OpenPopups().empty());

  // Before the first login there is no friend ID to give.
  player().FriendCode.clear();
  // Without an ID its whole sentence drops out, while the link, still the reachable one, stays.
  EXPECT_EQ(share(), "I'm popping my way around the world in Jorvel. Come along! https://jorvel.example/play");
}

TEST_F(SharingTest, APictureIsKeptInTheAlbumAndTheMessageSaysWhere) {
  UseLanguage(LANGUAGE::JAPANESE);
  const Texture picture(Bitmap(3, 2, Color32{10, 20, 30, 255}));
  ShareUtil::Post(ShareUtil::ShareText("COMMON_SHARE_06"), &picture);
  UntilPopup<CommonPopup>(Key::CommonPopup);
  ASSERT_EQ(LocalDevice::Current().shares.size(), 1);
  // The share holds the path of a file inside the album, and the popup must name that same folder.
  EXPECT_EQ(LocalDevice::Current().shares[0].picture.parent_path(), Device::Current().AlbumPath());
  EXPECT_THAT(Texts(), testing::Contains(testing::HasSubstr(Device::Current().AlbumPath().string())));
  EXPECT_THAT(Texts(), testing::Contains(testing::HasSubstr("Jorvelの旅で写真をとったよ！")));
  Shot("share_kept_ja");
  PressBack();

  // An album that cannot be made keeps nothing, copies nothing, and says so.
  std::filesystem::remove_all(Device::Current().AlbumPath());
  // A plain file now stands where the album's folder would be made, so the folder cannot come back
  // and the save fails.
  ASSERT_FALSE(ReplaceFile(Device::Current().DataPath() / "Pictures", {}));
  // Emptied because the check at the end looks for text that the failed post copied, not for what
  // an earlier one left.
  LocalDevice::Current().SetClipboard("");
  ExpectLoggedWarning("Cannot save");
  ShareUtil::Post(ShareUtil::ShareText("COMMON_SHARE_06"), &picture);
  UntilPopup<CommonPopup>(Key::CommonPopup);
  EXPECT_THAT(Texts(), testing::Contains(testing::HasSubstr("画像を保存できなかったため")));
  EXPECT_EQ(LocalDevice::Current().Clipboard(), "");
}

TEST_F(SharingTest, APhotographReachesTheDeviceAsAPng) {
  EXPECT_FALSE(PhotographManager::Post(nullptr));
  const Texture picture(Bitmap(3, 2, Color32{10, 20, 30, 255}));
  EXPECT_TRUE(PhotographManager::Post(&picture));
  ASSERT_EQ(LocalDevice::Current().shares.size(), 1);
  // Decodes the shared file again: the width of 3 is that of the source bitmap, so the file is a
  // whole picture and not just a name.
  EXPECT_EQ(Bitmap::Decode(ReadFile(LocalDevice::Current().shares[0].picture).value()).value().width(), 3);
}

// A photograph whose picture cannot be drawn (here, of a city the game does not have) or read back shares nothing,
// from the album or from photo mode, and the player is told so.
TEST_F(SharingTest, APhotographThatCannotBeDrawnSharesNothingAndSaysSo) {
  CityTransformData record;
  record.CityID = 77;
  // The record has to be written and closed before the album is set up, for the post below takes
  // it by its index, 0.
  QTXEncryptDataWriter writer("Save/Photo/lost.bytes");
  writer.WriteAll(CityTransformData::Serialize(record));
  writer.Close();
  // The best shot already, so that no profile goes to the server.
  player().mRecommendPhotographID = "lost";
  PhotographManager& album = PhotographManager::Instance();
  album.Setup();
  ExpectLoggedWarning("is not drawn again");
  for (const auto& [language, told] :
       {std::pair{LANGUAGE::ENGLISH, "The picture could not be drawn, so nothing was shared."},
        std::pair{LANGUAGE::JAPANESE, "画像を作れなかったため"}}) {
    UseLanguage(language);
    EXPECT_FALSE(Finish(album.PostAsync(PhotographManager::PhotographType::Manual, 0)));
    UntilPopup<CommonPopup>(Key::CommonPopup);
    // The failure shows a single popup, with nothing else left open under or over it.
    EXPECT_THAT(OpenPopups(), testing::ElementsAre("CommonPopup"));
    EXPECT_THAT(Texts(), testing::Contains(testing::HasSubstr(told)));
    Shot(language == LANGUAGE::ENGLISH ? "share_not_drawn_en" : "share_not_drawn_ja");
    PressBack();
    // Photo mode's way in: no picture at all is answered with the same message as an album entry
    // that cannot be drawn.
    EXPECT_FALSE(PhotographManager::Post(nullptr));
    UntilPopup<CommonPopup>(Key::CommonPopup);
    EXPECT_THAT(Texts(), testing::Contains(testing::HasSubstr(told)));
    PressBack();
    {
      const RenderTexture unread(3, 2);
      // Reads are refused while this object lives. The block ends it before the popup is awaited,
      // so the next turn's screenshot is not refused as well.
      const GlRefusal refusal(GlRefusal::Of::Reads);
      ExpectLoggedWarning("The picture to share could not be read back");
      EXPECT_FALSE(PhotographManager::Post(&unread));
    }
    UntilPopup<CommonPopup>(Key::CommonPopup);
    EXPECT_THAT(Texts(), testing::Contains(testing::HasSubstr(told)));
    PressBack();
  }
  // Six posts have failed by now, three in each language, and none may have left a share or text
  // behind.
  EXPECT_TRUE(LocalDevice::Current().shares.empty());
  EXPECT_EQ(LocalDevice::Current().Clipboard(), "");
}

}  // namespace
}  // namespace jorvel
