/*
 * Runs the resource manager and the asset store against published test bundles, and checks what a
 * load answers, how long the cache keeps it and how many references each bundle has. Loads are
 * asynchronous: a request retains the bundle and those it depends on, and its callback comes in a
 * later step unless the asset is already cached. Reference counts are the main evidence, since a
 * count that stays too high keeps a bundle in memory.
 */
#include "engine/prefab/resources.h"
#include "game/assets/asset_system_test.h"
#include "game/assets/bundles/asset_store.h"
#include "support/allocations.h"

namespace jorvel {
namespace {

class ResManagerTest : public AssetSystemTest {
 protected:
  ResManagerTest() { Start(); }

  static bool IsCached(const char* address) { return res().GetAddressableCacheAsset<TextAsset>(address) != nullptr; }
};

TEST_F(ResManagerTest, ALoadAnswersLaterAndAHitAtOnce) {
  std::vector<int> answers;
  const auto ask = [&](int id, CachePriority priority) {
    // A null answer is recorded as a negative id, so the list shows order and success together.
    return res().AddressableLoadAsset<TextAsset>(
        "title", [&answers, id](const auto& file) { answers.push_back(file ? id : -id); }, priority);
  };
  EXPECT_FALSE(ask(1, CachePriority::None));
  EXPECT_FALSE(ask(2, CachePriority::Scene));
  EXPECT_TRUE(answers.empty());
  ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
  // Both waiting requests were answered in the same step, and this one finds the cached asset and
  // answers before the call returns.
  EXPECT_TRUE(ask(3, CachePriority::None));
  EXPECT_THAT(answers, testing::ElementsAre(1, 2, 3));
  // The uncached request's reference went to the entry.
  EXPECT_EQ(assets().ReferenceCount("title"), 1);
  // A cached asset asked for as another type throws instead of answering null.
  EXPECT_THROW(res().AddressableLoadAsset<Prefab>("title"), std::bad_cast);
}

TEST_F(ResManagerTest, AnAssetLivesAsLongAsItsHighestPriority) {
  LoadText("title", CachePriority::City);
  LoadText("title", CachePriority::Se);
  // The later load at Se does not lower the entry, and Scene is what counts for title in the
  // sweeps below.
  LoadText("title", CachePriority::Scene);
  LoadText("ui", CachePriority::PuzzleStage);
  LoadText("ar", CachePriority::Permanent);
  EXPECT_EQ(LoadText("ui_common", CachePriority::None), "first");
  EXPECT_EQ(assets().ReferenceCount("ui_common"), 0);

  res().RemoveAddressableCachesLessThan(CachePriority::Permanent);
  EXPECT_EQ(assets().ReferenceCount("kit/base"), 2);
  // This sweep drops ui, held at PuzzleStage, which takes kit/base from 2 references to 1. Title
  // stays, since its priority is not below Scene.
  res().RemoveAddressableCachesLessThan(CachePriority::Scene);
  // Removal by name leaves a Permanent entry in place, as the next line shows for ar.
  res().RemoveAddressableCache("ar");
  EXPECT_TRUE(IsCached("title") && IsCached("ar") && !IsCached("ui"));
  EXPECT_EQ(assets().ReferenceCount("kit/base"), 1);

  // A reference held outside the cache keeps the asset readable after its bundle is let go.
  const auto held = res().GetAddressableCacheAsset<TextAsset>("ar");
  res().UnloadAndReleseAll();
  EXPECT_EQ(assets().ReferenceCount("ar") + assets().ReferenceCount("kit/base"), 0);
  EXPECT_EQ(held->text(), "first");
}

TEST_F(ResManagerTest, SharedAndCircularDependenciesCountOnceAndUnknownOnesFail) {
  // Here a leads to d by way of both b and c, and d leads back to a. Each bundle must still be
  // retained just once. Bundle e names a dependency that is not published, so its load fails and
  // must leave the counts as they were.
  Publish(CatalogType::External,
          {{"a", "A", {"b", "c"}}, {"b", "B", {"d"}}, {"c", "C", {"d"}}, {"d", "D", {"a"}}, {"e", "E", {"a", "gone"}}});
  Finish(assets().LoadRemoteCatalog());
  EXPECT_EQ(LoadText("a"), "A");
  EXPECT_EQ(LoadText("e"), "null");
  EXPECT_EQ(LoadText("nowhere"), "null");
  for (const char* bundle : {"a", "b", "c", "d"}) EXPECT_EQ(assets().ReferenceCount(bundle), 1) << bundle;
  // What the load fetched needs no download.
  EXPECT_EQ(FirstDownloadSize(), assets().GetDataSize(std::vector<std::string>{"e"}));
  EXPECT_TRUE(AssetStore::Exists(AssetStore::DataPath(AssetFiles::RESOURCE_VERIFIED_PATH)));
}

TEST_F(ResManagerTest, ALoadWhoseBundleIsReleasedMeanwhileAnswersNull) {
  const auto dropped = res().Load<TextAsset>("ui");
  // The release comes before any frame, while the load is still under way. It must answer null and
  // not hold on to a bundle that was let go.
  assets().ReleaseAll();
  EXPECT_FALSE(Finish(dropped));
  EXPECT_EQ(LoadText("ui"), "first");
  EXPECT_EQ(assets().ReferenceCount("ui"), 1);
}

TEST_F(ResManagerTest, AnAddressThatItsBundleLacksAnswersEveryWaiterNullAndHoldsNothing) {
  Publish(CatalogType::External, mServed,
          [](Types::AddressCatalog& catalog) { catalog.AddressMap["ghost"] = "sub/city"; });
  Finish(assets().LoadRemoteCatalog());
  std::vector<std::string> answers;
  for (const CachePriority priority : {CachePriority::None, CachePriority::Scene, CachePriority::Permanent}) {
    res().AddressableLoadAsset<TextAsset>(
        "ghost", [&answers](const auto& file) { answers.emplace_back(file ? "asset" : "null"); }, priority);
  }
  ASSERT_TRUE(StepUntil([&] { return answers.size() == 3; }));
  EXPECT_THAT(answers, testing::Each("null"));
  EXPECT_FALSE(IsCached("ghost"));
  for (const char* bundle : {"sub/city", "ui", "ui_common", "kit/base"}) {
    EXPECT_EQ(assets().ReferenceCount(bundle), 0) << bundle;
  }
  // The failure is not remembered: the next request loads afresh.
  EXPECT_EQ(LoadText("ghost"), "null");
  EXPECT_EQ(LoadText("sub/city"), "first");
}

// A bundle's closure is walked at every load and release, and copies none of its manifests, however much they hold.
TEST_F(ResManagerTest, RetainAndReleaseCopyNoManifest) {
  if (!AllocationCount::kCounted) GTEST_SKIP() << "allocations are not counted here";
  Publish(CatalogType::External, mServed, [](Types::AddressCatalog& catalog) {
    for (auto& [name, manifest] : catalog.Manifest) {
      for (int i = 0; i < 100; ++i)
        manifest.Labels.push_back(fmt::format("a label long enough to be held apart {}", i));
    }
  });
  Start();
  // Counting starts after the catalog is loaded, so only Retain and Release are measured. Copying
  // would cost 4 manifests times 100 labels for each of the two calls, 800 in all, far above the
  // limit of 100.
  const AllocationCount count;
  ASSERT_TRUE(assets().Retain("sub/city"));
  ASSERT_TRUE(assets().Release("sub/city"));
  EXPECT_LT(count.made(), 100) << "a copy of the four manifests would make 800 labels";
}

TEST_F(ResManagerTest, BuiltInResourcesLoadAtOnceAndAreTheSameObjects) {
  // The asynchronous load starts first and is finished after the direct one, so both must arrive
  // at one object and not at two copies.
  const auto loading = res().Load<TextAsset>("kit/base");
  const auto resource = res().LoadAsset<TextAsset>("kit/base");
  ASSERT_TRUE(resource);
  EXPECT_EQ(Finish(loading), resource);
  EXPECT_TRUE(res().LoadAssetAsync<TextAsset>("kit/base")->IsDone());
  EXPECT_FALSE(res().LoadAsset<TextAsset>("sub/city"));
  EXPECT_FALSE(Resources::Get().FindAsset(Prefab::kKind, "title"));
  EXPECT_THROW(res().LoadAsset<TextAsset>("title"), std::invalid_argument);
}

}  // namespace
}  // namespace jorvel
