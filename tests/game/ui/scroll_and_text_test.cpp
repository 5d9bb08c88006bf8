/*
 * Builds small UI trees from YAML, moves them on with drags, direct calls and counted frames, and
 * reads back what the components made of it: scroll positions, row indices, glyph corners. The two
 * scrolling tests also ask the Agenda whether work is left over, so a list that looks still but
 * goes on working fails them.
 */
#include "engine/prefab/prefab.h"
#include "engine/scene/agenda.h"
#include "engine/ui/text.h"
#include "game/core/extensions.h"
#include "game/ui/layout/float_layout_group.h"
#include "game/ui/scroll/cell_controller.h"
#include "game/ui/scroll/scroll_position_controller.h"
#include "game/ui/scroll/snap_scroll_rect.h"
#include "game/ui/text/arched_text.h"
#include "game/ui/text/type_text.h"
#include "support/ui_test.h"

namespace jorvel {
namespace {

class ScrollAndTextTest : public UiTest {
 protected:
  // Takes YAML in block form.
  void ShowTree(const std::string& children) {
    // Indents the caller's YAML by two spaces so that it nests under `children:`. The text has to
    // begin with a line break, as the raw strings here do, or its first entry would land on the
    // `children:` line itself.
    Build("Canvas: {}\nGraphicRaycaster: {}\nchildren:" + ReplaceAll(children, "\n", "\n  "));
  }
};

template <class T>
Ref<T> First() {
  return SceneObject::FindOfType<T>();
}

// Nothing keeps the next frame busy: the lists have come to rest.
bool AtRest() { return Agenda::Get().ListWork().empty(); }

TEST_F(ScrollAndTextTest, AThousandRowsShareSevenCellsAndSettleOnARow) {
  ShowTree(R"(
List:
  size: [600, 1000]
  Image: {}
  ScrollPositionController: {m_Viewport: ., m_DataCount: 1000, m_ScrollSensitivity: 10}
  CellController: {m_ScrollPositionController: ., m_CellBase: Cell, m_CellContainer: ., m_ScrollIntervalRatio: 500}
  children:
    Cell: {active: false, ScrollViewCell: {m_OffsetDirection: Vertical}}
)");
  StepFrames(2);
  const auto controller = First<ScrollPositionController>();
  // Gives the rows of the cells now showing, in no promised order, hence the unordered matchers.
  const auto shown = [] {
    std::vector<int> rows;
    for (const auto& cell : SceneObject::FindAllOfType<ScrollViewCell>()) rows.push_back(cell->DataIndex);
    return rows;
  };
  EXPECT_THAT(shown(), testing::UnorderedElementsAre(0, 1, 2, 3));
  // Once the cells that were just shown have started.
  StepFrames();
  EXPECT_TRUE(AtRest()) << testing::PrintToString(Agenda::Get().ListWork());
  // Pulls the list back past its first row, where there is nothing to show; it has to return to
  // exactly 0.
  Drag({345, 800}, {0, -300});
  StepFrames(120);
  EXPECT_EQ(controller->Position(), 0);
  // A drag the other way leaves the list moving by itself, so work stays pending until it has
  // settled on a whole row.
  Drag({345, 500}, {0, 330});
  EXPECT_FALSE(AtRest());
  StepFrames(240);
  EXPECT_GE(controller->Position(), 3);
  EXPECT_EQ(controller->Position(), std::rint(controller->Position()));
  EXPECT_TRUE(AtRest()) << testing::PrintToString(Agenda::Get().ListWork());

  // 5000 lies beyond the 1000 rows, so the jump stops at the end of the list.
  controller->JumpTo(5000);
  EXPECT_THAT(shown(), testing::UnorderedElementsAre(996, 997, 998, 999));
  // The inactive template plus seven copies: cells are reused for new rows, so even a jump across
  // the whole list adds none.
  EXPECT_EQ(First<CellController>()->transform().childCount(), 1 + 7);

  controller->SetMovement(ScrollPositionController::MovementType::Unrestricted);
  // Without limits the list goes round, and takes the shorter way: from 999, row 0 is one step
  // ahead at 1000, not 999 steps back.
  controller->ScrollTo(0, 0);
  StepFrames(1);
  EXPECT_EQ(controller->Position(), 1000);
}

TEST_F(ScrollAndTextTest, APagerAndItsListNeverMoveTogether) {
  ShowTree(R"(
Pager:
  size: [600, 1000]
  SnapScrollRect: {content: Pages, horizontal: true, vertical: false, exclusionScrollRects: [Pages/List]}
  children:
    Pages: {anchor: left, pivot: left, size: [1800, 1000]}
    Pages/List:
      size: [1800, 1000]
      Image: {}
      MultiScroller: {}
      ExclusionScrollRect: {content: Rows, exclusionScrollRects: [../..]}
    Pages/List/Rows: {anchor: top, pivot: top, size: [1800, 3000]}
)");
  StepFrames(2);
  const auto pager = First<SnapScrollRect>();
  const Transform& rows = SceneObject::Find("Rows")->transform();
  // Mostly sideways, so the pager takes the whole drag and the list inside ignores its 100 upward
  // units.
  Drag({600, 600}, {-500, 100});
  StepFrames(60);
  EXPECT_EQ(pager->hIndex, 1);
  // Three pages of 600 in a view of 600 leave 1800 - 600 = 1200 to scroll; page 1 starts at 600,
  // which is 0.5.
  EXPECT_NEAR(pager->horizontalNormalizedPosition(), 0.5f, 1e-4f);
  EXPECT_EQ(rows.anchoredPosition().y, 0);
  EXPECT_TRUE(AtRest()) << testing::PrintToString(Agenda::Get().ListWork());
  // Asked for a page while at rest, the pager glides there, and rests again.
  pager->SetHIndex(2);
  EXPECT_FALSE(AtRest());
  StepFrames(60);
  EXPECT_NEAR(pager->horizontalNormalizedPosition(), 1, 1e-4f);
  EXPECT_TRUE(AtRest()) << testing::PrintToString(Agenda::Get().ListWork());
  pager->SetHIndexImmediate(1);
  // Mostly upward: now the list takes the drag and the pager keeps its page.
  Drag({400, 400}, {-100, 600});
  EXPECT_EQ(pager->hIndex, 1);
  EXPECT_GT(rows.anchoredPosition().y, 300);
}

TEST_F(ScrollAndTextTest, FloatingChildrenWrapIntoRows) {
  ShowTree(R"(
Group:
  size: [500, 10]
  FloatLayoutGroup: {spacing: [10, 10]}
  children: {A: {size: [200, 50]}, B: {size: [200, 80]}, C: {size: [200, 60]}}
)");
  StepFrames(2);
  // A and B take 200 + 10 + 200 = 410 of the 500; C would need 620, so it wraps. The first row is
  // as tall as B, so C starts at 80 + 10 = 90 and its centre lies 30 lower, at -120. The group
  // grows to 90 + 60 = 150.
  EXPECT_EQ(SceneObject::Find("C")->transform().anchoredPosition(), Vector2(100, -120));
  EXPECT_EQ(First<FloatLayoutGroup>()->transform().sizeDelta().y, 150);
}

TEST_F(ScrollAndTextTest, RevealsGoInOrderAndAlwaysEnd) {
  ShowTree(R"(
Line: {size: [600, 80], Text: {text: "<b>twenty</b> characters..."}, TypeText: {timeMode: Speed, useAlpha: true, playOnAwake: false}}
Grown: {size: [600, 80], Text: {text: "ab "}, TypeSdfText: {Delay: 0.05}}
)");
  const auto typed = First<TypeText>();
  // Both reveals count into this one number, so 2 means that each has ended once.
  int ends = 0;
  typed->onComplete.Add([&] { ++ends; });
  First<TypeSdfText>()->OnFinish = [&] { ++ends; };
  typed->Play();
  StepFrames(12);
  EXPECT_NEAR(typed->progress(), 0.5f, 0.05f);
  // Halfway through, the first glyph is nearly opaque and the last nearly clear, which shows that
  // the reveal runs from front to back.
  EXPECT_GT(typed->text().glyphQuads().front().corners[0].color.a, 200);
  EXPECT_LT(typed->text().glyphQuads().back().corners[0].color.a, 50);
  StepFrames(20);
  EXPECT_EQ(ends, 2);
  // Tags alone leave no glyph to reveal; completion must still be reported, or whoever waits for
  // it would hang.
  typed->text().SetText("<b></b>");
  typed->Play();
  StepFrames(2);
  EXPECT_EQ(ends, 3);
}

TEST_F(ScrollAndTextTest, AnArchRisesToItsMiddleAndComesDownAgain) {
  Show("Title: {size: [600, 80], Text: {text: HHHHHHHHH}, ArchedText: {hAlignment: Center}}");
  const auto quads = First<Text>()->glyphQuads();
  // The mean of two corners gives a glyph's middle height. With nine equal letters, differences
  // come from the arch alone: index 4 is the top, 0 and 8 are the ends.
  const auto height = [&](int i) { return (quads[i].corners[0].position.y + quads[i].corners[2].position.y) / 2; };
  EXPECT_GT(height(4), height(0) + 20);
  EXPECT_NEAR(height(8), height(0), 1);
}

}  // namespace
}  // namespace jorvel
