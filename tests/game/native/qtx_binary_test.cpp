/*
 * Pins the exact bytes the QTX binary writers produce and checks that the readers give the same
 * values back. Written() runs a callback against a file named record and returns its bytes, which
 * a test compares directly or feeds to a memory reader. Other tests cut or corrupt such bytes and
 * expect a stream error, read dates as culture-dependent text, and follow how files are replaced,
 * appended to and deleted.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "game/native/qtx_binary_streams.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

using testing::ElementsAre;

// Close comes before the read so that everything the callback wrote is in the file. The name is
// reused on each call, which works because a writer opened without append replaces the old
// content.
Bytes Written(const std::function<void(QTXBinaryWriter&)>& write) {
  QTXDataBinaryWriter writer("record");
  write(writer);
  writer.Close();
  return QTXDataBinaryReader("record").ReadAll();
}

std::string TextOf(const std::string& name) { return std::string(AsText(QTXDataBinaryReader(name).ReadAll())); }

TEST(QTXBinary, ValuesAreBigEndianAndCounted) {
  const Bytes bytes = Written([](QTXBinaryWriter& out) {
    out.WriteInt(258);
    out.WriteShort(-2);
    out.WriteLong(int64_t{1} << 32);
    out.WriteFloat(1);
    out.WriteUTF("é");
    out.WriteUTFArray_32L({"a", ""});
    out.WriteShortArray({-1});
    out.WriteDoubleArray({1});
    out.WriteByte(2);
  });
  // 258 is 1 * 256 + 2, hence 0, 0, 1, 2. WriteUTF counts bytes, not characters, in two bytes: "é"
  // gives 0, 2, 0xC3, 0xA9. The 32L array uses four bytes both for its element count and for each
  // string's length, while the short and double arrays count in two.
  EXPECT_THAT(bytes, ElementsAre(0, 0, 1, 2, 0xFF, 0xFE, 0, 0, 0, 1, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 2, 0xC3, 0xA9,  //
                                 0, 0, 0, 2, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 0, 1, 0xFF, 0xFF,                           //
                                 0, 1, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 2));

  QTXMemoryBinaryReader in(bytes);
  EXPECT_EQ(in.ReadInt(), 258);
  EXPECT_EQ(in.ReadShort(), -2);
  EXPECT_EQ(in.ReadLong(), int64_t{1} << 32);
  EXPECT_EQ(in.ReadFloat(), 1);
  EXPECT_EQ(in.ReadUTF(), "é");
  EXPECT_THAT(in.ReadUTFArray_32L(), ElementsAre("a", ""));
  EXPECT_THAT(in.ReadShortArrayToIntList(), ElementsAre(-1));
  EXPECT_THAT(in.ReadDoubleArray(), ElementsAre(1));
  // The byte written was 2, so a bool is true for more than the value 1.
  EXPECT_TRUE(in.ReadBool());
  EXPECT_THAT(in.ReadAll(), ElementsAre());
  // Offset 4 is just past the int, where 0xFF, 0xFE now reads unsigned as 65534 instead of -2.
  EXPECT_EQ(in.Seek(4, std::ios::beg), 4);
  EXPECT_EQ(in.ReadUShort(), 0xFFFE);
}

TEST(QTXBinary, EveryCutOfARecordIsAnError) {
  const Bytes bytes = Written([](QTXBinaryWriter& out) {
    out.WriteLong(-3);
    out.WriteUTF("é");
    out.WriteUTFArray_32L({"ab", ""});
    out.WriteDoubleArray({0.5});
    out.WriteDateTime(DateTime(2024, 3, 10, 15, 4, 5));
    out.WriteBool(true);
  });
  // Reads in the order of writing; the bool comes last, so a true result means the whole record
  // was consumed.
  const auto readAll = [](QTXBinaryReader& in) {
    in.ReadLong();
    in.ReadUTF();
    in.ReadUTFArray_32L();
    in.ReadDoubleArray();
    in.ReadDateTime();
    return in.ReadBool();
  };
  QTXMemoryBinaryReader whole(bytes);
  ASSERT_TRUE(readAll(whole));
  // Covers every proper prefix, from no bytes at all to a record lacking only its final bool.
  for (size_t length = 0; length < bytes.size(); ++length) {
    QTXMemoryBinaryReader cut(ByteSpan(bytes).first(length));
    EXPECT_THROW(readAll(cut), std::ios_base::failure) << length;
  }
}

TEST(QTXBinary, WhatDoesNotFitIsAnError) {
  // In turn: three bytes where the count needs four, a count of -1, and a count of 2147483647 with
  // one byte behind it. The last must fail as a stream error, not as a failed allocation.
  for (const Bytes& bytes : {Bytes{0, 0, 1}, Bytes{0xFF, 0xFF, 0xFF, 0xFF}, Bytes{0x7F, 0xFF, 0xFF, 0xFF, 1}}) {
    EXPECT_THROW(QTXMemoryBinaryReader(bytes).ReadLongArray_32L(), std::ios_base::failure);
  }
  // Two bytes count up to 65535, so 65536 is refused before anything is written and the file stays
  // empty.
  EXPECT_THAT(Written([](auto& out) { EXPECT_THROW(out.WriteUTF(std::string(65536, 'x')), std::length_error); }),
              ElementsAre());
  // On Linux /dev/full opens normally but fails writes for lack of space, so the error has to come
  // from the write.
  EXPECT_THROW(QTXFileBinaryWriter("/dev/full", /*append=*/true).WriteAll(Bytes{1}), std::ios_base::failure);
}

TEST(QTXBinary, DatesAreTextsInTheDevicesCulture) {
  const DateTime time(2021, 3, 4, 0, 6, 7);
  ScopedSettings settings;
  for (const auto& [language, text] : {std::pair{"en", "3/4/2021 12:06:07 AM"}, {"ja", "2021/03/04 0:06:07"}}) {
    settings->language = language;
    const Bytes bytes = Written([&](QTXBinaryWriter& out) { out.WriteDateTime(time); });
    EXPECT_EQ(QTXMemoryBinaryReader(bytes).ReadUTF(), text);
    EXPECT_EQ(QTXMemoryBinaryReader(bytes).ReadDateTime(), time);
  }
  // Text that is no date, such as 30 February, yields the default DateTime and does not throw.
  for (const char* text : {"", "soon", "2/30/2021 1:00:00 PM"}) {
    EXPECT_EQ(QTXMemoryBinaryReader(Written([&](auto& out) { out.WriteUTF(text); })).ReadDateTime(), DateTime());
  }
}

TEST(QTXBinary, AFileIsReplacedWholeOrAppendedTo) {
  QTXDataBinaryWriter("file").WriteAll(AsBytes("older"));
  QTXDataBinaryWriter writer("file");
  // Opening a writer leaves the old content readable; it is replaced only once something is
  // written out.
  EXPECT_EQ(TextOf("file"), "older");
  writer.WriteAll(AsBytes("new"));
  EXPECT_EQ(TextOf("file"), "new");
  writer.WriteByte('e');
  writer.Close();
  QTXDataBinaryWriter("file", /*append=*/true).WriteAll(AsBytes("r"));
  EXPECT_EQ(TextOf("file"), "newer");

  // Closing this reader deletes the file. The empty folder also shows that the writers left no
  // other file behind.
  QTXFileBinaryReader(writer.Path(), /*closeOnDelete=*/true).Close();
  EXPECT_TRUE(std::filesystem::is_empty(QTXDataBinaryWriter::GetBasePath()));
}

TEST(QTXBinary, OnlyTheTemporaryKindsMakeFolders) {
  EXPECT_THROW(QTXDataBinaryWriter("folder/file"), std::system_error);
  EXPECT_THROW(QTXTempFileBinaryReader("other/file"), std::system_error);
  QTXTempFileBinaryWriter writer("folder/file");
  writer.WriteAll(AsBytes("kept"));
  EXPECT_EQ(TextOf(writer.Path()), "kept");
}

}  // namespace
}  // namespace jorvel
