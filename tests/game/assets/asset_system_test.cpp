/*
 * Builds a package and a served content tree from lists of TestBundle, and runs the asset system
 * over them. Publish packs, hashes and encrypts each bundle and writes the catalog that names it;
 * Answer serves the tree over HTTP and applies what Tamper has asked for. Files are read at each
 * request, so a later Publish changes the next answer. Start makes a new engine over the same data
 * folder, and the other helpers step it until a download or load ends.
 */
#include "game/assets/asset_system_test.h"

#include "engine/base/files.h"
#include "engine/codec/byte_text.h"
#include "engine/codec/compression.h"
#include "engine/codec/crypto.h"
#include "engine/prefab/resources.h"
#include "game/assets/bundles/asset_store.h"
#include "game/assets/catalog/seekable_aes_stream.h"
#include "game/core/define/flags.h"
#include "game/flow/game_main.h"
#include "game/master/manifests.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "platform/settings.h"

namespace jorvel {

// The server is the last member declared, so the lock and the tamperings that its handler uses
// exist before it and outlive it.
AssetSystemTest::AssetSystemTest() : mServer([this](const ServerRequest& request) { return Answer(request); }) {
  Settings::Current().contentDir = mTree.path();
  Settings::Current().serverUrl = mServer.Url();
  Publish(CatalogType::BuiltIn, {{"kit/base"}, {"title", "first", {"kit/base"}}});
  Publish(CatalogType::External, mServed);
}

void AssetSystemTest::Publish(CatalogType where, const std::vector<TestBundle>& bundles,
                              const std::function<void(Types::AddressCatalog&)>& edit) {
  Types::AddressCatalog catalog;
  for (const TestBundle& bundle : bundles) {
    BundleWriter writer;
    writer.Add(std::string(TextAsset::kKind), bundle.name, bundle.name, bundle.text);
    Bytes plain = writer.Finish();
    // Hash, checksum and length are of the plain bytes, so they have to be taken before Write,
    // which encrypts the buffer in place.
    const Types::AddressManifest manifest(ToHex(Md5(plain)), Crc32(plain), std::ssize(plain), bundle.dependencies, {7});
    const auto file = std::make_shared<MemoryStream>();
    // The salt is the one in the manifest, so whoever reads the catalog can make the same
    // keystream.
    Types::SeekableAesStream(file, Settings::Current().keys.bundlePassword, manifest.Salt).Write(plain);
    AssetStore::Write(AssetStore::BakedFile(where, AssetFiles::BundleFileName(bundle.name, manifest.Hash)),
                      file->bytes());
    catalog.Manifest[bundle.name] = manifest;
    catalog.AddressMap[bundle.name] = bundle.name;
    if (where == CatalogType::External) catalog.LabelMap[bundle.label].push_back(bundle.name);
  }
  // The edit comes before the catalog's digest is taken, so an altered catalog still matches its
  // digest and has to be judged by its content.
  if (edit) edit(catalog);
  const Bytes file = catalog.Write();
  AssetStore::Write(AssetStore::BakedFile(where, AssetFiles::CATALOG_DATA_FILENAME), file);
  AssetStore::Write(AssetStore::BakedFile(where, AssetFiles::CATALOG_HASH_FILENAME), AsBytes(ToHex(Md5(file))));
}

ServerReply AssetSystemTest::Answer(const ServerRequest& request) {
  const auto file =
      ReadFile(Settings::Current().ContentFolder() / AssetFiles::kServedFolder / request.target.substr(1));
  ServerReply reply = file ? ServerReply{.body = std::string(AsText(*file))} : ServerReply{.status = 404};
  const std::scoped_lock lock(mLock);
  for (auto& [target, tampering] : mTamperings) {
    // A request that does not match uses up no count. With a count of 2, the first two matches are
    // changed and the third goes out as it is.
    if (request.target.find(target) != std::string::npos && tampering.first-- > 0) tampering.second(reply);
  }
  return reply;
}

void AssetSystemTest::Tamper(std::string target, int times, Tampering change) {
  const std::scoped_lock lock(mLock);
  // A second call for the same target replaces the change and whatever count was left.
  mTamperings[std::move(target)] = {times, std::move(change)};
}

// Counts over the fixture's whole life, across each Start, so a test that repeats itself compares
// with an earlier count. The match is by substring: "ui" would count "ui_common" too.
int AssetSystemTest::RequestsFor(std::string_view target) const {
  return static_cast<int>(std::ranges::count_if(mServer.requests(), [&](const ServerRequest& request) {
    return request.target.find(target) != std::string::npos;
  }));
}

void AssetSystemTest::Start() {
  RestartEngine();
  GameMain::Statics().mSettingManifest = std::make_shared<SettingManifest>();
  GameMain::Statics().mSettingManifest->asset_bundle_version = 1;
  // "ar" has another label, so DownloadFirst leaves it out.
  assets().SetFirstDownloadLabels({"dl_city1"});
  // As the game's start does, which readies the workers before any request: a job that an answer begins then ends on
  // a later frame.
  assets().ReadCatalogsAhead();
  Finish(assets().Init());
  Data::UserData::Instance().Load(false);
}

AssetSystemTest::DownloadResult AssetSystemTest::Download(AddressablePseudo::Labels labels) {
  // The end is appended to, not assigned, so a stream that ended twice would show as a text that
  // no test expects.
  DownloadResult result;
  assets().DownloadDependenciesAsObservable(labels).Subscribe({
      .progress = [&](float progress) { result.progress.push_back(progress); },
      .failed = [&](const DownloadError& error) { result.end += error.what() + (' ' + error.detail); },
      .completed = [&] { result.end += "completed"; },
  });
  // The end may be told before the download's thread is gone, and the next download needs both to
  // be over.
  EXPECT_TRUE(StepUntil([&] { return !result.end.empty() && !assets().IsExistDownloadThread(); }));
  EXPECT_FALSE(assets().IsBusy());
  return result;
}

std::string AssetSystemTest::LoadText(const std::string& address, CachePriority priority) {
  const auto file = Finish(res().Load<TextAsset>(address, priority));
  return file ? std::string(file->text()) : "null";
}

AssetSystemTest::Path AssetSystemTest::SavedFile(const std::string& bundle, CatalogType type) {
  // The hash is the one in the catalog now in use. A test that wants the file of an older version
  // has to take its path before the new catalog is loaded.
  return AssetStore::SavedBundle(type, bundle, assets().GetCatalogByAddress(bundle)->Manifest.at(bundle).Hash);
}

bool AssetSystemTest::IsDownloadComplete() {
  return Data::UserData::Instance().mPlayer->OtherFlag.IsOn(Define::OtherFlag::Id::CompleteDownloadResource);
}

}  // namespace jorvel
