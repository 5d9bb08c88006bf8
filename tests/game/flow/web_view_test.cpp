/*
 * Turns HTML pages into blocks of text and a list of links, and opens them in the game's web
 * dialog to see what the player reads and where a tap leads. A link travels as its index in the
 * page's list: the parser writes that index into the block's text, and the dialog looks it up when
 * the link is tapped. The parser tests need only a string. The dialog tests mostly run a loopback
 * server whose handler picks the reply by the request's target, and it has to exist before the
 * dialog opens.
 */
#include "game/flow/web/web_view.h"

#include "app/local_server.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/text.h"
#include "game/core/define/jorvel_settings.h"
#include "game/ui/wording/wording_components.h"
#include "platform/device/local_device.h"
#include "platform/settings.h"
#include "support/logged_errors.h"
#include "support/loopback_server.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using Kind = WebPageContent::Kind;
using testing::Contains;
using testing::ElementsAre;

TEST(WebPage, KeepsTheStructureAndLetsNoMarkupThrough) {
  using Block = WebPageContent::Block;
  // The input is untidy on purpose: a line break inside a tag, items and links left open, and a
  // last tag that never ends. The title and script vanish with their contents, and runs of white
  // space shrink to one space.
  const auto page = WebPageContent::Parse(
      "<html lang=\"en\"><title>Hidden</title><script>x</script><H1>A  &amp;\n B</H1><ul><li>&lt;size=99&gt;big</ul>"
      "<p>See <a\nhref=\"/x?a=1&amp;b=2\">this</p><p xml:lang=\"fr\" lang=\"ja\">cut <off");
  // The escaped "<" comes back as a full-width sign, so page text can't form a rich text tag of
  // its own. The last paragraph is "ja", because xml:lang is not taken for lang.
  EXPECT_THAT(page.blocks,
              ElementsAre(Block{Kind::Title, "A & B", "en"}, Block{Kind::ListItem, "＜size=99>big", "en"},
                          Block{Kind::Paragraph, "See <link=\"0\"><color=#2A6FCB>this</color></link>", "en"},
                          Block{Kind::Paragraph, "cut", "ja"}));
  EXPECT_THAT(page.links, ElementsAre("/x?a=1&b=2"));
}

TEST(WebPage, PutsTheReadersLanguageFirst) {
  // The first two blocks inherit "ja" from the html tag, and the last two name their own language.
  constexpr std::string_view kPage = R"(<html lang="ja"><h1>表記</h1><p>本文<a href="/a">先</a></p>)"
                                     R"(<h1 lang="en">Notice</h1><p lang="en-GB">Body</p></html>)";
  const std::vector<std::string> pageOrder{"表記", "本文<link=\"0\"><color=#2A6FCB>先</color></link>", "Notice",
                                           "Body"};
  // The reader "en" also matches "en-GB", so blocks 2 and 3 move ahead of 0 and 1, each pair
  // keeping its order. A language the page lacks, or an empty one, leaves the page's order alone.
  const struct {
    std::string_view reader;
    std::vector<std::string> texts;
  } cases[] = {
      {"en", {pageOrder[2], pageOrder[3], pageOrder[0], pageOrder[1]}},
      {"ja", pageOrder},
      {"fr", pageOrder},
      {"", pageOrder},
  };
  for (const auto& c : cases) {
    const WebPageContent page = WebPageContent::Parse(kPage, c.reader);
    std::vector<std::string> texts;
    for (const WebPageContent::Block& block : page.blocks) texts.push_back(block.text);
    EXPECT_EQ(texts, c.texts) << c.reader;
    // Moving blocks must not renumber links: the text still says link 0, whatever place its block
    // has.
    EXPECT_THAT(page.links, ElementsAre("/a"));
  }
}

class WebViewTest : public ScreenTest {
 protected:
  // The frames after the popup let the page be laid out, since callers read or tap its blocks
  // straight away.
  void OpenPage(const std::string& url, const std::string& ribbon = "Help") {
    WebViewDialog::Show(url, ribbon);
    UntilPopup(Key::FullScreenWebViewPopup);
    StepFrames(3);
  }

  std::string Ribbon() { return Find("Window/Ribbon/Title")->GetComponent<Text>()->text(); }
  std::string FirstBlock() {
    return Find("Page/Viewport/Content")->transform().GetChild(0)->GetComponentInChildren<Text>()->text();
  }

  // The page's blocks are each one link, at the left.
  void TapBlock(int index) {
    // The tap lands 20 in from the left edge, because a short link does not reach the middle of
    // its block.
    const Rect block = RectUtility::ScreenRect(*Find("Page/Viewport/Content")->transform().GetChild(index));
    Tap(Vector2(block.x + 20, block.center().y));
    StepFrames(3);
  }
};

TEST_F(WebViewTest, FollowsOwnLinksInPlaceAndHandsOnlyWebAddressesToTheBrowser) {
  // Atomic, so that the handler may read it on another thread while the test changes it.
  std::atomic<bool> failing = true;
  const LoopbackServer server([&](const ServerRequest& request) -> ServerReply {
    if (request.target == "/Web/next.html") return {.status = failing ? 500 : 200, .body = "<p>Next page</p>"};
    return {.body = R"(<p><a href="file:///etc/passwd">File</a><p><a href="https://example.org/">Away</a>
                       <p><a href="/Web/next.html">Next</a>)"};
  });
  // The tests that follow a link to the server's own page set this first, so that the page counts
  // as the game's own and opens in place.
  Settings::Current().webUrl = server.Url();
  OpenPage(server.Url("/Web/first.html"));
  // What the browser is not given, the player is told of, with its address.
  ExpectLoggedWarning("Refused to open an address that is not http or https");
  TapBlock(0);
  EXPECT_THAT(OpenPopups(), ElementsAre("FullScreenWebViewPopup", "CommonPopup"));
  EXPECT_THAT(Texts(), testing::Contains("Page not opened"));
  EXPECT_THAT(Texts(), testing::Contains(testing::HasSubstr("Its address is file:///etc/passwd")));
  PressBack();
  // Block 1 goes to the browser. Block 2 stays in the dialog and gets the 500, which sets up the
  // retry below.
  for (int block = 1; block < 3; ++block) TapBlock(block);
  EXPECT_THAT(LocalDevice::Current().openedUrls, ElementsAre("https://example.org/"));

  failing = false;
  // Retry asks again for the page that failed, not for the one the dialog was opened with. The
  // ribbon keeps "Help", as this page has no heading to replace it.
  Tap("BtnRetry");
  StepFrames(3);
  EXPECT_THAT(Texts(), testing::UnorderedElementsAre("Help", "Next page"));
  // One press closes the dialog, although a link was followed: back does not return to the earlier
  // page.
  PressBack();
  EXPECT_TRUE(OpenPopups().empty());
}

// A page is named once: in the ribbon where the dialog has one, which then follows the links, else by its heading.
TEST_F(WebViewTest, APageIsNamedOnceByTheRibbonOrByItsHeading) {
  const LoopbackServer server([](const ServerRequest& request) -> ServerReply {
    if (request.target == "/Web/next.html") return {.body = "<h1>Second</h1><p>Body</p>"};
    return {.body = R"(<h1>First</h1><p><a href="/Web/next.html">On</a>)"};
  });
  Settings::Current().webUrl = server.Url();
  OpenPage(server.Url("/Web/first.html"));
  // The matcher counts repeats, so a heading shown both in the ribbon and in the page would fail
  // here.
  EXPECT_THAT(Texts(), testing::UnorderedElementsAre("First", "On"));
  EXPECT_EQ(Ribbon(), "First");
  TapBlock(0);
  EXPECT_THAT(Texts(), testing::UnorderedElementsAre("Second", "Body"));
  EXPECT_EQ(Ribbon(), "Second");
  PressBack();

  OpenPage(server.Url("/Web/first.html"), "");
  EXPECT_THAT(Texts(), testing::UnorderedElementsAre("First", "On"));
  EXPECT_EQ(FirstBlock(), "First");
}

// The page is asked for as the dialog opens, so that one that comes at once is there by the end of the entrance: the
// player never finds the dialog empty under the name it was opened with, waiting for the page's own.
TEST_F(WebViewTest, APageThatComesAtOnceIsThereByTheEndOfTheEntrance) {
  const LoopbackServer server(
      [](const ServerRequest&) -> ServerReply { return {.body = "<h1>The carnival</h1><p>Points</p>"}; });
  // Show is called directly, because the extra frames in OpenPage would hide a page that comes
  // late.
  WebViewDialog::Show(server.Url("/Web/first.html"), "How to play");
  UntilPopup(Key::FullScreenWebViewPopup);
  EXPECT_THAT(Texts(), Contains("Points"));
  EXPECT_FALSE(IsShown("Page/Loading"));
  EXPECT_EQ(Ribbon(), "The carnival");
}

TEST_F(WebViewTest, ALinkIdThatThePageDoesNotHoldIsIgnored) {
  const LoopbackServer server(
      [](const ServerRequest&) -> ServerReply { return {.body = R"(<p><a href="https://example.org/">Away</a>)"}; });
  OpenPage(server.Url("/Web/first.html"));
  const auto links = Find("Page/Viewport/Content")->GetComponentInChildren<RichTextLinkClickHandler>();
  // The page has one link, so only "0" is valid: "1" is just past the end, and the others are no
  // index at all.
  for (const char* id : {"1", "-1", "x", ""}) {
    SCOPED_TRACE(id);
    ExpectLoggedWarning(fmt::format("The page has no link {}", id));
    EXPECT_NO_THROW(links->OnLinkClick.Emit(id));
  }
  // A good id still works after the bad ones.
  links->OnLinkClick.Emit("0");
  EXPECT_THAT(LocalDevice::Current().openedUrls, ElementsAre("https://example.org/"));
}

TEST_F(WebViewTest, ShowsTheServersOwnPages) {
  Engine::Get<LocalServer>();
  OpenPage(Define::Jorvel::HELP_URL_JP());
  // The page's heading has replaced the "Help" passed in, and is not repeated in the body.
  EXPECT_EQ(std::ranges::count(Texts(), "ヘルプ"), 1);
  Shot("help");
}

// The legal notice is one page in both languages, under the name that the buttons give it.
TEST_F(WebViewTest, TheLegalNoticeBeginsInThePlayersLanguage) {
  Engine::Get<LocalServer>();
  for (const auto& [language, heading] :
       {std::pair{LANGUAGE::ENGLISH, "Legal notice"}, std::pair{LANGUAGE::JAPANESE, "特定商取引法に基づく表記"}}) {
    UseLanguage(language);
    // Without a ribbon the heading stays in the page as its first block, which shows whose
    // language was put first.
    OpenPage(Define::Jorvel::SCT_URL_JP(), "");
    EXPECT_EQ(FirstBlock(), heading);
    EXPECT_EQ(LocalizeManager::GetWording("PURCHASE_TORIHIKI"), heading);
    PressBack();
  }
}

}  // namespace
}  // namespace jorvel
