/*
 * Opens a dropdown with taps and checks where its list appears, which row it shows and what a tap
 * on or beside it does. The constructor builds one scene for every test and records each reported
 * value in mChanges, which tells a choice from a mere closing. Rows are found by name, counted
 * from Item 0.
 */
#include "engine/ui/widgets/dropdown.h"

#include "engine/ui/widgets/button.h"
#include "support/ui_test.h"

namespace jorvel {
namespace {

class DropdownTest : public UiTest {
 protected:
  DropdownTest() {
    Show(R"(
      Cities: {size: [300, 80], Image: {}, Dropdown: {template: Template, caption: Caption, options: [A, B]}, children: {
        Caption: {stretch: both, Text: {}},
        Template: {active: false, anchor: bottom, pivot: top, size: [300, 240], Image: {}, RectMask: {},
                   ScrollRect: {content: Content, horizontal: false}, children: {
          Content: {stretch: x, anchor: top, pivot: top, children: {
            Item: {size: [300, 80], Image: {}, DropdownItem: {label: Label, checkmark: Check}, children: {
              Label: {stretch: both, Text: {}}, Check: {}}}}}}}}},
      Other: {at: [0, 400], size: [100, 100], Image: {}, Button: {}})");
    mDropdown = At<Dropdown>("Cities");
    mDropdown->onValueChanged.Add(mDropdown, [this](int value) { mChanges.push_back(value); });
  }

  Ref<Dropdown> mDropdown;
  std::vector<int> mChanges;
};

TEST_F(DropdownTest, ATapOnARowChoosesIt) {
  Tap("Cities");
  // Two rows of 80 make 160, so the list is cut down from its template's 240.
  EXPECT_EQ(ScreenRectOf("Dropdown List").height, 160);
  EXPECT_NEAR(ScreenRectOf("Item 0").max().y, ScreenRectOf("Cities").y, 0.01);
  Tap("Item 1");
  EXPECT_EQ(mChanges, std::vector{1});
  EXPECT_EQ(mDropdown->captionText()->text(), "B");
  EXPECT_FALSE(SceneObject::Find("Dropdown List"));
}

TEST_F(DropdownTest, ATapElsewhereOnlyCloses) {
  At<Button>("Other")->onClick.Add(mDropdown, [] { ADD_FAILURE() << "The tap went through"; });
  Tap("Cities");
  Tap("Other");
  EXPECT_FALSE(mDropdown->isExpanded());
  EXPECT_TRUE(mChanges.empty());
}

TEST_F(DropdownTest, ALongListOpensOnScreenAtTheChosenRowAndScrolls) {
  mDropdown->AddOptions(std::vector<std::string>(20, "C"));
  // Must leave no entry in mChanges, where the last check expects 12 alone.
  mDropdown->SetValueWithoutNotify(10);
  At("Cities")->SetAnchoredPosition({0, -600});
  Tap("Cities");
  // This low on the screen the list opens upward, its lower edge on the field's upper edge.
  EXPECT_NEAR(ScreenRectOf("Dropdown List").y, ScreenRectOf("Cities").max().y, 0.01);
  EXPECT_NEAR(CenterOf("Item 10").y, CenterOf("Dropdown List").y, 0.01);
  EXPECT_TRUE(SceneObject::Find("Item 10/Check"));
  EXPECT_FALSE(SceneObject::Find("Item 9/Check"));
  // Moving the rows up by 180 is 2.25 rows of 80, which brings Item 12 to the centre where Item 10
  // was.
  Drag(CenterOf("Dropdown List"), {0, 180});
  Tap("Dropdown List");
  EXPECT_EQ(mChanges, std::vector{12});
}

}  // namespace
}  // namespace jorvel
