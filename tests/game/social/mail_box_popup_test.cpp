// The mail box's pages, by taps: what "receive all" takes and leaves, and what a single receipt shows.
#include "game/social/mail/box/mail_box_popup.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/text.h"
#include "game/core/time/date_time_util.h"
#include "game/master/collection/country_datas.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/social/mail/box/mail_box_receive_list.h"
#include "game/social/mail/mail_data_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/scroll/snap_scroll_rect.h"
#include "game/ui/wording/localize_manager.h"
#include "support/awake.h"
#include "support/screen_test.h"
#include "wire/social_records.h"

namespace jorvel {
namespace {

using Define::Item::Id;
using MailData::ReceiveHide;
using Type = ReceiveHide::ServerMailType;
using testing::Contains;
using testing::ElementsAre;

class MailBoxPopupTest : public ScreenTest {
 protected:
  MailBoxPopupTest() { game().OfflineMode = false; }

  static MailDataManager& box() { return MailDataManager::Instance(); }
  static int coins() { return save().mItem->FreeCoin(); }

  static void Store(const std::string& id, Type type, std::vector<ReceiveHide::ItemData> items, int32_t talk = 0) {
    Jorvel_App_API::Mail mail{.MailID = id,
                              .Title = "日本語|English|海外|Abroad",
                              .ReceiveDate = static_cast<int32_t>(DateTimeUtil::NowSeconds()),
                              .MailType = static_cast<int>(type),
                              .TalkDemoID = talk};
    for (const auto& [item, count] : items) mail.Items.push_back({static_cast<int>(item), count});
    box().AddHideReceiveDirect(ReceiveHide::Create(mail));
  }

  static std::vector<std::string> Listed() {
    std::vector<std::string> ids;
    for (const auto& mail : box().GetReceiveListData(false)) ids.push_back(mail->MailID);
    return ids;
  }

  static bool Lit(const std::string& tab) { return Find<CanvasGroup>(tab + "/On")->alpha() > 0; }

  Ref<MailBoxPopup> OpenBox() {
    const Ref<MailBoxPopup> popup =
        Open<MailBoxPopup>(Key::MailBoxPopup, [](MailBoxPopup& box) { box.InitPopup(MailBoxPopup::Mode::RECEIVE); });
    EXPECT_TRUE(StepUntil([&] { return !popup->IsBusy(); }));
    return popup;
  }
};

TEST_F(MailBoxPopupTest, ReceiveAllLeavesSupportMailsAndSaysSo) {
  Store("bonus1", Type::LoginBonus, {{Id::FreeCoin, 30}});
  Store("bonus2", Type::LoginBonus, {{Id::FreeCoin, 20}});
  Store("support", Type::Support, {{Id::FreeCoin, 500}});
  const int before = coins();
  OpenBox();
  // The title for players outside Japan, in the player's language.
  EXPECT_THAT(Texts(), Contains("Abroad"));
  EXPECT_FALSE(LooksDisabled("BtnTogether"));

  Tap("BtnTogether");
  UntilPopup(Key::GetMailTogetherListPopup);
  EXPECT_THAT(Texts(), Contains("Support mails are received one by one."));
  EXPECT_EQ(coins(), before + 50);
  Tap("Bar/BtnOK");
  UntilPopup(Key::MailBoxPopup);
  EXPECT_THAT(Listed(), ElementsAre("support"));

  // Only held-back mails are left: the together button takes no tap, and the support mail is received on its own.
  Tap("MailBoxPopupReceiveItem/Button");
  UntilPopup(Key::GetItemListPopup);
  EXPECT_EQ(coins(), before + 550);
  Tap("Bar/BtnOK");
  UntilPopup(Key::MailBoxPopup);
  EXPECT_TRUE(Listed().empty());
  EXPECT_THAT(Texts(), Contains("No mail right now."));
  // With nothing to receive, Receive all has the look of every button that can't be pressed.
  EXPECT_TRUE(LooksDisabled("BtnTogether"));
}

// The list of what came together answers however it goes: one that cannot be loaded still takes the received rows
// away and leaves the box taking taps.
TEST_F(MailBoxPopupTest, ReceiveAllEndsWhenItsListCannotBeLoaded) {
  struct LoadAgain {
    ~LoadAgain() { PopupManager::FailLoads(""); }
  } loadAgain;
  Store("bonus1", Type::LoginBonus, {{Id::FreeCoin, 30}});
  Store("support", Type::Support, {{Id::FreeCoin, 500}});
  const int before = coins();
  const Ref<MailBoxPopup> popup = OpenBox();
  PopupManager::FailLoads("GetMailTogetherListPopup");
  Tap("BtnTogether");
  ASSERT_TRUE(StepUntil([&] { return Listed() == std::vector<std::string>{"support"}; }));
  EXPECT_EQ(coins(), before + 30);
  EXPECT_TRUE(StepUntil([&] { return !popup->IsBusy(); }));
  EXPECT_THAT(OpenPopups(), ElementsAre("MailBoxPopup"));
}

TEST_F(MailBoxPopupTest, TheBoxStaysOpenWhileAReceiptIsShownAndClosesAfter) {
  Store("bonus", Type::LoginBonus, {{Id::FreeCoin, 30}, {Id::Film, 1}});
  const Ref<MailBoxPopup> popup = OpenBox();
  Tap("MailBoxPopupReceiveLoginBonusItem/Button");
  UntilPopup(Key::GetItemListPopup);
  EXPECT_TRUE(popup->IsBusy());
  Tap("Bar/BtnOK");
  UntilPopup(Key::MailBoxPopup);
  ASSERT_TRUE(StepUntil([&] { return !popup->IsBusy(); }));
  Tap("Window/BtnClose");
  Settle();
  EXPECT_THAT(OpenPopups(), testing::Not(Contains("MailBoxPopup")));
}

// Offline, the box warns first and takes taps once the warning has gone: closed, or never loaded.
TEST_F(MailBoxPopupTest, OfflineTheBoxTakesTapsOnceItsWarningHasGoneHoweverItWent) {
  struct LoadAgain {
    ~LoadAgain() { PopupManager::FailLoads(""); }
  } loadAgain;
  game().OfflineMode = true;
  for (const bool loads : {true, false}) {
    SCOPED_TRACE(loads ? "closed" : "not loaded");
    if (!loads) PopupManager::FailLoads("OfflineWarningPopup");
    const Ref<MailBoxPopup> popup =
        Open<MailBoxPopup>(Key::MailBoxPopup, [](MailBoxPopup& box) { box.InitPopup(MailBoxPopup::Mode::RECEIVE); });
    if (loads) {
      UntilPopup(Key::OfflineWarningPopup);
      EXPECT_TRUE(popup->IsBusy());
      PressBack();
    }
    ASSERT_TRUE(StepUntil([&] { return !popup->IsBusy(); }));
    Tap("Window/BtnClose");
    Settle();
    EXPECT_THAT(OpenPopups(), testing::IsEmpty());
  }
}

// A grant's row reads its stages after it, on its one line where they fit, and its days left keep off the card's rim,
// in either language.
TEST_F(MailBoxPopupTest, AGrantsRowKeepsItsStagesOnItsLineAndItsDaysLeftOffTheCardsRim) {
  // Of the card's height, as kit/Cell draws it.
  constexpr float kCardHeight = 150;
  constexpr float kRim = 6;
  Store("grant", Type::Support, {{Id::GrantStageDay, 1005}});
  const std::pair<LANGUAGE, std::string> cases[] = {{LANGUAGE::ENGLISH, "Day mode 1–5"},
                                                    {LANGUAGE::JAPANESE, "昼モード 1～5"}};
  for (const auto& [language, line] : cases) {
    UseLanguage(language);
    OpenBox();
    EXPECT_EQ(TextAt("MailBoxPopupReceiveItem/Detail"), line);
    EXPECT_EQ(Find<Text>("MailBoxPopupReceiveItem/Detail")->layout().lines.size(), 1u) << line;
    const Rect card = RectUtility::ScreenRect(Find("MailBoxPopupReceiveItem")->transform());
    const Rect remain = RectUtility::ScreenRect(Find("MailBoxPopupReceiveItem/Remain")->transform());
    EXPECT_GE(remain.y, card.y + kRim * card.height / kCardHeight) << line;
    Tap("Window/BtnClose");
    Settle();
  }
}

// A tab tapped while the box is still opening changes nothing; the lit tab is always that of the page in view.
TEST_F(MailBoxPopupTest, ATabTappedWhileTheBoxOpensLeavesTabAndPageTogether) {
  const Ref<MailBoxPopup> popup =
      Open<MailBoxPopup>(Key::MailBoxPopup, [](MailBoxPopup& box) { box.InitPopup(MailBoxPopup::Mode::RECEIVE); });
  const Ref<SnapScrollRect> pages = Find<SnapScrollRect>("Window/Content/Body/Pages");
  ASSERT_TRUE(popup->IsBusy());
  Tap("Tabs/TabAccept");
  EXPECT_EQ(pages->hIndex, 0);
  EXPECT_TRUE(Lit("TabReceive"));
  EXPECT_FALSE(Lit("TabAccept"));

  ASSERT_TRUE(StepUntil([&] { return !popup->IsBusy(); }));
  Tap("Tabs/TabAccept");
  EXPECT_EQ(pages->hIndex, 2);
  EXPECT_TRUE(Lit("TabAccept"));
  EXPECT_FALSE(Lit("TabReceive"));
}

// A title of "Japanese|English" is for players in Japan; players elsewhere get the first part unless the mail has four.
// The arrows swing while the box shows; put away for next time, it keeps no frame busy.
TEST_F(MailBoxPopupTest, TheArrowsSwingOnlyWhileTheBoxShows) {
  // At thirty poses a second, a swing asks for one frame in two.
  const auto swinging = [this] {
    return FramesBusyWith("MailBoxPopup/Window/Content/Body/Cursor", 2, [this] { StepFrames(1); }) > 0;
  };
  OpenBox();
  EXPECT_TRUE(swinging());
  PressBack();
  ASSERT_THAT(OpenPopups(), testing::IsEmpty());
  StepFrames(2);
  EXPECT_FALSE(swinging()) << AwakeWork();
  OpenBox();
  EXPECT_TRUE(swinging());
}

// Of the two arrows only those that show swing: none back from the first page, none on from the last.
TEST_F(MailBoxPopupTest, OnlyTheArrowsThatShowSwing) {
  const auto swinging = [this](const char* arrow) {
    return FramesBusyWith(fmt::format("MailBoxPopup/Window/Content/Body/{}", arrow), 4, [this] { StepFrames(1); }) > 0;
  };
  OpenBox();
  EXPECT_TRUE(swinging("CursorRight"));
  EXPECT_FALSE(swinging("CursorLeft")) << AwakeWork();
  Tap("Tabs/TabAccept");
  ASSERT_TRUE(StepUntil([&] { return Lit("TabAccept"); }));
  StepFrames(30);
  EXPECT_TRUE(swinging("CursorLeft"));
  EXPECT_FALSE(swinging("CursorRight")) << AwakeWork();
}

TEST_F(MailBoxPopupTest, ATitleIsChosenByLanguageAndByWhetherThePlayerIsInJapan) {
  struct Case {
    std::string title;
    LANGUAGE language;
    bool inJapan;
    std::string shown;
  };
  const Case cases[] = {
      {"A|B", LANGUAGE::JAPANESE, true, "A"},     {"A|B", LANGUAGE::ENGLISH, true, "B"},
      {"A|B", LANGUAGE::ENGLISH, false, "A"},     {"A|B|C|D", LANGUAGE::JAPANESE, false, "C"},
      {"A|B|C|D", LANGUAGE::ENGLISH, false, "D"}, {"", LANGUAGE::ENGLISH, false, ""},
  };
  const LANGUAGE before = LocalizeManager::Language();
  for (const Case& c : cases) {
    MailData::ReceiveShow mail;
    mail.Title = c.title;
    save().mPlayer->Country = c.inJapan ? PlayerCountryDatas::INDEX_JAPANESE : 0;
    LocalizeManager::SetLanguage(c.language);
    const MailBoxPopupReceiveScroll::ReceiveCell cell(mail, [](const std::string&) {});
    EXPECT_EQ(cell.GetTitle(), c.shown) << c.title << " " << static_cast<int>(c.language) << " " << c.inJapan;
  }
  LocalizeManager::SetLanguage(before);
}

}  // namespace
}  // namespace jorvel
