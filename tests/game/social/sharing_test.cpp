#include "engine/base/files.h"
#include "engine/render/texture.h"
#include "game/photo/photograph_manager.h"
#include "game/social/sharing/share_offer_popup.h"
#include "platform/device/local_device.h"
#include "support/queued_logs.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using SharingTest = ScreenTest;

TEST_F(SharingTest, TheOfferCallsBackOnceWhicheverWayItEnds) {
  int closed = 0;
  const auto offer = [&] {
    Open<ShareOfferPopup>(Key::ShareOfferPopup, [&](auto& popup) { popup.InitPopup([&] { ++closed; }); });
  };
  offer();
  Shot("share_offer_en");
  PressBack();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(LocalDevice::Current().shares.empty());

  UseLanguage(LANGUAGE::JAPANESE);
  offer();
  Shot("share_offer_ja");
  Tap("BtnShare");
  EXPECT_EQ(closed, 2);
  ASSERT_EQ(LocalDevice::Current().shares.size(), 1);
  EXPECT_TRUE(LocalDevice::Current().shares[0].message.ends_with("/Web/site/jp.html"));
  EXPECT_TRUE(LocalDevice::Current().shares[0].picture.empty());
  EXPECT_EQ(QueuedLogs(Define::ActionLog::KIND::sns_posts).at(0)["place"], 7);
}

TEST_F(SharingTest, APhotographReachesTheDeviceAsAPng) {
  EXPECT_FALSE(PhotographManager::Post(nullptr));
  const Texture picture(Bitmap(3, 2, Color32{10, 20, 30, 255}));
  EXPECT_TRUE(PhotographManager::Post(&picture));
  ASSERT_EQ(LocalDevice::Current().shares.size(), 1);
  EXPECT_EQ(Bitmap::Decode(ReadFile(LocalDevice::Current().shares[0].picture).value()).value().width(), 3);
}

}  // namespace
}  // namespace jorvel
