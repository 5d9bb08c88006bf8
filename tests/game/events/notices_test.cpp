/*
 * Tests the notice board and what feeds it: links that lead from a notice into the game, login
 * bonuses that become notices, banners fetched over HTTP, and the popup that shows the queue in
 * pages. The first tests call these directly, with a small board in place of the popup and a
 * loopback server in place of the network. Those on NoticeBoardTest fill NoticeBoard's static
 * queue and then open the popup, so notices must be queued before the board is shown.
 */
#include "engine/http/http.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/core/variables/variables.h"
#include "game/events/link_banner_manager.h"
#include "game/events/login_bonus.h"
#include "game/events/notices/notice_board.h"
#include "game/events/notices/notice_popup.h"
#include "game/ui/widgets/button.h"
#include "support/content_test.h"
#include "support/loopback_server.h"
#include "support/queued_logs.h"
#include "support/screen_test.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

using NoticeTest = ContentTest;
using DeepLink = NoticeBoard::DeepLink;
using Arguments = std::map<std::string, std::string>;

struct Board : NoticeBoard {
  void CloseBoard() override { ++closings; }
  void SetManualBusy(bool flag) override { busy = flag; }
  int closings = 0;
  bool busy = false;
};

TEST_F(NoticeTest, DeepLinksAreMatchedExactlyAndWebAddressesEscaped) {
  Board board;
  for (const char* url : {"", "deeplink://", "deeplink://Mail/Receive", "https://example.test/event"}) {
    EXPECT_FALSE(board.OpenDeepLinkIfNeeds(url)) << url;
  }
  // Of the query, only id=7 and a=b survive. The empty piece between the two ampersands and the x
  // without a value are dropped, and a=b=c keeps what stands between its two equals signs.
  EXPECT_TRUE(board.OpenDeepLinkIfNeeds("deeplink://event/pc?id=7&&x&a=b=c"));
  EXPECT_EQ(board.DeepLinkArgs().route, DeepLink::Event_PresentCarnival);
  EXPECT_EQ(board.DeepLinkArgs().arguments, (Arguments{{"id", "7"}, {"a", "b"}}));
  EXPECT_EQ(board.closings, 1);

  // The name holds a reserved word of its own. It must come out escaped as %5Bos%5D, not replaced
  // by Android, which is for the [os] in the address alone.
  player().UserName = "a&b [os]";
  EXPECT_EQ(NoticeBoard::ConvertReservedWordUrl("https://x.test/?n=[username]&o=[os]"),
            "https://x.test/?n=a%26b%20%5Bos%5D&o=Android");
}

TEST_F(NoticeTest, LoginBonusesAreRequestedLoggedAndPutOnTheBoard) {
  Jorvel_App_API::GetLoginBonusResponse response;
  const std::vector<Jorvel_App_API::LoginBonusItems> days{{.Idx = 1}, {.Idx = 3}, {.Idx = 2}, {.Idx = 2, .ItemIdx = 1}};
  // Group 1 has day 2 of 3 granted just now, group 2 nothing granted, group 3 its last day granted
  // earlier, and group 4 no items at all. Only group 1 is to be displayed, and only groups 1 and 2
  // become notices.
  response.LoginBonus = {
      {.GroupID = 1, .Banner = "a|a", .DisplayPriority = 1234, .Items = days, .GrantedIdx = 2, .NowGranted = true},
      {.GroupID = 2, .Banner = "b|b", .DisplayPriority = -5, .Items = days},
      {.GroupID = 3, .Banner = "complete|complete", .Items = days, .GrantedIdx = 3},
      {.GroupID = 4, .Banner = "no items|no items", .NowGranted = true},
  };
  game().OfflineMode = true;
  LoginBonuses::LoginBonusActionLog(response);
  EXPECT_EQ(LoginBonuses::Statics().mLoginBonusDisplayRequest, std::set{1});
  EXPECT_EQ(QueuedLogs(Define::ActionLog::KIND::login_bonuses).size(), 2u);

  LoginBonuses::AppendNotices(response);
  LoginBonuses::AppendNotices(response);
  ASSERT_EQ(NoticeBoard::Count(), 2);
  // Group 2 comes first, since its display priority of -5 is lower than group 1's 1234.
  EXPECT_EQ(NoticeBoard::ReserveContents()[0]->Priority, 36995);
  Board board;
  NoticeBoard::ReserveContents()[1]->Clicker->OnClick.OnNext(&board);
  EXPECT_EQ(board.DeepLinkArgs().arguments, (Arguments{{"GroupID", "1"}}));

  LoginBonuses::SetServerSetting(response.LoginBonus);
  std::vector<int> order;
  for (const auto& [id, info] : LoginBonuses::Statics().mServerSetting) order.push_back(id);
  // Here the higher display priority leads: 1234, then group 3 with none set, then -5. Group 4,
  // without items, is left out.
  EXPECT_EQ(order, (std::vector{1, 3, 2}));
  EXPECT_EQ(LoginBonuses::Statics().mServerSetting.at(1)->mDays, 3);
}

TEST_F(NoticeTest, AFailedBannerAnswersAndIsTriedAgainThenCached) {
  std::atomic<int> requests = 0;
  const std::string picture(AsText(Bitmap(4, 2).EncodePng()));
  const LoopbackServer server(
      [&](const ServerRequest&) { return ServerReply{.body = ++requests > 1 ? picture : "?"}; });
  LinkBannerManager& banners = LinkBannerManager::Instance();
  const std::string url = server.Url("/banner.png");
  const Ref<Image> image = SceneObject::Create("Banner", MakeCanvas())->AddComponent<Image>();
  image->SetAlpha(0.8f);

  Finish(banners.AttachAsync(image, url, true, false));
  EXPECT_FALSE(image->enabled());

  // The failure is not kept, so the banner is asked for again. GetSprite, the fade and the
  // GetTexture at the end share that one request, which makes two in all.
  banners.GetSprite(url);
  Task<> fade = banners.AttackFadeAsync(image, url, EaseUtil::Ease::Linear, 0.5f, false, false);
  StepSeconds(0.25);
  // Half of the 0.5 seconds has gone, so a linear fade stands at half of the image's own 0.8, not
  // at half of full alpha.
  EXPECT_NEAR(image->alpha(), 0.4f, 0.1f);
  Finish(std::move(fade));
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(image->alpha(), 0.8f);
  EXPECT_TRUE(Finish(banners.GetTexture(url).Next()));
  EXPECT_EQ(requests, 2);
}

// A banner stays for the whole run, and so is kept packed as a baked picture is, unpacked only on its way to the GPU.
// It reads back as it came.
TEST_F(NoticeTest, ABannerIsKeptPackedAndReadsBackAsItCame) {
  Bitmap picture(64, 24, Color32{10, 20, 30, 255});
  picture.Paste(Bitmap(16, 8, Color32{200, 0, 0, 128}), 4, 4);
  const std::string body(AsText(picture.EncodePng()));
  const LoopbackServer server([&](const ServerRequest&) { return ServerReply{.body = body}; });
  const std::shared_ptr<Texture> banner =
      Finish(LinkBannerManager::Instance().GetTexture(server.Url("/banner.png")).Next());
  ASSERT_TRUE(banner);
  EXPECT_TRUE(banner->packed());
  EXPECT_EQ(banner->ReadPixels(), picture);
}

TEST_F(NoticeTest, TheQueueFallsIntoPagesAndAShortLastPageJoinsTheOneBefore) {
  // A full page takes six. One item left over joins the page before, so 13 gives 6 and 7, while
  // two are enough for a page of their own, so 14 gives 6, 6 and 2. An empty queue still gives one
  // page, with nothing in it.
  const struct {
    int items;
    std::vector<size_t> pages;
  } cases[] = {{0, {0}}, {6, {6}}, {7, {7}}, {12, {6, 6}}, {13, {6, 7}}, {14, {6, 6, 2}}, {19, {6, 6, 7}}};
  for (const auto& c : cases) {
    std::vector<NoticeBoard::ItemPtr> queue;
    for (int i = 0; i < c.items; ++i) queue.push_back(std::make_shared<NoticeBoard::ScheduleText>());
    std::vector<size_t> sizes;
    for (const auto& page : NoticePopup::SplitPages(queue, {2, 5})) sizes.push_back(page.size());
    EXPECT_EQ(sizes, c.pages) << c.items << " items";
  }
}

class NoticeBoardTest : public ScreenTest {
 protected:
  static void Queue(int first, int last) {
    for (int id = first; id <= last; ++id) {
      auto notice = std::make_shared<NoticeBoard::ScheduleText>();
      notice->ScheduleID = id;
      // Four lines make the items tall enough for a page of six to overflow the list, which the
      // scrolling test needs.
      notice->Body = "A notice\nlong enough\nto take\nfour lines.";
      notice->Clicker.emplace();
      NoticeBoard::Add(NoticeBoard::Priority::Other, notice);
    }
  }
  void Show() {
    const Ref<NoticePopup> board = Open<NoticePopup>(Key::MenuNoticePopup, [](NoticePopup& b) { b.InitPopup(); });
    EXPECT_TRUE(StepUntil([&] { return board->CurrentState() == NoticePopup::State::Idle; }));
  }
  static bool Reachable(std::string_view notice) { return ScreenReader::FindTapPoint(*Find(notice)).has_value(); }
};

// The board is shown again with more notices than before: the items made for them while it opens take taps like the
// others.
TEST_F(NoticeBoardTest, NoticesQueuedSinceTheLastShowingCanBeTapped) {
  Queue(1, 2);
  Show();
  PressBack();
  Queue(3, 5);
  Show();
  for (const char* notice : {"Notice1", "Notice2", "Notice3", "Notice4", "Notice5"}) {
    EXPECT_TRUE(Find<JORVEL::Button>(notice)->enabled()) << notice;
  }
  Tap("Notice3");
  EXPECT_EQ(NoticeBoard::SelectScheduleID(), 3);
}

// The popup manager keeps the closed board and shows it again. Each page, and so each showing, begins at the top of
// its list, where the newest notices are; the player's scrolling is not carried over.
TEST_F(NoticeBoardTest, EveryPageBeginsAtTheTopOfItsList) {
  Queue(1, 12);
  // Proves that the list did move: if the top notice could still be tapped after the scroll, the
  // later checks for it would pass whether or not the position was reset.
  const auto scrollDown = [&](std::string_view top) {
    Find<ScrollRect>("MenuNoticePopup/Window/Scroll")->SetVerticalNormalizedPosition(0);
    StepFrames(1);
    EXPECT_FALSE(Reachable(top)) << "the list is too short to scroll";
  };

  Show();
  scrollDown("Notice1");
  Tap("BtnNext");
  EXPECT_TRUE(Reachable("Notice7"));
  scrollDown("Notice7");
  PressBack();
  Show();
  EXPECT_TRUE(Reachable("Notice1"));
  Tap("Notice1");
  EXPECT_EQ(NoticeBoard::SelectScheduleID(), 1);
}

// A banner that comes after the page has changed is not written into its pooled item, which now shows another notice.
TEST_F(NoticeBoardTest, ABannerThatComesLateStaysOutOfTheNextPage) {
  const std::string wide(AsText(Bitmap(40, 20).EncodePng()));
  const std::string narrow(AsText(Bitmap(20, 20).EncodePng()));
  const LoopbackServer server([&](const ServerRequest& request) {
    return ServerReply{.body = request.target.ends_with("late.png") ? wide : narrow};
  });
  Http::SetFaultInjector(
      [](const HttpRequest& request) { return HttpFault{.delay = request.url.ends_with("late.png") ? 5.0 : 0.0}; });
  const auto image = [&](int id, int priority, const std::string& url) {
    auto notice = std::make_shared<NoticeBoard::ScheduleImage>();
    notice->ScheduleID = id;
    notice->ImageURL = server.Url(url);
    NoticeBoard::Add(priority, notice);
  };
  // The last item of a page is the first to be rented again.
  for (int id = 1; id <= 5; ++id) image(id, 1, "/page.png");
  // Sixth, and so last on the first page: its item goes to the next page while this banner is
  // still on its way. Priorities 1, 2 and 3 keep that order.
  image(6, 2, "/late.png");
  image(7, 3, "/next.png");
  image(8, 3, "/next.png");
  Show();
  Tap("BtnNext");
  StepSeconds(6);
  for (const char* notice : {"Notice7", "Notice8"}) {
    const Ref<Variables> item = Find<Variables>(notice);
    EXPECT_EQ(item->Get<RawImage>("BodyImage")->texture()->width(), 20) << notice;
  }
  // The injector is set for Http as a whole, so it is cleared here, or the delay could carry over
  // into later tests.
  Http::SetFaultInjector({});
}

}  // namespace
}  // namespace jorvel
