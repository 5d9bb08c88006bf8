/*
 * Pins the generated name tables: asset keys, animator states, scenes, tags and layers. Numbers,
 * names and counts are written out here, so an entry that is added, removed or renumbered fails a
 * test until the expected value is changed with it. Most checks go from a value to its name and
 * back, then try values and names outside the table, which must give an empty or default answer
 * and not an error.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <map>

#include "game/assets/keys/addressable_keys.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/assets/keys/layer_names.h"
#include "game/assets/keys/scene_names.h"
#include "game/assets/keys/tag_names.h"

namespace jorvel {
namespace {

using namespace AddressableKeyHelper;
using namespace AnimatorStateNameHelper;
using testing::ElementsAre;
using Key = AddressableKeyEnum;
using State = AnimatorStateNameEnum;

TEST(AddressableKeys, EveryKeyGoesToItsAddressAndBack) {
  // The suspended account's popup and the cards of a shared score and partner came later, and ship with the game: the
  // title shows the one before any download, and the others are drawn where none is needed.
  constexpr int kFirstLaterBuiltIn = 2578;
  ASSERT_EQ(Entries().size(), 2580u);
  // Values run from 1 to 2580 without a gap. Built-in keys are 1 to 466 and 2578 to 2580; those
  // between are downloadable.
  for (int value = 1; value <= 2580; ++value) {
    EXPECT_EQ(ConvertFromAddress(GetAddress(Key{value})), Key{value});
    EXPECT_EQ(Find(Key{value})->IsBuiltIn(), value <= 466 || value >= kFirstLaterBuiltIn);
  }
  // The match is exact: a changed letter case fails, and so does an address with its hyphens left
  // out.
  for (const char* unknown : {"", "picture00", "TalkUIAtlas", "FOTHummingStdE_SDF_Yellow"}) {
    EXPECT_EQ(ConvertFromAddress(unknown), kNoKey) << unknown;
  }
  // Out of range on either side gives empty strings, and a group that holds just the key asked
  // for.
  for (const int value : {0, -1, 2581, INT32_MIN}) {
    EXPECT_EQ(GetAddress(Key{value}), "");
    EXPECT_EQ(GetAssetPath(Key{value}), "");
    EXPECT_THAT(GetSameGroup(Key{value}), ElementsAre(Key{value}));
  }
  EXPECT_EQ(EnumFromName<Key>("Picture00"), Key{2543});
}

TEST(AddressableKeys, ValuesAddressesAndPathsStayPut) {
  // Address, file name and number are independent of one another. Key 50 has an underscore in its
  // address where the file name has a space, and key 4 stands for a folder, so its path has no
  // extension.
  const std::tuple<int, const char*, const char*> cases[] = {
      {1, "JV_BGM_015", "Assets/AdrsRes/Audio/Music/JV_BGM_015.wav"},
      {4, "BoostRushCity_Dir", "Assets/Graphics/Atlas/BoostRushCity"},
      {9, "CityUIAtlas_Dir", "Assets/Graphics/Atlas/CityUI"},
      {50, "FOT-HummingStd-E_SDF_Yellow", "Assets/Resources/Font/FOT-HummingStd-E SDF Yellow.mat"},
      {390, "TalkChar001", "Assets/AdrsRes/TalkCharacter/01TolbyGuide/Prefab_TALK_01TolbyGuide.prefab"},
      {412, "TIPS001", "Assets/AdrsRes/UI/TIPS/Tips001.prefab"},
      {515, "CityController_001_01", "Assets/AdrsRes/City/001_SanFranciscoD/CityController001D.prefab"},
      {608, "CityAtlas_012_02", "Assets/AdrsRes/City/012_BanffN/City012DAtlas.spriteatlas"},
      {706, "CityGround16NDir", "Assets/Graphics/Atlas/city/CityGroundData/16N"},
      {793, "FriendHOLLIN001", "Assets/AdrsRes/SpriteAtlas/FriendHOLLIN/FriendHOLLIN001Atlas.spriteatlas"},
      {1747, "StageData000001", "Assets/AdrsRes/Data/Stage/StageData/StageData000001.dat.bytes"},
      {2530, "WordingEN_STORY", "Assets/AdrsRes/Wording/EN/STORY.asset"},
  };
  for (const auto& [value, address, path] : cases) {
    EXPECT_EQ(GetAddress(Key{value}), address);
    EXPECT_EQ(GetAssetPath(Key{value}), path);
  }
}

// A rule that matches too much, or too little, moves keys from one kind to another.
TEST(AddressableKeys, EachKindOfAssetHasItsKeys) {
  std::map<std::string, int> counts;
  // Only the last extension counts, so StageData000001.dat.bytes falls under .bytes, and folders
  // fall under the empty one. The expected counts add up to the 2580 entries.
  for (const AddressableEntry& entry : Entries()) ++counts[std::filesystem::path(entry.assetPath).extension()];
  const std::map<std::string, int> expected = {
      {".bytes", 1309}, {".prefab", 581}, {".spriteatlas", 206}, {".wav", 151}, {"", 148},      {".asset", 89},
      {".png", 46},     {".mat", 37},     {".controller", 4},    {".anim", 4},  {".shader", 2}, {".FBX", 2},
      {".otf", 1}};
  EXPECT_EQ(counts, expected);
}

TEST(AddressableKeys, GroupsAndLabels) {
  EXPECT_THAT(GetSameGroup(Key{4}), ElementsAre(Key{3}, Key{4}));
  EXPECT_THAT(GetSameGroup(Key{7}), ElementsAre(Key{7}));
  EXPECT_EQ(GetSameGroup(Key{2345}).size(), 1216u);
  // Each group is counted once, at the entry that comes first in it, which makes 241 groups.
  EXPECT_EQ(std::ranges::count_if(Entries(), [](auto& entry) { return GetSameGroup(entry.key)[0] == entry.key; }), 241);
  EXPECT_EQ(GetLabels(Find(Key::ARStampAtlas)->label), "dl_ar");
  EXPECT_EQ(GetLabels(Find(Key::Setting_001_01)->label), "dl_city1");
  EXPECT_EQ(GetLabels(Find(Key::Setting_002_01)->label), "dl_other");
  EXPECT_EQ(GetLabels(AddressableLabelEnum{4}), "");
}

TEST(AnimatorStateNames, NamesHashesAndLayers) {
  ASSERT_EQ(EnumMembers<State>().size(), 1701u);
  for (int value = 1; value <= 1701; ++value)
    EXPECT_EQ(ConvertFromUniqueName(GetUniqueName(State{value})), State{value});
  // A unique name starts with its controller, so a layer and state alone find nothing and give the
  // zero value.
  EXPECT_EQ(ConvertFromUniqueName("Base Layer.Wait"), State{});
  EXPECT_EQ(State::Con_Aircraft1_BaseLayer_Mo_Aircraft, State{9});
  // The three parts are controller, layer and state. GetStateName leaves out the controller, and
  // GetShortName the layer as well.
  EXPECT_EQ(GetUniqueName(State{9}), "Con_Aircraft (1).Base Layer.Mo_Aircraft");
  EXPECT_EQ(GetStateName(State{775}), "New Layer.PresentCarnivalBonusInfo");
  EXPECT_EQ(GetShortName(State{941}), "Ef_BombxBomb+");
  EXPECT_EQ(GetStateHash(State::WatchingFennick_BaseLayer_Wait), -572773157);
  EXPECT_EQ(GetStateLayer(State{1701}), 0);
  EXPECT_EQ(GetStateHash(State{}), 0);
  // One past the last state gives layer -1, which differs from the real layer 0 of state 1701.
  EXPECT_EQ(GetStateLayer(State{1702}), -1);
}

TEST(AnimatorStateNames, ANameGivesTheStatesOfItsFirstController) {
  EXPECT_EQ(GetEnums("Con_20014").size(), 17u);
  // The whole controller name must match: state 9 belongs to "Con_Aircraft (1)" and is not
  // returned here.
  EXPECT_THAT(GetEnums("Con_Aircraft"), ElementsAre(State{115}));
  EXPECT_THAT(GetEnums("CharaMob_08B"), ElementsAre(State{384}));
  EXPECT_THAT(GetEnums("Ef_Missile_BMOnly"), ElementsAre(State{1701}));
  EXPECT_THAT(GetEnums(""), ElementsAre());
}

TEST(NameTables, ScenesAndTagsMatchExactly) {
  EXPECT_EQ(SceneNameHelper::GetShortName(SceneNameEnum{6}), "CityScene");
  EXPECT_EQ(SceneNameHelper::ConvertFromPath("Assets/Scenes/DownloadScene.scene"), SceneNameEnum{11});
  // Only the full path is accepted, not the bare scene name.
  EXPECT_EQ(SceneNameHelper::ConvertFromPath("DownloadScene"), SceneNameEnum{});
  EXPECT_EQ(TagNameHelper::GetTagName(TagNameEnum{65536}), "Landmark");
  EXPECT_EQ(TagNameHelper::GetTagName(TagNameEnum{3}), "");
  EXPECT_EQ(TagNameHelper::Convert("CityMob"), TagNameEnum::CityMob);
  EXPECT_EQ(TagNameHelper::Convert("untagged"), TagNameEnum{});
}

TEST(NameTables, LayerMasks) {
  using namespace LayerNameHelper;
  EXPECT_EQ(GetLayerMask(LayerNameEnum::UI3D), 16384);
  EXPECT_EQ(GetLayerMask(LayerNameEnum{13}), -1);
  // Default is bit 0 and UI is bit 5, so 1 + 32 = 33; the unknown layer adds nothing.
  EXPECT_EQ(CreateLayerMask({LayerNameEnum::Default, LayerNameEnum::UI, LayerNameEnum{99}}), 33);
  // A mask has one bit for each named layer in order, a layer mask one bit for each layer number.
  // 32567 has bits 0, 1, 2, 4, 5 and 8 to 14 set, twelve layers in all. Bit 5 of a mask is
  // therefore layer 8, and 32 becomes 256. An empty mask pairs with -1.
  for (const auto [mask, layerMask] : {std::pair{-1, 32567}, {0, -1}, {32, 256}}) {
    EXPECT_EQ(ConvertMaskToLayerMask(mask), layerMask);
    EXPECT_EQ(ConvertLayerMaskToMask(layerMask), mask);
  }
  // Bit 12 lies past the twelve named layers, and layer 3 has no name, so both give 0.
  EXPECT_EQ(ConvertMaskToLayerMask(4096), 0);
  EXPECT_EQ(ConvertLayerMaskToMask(8), 0);
}

}  // namespace
}  // namespace jorvel
