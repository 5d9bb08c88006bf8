/*
 * Takes the asset system through downloads, updates, upkeep and failures, with the server and data
 * folder of AssetSystemTest. A usual run is Start and DownloadFirst, then a change by Publish,
 * Tamper or the file system, and then a step that has to cope with it. Results are read from the
 * text that ends a download, from the server's request counts and from the files on disk. A
 * further Start keeps the data folder and the counts, and so plays the next launch on the same
 * device.
 */
#include "engine/base/files.h"
#include "engine/scene/agenda.h"
#include "game/assets/asset_system_test.h"
#include "game/assets/bundles/asset_store.h"
#include "platform/device/local_device.h"
#include "platform/settings.h"
#include "support/logged_errors.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;
using namespace AssetFiles;
using AssetStore::DataPath;
using DownloadTest = AssetSystemTest;

void NotFound(ServerReply& reply) { reply = {.status = 404, .body = "no such page"}; }
// One bit changes and the length stays, so a check of the size alone lets the file through.
void Damage(ServerReply& reply) { reply.body.back() ^= 1; }

TEST_F(DownloadTest, FirstDownloadThenAnUpdateOfOneBundle) {
  Start();
  EXPECT_THAT(assets().GetAllLabels(), testing::ElementsAre("", "dl_city1", "dl_ar"));
  // "kit/base" is needed too but ships in the package, and "ar" has another label, so neither adds
  // to the size.
  EXPECT_EQ(FirstDownloadSize(), assets().GetDataSize(std::vector<std::string>{"ui", "ui_common", "sub/city"}));
  EXPECT_FALSE(IsDownloadComplete());

  const DownloadResult first = DownloadFirst();
  EXPECT_EQ(first.end, "completed");
  EXPECT_TRUE(std::ranges::is_sorted(first.progress));
  // The progress stays just short of 1 until the download has really ended.
  EXPECT_NEAR(first.progress.end()[-2], 0.998f, 0.001f);
  EXPECT_EQ(first.progress.back(), 1);
  EXPECT_TRUE(IsDownloadComplete());
  EXPECT_EQ(FirstDownloadSize(), 0);
  EXPECT_EQ(LoadText("sub/city"), "first");
  EXPECT_EQ(RequestsFor(".bundle"), 3);

  Start();
  // Still the one request of the first launch: the second takes its catalog from the disk.
  EXPECT_EQ(RequestsFor("catalog.bytes"), 1);
  EXPECT_TRUE(Finish(assets().EqualsRemoteCatalog()));

  mServed[0].text = "second";
  Publish(CatalogType::External, mServed);
  // This only compares. The old catalog stays in use until LoadRemoteCatalog, so the size is asked
  // after that.
  EXPECT_FALSE(Finish(assets().EqualsRemoteCatalog()));
  Finish(assets().LoadRemoteCatalog());
  EXPECT_EQ(FirstDownloadSize(), assets().GetDataSize(std::vector<std::string>{"ui"}));
  EXPECT_EQ(DownloadFirst().end, "completed");
  EXPECT_EQ(LoadText("ui"), "second");
  // Three bundles from the first download and one for the update.
  EXPECT_EQ(RequestsFor(".bundle"), 4);
}

// Read ahead on a worker, as a slow disk or the large catalog of a player who has downloaded much would otherwise hold
// the frame of the start.
TEST_F(DownloadTest, TheCatalogsAreReadAheadOfTheStart) {
  Start();
  DownloadFirst();
  // Start would go straight on to Init, and the saved file has to be spoiled between the reading
  // and Init.
  RestartEngine();
  assets().ReadCatalogsAhead();
  StepFrames();
  // As the start finds them read, it reads them no more.
  ASSERT_FALSE(ReplaceFile(DataPath(SAVED_CATALOG_DATA_PATH), AsBytes("not a catalog")));
  Finish(assets().Init());
  EXPECT_TRUE(assets().HasExternalCatalog());
  EXPECT_TRUE(assets().IsInitialised());
  EXPECT_EQ(LoadText("sub/city"), "first");
}

TEST_F(DownloadTest, ANewCatalogIsSavedBehindTheFrame) {
  Start();
  DownloadFirst();
  mServed[0].text = "second";
  Publish(CatalogType::External, mServed);
  // Counting begins after Publish, whose own writes would otherwise be counted.
  const FlushCount flushes;
  Finish(assets().LoadRemoteCatalog());
  // The thread that steps the frames must not wait for the disk; the flushes have to happen on a
  // worker.
  EXPECT_EQ(flushes.onThisThread(), 0);
  EXPECT_GT(flushes.elsewhere(), 0);
  EXPECT_EQ(FirstDownloadSize(), assets().GetDataSize(std::vector<std::string>{"ui"}));
}

// The end of a download notes its upkeep for the next start without waiting for the disk, which a slow one would make
// the frame do; a full disk is told, and leaves no note half made.
TEST_F(DownloadTest, ADownloadNotesItsUpkeepWithoutWaitingForTheDisk) {
  Start();
  {
    const FlushCount flushes;
    EXPECT_EQ(DownloadFirst().end, "completed");
    EXPECT_EQ(flushes.onThisThread(), 0);
  }
  Start();
  EXPECT_TRUE(assets().HasVerifyDamagedResource());
  EXPECT_TRUE(fs::exists(DataPath(RESOURCE_CLEANUP_PATH)));

  // With both notes gone, MarkUpkeepDue has to write them anew, first without room and then with
  // it.
  fs::remove(DataPath(RESOURCE_VERIFIED_PATH));
  fs::remove(DataPath(RESOURCE_CLEANUP_PATH));
  SimulateFullDisk(true);
  AssetStore::MarkUpkeepDue();
  SimulateFullDisk(false);
  EXPECT_EQ(CountLogged(Log::Level::Warning, "The upkeep of the downloads could not be noted"), 1);
  EXPECT_FALSE(fs::exists(DataPath(RESOURCE_CLEANUP_PATH)));
  AssetStore::MarkUpkeepDue();
  // A missing file counts as length 0 here, so the note has to exist and hold something.
  EXPECT_GT(AssetStore::FileLength(DataPath(RESOURCE_CLEANUP_PATH)).value_or(0), 0);
}

TEST_F(DownloadTest, ABadAnswerIsTriedAgainInUpToFivePasses) {
  const std::pair<const char*, Tampering> troubles[] = {
      {"cut", [](ServerReply& reply) { reply.cutAfter = 10; }},
      {"short", [](ServerReply& reply) { reply.body.pop_back(); }},
      {"long", [](ServerReply& reply) { reply.body += 'x'; }},
      {"404", NotFound},
  };
  for (const auto& [name, trouble] : troubles) {
    SCOPED_TRACE(name);
    // Each trouble begins with nothing saved, or the bundles of the round before would not be
    // asked for.
    fs::remove_all(DataPath(ADDRESSABLE_DIR));
    Start();
    const int before = RequestsFor("ui_common");
    // Six bad answers against five passes: the first download meets five and gives up. The second
    // meets the sixth, then a good one, which makes 7 requests in all.
    Tamper("ui_common", 6, trouble);
    EXPECT_EQ(DownloadFirst().end, "FileDownloadException LimitOverOfRetry");
    EXPECT_EQ(RequestsFor("ui_common") - before, 5);
    EXPECT_FALSE(fs::exists(SavedFile("ui_common")));
    EXPECT_FALSE(IsDownloadComplete());
    EXPECT_EQ(DownloadFirst().end, "completed");
    EXPECT_EQ(RequestsFor("ui_common") - before, 7);
  }
}

TEST_F(DownloadTest, ADamagedFileIsFetchedOnceMoreWhenItIsLoaded) {
  Start();
  // The download takes the first damaged answer, as its length is right. The load finds the damage
  // and fetches once more, gets the second damaged answer and fails, which makes 2 requests.
  Tamper("ui_common", 2, Damage);
  EXPECT_EQ(DownloadFirst().end, "completed");
  EXPECT_EQ(LoadText("ui_common"), "null");
  EXPECT_EQ(RequestsFor("ui_common"), 2);
  // The failed load must hold no reference, so that the next one begins afresh and gets the third,
  // good answer.
  EXPECT_EQ(assets().ReferenceCount("ui_common"), 0);
  EXPECT_EQ(LoadText("ui_common"), "first");
}

TEST_F(DownloadTest, AHostileCatalogIsRefused) {
  const std::string hash(32, 'a');
  const std::pair<std::string, std::string> bundles[] = {
      {"../../../../escaped", hash},  {(mTree / "escaped").string(), hash}, {"a;b", hash}, {"a\nb", hash},
      {"ui", "/../../../../escaped"},
  };
  for (const auto& [name, badHash] : bundles) {
    SCOPED_TRACE(name);
    // The digest is taken after this edit and is right, so it has to be the name or the hash that
    // gets the catalog refused.
    Publish(CatalogType::External, mServed, [&](Types::AddressCatalog& catalog) {
      catalog.Manifest[name] = {badHash, 0, 1};
      catalog.LabelMap["dl_city1"].push_back(name);
    });
    Start();
    EXPECT_TRUE(assets().IsInitialised());
    // Zero does not mean complete here. There is no catalog to take a size from, so the download
    // fails and the flag stays off.
    EXPECT_EQ(FirstDownloadSize(), 0);
    EXPECT_EQ(DownloadFirst().end, "FileDownloadException NoCatalog");
    EXPECT_FALSE(IsDownloadComplete());
    EXPECT_FALSE(fs::exists(DataPath(SAVED_CATALOG_DATA_PATH)));
    EXPECT_FALSE(fs::exists(AssetStore::SavedBundle(CatalogType::External, name, badHash)));
  }
  // Counted over all the rounds: no bundle was asked for on the word of a refused catalog.
  EXPECT_EQ(RequestsFor(".bundle"), 0);
  EXPECT_FALSE(fs::exists(mTree / BundleFileName("escaped", hash)));
}

TEST_F(DownloadTest, APackageThatHoldsEverythingIsCompleteWithoutAskingTheServer) {
  Publish(CatalogType::BuiltIn, {{"kit/base"}, {"title", "first", {"kit/base"}}},
          [](Types::AddressCatalog& catalog) { catalog.IsBuiltInOnly = true; });
  Start();
  EXPECT_TRUE(assets().HasCurrentCatalog());
  // Init alone does not set the flag. It goes on when the size is asked for and nothing is left to
  // fetch.
  EXPECT_FALSE(IsDownloadComplete());
  EXPECT_EQ(FirstDownloadSize(), 0);
  EXPECT_TRUE(IsDownloadComplete());
  EXPECT_EQ(DownloadFirst().end, "completed");
  EXPECT_EQ(LoadText("title"), "first");
  // Every target begins with a slash, so this counts all requests.
  EXPECT_EQ(RequestsFor("/"), 0);
}

// Nor is a garbled answer that comes as a success: taken for a new digest, it sent the player back to the title.
TEST_F(DownloadTest, AnErrorPageIsNeitherDigestNorCatalog) {
  const std::pair<const char*, Tampering> troubles[] = {
      {"404", NotFound},
      {"garbled", [](ServerReply& reply) { reply.body = "\x9c<html>busy"; }},
      {"cut", [](ServerReply& reply) { reply.body.resize(reply.body.size() / 2); }},
  };
  for (const auto& [name, trouble] : troubles) {
    SCOPED_TRACE(name);
    Start();
    const auto digest = AssetStore::ReadText(DataPath(SAVED_CATALOG_HASH_PATH));
    Tamper("catalog.", 3, trouble);
    // An answer that cannot be read as a digest counts as no change.
    EXPECT_TRUE(Finish(assets().EqualsRemoteCatalog()));
    Finish(assets().LoadRemoteCatalog());
    EXPECT_TRUE(assets().HasExternalCatalog());
    // The saved digest has to stay the one that belongs to the saved catalog.
    EXPECT_EQ(AssetStore::ReadText(DataPath(SAVED_CATALOG_HASH_PATH)), digest);
  }
}

TEST_F(DownloadTest, ACatalogThatCannotBeSavedLeavesTheOldDigest) {
  Start();
  const Path catalog = DataPath(SAVED_CATALOG_DATA_PATH);
  const auto digest = AssetStore::ReadText(DataPath(SAVED_CATALOG_HASH_PATH));
  mServed[0].text = "second";
  Publish(CatalogType::External, mServed);
  fs::remove(catalog);
  // A folder that is not empty now stands at the catalog's path, so the new file cannot be put
  // there.
  fs::create_directories(catalog / "in the way");
  Finish(assets().LoadRemoteCatalog());
  // A new digest beside the old catalog would pass that catalog as current at the next start.
  EXPECT_EQ(AssetStore::ReadText(DataPath(SAVED_CATALOG_HASH_PATH)), digest);
}

TEST_F(DownloadTest, ACancelledQueryLeavesTheSystemIdle) {
  Start();
  const CancellationSource source;
  Detach(WithCancellation(source.token(), assets().LoadRemoteCatalog()));
  // The query has begun but no frame has been stepped, so the cancel reaches it in the middle.
  EXPECT_TRUE(assets().IsBusy());
  source.Cancel();
  // Asking for the size works only if the cancelled query no longer holds the system.
  EXPECT_GT(FirstDownloadSize(), 0);
}

// The disk takes a new catalog only once the game uses it: one saved by a fetch that was stopped before it could use
// it passed, beside its digest, for the catalog in use, which stayed the old one.
TEST_F(DownloadTest, AFetchStoppedAsItsCatalogComesLeavesTheDiskAsTheGameUsesIt) {
  Start();
  DownloadFirst();
  mServed[0].text = "second";
  Publish(CatalogType::External, mServed);
  const int fetched = RequestsFor("catalog.bytes");
  const CancellationSource source;
  Detach(WithCancellation(source.token(), assets().LoadRemoteCatalog()));
  // Waits for the moment between the two: the server has been asked for the catalog, and the
  // worker still has a job, so the game does not use the answer yet.
  ASSERT_TRUE(StepUntil([&] {
    const std::vector<std::string> work = Agenda::Get().ListWork();
    return RequestsFor("catalog.bytes") > fetched && std::ranges::find(work, "worker jobs") != work.end();
  }));
  source.Cancel();
  // Gives the worker's job time to end, so that anything it wrongly left behind would show below.
  StepFrames(2);
  EXPECT_FALSE(assets().IsBusy());

  // Had the stopped fetch saved its catalog and digest, this one would find nothing new and the
  // update of "ui" would be missed.
  Finish(assets().LoadRemoteCatalog());
  EXPECT_TRUE(assets().HasCurrentCatalog());
  EXPECT_EQ(FirstDownloadSize(), assets().GetDataSize(std::vector<std::string>{"ui"}));
}

// A bundle's file and its line in the downloaded list go to the disk in one job, so that the game's end as the download
// or a load writes one leaves no file that the list does not name: the download would ask for its size and fetch it
// once more.
TEST_F(DownloadTest, AGameThatEndsAsABundleIsWrittenLeavesItListed) {
  const std::pair<const char*, std::function<void()>> writers[] = {
      {"download", [] { assets().DownloadDependenciesAsObservable(assets().FirstDownloadLabels()).Subscribe({}); }},
      {"load", [] { (void)res().Load<Asset>("ui_common", CachePriority::Scene); }},
  };
  for (const auto& [name, write] : writers) {
    SCOPED_TRACE(name);
    fs::remove_all(DataPath(ADDRESSABLE_DIR));
    Start();
    // Only begins the work. The engine is ended by the second Start while a worker still has a
    // job.
    write();
    ASSERT_TRUE(StepUntil([&] {
      const std::vector<std::string> work = Agenda::Get().ListWork();
      return RequestsFor("ui_common") > 0 && std::ranges::find(work, "worker jobs") != work.end();
    }));
    Start();
    const DownloadedList listed = AssetStore::ReadDownloadedList();
    for (const std::string bundle : {"ui", "ui_common", "sub/city"}) {
      const std::string hash = assets().GetCatalogByAddress(bundle)->Manifest.at(bundle).Hash;
      // How far the writing came is left open, so neither outcome is expected: a bundle may be
      // both listed and present, or neither. For the single load, "ui" and "sub/city" are neither.
      EXPECT_EQ(listed.contains({bundle, hash}), fs::exists(SavedFile(bundle))) << bundle;
    }
  }
}

TEST_F(DownloadTest, FailsWithoutANetworkOrADiskOrWhileAnotherBegins) {
  Start();
  LocalDevice::Current().reachability = Reachability::NotReachable;
  const double began = Time::time();
  EXPECT_EQ(DownloadFirst().end, "ConnectionException NotReachableError");
  // Without a network the download does not fail at once but after about five seconds of game
  // time.
  EXPECT_NEAR(Time::time() - began, 5, 0.1);
  LocalDevice::Current().reachability = Reachability::LocalArea;

  // A file now stands where the bundles' folder should be, so no bundle can be written below it.
  AssetStore::Write(DataPath(SavedBundleDir(CatalogType::External)), {});
  EXPECT_EQ(DownloadFirst().end, "FileException fileWriteError");

  std::string refusal;
  // This download is left running, with no frame stepped, so the second is refused within its own
  // Subscribe.
  assets().DownloadDependenciesAsObservable({"dl_ar"}).Subscribe({});
  assets().DownloadDependenciesAsObservable({"dl_ar"}).Subscribe(
      {.failed = [&](const DownloadError& error) { refusal = error.what(); }});
  EXPECT_EQ(refusal, "[AAP] download is execute.");
}

TEST_F(DownloadTest, AFullDiskFailsTheDownloadAndSpaceLetsItFinish) {
  Start();
  SimulateFullDisk(true);
  EXPECT_EQ(DownloadFirst().end, "FileException fileWriteError");
  EXPECT_FALSE(IsDownloadComplete());
  SimulateFullDisk(false);
  // Nothing half-written counts as downloaded.
  for (const std::string bundle : {"ui", "ui_common", "sub/city"})
    EXPECT_FALSE(fs::exists(SavedFile(bundle))) << bundle;
  // The same engine goes on, so the failure must leave neither a busy system nor a bundle taken
  // for present.
  EXPECT_EQ(DownloadFirst().end, "completed");
  EXPECT_TRUE(IsDownloadComplete());
  EXPECT_EQ(LoadText("sub/city"), "first");
}

TEST_F(DownloadTest, WithoutRoomABundleStillLoads) {
  Start();
  // What ships is read where it lies when its copy cannot be written.
  SimulateFullDisk(true);
  EXPECT_EQ(LoadText("title"), "first");
  // Shows that the load above really did without the copy.
  EXPECT_FALSE(fs::exists(SavedFile("title", CatalogType::BuiltIn)));
  SimulateFullDisk(false);

  // A fetched and checked file serves its load though the list cannot take its line.
  fs::remove(DataPath(DOWNLOADED_LIST_PATH));
  // A folder at the list's path keeps any line from being written, while the bundle's own file can
  // still be saved.
  fs::create_directories(DataPath(DOWNLOADED_LIST_PATH));
  EXPECT_EQ(LoadText("ui_common"), "first");
  EXPECT_TRUE(fs::exists(SavedFile("ui_common")));
}

TEST_F(DownloadTest, AnUpdateOfTheGameDropsItsCopiesAndNeedsNoNewDownload) {
  Start();
  DownloadFirst();
  // Loaded for its side effect: a bundle of the package gets a copy in the data folder.
  LoadText("title");
  // Taken now, because the hash in the path changes with the next package.
  const Path copy = SavedFile("title", CatalogType::BuiltIn);
  Start();
  // With the package unchanged, a new launch keeps the copy.
  EXPECT_TRUE(fs::exists(copy));
  EXPECT_TRUE(IsDownloadComplete());

  Publish(CatalogType::BuiltIn, {{"kit/base"}, {"title", "second"}});
  Start();
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(AssetStore::ReadDownloadedList().size(), 3u);
  // The new package has turned the flag off, though the three downloaded bundles are still there.
  // Asking for the size finds nothing left to fetch and turns it on again.
  EXPECT_FALSE(IsDownloadComplete());
  EXPECT_EQ(FirstDownloadSize(), 0);
  EXPECT_TRUE(IsDownloadComplete());
  EXPECT_EQ(LoadText("title"), "second");
}

TEST_F(DownloadTest, UpkeepDeletesShortAndOutdatedFilesOnly) {
  Start();
  DownloadFirst();
  // The path is kept while the catalog still names the old version of "ui".
  const Path outdated = SavedFile("ui");
  // Shorter than the catalog says, which is what the verification looks for.
  fs::resize_file(SavedFile("sub/city"), 5);
  mServed[0].text = "second";
  Publish(CatalogType::External, mServed);

  Start();
  EXPECT_FALSE(assets().HasCleanUpResource());
  EXPECT_TRUE(Finish(assets().VerifyDamagedResources()));
  EXPECT_FALSE(fs::exists(SavedFile("sub/city")));
  // The old file has its full length, so the verification leaves it to the cleanup.
  EXPECT_TRUE(fs::exists(outdated));

  // Two seconds past thirty days, when the cleanup is due.
  SkipSeconds(30 * 86400 + 2);
  Start();
  EXPECT_FALSE(assets().HasVerifyDamagedResource());
  Finish(assets().CleanUpResources());
  EXPECT_FALSE(fs::exists(outdated));
  EXPECT_TRUE(fs::exists(SavedFile("ui_common")));
  // Of the three, the verification took "sub/city" and the cleanup "ui", which leaves "ui_common".
  EXPECT_EQ(AssetStore::ReadDownloadedList().size(), 1u);
  EXPECT_FALSE(fs::exists(DataPath(RESOURCE_CLEANUP_PATH)));
}

TEST_F(DownloadTest, TheBakedContentDownloadsAndEveryBundleOpens) {
  // Without a folder of its own, the test runs on the content that is baked for the game.
  Settings::Current().contentDir.clear();
  Start();
  EXPECT_EQ(Download(assets().GetAllLabels()).end, "completed");
  const int requests = RequestsFor(".bundle");
  std::map<std::string, Completion<std::shared_ptr<Asset>>> loadByBundle;
  for (const AddressableEntry& key : AddressableKeyHelper::Entries()) {
    const std::string address(key.address);
    const auto catalog = assets().GetCatalogByAddress(address);
    // An address that no catalog knows is passed over, and so is one whose bundle is already being
    // loaded: one asset is enough to open a bundle.
    if (!catalog || loadByBundle.contains(catalog->AddressMap.at(address))) continue;
    // The loads are begun together and awaited only below, so many bundles are opening at once.
    loadByBundle[catalog->AddressMap.at(address)] = res().Load<Asset>(address);
  }
  // With an empty map the loop below would pass without having opened anything.
  EXPECT_FALSE(loadByBundle.empty());
  for (const auto& [bundle, load] : loadByBundle) EXPECT_TRUE(Finish(load)) << bundle;
  // No load went back to the server, so what the download saved was enough.
  EXPECT_EQ(RequestsFor(".bundle"), requests);
}

}  // namespace
}  // namespace jorvel
