/*
 * Builds small trees of layout groups, fitters and layout elements, changes them and checks where
 * the children end up. Most checks go through Box, which gives a child's place within its parent,
 * and Is, which allows a hundredth of a unit. A change to the tree takes effect when a frame is
 * stepped or a rebuild is forced, so a test must do one or the other before it measures.
 */
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/layout/layout_group.h"
#include "support/ui_test.h"

namespace jorvel {
namespace {

class LayoutTest : public UiTest {
 protected:
  // A child's left, top, width and height, measured from its parent's upper left corner.
  static std::array<float, 4> Box(std::string_view path) {
    const Rect box = ScreenRectOf(path);
    const Rect parent = RectUtility::ScreenRect(*At(path)->parent());
    // Screen y grows upward, so the top is the distance between the two upper edges.
    return {box.x - parent.x, parent.max().y - box.max().y, box.width, box.height};
  }

  static auto Is(float left, float top, float width, float height) {
    return testing::Pointwise(testing::FloatNear(0.01f), std::array{left, top, width, height});
  }
};

TEST_F(LayoutTest, RowFollowsItsChildrenComingGoingAndGrowing) {
  Show(R"(Row: {size: [300, 100], HorizontalLayoutGroup: {spacing: 10, align: MiddleCenter}, children: {
            A: {size: [50, 20]}, B: {size: [100, 40], pivot: top-right}, Free: {size: 5, LayoutElement: {ignore: true}}}})");
  // The two and their gap take 50 + 10 + 100 = 160 of 300, which leaves 70 on each side. B's odd
  // pivot doesn't shift it, and Free takes no room.
  EXPECT_THAT(Box("A"), Is(70, 40, 50, 20));
  EXPECT_THAT(Box("B"), Is(130, 30, 100, 40));
  EXPECT_EQ(CenterOf("Free"), CenterOf("Row"));

  At("B")->SetAsFirstSibling();
  StepFrames();
  // B now fills 70 to 170, so A starts after the gap at 180.
  EXPECT_THAT(Box("A"), Is(180, 40, 50, 20));
  At("A")->SetSizeDelta({70, 20});
  At("B")->sceneObject().Destroy();
  StepFrames(2);
  EXPECT_THAT(Box("A"), Is(115, 40, 70, 20));
  At<LayoutElement>("Free")->SetIgnoreLayout(false);
  At("A")->sceneObject().SetActive(false);
  StepFrames();
  // Free is the only child left to lay out: (300 - 5) / 2 = 147.5 and (100 - 5) / 2 = 47.5.
  EXPECT_THAT(Box("Free"), Is(147.5f, 47.5f, 5, 5));
}

TEST_F(LayoutTest, ControlledChildrenShrinkToTheirLeastAndShareWhatIsLeft) {
  Show(R"(Row: {size: 0, HorizontalLayoutGroup: {controlWidth: true, padding: [5, 0, 15, 0]}, children: {
            A: {LayoutElement: {minWidth: 20, width: 100}}, B: {LayoutElement: {width: 40, flexibleWidth: 1}}}})");
  // Padding takes 20 of each room. At 100, the remaining 80 lies halfway between the least total
  // of 20 and the preferred 140, so each child gets half of its own span: A 20 + 40, B 0 + 20. At
  // 300, the 140 beyond the preferred widths all goes to B, the flexible one. At 30, A keeps its
  // least and runs over.
  for (const auto [room, a, b] : {std::array{30.f, 20.f, 0.f}, {100, 60, 20}, {160, 100, 40}, {300, 100, 180}}) {
    At("Row")->SetSizeDelta({room, 0});
    StepFrames();
    EXPECT_THAT(Box("A"), Is(5, 0, a, 0)) << room;
    EXPECT_THAT(Box("B"), Is(5 + a, 0, b, 0)) << room;
  }
}

// As a ribbon holds its title: at least as wide as it is made, wider for longer words, never past its most, where the
// child gets what is left; and an object's least outweighs its most.
TEST_F(LayoutTest, AFittedRowGrowsWithItsChildUpToItsMost) {
  Show(R"(Row: {size: [0, 20], HorizontalLayoutGroup: {controlWidth: true, padding: [10, 0, 10, 0]},
               ContentSizeFitter: {width: Preferred}, LayoutElement: {maxWidth: 100},
               children: {A: {LayoutElement: {minWidth: 30}}}})");
  // Padding adds 20 to the child: a wish of 0 falls back on its least, 30 + 20 = 50, while 200
  // would need 220 and is held at 100, leaving the child 80.
  for (const auto [wish, row, a] : {std::array{0.f, 50.f, 30.f}, {60, 80, 60}, {200, 100, 80}}) {
    At<LayoutElement>("A")->SetPreferredWidth(wish);
    StepFrames();
    EXPECT_FLOAT_EQ(At("Row")->rect().width, row) << wish;
    EXPECT_THAT(Box("A"), Is(10, 0, a, 0)) << wish;
  }
  At<LayoutElement>("Row")->SetMaxWidth(40);
  StepFrames();
  // The child's least and the padding still need 50, more than the 40 now allowed.
  EXPECT_FLOAT_EQ(At("Row")->rect().width, 50);
}

TEST_F(LayoutTest, NestedGroupsAndFittersSettleInOneForcedRebuild) {
  const Ref<SceneObject> root = Show(R"(
    List: {size: [250, 0], VerticalLayoutGroup: {spacing: 5, controlWidth: true, expandWidth: true},
           ContentSizeFitter: {height: Preferred}, children: {
      Grid: {GridLayoutGroup: {cellSize: [100, 30], spacing: 10}, ContentSizeFitter: {height: Preferred},
             children: {A: {}, B: {}}},
      Banner: {AspectRatioFitter: {mode: WidthControlsHeight, ratio: 5}}}})");
  // Two cells of 100 and a gap fit in 250 but three don't, so A and B share one row of 30. Banner
  // follows after 5 and is 250 / 5 = 50 high, 85 in all.
  EXPECT_THAT(Box("Banner"), Is(0, 35, 250, 50));
  EXPECT_FLOAT_EQ(At("List")->rect().height, 85);

  // C opens a second grid row: the grid grows to 70 and the list to 70 + 5 + 50 = 125. No frame is
  // stepped, so the forced rebuild has to carry the new height from the grid up to the list by
  // itself.
  SceneObject::Create("C", At("Grid"));
  Layout::ForceRebuild(root->transform());
  EXPECT_THAT(Box("C"), Is(0, 40, 100, 30));
  EXPECT_FLOAT_EQ(At("List")->rect().height, 125);
}

TEST_F(LayoutTest, GridWithFixedRowsFillsColumnByColumn) {
  Show(R"(Grid: {GridLayoutGroup: {cellSize: 10, rows: 2}, ContentSizeFitter: {width: Preferred, height: Preferred},
                 children: {A: {}, B: {}, C: {}}})");
  // With two rows, A and B fill the first column and C starts the second.
  EXPECT_THAT(Box("B"), Is(0, 10, 10, 10));
  EXPECT_THAT(Box("C"), Is(10, 0, 10, 10));
  EXPECT_EQ(At("Grid")->rect().size(), Vector2(20, 20));
}

TEST_F(LayoutTest, AspectFittersFollowTheirParent) {
  Show(R"(Frame: {size: 10, children: {In: {AspectRatioFitter: {ratio: 2}},
                                       Over: {AspectRatioFitter: {ratio: 2, mode: EnvelopeParent}}}})");
  At("Frame")->SetSizeDelta({100, 100});
  StepFrames();
  // Both have a ratio of 2 in a square of 100: the default mode fits inside at 100 by 50, the
  // other covers the square at 200 by 100 and sticks out 50 on each side.
  EXPECT_THAT(Box("In"), Is(0, 25, 100, 50));
  EXPECT_THAT(Box("Over"), Is(-50, 0, 200, 100));
}

TEST_F(LayoutTest, GroupAtRestLeavesAMovedChildAlone) {
  Show("Row: {size: 100, HorizontalLayoutGroup: {}, children: {A: {size: 10}}}");
  // Moving a child is no reason for its group to lay out again, so the position has to survive the
  // frames that follow.
  At("A")->SetAnchoredPosition({77, 0});
  StepFrames(2);
  EXPECT_EQ(At("A")->anchoredPosition().x, 77);
}

}  // namespace
}  // namespace jorvel
