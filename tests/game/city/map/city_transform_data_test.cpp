/*
 * Checks that city snapshots and their save blocks survive being written and read, that damaged
 * input is handled, and how paths are matched against the ignore lists. Poses are held through
 * base pointers, so their kind has to travel with the data.
 */
#include "game/city/map/city_transform_data.h"

#include "engine/codec/byte_text.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

using CitySnapshotTest = EngineTest;
using Snapshot = CityTransformData;

// Pins the layout byte for byte: a field moved, retyped or given another default fails here.
TEST_F(CitySnapshotTest, AFreshSnapshotHasTheseBytes) {
  EXPECT_EQ(ToHex(Snapshot::Serialize({})),
            "dc0013"
            "80a0000101"
            "cb0000000000000000"
            "a0c20090a00000"
            "ca00000000ca00000000"
            "920000"
            "92ca00000000ca00000000"
            "a090");
}

TEST_F(CitySnapshotTest, PosesKeepTheirKindsThroughABlock) {
  const auto camera = std::make_shared<Snapshot::CameraRectTransformData>();
  camera->SizeDelta = {3, 4};
  // The base pointer type is spelled out so that the kind, 5, is written ahead of the fields. The
  // long fraction is the float 0.01 widened to a double.
  EXPECT_EQ(MessagePackToJson(ToMessagePack<std::shared_ptr<Snapshot::DataBase>>(camera)),
            "[5,[[0,0,0],[0,0,0],[1,1,1],[0.5,0.5],[0.5,0.5],[0.5,0.5],[0,0],[3,4],0,0.00999999977648258,1000]]");

  CityTransformDataSaveBlock block{.TagName = "PHOTOS001", .Data = {{"photo", std::make_shared<Snapshot>()}}};
  block.Data["photo"]->Data = {{"Focus", camera}, {"Tree", std::make_shared<Snapshot::RendererTransformData>()}};
  const std::string text = CityTransformDataSaveBlock::SerializeString(block);
  EXPECT_THAT(text, testing::MatchesRegex("C9[0-9A-F]+"));

  // The odd digit at the end must not spoil the read.
  const auto read = CityTransformDataSaveBlock::DeserializeFromString(text + "F");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->SaveTimeStamp.ToUnixSeconds(), kStartOfTest);
  // Compared as bytes, since equality of the shared pointers inside would compare addresses.
  EXPECT_EQ(ToMessagePack(*read), ToMessagePack(block));
}

TEST_F(CitySnapshotTest, DamageGivesAFreshSnapshotOrNoBlock) {
  EXPECT_EQ(Snapshot::Deserialize({}), nullptr);
  // Unreadable bytes give a fresh snapshot, known by its screen size, where empty input gives
  // null.
  EXPECT_EQ(Snapshot::Deserialize(Bytes{0xc1})->ScreenSize, Screen::size());
  EXPECT_EQ(Snapshot::Deserialize(Bytes{0x91, 0x80})->ScreenSize, Screen::size()) << "a short record is damaged";
  for (const char* text : {"", "zz", "C0", "94"}) EXPECT_FALSE(CityTransformDataSaveBlock::DeserializeFromString(text));
}

TEST_F(CitySnapshotTest, SubtreesMatchInBothDirectionsAndSpritesExactly) {
  const Snapshot snapshot{.IgnoreInactiveHierarchy = {"Map/Back"}, .InactiveSpriteHierarchy = {"Map/Back"}};
  // An ancestor of a listed path matches as well as a descendant.
  EXPECT_TRUE(snapshot.ContainsIgnoreInactiveObject("Map") && snapshot.ContainsIgnoreInactiveObject("Map/Back/Tree"));
  EXPECT_FALSE(snapshot.ContainsIgnoreInactiveObject("Avatar") || snapshot.ContainsIgnoreInactiveSprite("Map"));
  EXPECT_TRUE(snapshot.ContainsIgnoreInactiveSprite("Map/Back"));
}

}  // namespace
}  // namespace jorvel
