/*
 * Opens the common popup in each of its button layouts and checks the events it raises, the texts
 * it shows and the way its body scrolls. Ask opens it and records its events in one string, which
 * is compared as a whole, so that order and silence count as much as the events themselves.
 * Several tests open it more than once, to see that nothing of an earlier use remains.
 */
#include "game/ui/popups/common_popup.h"

#include "engine/ui/widgets/scroll_rect.h"
#include "support/awake.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using enum CommonPopup::ButtonType;
using LocalizeManager::GetWording;
using testing::ElementsAre;

class CommonPopupTest : public ScreenTest {
 protected:
  // Clears the record before opening, then lets each event add its word. "OK Close" thus means
  // that OnOK came before OnClose, and an empty string that no event was raised.
  void Ask(CommonPopup::ButtonType type, const std::string& title = "Title", const std::string& body = "Body") {
    mHeard.clear();
    Open<CommonPopup>(Key::CommonPopup, [&](CommonPopup& popup) {
      popup.InitPopup(type, title, body);
      popup.OnOK.Add(popup, [this] { mHeard += "OK "; });
      popup.OnCancel.Add(popup, [this] { mHeard += "Cancel "; });
      popup.OnClose.Add(popup, [this] { mHeard += "Close"; });
    });
  }

  std::string mHeard;
};

TEST_F(CommonPopupTest, EachLayoutAnswersItsButtonsTheBackKeyAndTheFilter) {
  // The input is the name of a button, "back" for the back key or "beside" for a tap outside the
  // window. With Ok alone, each way out counts as OK; where there is a cancel or close button, the
  // back key counts as Cancel.
  const struct {
    CommonPopup::ButtonType type;
    std::string_view input;
    std::string_view heard;
  } cases[] = {
      {Ok, "BtnOK", "OK Close"},
      {Ok, "back", "OK Close"},
      {Ok, "beside", "OK Close"},
      {OkAndCancel, "BtnOK", "OK Close"},
      {OkAndCancel, "BtnCancel", "Cancel Close"},
      {OkAndCancel, "back", "Cancel Close"},
      {OkAndCancel, "beside", ""},
      {OkAndClose, "BtnClose", "Cancel Close"},
      {OkAndClose, "back", "Cancel Close"},
      {OkAndClose, "beside", ""},
      {CloseOnly, "BtnClose", "Cancel Close"},
      {CloseOnly, "beside", "Cancel Close"},
      {NoButton, "back", ""},
      {NoButton, "beside", ""},
  };
  for (const auto& [type, input, heard] : cases) {
    SCOPED_TRACE(testing::Message() << EnumName(type) << ", " << input);
    Ask(type);
    input == "back" ? PressBack() : input == "beside" ? TapBesidePopup() : Tap(input);
    EXPECT_EQ(mHeard, heard);
    // The popup has to be gone exactly when something was heard; an ignored input leaves it open.
    EXPECT_EQ(OpenPopups().empty(), !heard.empty());
    // Closes what an ignored input left open, so that the next case starts with no popup.
    popups().Close();
    Settle();
  }
}

TEST_F(CommonPopupTest, SpeaksBothLanguages) {
  Ask(OkAndCancel, GetWording("COMMON_CONFIRM"), "Go back to the title screen? Your progress is saved.");
  EXPECT_THAT(Texts(), testing::IsSupersetOf({"Please note", "Cancel", "OK"}));
  Shot("common_popup_en");
  Tap("BtnOK");

  UseLanguage(LANGUAGE::JAPANESE);
  // The title is passed as finished text, so it is fetched again after the switch of language.
  Ask(OkAndCancel, GetWording("COMMON_CONFIRM"), "タイトル画面にもどりますか？ここまでの記録は保存されています。");
  EXPECT_THAT(Texts(), testing::IsSupersetOf({"確認", "キャンセル", "OK"}));
  Shot("common_popup_ja");
}

TEST_F(CommonPopupTest, ShowsNothingOfItsLastUse) {
  Ask(OkAndCancel, "Old title", "Old body");
  Tap("BtnOK");
  Ask(Ok, "", "");
  // Matches the whole list of texts, so anything left of the old title or body would fail it.
  EXPECT_THAT(Texts(), ElementsAre("OK"));
  EXPECT_FALSE(IsShown("Ribbon"));
}

// The view fits its body whenever that changes, also in a popup used again, and keeps no frame busy meanwhile.
TEST_F(CommonPopupTest, ALongBodyScrollsAndStartsAtItsTop) {
  std::string body;
  for (int i = 0; i < 40; ++i) body += "A long story, told again and again. ";
  Ask(OkAndClose, "Title", body);
  EXPECT_TRUE(IsShown("Body/Scrollbar"));
  const float longHeight = Find("Window")->transform().rect().height;
  EXPECT_LT(longHeight, Screen::height() - 200);
  Shot("common_popup_long");
  // Leaves the body scrolled to its end, where 0 is the bottom and 1 the top, so that the next
  // opening has something to reset.
  Find<ScrollRect>("Body")->SetVerticalNormalizedPosition(0);
  EXPECT_FALSE(IsAwake("ScrollViewFitter"));
  Tap("BtnOK");

  Ask(Ok, "Title", body);
  EXPECT_NEAR(Find<ScrollRect>("Body")->verticalNormalizedPosition(), 1, 1e-3);
  Tap("BtnOK");
  Ask(Ok, "Title", "Short");
  EXPECT_FALSE(IsShown("Body/Scrollbar"));
  EXPECT_LT(Find("Window")->transform().rect().height, longHeight);
  EXPECT_FALSE(IsAwake("ScrollViewFitter"));
}

}  // namespace
}  // namespace jorvel
