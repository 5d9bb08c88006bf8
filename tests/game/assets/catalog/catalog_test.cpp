/*
 * Pins down the bytes of the catalog, the names of bundle files, the text of the downloaded list
 * and the bundle cipher. Read gives null for a catalog it refuses, never a part of one. Expected
 * bytes are written out, so that writer and reader cannot change together unnoticed. The cipher
 * tests keep their file in a MemoryStream.
 */
#include <gmock/gmock.h>

#include "engine/codec/byte_text.h"
#include "game/assets/catalog/asset_files.h"
#include "game/assets/catalog/seekable_aes_stream.h"

namespace jorvel {
namespace {

using Types::AddressCatalog;
using Types::SeekableAesStream;

std::shared_ptr<AddressCatalog> ReadHex(std::string_view hex) { return AddressCatalog::Read(FromHex(hex).value()); }

TEST(Catalog, IsWrittenByPosition) {
  const Types::AddressManifest manifest("h", 200, 5, {"d"}, {1}, {"l"}, {"s"});
  const Bytes file = AddressCatalog({{"b", manifest}}, {{"a", "b"}}, {{"l", {"b"}}}, true).Write();
  EXPECT_EQ(ToHex(file), "9481a16297a168ccc80591a164c4010191a16c91a17381a161a16281a16c91a1629101");

  const auto read = AddressCatalog::Read(file);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->IsBuiltInOnly);
  EXPECT_TRUE(read->Manifest.at("b").Equals("h", 200, 5));
  // The hash is compared with its case, and the length, checked next, has to agree as well.
  EXPECT_FALSE(read->Manifest.at("b").Equals("H", 200, 5));
  EXPECT_FALSE(read->Manifest.at("b").Equals("h", 200, 6));
}

TEST(Catalog, ReadsItsFlagAndRefusesWhatIsNoCatalog) {
  for (const auto& [hex, builtInOnly] :
       {std::pair("94c0c0c09102", false), {"9480808090", false}, {"95808080920300a178", true}}) {
    ASSERT_TRUE(ReadHex(hex)) << hex;
    EXPECT_EQ(ReadHex(hex)->IsBuiltInOnly, builtInOnly) << hex;
  }
  // Empty, nil, no flags, nil flags, cut short, a wrong type, a repeated key.
  for (const char* hex : {"", "c0", "93808080", "94808080c0", "948080", "9401808090", "948082a161a162a161a1628090"}) {
    EXPECT_FALSE(ReadHex(hex)) << hex;
  }
}

TEST(Catalog, EveryCutOfAFileIsRefused) {
  // 70000 and 1 << 20 do not fit in two bytes, so some cuts fall inside a number and not only
  // between fields.
  const Types::AddressManifest manifest(std::string(32, 'f'), 70000, 1 << 20, {"d"}, {1, 2}, {"l"}, {"s"});
  const Bytes file =
      AddressCatalog({{"b", manifest}, {"d", manifest}}, {{"a", "b"}}, {{"l", {"b", "d"}}}, false).Write();
  // The whole file has to be readable, or the refusals below would prove nothing about the cuts.
  ASSERT_TRUE(AddressCatalog::Read(file));
  for (size_t length = 0; length < file.size(); ++length) {
    EXPECT_FALSE(AddressCatalog::Read(ByteSpan(file).first(length))) << length;
  }
}

TEST(AssetFiles, NamesAndTheDownloadedList) {
  using namespace AssetFiles;
  EXPECT_EQ(SavedBundlePath(CatalogType::External, "ui/a", "1f"), "aa/Google/Remote/ui/a_1f.bundle");
  // The version is padded with zeros to six digits.
  EXPECT_EQ(ResourceVersionDir(7), "/Google/1040/000007");
  EXPECT_TRUE(IsSafeBundleName("ui/a"));
  EXPECT_TRUE(IsSafeBundleName("ui/" + std::string(200, 'a')));
  // Its file would have too long a name once the hash is added.
  const std::string longName(210, 'a');
  // And a name that begins with a byte-order mark would lose it in the list.
  const std::string marked = std::string("\xEF\xBB\xBF") + "a";
  // A semicolon or a line break in a name would split its line in the downloaded list, which holds
  // one "name;hash" per line.
  for (const std::string& name : {std::string(), std::string("../a"), std::string("/a"), std::string("a;b"),
                                  std::string("a\nb"), marked, longName, "ui/" + longName}) {
    EXPECT_FALSE(IsSafeBundleName(name)) << name;
  }

  // The mark and the carriage return are dropped. "alone" has no hash, ";2" no name and "c; " only
  // a blank for a hash, so they are skipped; "b;3;extra" keeps its first two fields, and the
  // repeated line counts once.
  const DownloadedList list = ParseDownloadedList("\xEF\xBB\xBFui/a;1\r\nalone\n;2\n\nb;3;extra\nc; \nui/a;1");
  EXPECT_EQ(list, (DownloadedList{{"ui/a", "1"}, {"b", "3"}}));
  EXPECT_EQ(ParseDownloadedList(FormatDownloadedList(list)), list);
}

TEST(BundleCipher, MatchesAKeystreamMadeWithOtherTools) {
  Bytes zeros(32);
  // The cipher combines its keystream with the data by exclusive or, so zeros come out as the
  // keystream itself. 32 bytes are two AES blocks, which also covers the step from one to the
  // next.
  SeekableAesStream(std::make_shared<MemoryStream>(), "password", AsBytes("salt")).Write(zeros);
  EXPECT_EQ(ToHex(zeros), "ff9507d8148f060af2793fd33f66a5b5c3a19f176ec2f0416342d2f56dbd90e5");
}

TEST(BundleCipher, ReadsAnyRangeAlone) {
  Bytes plain(10'000);
  std::iota(plain.begin(), plain.end(), 0);
  const auto file = std::make_shared<MemoryStream>();
  // Write encrypts the buffer it is given, so a copy goes in and the plain bytes stay for
  // comparison.
  Bytes scratch = plain;
  SeekableAesStream(file, "password", {}).Write(scratch);

  SeekableAesStream stream(file, "password", {});
  // The ranges begin inside a block, cover exactly one, or straddle a block's edge. The last asks
  // for 50 bytes where 10 are left.
  for (const auto& [start, count] : {std::pair(0, 10'000), {5, 20}, {16, 16}, {7, 9000}, {4095, 2}, {9990, 50}}) {
    Bytes read(count);
    stream.Seek(start, SeekOrigin::Begin);
    // Read tells how many bytes it got, so the range past the end shrinks to 10 before it is
    // compared.
    read.resize(stream.Read(read));
    EXPECT_EQ(read, Bytes(plain.begin() + start, plain.begin() + std::min(start + count, 10'000))) << start;
  }

  // Disposing of the cipher closes the file under it unless this is turned off, as the second
  // stream below shows.
  stream.autoDisposeBaseStream = false;
  stream.Dispose();
  EXPECT_TRUE(file->CanRead());
  SeekableAesStream(file, "password", {}).Dispose();
  EXPECT_FALSE(file->CanRead());
}

}  // namespace
}  // namespace jorvel
