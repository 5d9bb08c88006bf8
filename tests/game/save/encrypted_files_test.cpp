/*
 * Checks the encryption of saved data from the cipher upwards: known cipher texts, round trips and
 * refused input, then file digests, the writer and reader of encrypted files, the hidden
 * preferences and the lock on the data folder. A writer gathers its values until Close puts them
 * on the disk, so a reader can open the file only after that.
 */
#include "game/save/files/encrypted_files.h"

#include "engine/base/files.h"
#include "engine/base/value.h"
#include "engine/codec/byte_text.h"
#include "engine/scene/preferences.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/files/data_folder_lock.h"
#include "game/save/files/encrypted_player_prefs.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

using EncryptedFilesTest = EngineTest;

// The expected texts come from the openssl command.
TEST_F(EncryptedFilesTest, CiphersMatchOpenSsl) {
  EXPECT_EQ(ToHex(CryptUtils::EncryptRJ128({})), "37b52d9ab285c8fccbfbaf5b80aa4ee8");
  EXPECT_EQ(CryptionManager().Encrypt("Jorvel"), "d4MwxRPtee6mUodHvhv//A==");
  EXPECT_EQ(CryptionManager().Decrypt("d4MwxRPtee6mUodHvhv//A=="), "Jorvel");
  for (const size_t size : {0, 15, 16, 17}) {
    const Bytes plain(size, 7);
    // Padding adds 1 to 16 bytes, so a full block gains another: 15 bytes give 16, while 16 and 17
    // give 32.
    EXPECT_EQ(CryptUtils::EncryptRJ128(plain).size(), size / 16 * 16 + 16);
    EXPECT_EQ(CryptUtils::DecryptRJ128(CryptUtils::EncryptRJ128(plain)), plain);
  }
}

TEST_F(EncryptedFilesTest, WhatIsNoCipherTextIsRefused) {
  // Sixteen bytes of 200 encrypt to two blocks, the second all padding. With that one cut off, the
  // last byte decrypted is 200, which cannot be a padding length in blocks of 16.
  Bytes paddingTooLong = CryptUtils::EncryptRJ128(Bytes(16, 200));
  paddingTooLong.resize(16);
  for (const Bytes& bytes : {Bytes(), Bytes(15), paddingTooLong})
    EXPECT_THROW(CryptUtils::DecryptRJ128(bytes), ValueError);
  EXPECT_EQ(CryptionManager().Decrypt("not Base64!"), "");
  // The text that Decrypt answers with an empty result throws here, so callers of the two must
  // handle failure differently.
  EXPECT_THROW(CryptionManager().Decrypt_ByteArray("not Base64!"), ValueError);
}

TEST_F(EncryptedFilesTest, DigestsTellAMissingFileFromAnUnreadableOne) {
  ASSERT_FALSE(ReplaceFile(InDataFolder("empty"), {}));
  EXPECT_EQ(CryptograpUtil::getFileHash(InDataFolder("empty")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_THAT(*CryptograpUtil::GetFileCRC(InDataFolder("empty")), testing::StartsWith("E3B0C44298FC1C14"));
  EXPECT_EQ(CryptograpUtil::getFileHash(InDataFolder("missing")), "");
  EXPECT_EQ(CryptograpUtil::GetFileCRC(InDataFolder("missing")), "");
  // No value means that the path could not be read, which differs from the empty text for a
  // missing file.
  EXPECT_EQ(CryptograpUtil::GetFileCRC(InDataFolder("")), std::nullopt);
}

TEST_F(EncryptedFilesTest, AWriterTouchesTheDiskOnceWhenClosed) {
  QTXEncryptDataWriter writer("Photos/one.dat");
  writer.WriteInt(42);
  writer.Flush();
  EXPECT_THROW(QTXEncryptDataReader("Photos/one.dat"), std::system_error);
  writer.Close();
  EXPECT_EQ(QTXEncryptDataReader("Photos/one.dat").ReadInt(), 42);

  // If a second Close wrote again, the removed file would come back.
  std::filesystem::remove(InDataFolder("Photos/one.dat"));
  writer.Close();
  EXPECT_FALSE(std::filesystem::exists(InDataFolder("Photos/one.dat")));
}

TEST_F(EncryptedFilesTest, AFailedCloseCanBeTriedAgainAndAnAbandonedWriterKeepsTheOldFile) {
  // With false the writer does not create the missing folder, so the first Close throws. It keeps
  // its content, and the second Close still writes the 42.
  QTXEncryptDataWriter writer("Photos/one.dat", false);
  writer.WriteInt(42);
  EXPECT_THROW(writer.Close(), std::system_error);
  std::filesystem::create_directory(InDataFolder("Photos"));
  writer.Close();

  // The exception destroys this temporary writer before any Close, so the file at the same path
  // keeps its 42.
  EXPECT_THROW(QTXEncryptDataWriter("Photos/one.dat").WriteUTF(std::string(70000, 'x')), std::length_error);
  EXPECT_EQ(QTXEncryptDataReader("Photos/one.dat").ReadInt(), 42);
}

TEST_F(EncryptedFilesTest, PreferencesAreHiddenAndFallBack) {
  using namespace EncryptedPlayerPrefs;
  SetInt("count", 5);
  SetFloat("ratio", 0.1f);
  SetBool("seen", false);
  EXPECT_TRUE(HasKey("count"));
  EXPECT_FALSE(Preferences::HasKey("count"));
  EXPECT_EQ(GetInt("count", 9), 5);
  EXPECT_EQ(GetFloat("ratio"), 0.1f);
  EXPECT_FALSE(GetBool("seen", true));
  EXPECT_EQ(GetInt("absent", 9), 9);
  // The key holds a float, so asking for an int gives the fallback and not 0.1 cut down to 0.
  EXPECT_EQ(GetInt("ratio", 9), 9);
  EXPECT_TRUE(GetBool("count", true));
}

TEST(DataFolderLockTest, RefusesASecondGameUntilTheFirstHasGone) {
  const auto folder = InDataFolder("new");
  // The optional lets reset release the lock in mid-test. Both locks belong to one process, so the
  // refusal must work there too.
  std::optional<DataFolderLock> first(std::in_place, folder);
  EXPECT_THAT([&] { DataFolderLock second(folder); },
              testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("already running")));
  first.reset();
  EXPECT_NO_THROW(DataFolderLock{folder});
}

}  // namespace
}  // namespace jorvel
