// Every kind of offer row sets a name of two lines above its time and its purchases left, in either language: no line
// of a text in the row reaches into a line of another, none is set smaller to fit, and the name comes before the time.
#include <fmt/format.h>

#include "engine/text/format.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/text.h"
#include "game/shop/popups/shop_item.h"
#include "game/ui/wording/localize_manager.h"
#include "platform/settings.h"
#include "support/launch_test.h"

namespace jorvel {
namespace {

using namespace std::string_view_literals;
using OfferRowsTest = LaunchTest;

struct Lines {
  std::string path;
  std::vector<Rect> rects;  // In the card's units, from the top line down.
};

// Each line's whole height, from above its capitals to below its descenders, in the units of the card.
Lines LinesIn(Transform& card, Text& text) {
  const Matrix4 toCard = card.worldToLocal() * text.transform().localToWorld();
  Lines lines{text.sceneObject().Path(), {}};
  for (const LineInfo& line : text.layout().lines)
    lines.rects.push_back(RectUtility::TransformedBounds(line.bounds, toCard));
  return lines;
}

bool Within(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.max().x <= outer.max().x && inner.max().y <= outer.max().y;
}

// Shows the text and what holds it.
void SetShownText(Transform& card, const char* path, const std::string& text) {
  const Ref<Transform> found = card.Find(path);
  if (!found) return;
  for (Transform* node = found.get(); node != &card; node = node->parent().get()) node->sceneObject().SetActive(true);
  found->sceneObject().GetComponent<Text>()->SetText(text);
}

TEST_F(OfferRowsTest, ANameOfTwoLinesLeavesTheTimeAndThePurchasesLeftTheirRoom) {
  const std::string language = Settings::Current().language;
  for (const std::string& shown : {"en", "ja"}) {
    Settings::Current().language = shown;
    Launch();
    for (const char* row : {"ShopItem", "ShopItemSet", "ShopItemSale", "ShopItemDaily", "ShopItemPartner"}) {
      SCOPED_TRACE(fmt::format("{} in {}", row, shown));
      Play(fmt::format("show {}\nwait 0.1", row));
      const Ref<ShopItem> cell = SceneObject::FindOfType<ShopItem>();
      ASSERT_TRUE(cell);
      Transform& card = cell->transform();
      const std::string left = Format(LocalizeManager::GetWording("PURCHASE_BUYLIMIT_FORMAT"), 1);
      SetShownText(card, "Info/Name", LocalizeManager::GetWording("SHOPITEM_2000"));
      SetShownText(card, "Info/EndTime", Format(LocalizeManager::GetWording("COMMON_LIMIT_HOUR"), 22));
      SetShownText(card, "Info/Limit/Text", left);
      // The day's sale tells its purchases left on its ribbon; the others, who the offer is for.
      const char* forWhom = shown == "ja" ? "はじめての方に" : "For new travellers";
      SetShownText(card, "Ribbon/Text", row == "ShopItemDaily"sv ? left : forWhom);
      Layout::ForceRebuild(card);
      Play("wait 0.1");

      std::vector<Lines> texts;
      for (const Ref<Text>& text : cell->sceneObject().GetComponentsInChildren<Text>()) {
        if (!text->sceneObject().activeInHierarchy() || text->plainText().empty()) continue;
        texts.push_back(LinesIn(card, *text));
      }
      const auto name = std::ranges::find(texts, card.Find("Info/Name")->sceneObject().Path(), &Lines::path);
      const auto time = std::ranges::find(texts, card.Find("Info/EndTime")->sceneObject().Path(), &Lines::path);
      ASSERT_NE(name, texts.end());
      ASSERT_NE(time, texts.end());
      EXPECT_EQ(name->rects.size(), 2u);
      EXPECT_GE(name->rects.back().min().y, time->rects.front().max().y);
      for (size_t a = 0; a < texts.size(); ++a) {
        for (size_t b = a + 1; b < texts.size(); ++b) {
          for (const Rect& one : texts[a].rects) {
            for (const Rect& other : texts[b].rects) {
              EXPECT_FALSE(one.Overlaps(other)) << texts[a].path << " reaches into " << texts[b].path;
            }
          }
        }
      }
      // The ribbon alone reaches over the card's edge, and the column has room for every line at its full size.
      for (const Ref<Text>& text : card.Find("Info")->sceneObject().GetComponentsInChildren<Text>()) {
        EXPECT_EQ(text->layout().fontSize, text->fontSize()) << text->sceneObject().Path() << " is squeezed";
      }
      for (const Lines& text : texts) {
        if (text.path.find("/Info/") == std::string::npos) continue;
        for (const Rect& line : text.rects) {
          EXPECT_TRUE(Within(card.rect(), line)) << text.path << " leaves the card";
        }
      }
    }
  }
  Settings::Current().language = language;
}

}  // namespace
}  // namespace jorvel
