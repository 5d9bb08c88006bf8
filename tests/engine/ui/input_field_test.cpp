/*
 * Drives a text field through queued text, edit keys, clipboard and input method compositions,
 * then compares what it shows, what it holds and what it reports when an edit ends. Each test
 * calls Open first, which builds the field and taps it, since input reaches it only while it is
 * focused. Type and Press queue their input and step frames so that it is handled before the next
 * check.
 */
#include "engine/ui/widgets/input_field.h"

#include "support/ui_test.h"

namespace jorvel {
namespace {

class InputFieldTest : public UiTest {
 protected:
  // The listener added in Open writes to mEnded, so the engine goes while the members of this
  // class still exist; left to the base class, it would go after them.
  ~InputFieldTest() override { mEngine.reset(); }

  // Ten Japanese characters wide, and focused.
  void Open(const std::string& fields) {
    // The extra settings are spliced into the InputField's own map, so they need its "key: value"
    // form.
    Show(R"(Field: {size: [200, 60], Image: {}, InputField: {textComponent: Typed, placeholder: Hint, )" + fields +
         R"(},
               children: {Hint: {stretch: both, Text: {text: Name}},
                          Typed: {stretch: both, Text: {fontSize: 20, alignment: MiddleLeft}}}})");
    mField = At<InputField>("Field");
    mField->onEndEdit.Add(mField, [this](std::string text) { mEnded.push_back(text); });
    Tap("Field");
  }

  void Type(std::string text) {
    Input::Get().QueueText(std::move(text));
    StepFrames();
  }
  void Press(std::initializer_list<EditKey> keys, bool shift = false) {
    for (const EditKey key : keys) Input::Get().QueueEditKey(key, shift);
    StepFrames();
  }
  static std::string Shown() { return At<Text>("Typed")->plainText(); }

  Ref<InputField> mField;
  std::vector<std::string> mEnded;
};

TEST_F(InputFieldTest, EditsWhileFocused) {
  Open("");
  EXPECT_TRUE(Input::Get().textInputActive());
  EXPECT_TRUE(mField->placeholder()->enabled());
  Type("<b>猫x");
  EXPECT_EQ(Shown(), "<b>猫x");
  EXPECT_FALSE(mField->placeholder()->enabled());
  // From "<b>猫x", Left and Backspace remove 猫, then Home and Delete remove "<", leaving "b>x". The
  // shifted Rights select "b>", which is cut and pasted after the x.
  Press({EditKey::Left, EditKey::Backspace, EditKey::Home, EditKey::Delete});
  Press({EditKey::Right, EditKey::Right}, true);
  Press({EditKey::Cut, EditKey::End, EditKey::Paste, EditKey::Enter});
  Type("ignored");
  EXPECT_EQ(mEnded, std::vector<std::string>{"xb>"});
  EXPECT_EQ(mField->text(), "xb>");
  EXPECT_FALSE(Input::Get().textInputActive());
  Tap("Field");
  EXPECT_TRUE(mField->isFocused());
}

TEST_F(InputFieldTest, KeepsToItsLimitInUtf16Units) {
  Open("characterLimit: 4");
  Input::Get().SetClipboard("a\r\nbc😀");
  Press({EditKey::Paste});
  // The line break is dropped, and the emoji, two units long, would make five of the four allowed,
  // so it is left out whole.
  EXPECT_EQ(mField->text(), "abc");
  Press({EditKey::SelectAll});
  Type("😀😀x");
  EXPECT_EQ(mField->text(), "😀😀");
}

TEST_F(InputFieldTest, TakesOnlyItsKindOfCharacter) {
  Open("content: Alphanumeric");
  Type("Ａ１ b-あ");
  EXPECT_EQ(mField->text(), "A1b");
}

// Typed, pasted or composed by an input method, a field of digits keeps the digits alone, at their usual width.
TEST_F(InputFieldTest, AFieldOfDigitsTakesDigitsHoweverTheyCome) {
  Open("content: Digits, characterLimit: 6");
  Type("1a-２");
  Input::Get().SetClipboard("34 x５");
  Press({EditKey::Paste});
  Input::Get().QueueComposition("６７");
  // The field holds "12345" by now, so the limit of six admits only the first digit of the
  // composition.
  Tap(Vector2(10, 10));
  EXPECT_EQ(mEnded, std::vector<std::string>{"123456"});
}

TEST_F(InputFieldTest, ShowsACompositionAndKeepsItWhenTheEditEnds) {
  Open("");
  Input::Get().QueueComposition("ねこ");
  // Enter during a composition doesn't end the edit, as the single entry in mEnded confirms below.
  Press({EditKey::Enter});
  EXPECT_EQ(Shown(), "ねこ");
  EXPECT_EQ(mField->text(), "");
  Type("猫");
  Input::Get().QueueComposition("です");
  Tap(Vector2(10, 10));
  EXPECT_EQ(mEnded, std::vector<std::string>{"猫です"});
}

TEST_F(InputFieldTest, SlidesToTheCaretAndPlacesItByTap) {
  Open("");
  Type("あいうえおかきくけこさし");
  EXPECT_EQ(Shown(), "うえおかきくけこさし");
  // At 20 a character, 22 lies nearest the gap after う, the first one shown, so Backspace removes
  // う and the view slides back by one to stay full.
  Tap(ScreenRectOf("Field").min() + Vector2(22, 30));
  Press({EditKey::Backspace});
  EXPECT_EQ(mField->text(), "あいえおかきくけこさし");
  EXPECT_EQ(Shown(), "いえおかきくけこさし");
}

}  // namespace
}  // namespace jorvel
