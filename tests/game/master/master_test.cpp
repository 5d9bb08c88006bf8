/*
 * Takes the game's master tables through the forms they are stored in and checks what their
 * lookups answer, above all for missing, null and repeated rows. Most tables start as YAML and
 * pass through MessagePack, so a test sees what decoding leaves and not what was typed. Some
 * tables build their derived lists while they are decoded, while others need their initialising
 * call before those lists are read. A few lookups go through shared state, such as Masters(), the
 * current language or the test's assets, which has to be filled first.
 */
#include "engine/codec/byte_text.h"
#include "engine/render/sprite.h"
#include "game/core/define/language.h"
#include "game/core/values/stage_id_helper.h"
#include "game/master/collection/character_datas.h"
#include "game/master/collection/country_datas.h"
#include "game/master/manifests.h"
#include "game/master/master_lists.h"
#include "game/master/master_tables.h"
#include "game/master/mission_datas.h"
#include "game/master/network_error_datas.h"
#include "game/master/shop/orvo_engine_datas.h"
#include "game/master/shop/sale_rules.h"
#include "game/master/shop/shop_item_datas.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/puzzle_object_datas.h"
#include "game/master/stages/puzzle_object_exchange_datas.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/master/stages/stage_datas.h"
#include "game/master/story_datas.h"
#include "support/prefab_test.h"

namespace jorvel {
namespace {

using Define::City::TimeZone;
using testing::ElementsAre;
using testing::Field;

// As a table reaches the game: written in YAML, baked, and decoded.
template <class Table>
Table Baked(const std::string& yaml) {
  // Fields that the YAML leaves out keep the record's defaults. A table that rejects its rows
  // while decoding throws from here.
  return FromMessagePack<Table>(ToMessagePack(FromValue<Table>(ParseYaml(yaml))));
}

// Without an argument this shows a default record, which is enough to pin its key names and their
// order.
template <class Record>
std::string Stored(const Record& record = {}) {
  return MessagePackToJson(ToMessagePack(record));
}

using MasterTest = PrefabTest;

TEST_F(MasterTest, StoredKeysAndFormsThatDifferFromTheMembers) {
  EXPECT_EQ(Stored<RewardData>({3, 5}), R"({"rewardid":3,"rewardvalue":5,"insteadrewardid":0,"insteadrewardvalue":0})");
  EXPECT_EQ(Stored<SaleSettingOrder>(), R"({"segments":[],"normal":0,"continue":0,"lists":[]})");
  EXPECT_EQ(Stored<SaleSettingDatas::Condition>(), R"({"type":0,"params":[]})");
  EXPECT_EQ(Stored<OrvoEngineDatas::OrvoEngine1Data>(),
            R"({"ratio":0,"losecountthr":0,"interval":0,"kind":0,"shopid":0,"priority":0})");
  EXPECT_THAT(Stored<NetworkErrorDatas::NetworkErrorData>(), testing::EndsWith(R"("DialogType":"","Message":""})"));
  // The city number is an integer key, which JSON can only show as text.
  EXPECT_EQ(Stored<StageOptionDatas>({1, {{2, {21, 40}}}}), R"({"version":1,"cityoptions":{"2":[21,40]}})");
  // This table is stored as arrays without key names, so the order of the fields is the format.
  // The colour must stay unsigned to come out as 4294967295.
  EXPECT_EQ(Stored<CharacterDatas>({1, {{2, {.crayon_color_hex = 0xffffffff}}}}),
            R"([1,{"2":[0,0,0,0,0,4294967295,0]}])");
  // These check the count of stored keys through the MessagePack header: de 0012 opens a map of 18
  // entries, and 8e one of 14.
  EXPECT_THAT(ToHex(ToMessagePack(SaleSettingDatas::SaleSettingData())), testing::StartsWith("de0012"));
  EXPECT_EQ(ToMessagePack(ShopItemDatas::ShopItemData()).front(), 0x8e);
  EXPECT_EQ(ToMessagePack(MissionDatas::MissionData()).front(), 0x8e);
}

TEST_F(MasterTest, ProductsCountTheirCoinsAndSkipEmptyItems) {
  // Each pair is an item's id and its number. Id 0 and a number of 0 both make an item empty, so
  // the first item is [2, 12345]. Id 1 adds up to 100 + 20 = 120 paid coins, and id 2 gives the
  // free ones.
  const auto product = Baked<ShopItemDatas::ShopItemData>("items: [[0, 5], [10001, 0], [2, 12345], [1, 100], [1, 20]]");
  EXPECT_EQ(product.GetCoins().paid, 120);
  EXPECT_EQ(product.GetCoins().free, 12345);
  EXPECT_EQ(product.GetFirstItem()->NumString(), "12,345");
  // Thousands are grouped for the coins above, but not for id 3.
  EXPECT_EQ((ShopItemDatas::Item{3, 12345}).NumString(), "12345");
  EXPECT_FALSE(Baked<ShopItemDatas::ShopItemData>("items: [[0, 5], [10001, 0]]").CheckHaveItem());
}

TEST_F(MasterTest, ScheduledRecordsFollowTheLanguage) {
  const auto order =
      FromMessagePack<SaleSettingOrder>(JsonToMessagePack(R"({"segments": [0, 1], "continue": 1, "lists": [
      {"id": 4, "recommendjp": "お得", "recommenden": "Deal"}, {"id": 4, "recommenden": "Later"}]})"));
  // A segment is an index into the list, whose values are 0 and 1: only index 1 is on, and indexes
  // outside the list answer false instead of failing. "continue" is 1 and "normal" is left at 0,
  // which is why false adapts and true does not.
  EXPECT_TRUE(order.CheckSegment(1) && order.CheckAdapt(false));
  EXPECT_FALSE(order.CheckSegment(0) || order.CheckSegment(2) || order.CheckSegment(-1) || order.CheckAdapt(true));

  // A banner holds the Japanese and the English name, split by a bar. "|en" has no Japanese name,
  // and "jp" without a bar has no English one.
  const auto both = FromJson<EventMissionManifest>(R"({"address": "x", "banner": "|en", "banner_y": 1.5})");
  const auto one = FromJson<BoostRushManifest>(R"({"banner": "jp"})");
  // Called once for each language on the same objects, which shows that the text is chosen when
  // asked for and not when decoded. Id 4 appears twice, and the first row answers.
  const auto texts = [&] {
    return std::vector{order.GetRecommendString(4), both.LocalizeBanner(), one.LocalizeBanner()};
  };
  EXPECT_THAT(texts(), ElementsAre("お得", "", "jp"));
  SetCurrentLanguage(LANGUAGE::ENGLISH);
  EXPECT_THAT(texts(), ElementsAre("Deal", "en", ""));
}

TEST_F(MasterTest, StageTablesAnswerForMissingStagesAndVariants) {
  const auto table = Baked<StageDatas>(R"(stages:
    1: {stageid: 1, orderid: 7, puzzlestages: [{stagedataid: 10}, {stagedataid: 11}]}
    2: {stageid: 2, orderid: 7, puzzlestages: [{}, null]}
    3: null
    4: {stageid: 4, orderid: 3})");
  // The highest orderid wins, not the highest stageid, which would be 4. Stages 1 and 2 tie at 7,
  // and 2 is taken.
  EXPECT_EQ(table.GetFinalStage()->stageid, 2);
  EXPECT_EQ(table.GetPuzzleStage(1, TimeZone::Night)->stagedataid, 11);
  // In turn: a null variant, a null stage, a time zone value that names no variant, and a table
  // with no stages.
  EXPECT_FALSE(table.GetPuzzleStage(2, TimeZone::Night) || table.GetPuzzleStage(3, TimeZone::Day) ||
               table.GetPuzzleStage(1, TimeZone{}) || StageDatas().GetFinalStage());

  // A condition's kind may be written as a name or a number. The three rows leave two entries, and
  // the first of them needs the 9 of the last row.
  auto rules = Baked<PuzzleStageData>("mClearConditions: [[COLOR_JAMCOOKIE, 5], [WOODBOX, 1], [27, 9]]");
  rules.Initialize();
  EXPECT_EQ(rules.mClearConditionDicts.size(), 2);
  EXPECT_EQ(rules.mClearConditionDicts.begin()->second.NeedNum, 9);

  Masters().mStageOptionDatas =
      std::make_shared<StageOptionDatas>(Baked<StageOptionDatas>("cityoptions: {2: [61, 120]}"));
  // Stage 3 of city 2, whose displayed numbers start at 61: 61 + 3 - 1 = 63.
  EXPECT_EQ(StageIDHelper::StageIDToDisplayID(1002003), 63);
}

TEST_F(MasterTest, OnlyAGoodCityTableIsDeliveredAndKept) {
  const auto cached = std::make_shared<StageDatas>();
  Masters().mCityStageDatasDict[1] = cached;
  std::shared_ptr<StageDatas> delivered;
  bool failed = false;
  // A cached table is delivered within the call, so no frame is stepped before the check.
  StageDatas::Load(1, [&](std::shared_ptr<StageDatas> table) { delivered = table; }, nullptr);
  EXPECT_EQ(delivered, cached);

  // Either callback may be null. The failure arrives in a later frame, and the failed table must
  // not stay in the cache, where the next load would find it.
  StageDatas::Load(777, nullptr, [&] { failed = true; });
  ASSERT_TRUE(StepUntil([&] { return failed; }));
  EXPECT_FALSE(Masters().mCityStageDatasDict.contains(777));
  // 81 promises a map of one entry and then ends, while c1 is a byte that MessagePack never uses.
  // The first decoder answers null, the second an empty table.
  EXPECT_EQ(DecodeMasterTable<StageDatas>("table", AsBytes("\x81")), nullptr);
  EXPECT_TRUE(TalkDatas::Deserialize(AsBytes("\xc1")).datas.empty());
}

TEST_F(MasterTest, DerivedListsAreOrdered) {
  auto chests = Baked<StarTrunkDatas>("datas: {1: {id: 1, orderid: 3}, 2: {id: 2, orderid: 1}}");
  auto assist = Baked<OrvoEngineDatas>(
      "ae1datas: [{shopid: 5, priority: 1}, {shopid: 7, priority: 9}, {shopid: 5, priority: 20}]");
  // The second round shows that initialising again rebuilds the lists instead of adding to them.
  for (int time = 0; time < 2; ++time) {
    chests.Initilize();
    assist.Initialize();
    using Chest = StarTrunkDatas::StarTrunkData;
    using Setting = OrvoEngineDatas::OrvoEngine1Data;
    EXPECT_THAT(chests.dataArray, ElementsAre(Field(&Chest::id, 2), Field(&Chest::id, 1)));
    // Shop 5 has two rows and keeps the first, so its priority is 1 and not 20.
    EXPECT_THAT(assist.sortedlist, ElementsAre(Field(&Setting::priority, 9), Field(&Setting::priority, 1)));
  }

  const auto countries =
      Baked<PlayerCountryDatas>("datas: {9: {id: 9, code: FR}, 4: {id: 4, code: JP, name_ja: 日本}}");
  EXPECT_EQ(countries.GetIndexFromCountryCode("JP"), 1);
  // Codes are matched by case, and an unknown one gets the index for other countries.
  EXPECT_EQ(countries.GetIndexFromCountryCode("jp"), PlayerCountryDatas::INDEX_OTHER);
  EXPECT_EQ(countries.GetCountryName(4), "日本");
}

TEST_F(MasterTest, AMissionIsValidWhileItsGroupIs) {
  const auto group = std::make_shared<MissionDatas>(Baked<MissionDatas>("datas: {1: {id: 2000001}, 2: null}"));
  const auto mission = group->datas.at(1);
  const DateTime start(2030, 1, 1, 10);
  const DateTime end = start.AddHours(2);
  group->validtime_start = start;
  group->Initialize();
  // Initialising drops the null mission and ties the others to their group.
  EXPECT_EQ(group->datas.size(), 1);
  EXPECT_TRUE(mission->IsMissionValidTime(start.AddDays(-1))) << "one bound is no bound";

  // The end is set after initialising and still counts, so a mission reads its group's times when
  // asked. Both bounds belong to the valid time: one tick outside either is too early or too late.
  group->validtime_end = end;
  EXPECT_TRUE(mission->IsMissionValidTime(start) && mission->IsMissionValidTime(end));
  EXPECT_FALSE(mission->IsMissionValidTime(start - TimeSpan(1)) || mission->IsMissionValidTime(end + TimeSpan(1)));
}

TEST_F(MasterTest, PieceAssetsAreReadFromContent) {
  using Define::Puzzle::PO_KIND;
  const auto sprite = Sprite::Create(std::make_shared<Texture>(Bitmap(1, 1)));
  // The sprite is added before the pieces are defined, because they refer to it by name.
  mAssets.Add("red", sprite);
  Define(PuzzleObjectDatas::kKind, "Pieces", "mDatas: [{Kind: PCBOX3, mSize: X2Y1, baseSprites: [null, red]}]");
  const auto piece = mAssets.Find<PuzzleObjectDatas>("Pieces")->mDatas.at(0);
  EXPECT_EQ(static_cast<int>(piece.Kind), 92);
  EXPECT_EQ(piece.Size(), Vector2Int(2, 1));
  // Two sprites are written and three come back: the list is filled up with null, and a null in
  // the middle keeps its place.
  EXPECT_THAT(piece.baseSprites, ElementsAre(nullptr, sprite, nullptr));

  Define(PuzzleObjectExchangeDatas::kKind, "Tiles",
         "{mDatas: [{TileName: a}, {TileName: a, Kind: BOMB}], mBgEdgeTile: red}");
  mAssets.Find<PuzzleObjectExchangeDatas>("Tiles")->Initialize();
  const auto& lookups = PuzzleObjectExchangeDatas::Current();
  // Both rows stay in the array, but the name leads to the later one, at index 1.
  EXPECT_EQ(lookups.TileExchangeDict.at("a").Index, 1);
  EXPECT_EQ(lookups.TileExchangeArray.at(1).Kind, PO_KIND::BOMB);
  EXPECT_EQ(lookups.BgEdgeTile, sprite);
}

TEST_F(MasterTest, ListsBuildTheirLookups) {
  using namespace Data::Master;
  const auto flags = Baked<OtherFlagData>("data: [{Id: 5}, {Id: 3}, {Id: 5, Type: 1}]");
  // Rows that share an id are grouped in the order written, so at(1) is the second row of id 5.
  EXPECT_EQ(flags.SelectId.begin()->second.at(1).Type, 1);
  // The rule is the ten-thousands and thousands digits: 2345678 / 1000 = 2345, and its last two
  // digits are 45.
  EXPECT_EQ(Baked<StagesData>("data: [{StageId: 2345678}]").SelectStageid.at(2345678).MainRule(), 45);
  // A repeated id is an error in this list, thrown while it is decoded, but is allowed in the next
  // one.
  EXPECT_THROW(Baked<VideoAdsData>("data: [{VideoAdId: 1}, {VideoAdId: 1}]"), ValueError);
  EXPECT_EQ(Baked<TutorialTriggerData>("data: [{Id: a}, {Id: a}]").data.size(), 2);

  const auto settings = Baked<ClientSettingData>("data: [[n, 12], [list, '[1, 2]']]");
  // Get answers 0 both for text that is no number and for a missing name. Only the index operator,
  // below, tells a missing name apart.
  EXPECT_THAT((std::vector{settings.Get<int>("n"), settings.Get<int>("list"), settings.Get<int>("x")}),
              ElementsAre(12, 0, 0));
  EXPECT_THAT(settings.GetFromJson<std::vector<int>>("list"), ElementsAre(1, 2));
  // JSON of another shape than the type asked for gives the type's default, not an exception.
  EXPECT_EQ(settings.GetFromJson<int>("list"), 0);
  EXPECT_EQ(settings["x"], std::nullopt);
}

}  // namespace
}  // namespace jorvel
