// Mail and gifts against the real server: nothing is lost, and nothing is granted twice.

#include "engine/base/files.h"
#include "engine/http/http.h"
#include "game/core/time/date_time_util.h"
#include "game/master/network_error_datas.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/files/save_writer.h"
#include "game/social/friends/friend_manager.h"
#include "game/social/mail/box/mail_box_popup.h"
#include "game/social/mail/mail_data_manager.h"
#include "game/ui/wording/localize_manager.h"

#include "support/online_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class MailDeliveryTest : public OnlineTest {
 protected:
  MailDeliveryTest() : mAnna(AddPlayer("Anna")) {
    Befriend(mAnna);
    Finish(FriendManager::Instance().ConnectFriendUserAsync());
    As(mAnna, [&] { Answer(ApiRequest::PostGifts({{player().FriendCode}})); });
    save().SaveAll();
  }

  static MailDataManager& box() { return MailDataManager::Instance(); }
  void Fetch() { Finish(box().ConnectRequestReceiveMailDataAsync()); }
  size_t MailsOnTheServer() { return Answer(ApiRequest::GetMails()).Mails.size(); }

  // `clockBack` sets the computer's clock back by so many seconds while the game is closed.
  void Restart(double clockBack = 0) {
    RestartGameAndServer(clockBack);
    LogIn();
  }

  // How many mails there were.
  size_t ReceiveAll() {
    std::vector<std::string> ids;
    for (const auto& mail : box().GetReceiveListData(true)) ids.push_back(mail->MailID);
    Finish(box().ReceiveMailDataAsync(ids));
    return ids.size();
  }

  // Until the restart every request but a GET fails, and its caller hears of it without a dialog.
  static void BreakPosts(bool reachesServer) {
    auto& rules = Masters().mNetworkErrorDatas->datas;
    for (auto& rule : rules) rule.DialogType = "None";
    Http::SetFaultInjector([reachesServer](const HttpRequest& request) {
      if (request.method == HttpMethod::Get) return HttpFault();
      return HttpFault{.outcome = HttpOutcome::Error, .reachesServer = reachesServer};
    });
  }

  // A folder in its place, until the test removes it with all in it.
  static std::filesystem::path BlockThePlayerFile() {
    const std::filesystem::path file = InDataFolder("Save/d1050.dat");
    SaveWriter::Get().Flush();
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "in the way");
    return file;
  }

  OtherPlayer mAnna;
};

TEST_F(MailDeliveryTest, AGiftComesOnceWithItsSenderAndOneItem) {
  Fetch();
  EXPECT_TRUE(box().HaveConnected(MailDataManager::ConnectType::GetMails));
  EXPECT_FALSE(box().IsConnecting());
  EXPECT_EQ(MailsOnTheServer(), 0);

  Restart();
  const auto mails = box().GetReceiveListData(true);
  ASSERT_EQ(mails.size(), 1);
  EXPECT_EQ(mails[0]->User->UserName, "Anna");
  EXPECT_EQ(mails[0]->Items().size(), 1);
}

// Saved behind the frame, as a slow disk would otherwise hold it, and still on the disk before the acknowledgement.
TEST_F(MailDeliveryTest, FetchedMailsAreSavedOffTheMainThreadBeforeTheyAreAcknowledged) {
  const FlushCount flushes;
  std::string rememberedAtTheAcknowledgement;
  Http::SetFaultInjector([&](const HttpRequest& request) {
    if (request.url.ends_with("/mails/ack")) {
      rememberedAtTheAcknowledgement = AsText(ReadFile(Engine::Current().options().preferencesFile).value_or(Bytes()));
    }
    return HttpFault();
  });
  Fetch();
  EXPECT_EQ(flushes.onThisThread(), 0);
  EXPECT_THAT(rememberedAtTheAcknowledgement, testing::HasSubstr("MAIL_UNACKNOWLEDGED"));
  EXPECT_EQ(MailsOnTheServer(), 0);

  Restart();
  EXPECT_EQ(ReceiveAll(), 1);
}

TEST_F(MailDeliveryTest, AMailWhoseAcknowledgementFailedIsNotGrantedAgain) {
  BreakPosts(false);
  Fetch();
  EXPECT_EQ(ReceiveAll(), 1);
  Fetch();
  EXPECT_EQ(ReceiveAll(), 0);
  EXPECT_EQ(MailsOnTheServer(), 1);

  Restart();
  Fetch();
  EXPECT_EQ(ReceiveAll(), 0);
  EXPECT_EQ(MailsOnTheServer(), 0);
}

// Once the fetched mails and their ids are on the disk, a mail is taken at once, whether or not their acknowledgement
// has gone: the ids stay remembered until it does, and saving the same mails again would only cost a write and a wait.
// Taken so, it is still not granted again.
TEST_F(MailDeliveryTest, AMailWhoseIdIsRememberedIsTakenAtOnce) {
  const auto takenAtOnce = [&] {
    const auto listed = box().GetReceiveListData(true);
    if (listed.size() != 1) return false;
    const std::string id = listed[0]->MailID;
    auto receiving = AsTask(box().ReceiveMailDataAsync({id}));
    const bool taken =
        std::ranges::none_of(player().MailReceiveShowData, [&](const auto& mail) { return mail->MailID == id; });
    EXPECT_TRUE(StepUntil([&] { return receiving.Ready(); }));
    return taken;
  };
  Fetch();
  EXPECT_TRUE(takenAtOnce()) << "acknowledged";
  ASSERT_TRUE(server().SendItemMail(player().FriendCode,
                                    static_cast<int>(MailData::ReceiveHide::ServerMailType::Support), 2, 10));
  BreakPosts(false);
  Fetch();
  EXPECT_TRUE(takenAtOnce()) << "its acknowledgement failed";

  Restart();
  Fetch();
  EXPECT_EQ(ReceiveAll(), 0);
  EXPECT_EQ(MailsOnTheServer(), 0);
}

TEST_F(MailDeliveryTest, AGiftWithNoRoomInTheListIsSavedBeforeItIsAcknowledged) {
  MailData::ReceiveHide filler;
  filler.Item.emplace();
  for (int i = 0; i < 50; ++i) {
    filler.MailID = std::to_string(i);
    box().AddShowReceiveDirect(filler, 3600);
  }
  save().SaveAll();
  BreakPosts(true);
  Fetch();

  Restart();
  EXPECT_EQ(MailsOnTheServer(), 0);
  EXPECT_EQ(ReceiveAll(), 50);
  EXPECT_EQ(ReceiveAll(), 1);
}

// Mails are listed as they come: support mails that follow a full load of gifts are listed beside them and take none
// of their places, and the gift that comes after them waits for room.
TEST_F(MailDeliveryTest, SupportMailsAfterAFullLoadOfGiftsTakeNoGiftsPlace) {
  using Type = MailData::ReceiveHide::ServerMailType;
  const auto send = [&](Type type, int count) {
    for (int i = 0; i < count; ++i) server().SendItemMail(player().FriendCode, static_cast<int>(type), 2, 10);
  };
  send(Type::FriendGift, 48);
  send(Type::Support, 4);
  send(Type::FriendGift, 1);
  Fetch();

  std::map<MailData::PrefabType, int> listed;
  for (const auto& mail : box().GetReceiveListData(true)) ++listed[mail->PrefabID];
  EXPECT_EQ(listed[MailData::PrefabType::Gift], 49) << "Anna's gift and 48 more";
  EXPECT_EQ(listed[MailData::PrefabType::Support], 4);
  EXPECT_EQ(player().MailReceiveHideData.size(), 1);
}

TEST_F(MailDeliveryTest, AMailThatCannotBeSavedIsLeftOnTheServer) {
  const std::filesystem::path playerFile = BlockThePlayerFile();
  Fetch();
  EXPECT_EQ(MailsOnTheServer(), 1);

  std::filesystem::remove_all(playerFile);
  Fetch();
  EXPECT_EQ(MailsOnTheServer(), 0);
  EXPECT_EQ(ReceiveAll(), 1);
}

// The disk refused the gift as it came, so its id is not remembered yet, and the server still sends it. Were the gift
// taken on the disk first, a crash before its id followed would leave a save that has had it and a server that sends it
// again as new: granted twice.
TEST_F(MailDeliveryTest, AMailTakenOnTheDiskHasItsIdRememberedFirst) {
  const std::filesystem::path playerFile = BlockThePlayerFile();
  Fetch();
  const auto listed = box().GetReceiveListData(true);
  ASSERT_EQ(listed.size(), 1);
  const std::string id = listed[0]->MailID;
  std::filesystem::remove_all(playerFile);

  const auto takenButForgotten = [&] {
    const std::optional<Bytes> cipher = ReadFile(playerFile);
    const std::optional<Bytes> body = cipher ? CryptUtils::TryDecryptRJ128(*cipher) : std::nullopt;
    const std::optional<Bytes> preferences = ReadFile(Engine::Current().options().preferencesFile);
    const auto holds = [&](const Bytes& bytes) { return AsText(bytes).find(id) != std::string_view::npos; };
    return body && !holds(*body) && !holds(preferences.value_or(Bytes()));
  };
  auto receiving = AsTask(box().ReceiveMailDataAsync({id}));
  bool crashWouldGrantAgain = false;
  ASSERT_TRUE(StepUntil([&] {
    crashWouldGrantAgain |= takenButForgotten();
    return receiving.Ready();
  }));
  EXPECT_FALSE(crashWouldGrantAgain);
  EXPECT_THAT(receiving.Result(), testing::SizeIs(1));

  Restart();
  Fetch();
  EXPECT_EQ(ReceiveAll(), 0);
  EXPECT_EQ(MailsOnTheServer(), 0);
}

// A fetch ends while a receive's save of the fetched mails is on its way. The mail that the fetch stores is not in that
// save, and its id must not be remembered before the mail is on the disk: a game that ended between the two would have
// the server send the mail again and pass it over as known, lost.
TEST_F(MailDeliveryTest, AMailIsRememberedOnlyOnceItIsOnTheDisk) {
  BreakPosts(false);
  Fetch();
  const auto listed = box().GetReceiveListData(true);
  ASSERT_EQ(listed.size(), 1);
  const std::string gift = listed[0]->MailID;
  ASSERT_TRUE(server().SendItemMail(player().FriendCode,
                                    static_cast<int>(MailData::ReceiveHide::ServerMailType::Support), 2, 10));
  std::string later;
  for (const auto& mail : Answer(ApiRequest::GetMails()).Mails) {
    if (mail.MailID != gift) later = mail.MailID;
  }
  ASSERT_FALSE(later.empty());

  const std::filesystem::path playerFile = InDataFolder("Save/d1050.dat");
  const std::filesystem::path preferences = Engine::Current().options().preferencesFile;
  const auto holdsLater = [&](const std::optional<Bytes>& bytes) {
    return bytes && AsText(*bytes).find(later) != std::string_view::npos;
  };
  std::atomic<bool> rememberedFirst = false;
  // The serial lane's writes flush one after another: at each flush, the disk is as a crash would leave it.
  WatchDiskFlushes([&] {
    const std::optional<Bytes> cipher = ReadFile(playerFile);
    const bool stored = holdsLater(cipher ? CryptUtils::TryDecryptRJ128(*cipher) : std::nullopt);
    if (holdsLater(ReadFile(preferences)) && !stored) rememberedFirst = true;
  });
  auto receiving = AsTask(box().ReceiveMailDataAsync({gift}));
  StepFrames();
  auto fetching = AsTask(box().ConnectRequestReceiveMailDataAsync());
  const bool ended = StepUntil([&] { return receiving.Ready() && fetching.Ready(); });
  WatchDiskFlushes({});
  ASSERT_TRUE(ended);
  EXPECT_FALSE(rememberedFirst);
  EXPECT_TRUE(holdsLater(ReadFile(preferences))) << "remembered once it is on the disk";
}

// While the disk refuses the fetched mails, the box takes none: a tap on the row or on "receive all" says so and leaves
// the row, which would otherwise vanish with nothing received until the box is opened again.
TEST_F(MailDeliveryTest, TheBoxSaysSoAndKeepsTheRowOfAMailThatCannotBeTaken) {
  const std::filesystem::path playerFile = BlockThePlayerFile();
  Fetch();
  const Ref<MailBoxPopup> popup =
      Open<MailBoxPopup>(Key::MailBoxPopup, [](MailBoxPopup& box) { box.InitPopup(MailBoxPopup::Mode::RECEIVE); });
  ASSERT_TRUE(StepUntil([&] { return !popup->IsBusy(); }));
  // What opens over the box until it takes input again, the save's own notice among it, each closed by the back key.
  const auto shownOverTheBox = [&] {
    std::vector<std::string> texts;
    constexpr int kPatienceSeconds = 30;
    for (int second = 0; second < kPatienceSeconds && (popup->IsBusy() || OpenPopups().size() > 1); ++second) {
      StepSeconds(1);
      const Ref<PopupBase> current = PopupManager::Instance().CurrentPopup();
      if (current && current.get() != popup.get() && current->IsPlayable()) {
        std::ranges::copy(Texts(), std::back_inserter(texts));
        PressBack();
      }
    }
    return texts;
  };
  for (const char* button : {"MailBoxPopupReceiveGiftItem/Button", "BtnTogether"}) {
    SCOPED_TRACE(button);
    Tap(button);
    EXPECT_THAT(shownOverTheBox(), testing::Contains(LocalizeManager::GetWording("COMMON_MAIL_RECEIVE_FAILED")));
    EXPECT_FALSE(popup->IsBusy());
    EXPECT_TRUE(IsShown("MailBoxPopupReceiveGiftItem"));
    EXPECT_THAT(box().GetReceiveListData(false), testing::SizeIs(1));
  }

  std::filesystem::remove_all(playerFile);
  Tap("BtnTogether");
  EXPECT_TRUE(StepUntil([&] { return box().GetReceiveListData(false).empty(); }));
}

TEST_F(MailDeliveryTest, CallsWhoseCallersLeaveStillRunToTheirEnd) {
  Detach(box().ConnectRequestReceiveMailDataAsync()).Cancel();
  (void)box().SendGiftAsync({{mAnna.friendId, "row"}});
  ASSERT_TRUE(StepUntil([] { return !box().IsConnecting(); }));
  EXPECT_EQ(ReceiveAll(), 1);
  EXPECT_THAT(box().GetSendListData(), IsEmpty());
}

TEST_F(MailDeliveryTest, AFriendGetsOneGiftEachGameDay) {
  ASSERT_EQ(box().GetSendListData().size(), 1);
  EXPECT_THAT(Finish(box().SendGiftAsync({{mAnna.friendId, "row"}})), ElementsAre("row"));
  As(mAnna, [&] { EXPECT_EQ(MailsOnTheServer(), 1); });

  Restart();
  Finish(FriendManager::Instance().ConnectFriendUserAsync());
  SkipSeconds(DateTimeUtil::GetDayChangeTime(1) - DateTimeUtil::NowSeconds() - 5);
  EXPECT_THAT(box().GetSendListData(), IsEmpty());
  SkipSeconds(10);
  EXPECT_EQ(box().GetSendListData().size(), 1);
}

// A gift sent with the clock far ahead is today's once the clock is set right: the friend has had one today, and
// has the next on the next game day, not when the far one comes.
TEST_F(MailDeliveryTest, AGiftSentWithTheClockFarAheadIsTodays) {
  constexpr double kAhead = 400 * 24 * 3600;
  Restart();
  SkipSeconds(kAhead);
  Finish(FriendManager::Instance().ConnectFriendUserAsync());
  ASSERT_EQ(box().GetSendListData().size(), 1);
  EXPECT_THAT(Finish(box().SendGiftAsync({{mAnna.friendId, "row"}})), ElementsAre("row"));

  Restart(kAhead);
  Finish(FriendManager::Instance().ConnectFriendUserAsync());
  EXPECT_THAT(box().GetSendListData(), IsEmpty());
  SkipSeconds(DateTimeUtil::GetDayChangeTime(1) - DateTimeUtil::NowSeconds() + 5);
  ASSERT_EQ(box().GetSendListData().size(), 1);
  EXPECT_THAT(Finish(box().SendGiftAsync({{mAnna.friendId, "row"}})), ElementsAre("row"));
}

// Listed while the clock was far ahead, a friend's gift shows the days left that it had there and no more, and goes
// when they are over.
TEST_F(MailDeliveryTest, AGiftListedWithTheClockFarAheadStaysAsLongAsOneListedNow) {
  constexpr double kAhead = 400 * 24 * 3600;
  Restart();
  SkipSeconds(kAhead);
  As(mAnna, [&] { Answer(ApiRequest::PostGifts({{player().FriendCode}})); });
  Fetch();
  ASSERT_EQ(box().GetReceiveListData(true).size(), 1);

  Restart(kAhead);
  const auto listed = box().GetReceiveListData(true);
  ASSERT_EQ(listed.size(), 1);
  const TimeSpan left = listed[0]->RemainLimitSpan();
  EXPECT_LE(left, TimeSpan::FromDays(MailDataManager::LIMIT_GIFT_DAYS));
  EXPECT_GT(left, TimeSpan::FromDays(MailDataManager::LIMIT_GIFT_DAYS - 1));
  SkipSeconds(MailDataManager::LIMIT_GIFT_DAYS * 24 * 3600 + 5);
  EXPECT_THAT(box().GetReceiveListData(true), IsEmpty());
}

TEST_F(MailDeliveryTest, AGiftThatFailedIsNotCountedAsSent) {
  BreakPosts(false);
  EXPECT_THAT(Finish(box().SendGiftAsync({{mAnna.friendId, "row"}})), IsEmpty());
  EXPECT_EQ(box().GetSendListData().size(), 1);
  EXPECT_FALSE(box().IsConnecting());
}

}  // namespace
}  // namespace jorvel
