/*
 * Bakes small sets of source files in a temporary folder and checks the tree, the catalogs and the
 * problems that come out. The fixture's constructor writes a base set that bakes without problems;
 * a test adds or replaces files with `Write`, bakes them with `Run`, and opens a fresh
 * `BakedContent` on the tree to see what the game would load. Runs within one test share a cache,
 * so a second `Run` shows what is reused. The `BakedGame` tests leave the fixture aside and read
 * the game's own baked content.
 */
#include "tools/bake/bake.h"

#include <gmock/gmock.h>

#include <fstream>

#include "engine/base/files.h"
#include "engine/codec/crypto.h"
#include "engine/prefab/resources.h"
#include "engine/prefab/scene_file.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/image.h"
#include "game/assets/catalog/baked_content.h"
#include "game/assets/wording_data.h"
#include "game/master/collection/country_datas.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "platform/settings.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::string Svg(std::string_view body, std::string_view attributes = "") {
  return fmt::format("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' {}>\n{}</svg>", attributes, body);
}

// The box stands inside `defs`, so it shows only where another picture takes it in with `use`.
// Changing the color here changes the panel without touching the panel's own file.
std::string Shapes(std::string_view color) {
  return Svg(fmt::format(R"(<defs><rect id="box" width="20" height="10" fill="{}"/></defs>)", color));
}

class BakeTest : public testing::Test {
 protected:
  // These files form a chain: `MenuPopup` uses `kit/Dialog`, which shows `kit/Panel`, which draws
  // the box of `basic.svg`. Tests rely on it to see a change or a border at one end arrive at the
  // other.
  BakeTest() {
    Write("art/shapes/basic.svg", Shapes("red"));
    Write("art/kit/Panel.svg", Svg(R"(<use href="../shapes/basic.svg#box"/>)", R"(data-border="1 2 3 4")"));
    Write("art/MenuAtlas/Dot.svg", Svg("<circle r='5'/>"));
    Write("prefabs/kit/Dialog.yaml", "size: [10, 10]\nImage: {sprite: kit/Panel}");
    Write("prefabs/menu/MenuPopup.yaml", "use: kit/Dialog");
  }

  // Writing a name again replaces the file. The stream is a temporary that closes at the end of
  // its statement, so the text is on disk before a following `Run` reads it.
  void Write(const fs::path& name, std::string_view text) {
    fs::create_directories((mSources / name).parent_path());
    std::ofstream(mSources / name) << text;
  }

  BakeResult Run() { return Bake({mSources, mTree, mFolder / "cache"}); }

  // The walk also meets folders; what cannot be read is kept with empty bytes. Comparing two of
  // these maps therefore compares the names in the tree as well as the contents.
  std::map<fs::path, Bytes> TreeFiles() const {
    std::map<fs::path, Bytes> files;
    for (const fs::path& path : fs::recursive_directory_iterator(mTree)) files[path] = ReadFile(path).value_or(Bytes());
    return files;
  }

  // Opens the tree anew at each call, so it sees the latest bake and not a sprite loaded before.
  // The sprite may lie anywhere in its texture, so the point is counted from the corner of its
  // area; 5 pixels in is still inside the 20 by 10 box.
  Color32 PanelColor() const {
    const auto sprite = BakedContent(mTree).Find<Sprite>("kit/Panel");
    return sprite->texture()->ReadPixels().Pixel(sprite->layout().area.x + 5, sprite->layout().area.y + 5);
  }

  // Must stay the first member: the two paths below are built from it, and members are initialised
  // in the order of their declaration.
  TempDir mFolder;
  const fs::path mSources = mFolder / "content";
  const fs::path mTree = mFolder / "baked";
};

TEST_F(BakeTest, KeysAndScenesLoadWithWhatTheyNeed) {
  Write("scenes/TitleScene.yaml", "children: {Window: {use: kit/Dialog}}");
  Write("pictures/TutorialCage.svg", Svg("<circle r='5'/>", "data-scale='2.5'"));
  Write("wording/COMMON/left.yaml", "COMMON_LEFT: {en: '{0} left', ja: 'のこり{0}'}");
  Write("stages/StageData000007.yaml", "MoveLimit: 12");
  const BakeResult result = Run();
  ASSERT_THAT(result.problems, IsEmpty());
  // The base set has no source for `ShopPopup` but has one for `MenuPopup`, so the list must name
  // the first and leave out the second.
  EXPECT_THAT(result.keysWithoutContent, Contains(AddressableKeyHelper::Find(AddressableKeyEnum::ShopPopup)));
  EXPECT_THAT(result.keysWithoutContent,
              testing::Not(Contains(AddressableKeyHelper::Find(AddressableKeyEnum::MenuPopup))));

  // Declared before the content and what is loaded from it, so it is destroyed after them.
  const Engine engine;
  BakedContent content(mTree);
  const auto sprite = content.Load<Prefab>("MenuPopup")->Instantiate<Image>()->sprite();
  EXPECT_EQ(sprite->border(), (Border{1, 2, 3, 4}));
  // A unit is a pixel unless the picture asks for more; either way it keeps its size in units.
  EXPECT_EQ(sprite->layout().fullSize, Vector2Int(20, 10));
  const auto picture = content.Load<Sprite>("TutorialCage");
  ASSERT_TRUE(picture);
  // At a scale of 2.5, the 20 by 10 picture is baked as 50 by 25 pixels, while its size in units
  // equals that of the unscaled panel.
  EXPECT_EQ(picture->layout().fullSize, Vector2Int(50, 25));
  EXPECT_EQ(picture->size(), sprite->size());
  EXPECT_TRUE(content.Load<SceneFile>("TitleScene"));
  // The test writes just the picture; the atlas under this key comes from the bake itself.
  EXPECT_TRUE(content.Load<SpriteAtlas>("TutorialCageAtlas"));
  // The file is called `left.yaml`, yet its words land in the `COMMON` table: the folder names the
  // group, and a group may be split over several files.
  EXPECT_EQ(content.Load<WordingData>("WordingJP_COMMON")->mDict.at("COMMON_LEFT"), "のこり{0}");

  // The stage record is LZ4 MessagePack inside AES-CBC with the key and vector of the settings, so
  // the layers come off in this order: decrypt first, then unpack. A bake with another key or
  // vector would not give back the 12.
  const KeySettings keys;
  const auto stage = content.Load<TextAsset>("StageData000007");
  const Bytes plain = AesCbcDecrypt(AsBytes(keys.saveKey), AsBytes(keys.saveVector), stage->bytes()).value();
  EXPECT_EQ(FromLz4MessagePack<PuzzleStageData>(plain).MoveLimit, 12);
}

TEST_F(BakeTest, DownloadsAreListedApartAndTakeTheirPartsAlong) {
  Write("prefabs/city/Tab.yaml", "Image: {sprite: MenuAtlas/Dot}");
  Write("prefabs/city/CockpitFooter.yaml", "use: kit/Dialog\nchildren: {Tab: {use: city/Tab}}");
  ASSERT_THAT(Run().problems, IsEmpty());

  const BakedContent content(mTree);
  const Types::AddressCatalog& served = content.catalog(CatalogType::External);
  // The source of the footer names neither the dot nor its atlas: it uses `city/Tab`, and the tab
  // shows the dot. Both bundles must still be listed with the footer under the download's label.
  EXPECT_THAT(served.LabelMap.at("dl_city1"), ElementsAre("dl_city1_city_tab", "footer", "menu_atlas"));
  EXPECT_THAT(served.Manifest.at("footer").Dependencies, ElementsAre("dl_city1_city_tab", "menu_atlas", "shared_kit"));
  EXPECT_THAT(served.Manifest.at("menu_atlas").SpriteAtlasName, ElementsAre("MenuAtlas"));
  // The footer depends on `shared_kit`, as the line above shows, but the bundle is no download and
  // so has no entry of its own in this catalog.
  EXPECT_FALSE(served.Manifest.contains("shared_kit"));
  EXPECT_FALSE(content.catalog(CatalogType::BuiltIn).AddressMap.contains("MenuAtlas"));
}

// Its load builds no instance; the bake builds one all the same, to check it and to find what it needs.
TEST_F(BakeTest, ALargePrefabIsCheckedAndTakesWhatItNeedsAlong) {
  // The rows alone reach the number of objects checked at load, and the root and `Dot` go past it.
  // `Dot` comes last, so a check that stopped at the limit would miss the one child that needs an
  // atlas.
  std::string rows;
  for (size_t row = 0; row < Prefab::kMostObjectsCheckedAtLoad; ++row) rows += fmt::format("  Row{}: {{}}\n", row);
  Write("prefabs/city/CockpitFooter.yaml", "children:\n" + rows + "  Dot: {Image: {sprite: MenuAtlas/Dot}}\n");
  ASSERT_THAT(Run().problems, IsEmpty());
  EXPECT_THAT(BakedContent(mTree).catalog(CatalogType::External).Manifest.at("footer").Dependencies,
              Contains("menu_atlas"));

  // The same large prefab with a sprite that does not exist: the bake must name it, since a load
  // would not build the instance that shows the fault.
  Write("prefabs/city/CockpitFooter.yaml", "children:\n" + rows + "  Dot: {Image: {sprite: MenuAtlas/None}}\n");
  EXPECT_THAT(Run().problems, ElementsAre(HasSubstr("unknown sprite 'MenuAtlas/None'")));
}

TEST_F(BakeTest, IsRepeatableAndRewritesOnlyWhatChanged) {
  Run();
  const auto first = TreeFiles();
  EXPECT_EQ(PanelColor(), (Color32{255, 0, 0, 255}));
  // Nothing changed since the first run, so not one bundle may be written again.
  EXPECT_EQ(Run().output.bundlesWritten, 0);

  // A damaged cache is made anew.
  for (const fs::path& kept : fs::directory_iterator(mFolder / "cache")) fs::resize_file(kept, 20);
  // With the tree gone and each cache file cut to 20 bytes, the bake has to build from the sources
  // again. Equal files afterwards show that the output depends on neither the cache nor an earlier
  // tree.
  fs::remove_all(mTree);
  Run();
  EXPECT_EQ(TreeFiles(), first);

  Write("art/shapes/basic.svg", Shapes("blue"));
  // The prefabs that show the panel stay as they were; just one bundle differs once the box is
  // blue.
  EXPECT_EQ(Run().output.bundlesWritten, 1);
  EXPECT_EQ(PanelColor(), (Color32{0, 0, 255, 255}));
  // An unchanged count shows that the rewritten bundle took the place of the old one and left no
  // stale file beside it.
  EXPECT_EQ(TreeFiles().size(), first.size());
}

TEST_F(BakeTest, ReportsEveryFaultOnceAndWritesNothing) {
  const struct {
    std::string file, text, message;
  } faults[] = {
      {"art/kit/Shape.svg", Svg(R"(<use href="../shapes/basic.svg#ring"/>)"), ":2: unknown shape 'basic.svg#ring'"},
      {"art/kit/Broken.svg", Svg("<g>"), ": XML parse error"},
      {"art/kit/Border.svg", Svg("", "data-border='1 2'"), ": data-border needs 4"},
      {"prefabs/Syntax.yaml", "a: b\nc: d: e", ":2: "},
      {"prefabs/Sprite.yaml", "\nImage: {sprite: kit/None}", ":2: unknown sprite 'kit/None'"},
      {"prefabs/Words.yaml", "Text: {wording: COMMON_NONE}", ":1: unknown wording key"},
      {"prefabs/Loop.yaml", "use: Loop", ":1: the prefab 'Loop' needs itself"},
      {"prefabs/Motion.yaml", "Animator: {controller: Wave}", ": "},
      {"prefabs/ShopPopup.yaml", "Image: {sprite: MenuAtlas/Dot}", ": this comes with the game, but the sprite"},
      {"prefabs/other/MenuPopup.yaml", "", ": the key MenuPopup is also filled by"},
      {"tables/CountryData.yaml", "\nrows: []", ":2: "},
      {"tables/Prices.yaml", "", ": there is no key Prices"},
      {"wording/AD.yaml", "AD_A: {en: a}", ":1: 'AD_A' has no 'ja' text"},
      {"wording/LAW.yaml", "LAW_A: {en: '{0}', ja: '{1}'}", ":1: the two texts of 'LAW_A' have different placeholders"},
      {"wording/TIPS.yaml", "AD_B: {en: a, ja: b}", ":1: 'AD_B' does not start with its group"},
      {"wording/NETWORK.yaml", "NETWORK_A: {en: \"Try it\\nagain.\", ja: b}",
       ":1: the English text of 'NETWORK_A' breaks"},
      {"wording/PUZZLE.yaml", "PUZZLE_A: {en: a, ja: \"すごい!\"}",
       ":1: the Japanese text of 'PUZZLE_A' has a half-width"},
      // A note that closes on its noun may go without its stop.
      {"wording/OPTION/stops.yaml",
       "OPTION_A: {en: It is yours., ja: あなたのだよ}\nOPTION_B: {en: New each day., ja: 毎日更新}",
       ":1: the Japanese text of 'OPTION_A' ends a sentence without 。"},
      {"wording/MIGRATE/names.yaml", "MIGRATE_A: {en: a, ja: このパソコン}",
       ":1: the Japanese text of 'MIGRATE_A' says パソコン"},
      // Japanese runs its words together; only ！ and ？ are followed by a space, the full-width one.
      {"wording/CITY/spaces.yaml", "CITY_A: {en: a, ja: 思い出に おみやげ}\nCITY_B: {en: b, ja: ゴーン！　ゴーン！}",
       ":1: the Japanese text of 'CITY_A' has a space between two words"},
      {"wording/EVENT.yaml", "EVENT_A: {en: a, ja: \"達成！ あとは\"}",
       ":1: the Japanese text of 'EVENT_A' has a half-width space after ！ or ？: write 　"},
      {"wording/MISSION.yaml", "MISSION_A: {en: a, ja: 写真を撮ろう}",
       ":1: the Japanese text of 'MISSION_A' says 撮 where the game says とる"},
      {"wording/ITEM/b.yaml", "ITEM_A: {en: a, ja: b}", ":1: 'ITEM_A' is also given at"},
      {"wording/NONE.yaml", "", ": there is no wording group NONE"},
      {"wording/SPRITE.yaml", "SHOP_A: {en: MenuAtlas/Dot, ja: MenuAtlas/None}", ":1: unknown sprite"},
  };
  for (const auto& fault : faults) Write(fault.file, fault.text);
  // The partner of `Motion.yaml`: its clip moves an object `Nowhere`, which that prefab does not
  // have. The fault is expected at the prefab and not a second time here.
  Write("animations/Wave.yaml", "states: {Idle: {clip: {tracks: {Nowhere: {x: {0: 0, 1: 1}}}}}}");
  // Uses the faulty `Sprite` prefab but has no fault of its own, so it must add nothing to the
  // count below.
  Write("prefabs/Victim.yaml", "use: Sprite");
  Write("wording/ITEM/a.yaml", "ITEM_A: {en: a, ja: b}");

  // The second time, the cache is there.
  for (int round = 0; round < 2; ++round) {
    const std::vector<std::string> problems = Run().problems;
    for (const auto& fault : faults) EXPECT_THAT(problems, Contains(HasSubstr(fault.file + fault.message)));
    // The exact count catches what the search above cannot: a fault told twice, or one blamed on a
    // file that merely uses the faulty one.
    EXPECT_THAT(problems, testing::SizeIs(std::size(faults)));
  }
  EXPECT_FALSE(fs::exists(mTree));
}

// Here almost every key has no content, so each case looks only at its own keys.
TEST_F(BakeTest, KeysWithoutContentNeedAFamilyThatSaysWhy) {
  const struct {
    std::string list;
    std::vector<std::string> reported, notReported;
    // Counts the keys of drawing families that still lack content. `MenuAtlas TutorialSP2` gives
    // 1, as the base set already fills `MenuAtlas`.
    size_t beingDrawn = 0;
  } cases[] = {
      {"", {"the keys TutorialSP2Atlas TutorialSP2 (group tutorial_SP2) have no content"}, {}},
      {"unused lessons: no page names them:\n    TutorialSP2*", {}, {"TutorialSP2"}},
      {"drawing lessons: being drawn: TutorialSP2 TutorialSP2Atlas", {}, {"TutorialSP2"}, 2},
      // A key that has content may be in a drawing family, but not in an unused one.
      {"drawing menus: being drawn: MenuAtlas TutorialSP2", {}, {"MenuAtlas"}, 1},
      {"drawing menus: being drawn: MenuAtlas", {":1: every key of the drawing family menus has content now"}, {}},
      {"unused menus: no code: MenuAtlas", {":1: MenuAtlas of the unused family menus now have content"}, {}},
      {"unused lessons: none: TutorialSP3*", {":1: TutorialSP3* names no key"}, {}},
      {"unused a: x: TutorialSP2\nunused b: y: TutorialSP2{,Atlas}", {":2: TutorialSP2 is also in the family a"}, {}},
      {"unused a: x: TutorialSP2\nunused a: y: TutorialSP2Atlas", {":2: the family a occurs twice"}, {}},
      {"lost lessons: x: TutorialSP2", {":1: expected unused|drawing FAMILY: REASON: KEY..."}, {}},
      {"unused lessons: TutorialSP2", {":1: expected unused|drawing"}, {}},
  };
  const fs::path list = mSources / "keys/without_content.txt";
  for (const auto& given : cases) {
    Write("keys/without_content.txt", given.list);
    // `Run` passes no list, so the options are given in full here, with the list as the fourth.
    const BakeResult result = Bake({mSources, mTree, mFolder / "cache", list});
    for (const std::string& message : given.reported) {
      EXPECT_THAT(result.problems, Contains(HasSubstr(message))) << given.list;
    }
    for (const std::string& name : given.notReported) {
      // The spaces make this a whole-word search: ` TutorialSP2 ` is not found within
      // `TutorialSP2Atlas`.
      EXPECT_THAT(result.problems, testing::Not(Contains(HasSubstr(" " + name + " ")))) << given.list;
    }
    EXPECT_EQ(result.keysBeingDrawn.size(), given.beingDrawn) << given.list;
  }
  // Without a list, any key may stay without content.
  EXPECT_THAT(Run().problems, IsEmpty());
}

// The dependencies that the catalogs list must be enough, whatever else happens to be open.
TEST(BakedGame, EveryBundleLoadsWithItsDependenciesAlone) {
  const Engine engine;
  const BakedContent all;
  for (const CatalogType type : {CatalogType::External, CatalogType::BuiltIn}) {
    // The catalog maps an address to its bundle; this turns it round, to try each bundle with the
    // addresses it holds.
    std::map<std::string, std::vector<std::string>> addresses;
    for (const auto& [address, bundle] : all.catalog(type).AddressMap) addresses[bundle].push_back(address);
    for (const auto& [bundle, held] : addresses) {
      // New for each bundle, since one opened for an earlier bundle would hide a dependency
      // missing from the catalog.
      BakedContent alone;
      for (const std::string& address : held) EXPECT_TRUE(alone.LoadAddress(address)) << address;
    }
  }
}

TEST(BakedGame, CountriesAreNumberedByPosition) {
  const auto table = FromMessagePack<PlayerCountryDatas>(BakedContent().Load<TextAsset>("PlayerCountryData")->bytes());
  ASSERT_EQ(table.datas.size(), 243u);
  for (const auto& [id, row] : table.datas) {
    EXPECT_EQ(row.id, id);
    // Finding the row again by its code also shows that no code occurs twice: two rows with one
    // code would get the same answer, and one of them would fail.
    EXPECT_EQ(table.GetIndexFromCountryCode(row.code), id);
  }
  EXPECT_EQ(table.GetIndexFromCountryCode("JP"), PlayerCountryDatas::INDEX_JAPANESE);
}

}  // namespace
}  // namespace jorvel
