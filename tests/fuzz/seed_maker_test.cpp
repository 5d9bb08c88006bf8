// Writes the seeds of the fuzz targets that read records, from records that the game itself makes and from the baked
// content, into tests/fuzz/seeds/. It is no test, and runs only when asked, after a change of a record's form:
//
//   build/release/bin/jorvel-tests --gtest_also_run_disabled_tests --gtest_filter='FuzzSeeds.*'
#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/bundle/bundle.h"
#include "engine/codec/byte_text.h"
#include "engine/codec/compression.h"
#include "engine/codec/message_pack.h"
#include "engine/prefab/resources.h"
#include "game/assets/catalog/address_catalog.h"
#include "game/assets/catalog/asset_files.h"
#include "game/assets/catalog/baked_content.h"
#include "game/assets/catalog/seekable_aes_stream.h"
#include "game/city/map/city_transform_data.h"
#include "game/net/app_server.h"
#include "game/puzzle/puzzle_define.h"
#include "game/save/backup/transfer_save.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/save_files.h"
#include "platform/settings.h"
#include "support/engine_test.h"
#include "support/test_files.h"
#include "wire/account_records.h"
#include "wire/backup_records.h"
#include "wire/endpoints.h"
#include "wire/ranking_records.h"
#include "wire/schedule_records.h"
#include "wire/social_records.h"

namespace jorvel {
namespace {

using Data::User::StageSaves;
using Define::City::TimeZone;

// The top bit of a seed's first byte. The save_file and backup_block targets compress the rest
// when it is set, so such a seed must hold unwrapped MessagePack. The low bits still choose the
// record: 1 | 0x80 is 0x81, and 0x81 & 3 gives 1 again.
constexpr uint8_t kPacked = 0x80;
// The few bundles and catalog entries that a seed keeps: seeds stay small.
constexpr int64_t kMostBundleBytes = 6 << 10;
constexpr int kCatalogEntries = 6;

// Each test writes into the source tree, where the replay test picks up whatever lies in a
// target's folder. A seed of the same name is replaced, but nothing here deletes old ones, so a
// renamed seed leaves its former file behind.
class FuzzSeeds : public EngineTest {
 protected:
  // Puts the choice byte in front, which the target takes off again with TakeChoice. The braces
  // make a buffer that holds that one byte; parentheses would take the value for a length.
  static void Write(std::string_view target, const std::string& name, uint8_t choice, ByteSpan bytes) {
    Bytes seed{choice};
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    WriteSeed(target, name, seed);
  }

  // Writes the seed as it stands, for a target such as bundle that takes no choice byte. The
  // folder must bear the target's registered name, since the replay looks there. A failed write
  // fails the test but returns only from this helper, so the caller goes on to its next seed.
  static void WriteSeed(std::string_view target, const std::string& name, ByteSpan seed) {
    const std::filesystem::path folder = SourceDir() / "tests/fuzz/seeds" / target;
    std::filesystem::create_directories(folder);
    ASSERT_FALSE(ReplaceFile(folder / name, seed));
  }

  // The text form, and the MessagePack inside it for the fuzzer to change.
  static void WriteBlock(const std::string& name, uint8_t choice, const std::string& text) {
    Write("backup_block", name, choice, AsBytes(text));
    // Undoes what the target will do again: it compresses these bytes and writes them out in
    // hexadecimal. The text must therefore be valid hexadecimal, or there is nothing to
    // dereference.
    Write("backup_block", name + "_packed", choice | kPacked, UnwrapLz4(*FromHex(text)));
  }
};

// A save with some play in it: a name, stages cleared by day and by night.
void PlayALittle(Data::UserData& save) {
  save.mPlayer->UserName = "Fuzz";
  // Stage 1001 is cleared both by day and by night, 1002 by day alone, so the records hold a stage
  // with both halves played and one with a single half.
  save.mStages->SetPuzzleStageClear(1001, TimeZone::Day, 1200, 2);
  save.mStages->SetPuzzleStageClear(1002, TimeZone::Day, 5200, 3);
  save.mStages->SetPuzzleStageClear(1001, TimeZone::Night, 800, 1);
}

TEST_F(FuzzSeeds, DISABLED_SaveFiles) {
  Data::UserData& save = Data::UserData::Instance();
  PlayALittle(save);
  for (const Data::SaveFile& file : Data::SaveFile::All()) {
    // The target uses the low seven bits, modulo the number of files, as a position in
    // SaveFile::All(). A seed reaches its own file only while the id equals that position and
    // stays below 0x80.
    const auto choice = static_cast<uint8_t>(file.id);
    const Bytes body = file.serialize(save);
    // Only the last part of the name is kept, so that seeds lie flat in their folder: the replay
    // does not look into subfolders.
    const std::string name = std::filesystem::path(file.name).filename().string();
    // Some files are plain MessagePack, which unwraps to itself.
    const Bytes unwrapped = UnwrapLz4(body);
    if (unwrapped == body) {
      Write("save_file", name, choice, body);
    } else {
      Write("save_file", name + "_packed", choice | kPacked, unwrapped);
    }
  }
}

TEST_F(FuzzSeeds, DISABLED_BackupBlocks) {
  Data::UserData& save = Data::UserData::Instance();
  PlayALittle(save);
  WriteBlock("main", 0, Data::User::TransferSave::SerializeNowSaves());
  for (const auto& [tag, text] : StageSaves::MakeServerStageSaveBlocks(*save.mStages, true)) {
    WriteBlock(tag, 1, text);
  }

  CityTransformData photo;
  photo.Data.insert_or_assign("Camera", std::make_shared<CityTransformData::CameraRectTransformData>());
  photo.Data.insert_or_assign("Partner", std::make_shared<CityTransformData::RendererTransformData>());
  photo.PartnerAddress = "partner/001";
  CityTransformDataSaveBlock block{.TagName = "PHOTOS_1"};
  block.Data.insert_or_assign("photo_0001", std::make_shared<CityTransformData>(photo));
  WriteBlock("photos", 2, CityTransformDataSaveBlock::SerializeString(block));
  // The target gives this record its raw body, not hexadecimal text, so it does not go through
  // WriteBlock. The first byte is 3 | 0x80, or 0x83.
  Write("backup_block", "photo_file_packed", 3 | kPacked, UnwrapLz4(CityTransformData::Serialize(photo)));
}

// Values that decode but are no record of the game's, which each reader must refuse as damage: blank maps and arrays,
// keys of something else, a version alone, a member alone with nil, a member of the wrong kind.
TEST_F(FuzzSeeds, DISABLED_ValuesOfAnotherShape) {
  using enum Data::UserData::IMPORTANTSAVES;
  const Value nested = Value::Map{{"a", Value::Map{{"b", Value::Map{}}}}};
  const std::pair<std::string, Value> shapes[] = {
      {"blank_map", Value::Map{}},     {"other_keys", Value::Map{{"a", 1}}}, {"nested_maps", nested},
      {"blank_array", Value::Array{}}, {"version_alone", Value::Array{1}},
  };
  for (const auto& [shape, value] : shapes) {
    const Bytes bytes = ValueToMessagePack(value);
    Write("save_file", "d1050.dat_" + shape, static_cast<uint8_t>(PLAYER), bytes);
    Write("save_file", "d1040.dat_" + shape, static_cast<uint8_t>(STAGE), bytes);
    // The numbers are the backup_block target's choices, in the order of its switch. The name
    // joins block and shape, as in main_blank_map, so no seed overwrites another.
    for (const auto& [choice, block] : {std::pair{0, "main"}, {1, "STAGES000"}, {2, "photos"}, {3, "photo_file"}}) {
      Write("backup_block", fmt::format("{}_{}", block, shape), static_cast<uint8_t>(choice | kPacked), bytes);
    }
  }
  Write("save_file", "d1050.dat_name_nil", static_cast<uint8_t>(PLAYER),
        ValueToMessagePack(Value::Map{{"UserName", Value()}}));
  Write("save_file", "d1050.dat_name_number", static_cast<uint8_t>(PLAYER),
        ValueToMessagePack(Value::Map{{"UserName", 5}}));
}

TEST_F(FuzzSeeds, DISABLED_StagesCatalogAndBundles) {
  BakedContent content;
  for (const int dataId : {1, 2, 20}) {
    const auto read = [&](std::string_view format) {
      const auto file = content.Load<TextAsset>(fmt::format(fmt::runtime(format), dataId));
      return QTXAssetEncryptDataReader::Decrypt(file->bytes());
    };
    const Bytes rules = read(Define::Puzzle::STAGEDATA_ADDRESS_FORMAT);
    Write("stage", fmt::format("rules_{}", dataId), kPacked, UnwrapLz4(rules));
    const Bytes board = read(Define::Puzzle::BOARDPARAMETERDATA_ADDRESS_FORMAT);
    Write("stage", fmt::format("board_{}", dataId), 1 | kPacked, UnwrapLz4(board));
  }

  const std::filesystem::path folder =
      Settings::Current().ContentFolder() / AssetFiles::kPackageFolder / AssetFiles::kPackagedBundleDir;
  const Types::AddressCatalog& whole = content.catalog(CatalogType::BuiltIn);
  Types::AddressCatalog part;
  for (const auto& [bundle, manifest] : whole.Manifest) {
    // Counts the bundles kept, not those looked at: one that is too large is passed over without
    // using up a place.
    if (part.Manifest.size() == kCatalogEntries) break;
    if (manifest.FileSize > kMostBundleBytes) continue;
    part.Manifest.insert_or_assign(bundle, manifest);
    // Only addresses of kept bundles are copied, so each address in the small catalog leads to a
    // bundle in its manifest.
    for (const auto& [address, inBundle] : whole.AddressMap) {
      if (inBundle == bundle) part.AddressMap.insert_or_assign(address, inBundle);
    }
    // The bundle as it lies deciphered.
    const auto stored = std::make_shared<FileStream>(folder / AssetFiles::BundleFileName(bundle, manifest.Hash));
    // The salt is the bundle's own, so the stream needs the manifest entry as well as the password
    // shared by all.
    Types::SeekableAesStream stream(stored, Settings::Current().keys.bundlePassword, manifest.Salt);
    Bytes plain(stream.Length());
    // A short read ends the whole test here, before the catalog seeds are written.
    ASSERT_EQ(stream.Read(plain), plain.size());
    WriteSeed("bundle", bundle, plain);
  }
  part.LabelMap = whole.LabelMap;
  // The catalog target reads an even choice as a catalog and an odd one as the list of downloaded
  // bundles.
  Write("catalog", "catalog", 0, part.Write());
  AssetFiles::DownloadedList downloaded;
  for (const auto& [bundle, manifest] : part.Manifest) downloaded.emplace(bundle, manifest.Hash);
  Write("catalog", "downloaded_list", 1, AsBytes(AssetFiles::FormatDownloadedList(downloaded)));
}

TEST_F(FuzzSeeds, DISABLED_ServerRequests) {
  for (const wire::Endpoint& endpoint : wire::Endpoints()) {
    std::string path = fmt::format("/api{}{}", endpoint.base == wire::Base::Versioned ? "/v1040" : "", endpoint.path);
    // Fills the first {0} and the first {1} with "1", so a path ending in /{0}/{1} ends in /1/1. A
    // path without them stays as it is.
    for (const std::string_view argument : {"{0}", "{1}"}) {
      if (const size_t at = path.find(argument); at != std::string::npos) path.replace(at, argument.size(), "1");
    }
    // The 4 makes the target send the session of its logged-in player.
    const uint8_t choice = static_cast<uint8_t>(endpoint.method) | 4;
    // The target cuts at the line end: the path comes before it, with no query, and an empty JSON
    // object follows as the body.
    Write("server_request", std::string(endpoint.name), choice, AsBytes(path + "\n{}"));
  }
}

}  // namespace
}  // namespace jorvel
