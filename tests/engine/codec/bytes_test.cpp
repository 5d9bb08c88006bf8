/*
 * Checks the LZ4, gzip, CRC, hex, Base64 and crypto helpers against known bytes and against
 * damaged or oversized input. The failure style differs: UnwrapLz4 throws a ValueError, while
 * Gunzip, FromHex, FromBase64 and AesCbcDecrypt return an empty optional.
 */
#include <gtest/gtest.h>

#include "engine/base/value.h"
#include "engine/codec/byte_text.h"
#include "engine/codec/compression.h"
#include "engine/codec/crypto.h"

namespace jorvel {
namespace {

Bytes Hex(std::string_view text) { return FromHex(text).value(); }

TEST(CompressionTest, Lz4WrapsFrom64Bytes) {
  // Below 64 bytes the input passes through both ways unchanged, without a header.
  EXPECT_EQ(WrapLz4(Bytes(63, 1)), Bytes(63, 1));
  EXPECT_EQ(UnwrapLz4(Bytes(63, 1)), Bytes(63, 1));

  const Bytes wrapped = WrapLz4(Bytes(64, 1));
  // c9 opens a MessagePack extension with a 32-bit length. That length leaves out the 6 bytes of
  // marker, length and type 63; d2 then gives the unpacked size, 0x40 = 64.
  EXPECT_EQ(ToHex(ByteSpan(wrapped).first(11)), fmt::format("c9{:08x}63d200000040", wrapped.size() - 6));
  EXPECT_EQ(UnwrapLz4(wrapped), Bytes(64, 1));
  EXPECT_EQ(UnwrapLz4(Hex("c705630330616263")), ToBytes("abc")) << "short header forms";
  EXPECT_EQ(UnwrapLz4(WrapLz4(Bytes(5'000'000))).size(), 5'000'000);
}

TEST(CompressionTest, Lz4TrustsNoLength) {
  // The stated sizes are in turn far too large, negative, and one more than the 3 bytes present;
  // the last extension claims 255 bytes but has one.
  for (const char* hex : {"c70963d27fffffff30616263", "c70563ff30616263", "c705630430616263", "c7ff6303"}) {
    EXPECT_THROW(UnwrapLz4(Hex(hex)), ValueError) << hex;
  }
  EXPECT_THROW(UnwrapLz4(WrapLz4(Bytes(1000)), 999), ValueError);
}

TEST(CompressionTest, GzipIsBounded) {
  const Bytes packed = Gzip(Bytes(100'000, 7));
  EXPECT_EQ(Gunzip(packed, 100'000), Bytes(100'000, 7));
  EXPECT_FALSE(Gunzip(packed, 99'999));
  EXPECT_FALSE(Gunzip(ByteSpan(packed).first(packed.size() - 1)));
  // The second argument carries on from an earlier CRC, so two pieces give the CRC of "123456789".
  EXPECT_EQ(Crc32(AsBytes("6789"), Crc32(AsBytes("12345"))), 0xcbf43926);
}

TEST(ByteTextTest, ReadsOnlyWellFormedText) {
  const std::pair<const char*, const char*> pairs[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}};
  for (const auto& [plain, text] : pairs) {
    EXPECT_EQ(ToBase64(AsBytes(plain)), text);
    EXPECT_EQ(FromBase64(text), ToBytes(plain));
  }
  // Missing or misplaced padding is refused, as are characters outside the alphabet.
  for (const char* text : {"Zg", "Z=g=", "Z===", "Zm9!", "Zm9v----"}) EXPECT_FALSE(FromBase64(text)) << text;
  EXPECT_EQ(ToUpperHex(Hex("0aFf")), "0AFF");
  for (const char* text : {"a", "0g", "-1", " 1"}) EXPECT_FALSE(FromHex(text)) << text;
}

// The expected values are the examples of the standards.
TEST(CryptoTest, MatchesPublishedVectors) {
  EXPECT_EQ(ToHex(Md5({})), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(ToHex(Sha1(AsBytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(ToHex(HmacSha256(AsBytes("Jefe"), AsBytes("what do ya want for nothing?"))),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(ToHex(Pbkdf2Sha1(AsBytes("password"), AsBytes("salt"), 2, 8)), "ea4a2cc4f20793e6");

  const Bytes key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
  const Bytes iv = Hex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = Hex("6bc1bee22e409f96e93d7e117393172a");
  EXPECT_EQ(ToHex(AesEcbEncrypt(key, plain)), "3ad77bb40d7a3660a89ecaf32466ef97");
  const Bytes cipher = AesCbcEncrypt(key, iv, plain);
  // The plain text fills one block, so padding adds a whole second one.
  ASSERT_EQ(cipher.size(), 32);
  EXPECT_TRUE(ToHex(cipher).starts_with("7649abac8119b246cee98e9b12e9197d"));
  EXPECT_EQ(AesCbcDecrypt(key, iv, cipher), plain);
  // The first block alone decrypts to text ending in 2a, or 42, which no padding of a 16-byte
  // block can be.
  EXPECT_FALSE(AesCbcDecrypt(key, iv, ByteSpan(cipher).first(16))) << "wrong padding";
  EXPECT_FALSE(AesCbcDecrypt(key, iv, ByteSpan(cipher).first(31), AesPadding::None));
}

}  // namespace
}  // namespace jorvel
