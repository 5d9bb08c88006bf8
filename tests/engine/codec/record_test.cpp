/*
 * Checks how records turn into MessagePack, JSON and Value trees and back. The sample records list
 * their members in Describe: ArrayFields writes them by position, MapFields by name. Most tests go
 * through ExpectBytes, which compares exact bytes and reads them back, or ExpectRefused, which
 * wants a ValueError. The sources differ in what an absent member becomes: MessagePack gives zero
 * or empty, whereas JSON and YAML keep the default.
 */
#include "engine/codec/record.h"

#include <gmock/gmock.h>

#include <queue>
#include <stack>

#include "engine/codec/byte_text.h"
#include "engine/codec/message_pack.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Spaces only group the digits for the reader; FromHex would refuse them.
Bytes Hex(std::string text) {
  std::erase(text, ' ');
  return FromHex(text).value();
}

// Checks the bytes, and that reading them gives something that is written the same way.
template <class T>
void ExpectBytes(const T& value, const std::string& hex) {
  EXPECT_EQ(ToHex(ToMessagePack(value)), ToHex(Hex(hex)));
  EXPECT_EQ(ToMessagePack(FromMessagePack<T>(Hex(hex))), Hex(hex)) << hex;
  // The detour through a Value tree must lose nothing, such as the width of a float or the order
  // of a map.
  EXPECT_EQ(ToMessagePack(FromValue<T>(ToValue(value))), Hex(hex)) << hex;
}

// An empty `message` is a substring of any text, so then just the exception's type is checked.
template <class T>
void ExpectRefused(const std::string& hex, const std::string& message = "") {
  EXPECT_THAT([&] { FromMessagePack<T>(Hex(hex)); }, ThrowsMessage<ValueError>(HasSubstr(message))) << hex;
}

enum class Size { Small, Large = 5 };

// The defaults of 7 tell a member left at its default from one read as zero. NeverNil makes a nil
// in place of the record an error.
struct Point {
  int x = 7;
  int y = 7;

  static void Describe(ArrayFields<Point>& f) {
    f.NeverNil();
    f("x", &Point::x);
    f("y", &Point::y);
  }
};

// Reserved(0) keeps the first array place free, so `count` comes second and a fresh Counter is 92
// 00 03. `writes` and `reads` are not described and so never reach the bytes; the hooks use them
// to count calls.
struct Counter {
  int count = 3;
  int writes = 0;
  int reads = 0;

  void OnWrite() { ++writes; }
  void OnRead() { ++reads; }

  static void Describe(ArrayFields<Counter>& f) {
    f.Reserved(0);
    f("count", &Counter::count);
    f.BeforeWrite(&Counter::OnWrite);
    f.AfterRead(&Counter::OnRead);
  }
};

// The defaults are mostly neither zero nor empty, so that tests can see whether reading kept or
// cleared them.
struct Row {
  int a = 9;
  std::string b = "new";
  NullableString c;
  Size d = Size::Large;
  std::vector<int> e = {1};
  Point f;
  Counter g;

  static void Describe(MapFields<Row>& f) {
    f("a", &Row::a);
    f("b", &Row::b);
    f("c", &Row::c);
    f("d", &Row::d);
    f("e", &Row::e);
    f("f", &Row::f);
    f("g", &Row::g);
  }
};

struct Animal {
  virtual ~Animal() = default;

  static void Describe(ArrayFields<Animal>&) {}
  static void DescribeKinds(UnionKinds<Animal>& kinds);
};

// Counter does not lie at the start of this one.
struct Cat : Animal, Counter {
  int lives = 9;

  static void Describe(ArrayFields<Cat>& f) {
    f("lives", &Cat::lives);
    // The inherited members follow `lives`, reserved place included: a fresh Cat is 93 09 00 03.
    f.Inherit<Counter>();
  }
};

// DescribeKinds does not list this type, so it is written as nil even though its base Cat is
// listed.
struct Kitten : Cat {};

// Defined down here because Cat must be a complete type by now. The numbers are what the bytes
// carry, as in 92 01 for a Cat.
void Animal::DescribeKinds(UnionKinds<Animal>& kinds) {
  kinds.Name("Zoo.Animal");
  kinds.Kind<Animal>(0);
  kinds.Kind<Cat>(1);
}

// Holds itself, so input can nest it as deep as it likes.
struct Tree {
  std::vector<Tree> children;

  static void Describe(ArrayFields<Tree>& f) { f("children", &Tree::children); }
};

TEST(RecordTest, WritesSingleValuesInTheirFixedForms) {
  // The pairs sit at the edges of the forms: 127 still fits one byte and 128 needs cc, -32 fits
  // one byte and -33 needs d0.
  const std::pair<int64_t, const char*> integers[] = {
      {127, "7f"}, {128, "cc80"}, {256, "cd0100"}, {70000, "ce00011170"}, {4294967296, "cf0000000100000000"},
      {-1, "ff"},  {-32, "e0"},   {-33, "d0df"},   {-129, "d1ff7f"},      {-2147483649, "d3ffffffff7fffffff"}};
  for (const auto& [value, hex] : integers) ExpectBytes(value, hex);
  ExpectBytes(UINT64_MAX, "cfffffffffffffffff");
  ExpectBytes(int16_t{-200}, "d1ff38");
  ExpectBytes(uint8_t{200}, "ccc8");
  ExpectBytes(0.0, "cb0000000000000000");
  ExpectBytes(0.1f, "ca3dcccccd");
  // A number without an enumerator survives: 99 is 0x63.
  ExpectBytes(static_cast<Size>(99), "63");
  // '3' is the byte 33, so n characters are 2n digits. 31 is the longest string whose length fits
  // in the marker; 32 needs d9 and a length byte.
  ExpectBytes(std::string(31, '3'), "bf" + std::string(62, '3'));
  ExpectBytes(std::string(32, '3'), "d920" + std::string(64, '3'));
  ExpectBytes(NullableString(), "c0");
  ExpectBytes(NullableString(""), "a0");
  ExpectBytes(DateTime(1970, 1, 1, 0, 0, 5), "d6ff 00000005");
  // One millisecond is 1,000,000 ns, kept above the 34 bits of seconds: shifted by two bits it
  // shows as 4,000,000 = 3d0900.
  ExpectBytes(DateTime(1970, 1, 1, 0, 0, 5, 1), "d7ff 003d0900 00000005");
  // The default date lies before 1970, and negative seconds need the 96-bit form.
  ExpectBytes(DateTime(), "c70cff 00000000 fffffff1886e0900");
  ExpectBytes(Vector2Int(1, -1), "92 01 ff");
  // The constructor takes w first, but w is written last.
  ExpectBytes(Quaternion(1, 0, 0, 0), "94 ca00000000 ca00000000 ca00000000 ca3f800000");
}

TEST(RecordTest, WritesContainersInTheirOrder) {
  ExpectBytes(Bytes{1, 200}, "c402 01c8");
  ExpectBytes(ByteList{1, 200}, "92 01 ccc8");
  ExpectBytes(std::vector<bool>{true, false}, "92 c3 c2");
  ExpectBytes(std::array<int, 16>{}, "dc0010" + std::string(32, '0'));
  ExpectBytes(std::queue<int>({1, 2, 3}), "93 01 02 03");
  // A stack is written from its top, so reading has to push in reverse to restore it.
  ExpectBytes(std::stack<int>({1, 2, 3}), "93 03 02 01");
  ExpectBytes(OrderedSet<Size>{Size::Large, Size::Small}, "92 05 00");
  // Entries keep the order of insertion: 5 stays ahead of 2.
  ExpectBytes(OrderedMap<int, std::shared_ptr<int>>{{5, nullptr}, {2, std::make_shared<int>(1)}}, "82 05c0 0201");

  Grid<int> grid(2, 3);
  // Cells are written row by row: (0, 2) is the third of six and (1, 0) the fourth.
  grid.at(0, 2) = 1;
  grid.at(1, 0) = 2;
  ExpectBytes(grid, "93 02 03 96 000001 020000");
}

TEST(RecordTest, RefusesFormsThatTheMemberDoesNotTake) {
  // The first is 2^31, one too large. The second is just 1, but in the 64-bit form, which is
  // refused whatever it holds; a 32-bit form longer than needed is accepted below.
  for (const char* hex : {"ce80000000", "d30000000000000001", "ca00000000", "a131", "c0", "c1", "cd01", ""}) {
    ExpectRefused<int32_t>(hex);
  }
  ExpectRefused<uint32_t>("d001");
  ExpectRefused<float>("cb0000000000000000");
  ExpectRefused<bool>("01");
  ExpectRefused<DateTime>("c70cff 00000000 7fffffffffffffff");
  ExpectRefused<Row>("90");
  ExpectRefused<Row>("c0");
  ExpectRefused<Row>("81 01 01");
  ExpectRefused<Counter>("80");
  ExpectRefused<Row>("81 a166 c0", "typecode is null, struct not supported");
  ExpectRefused<Vector3>("c0", "typecode is null, struct not supported");
  // One by one makes one cell, but two follow.
  ExpectRefused<Grid<int>>("93 01 01 92 00 00");
  ExpectRefused<OrderedMap<int, int>>("82 0101 0102", "repeated");
  EXPECT_EQ(FromMessagePack<int32_t>(Hex("d200000007")), 7);
  EXPECT_EQ(FromMessagePack<float>(Hex("cc80")), 128);
}

TEST(RecordTest, AbsentMembersAreZeroAndUnknownOnesAreSkipped) {
  ExpectBytes(Row(), "87 a16109 a162a36e6577 a163c0 a16405 a1659101 a166920707 a167920003");

  // "a" twice, "A" holding nested values, and a nil list.
  const auto row = FromMessagePack<Row>(Hex("84 a16101 a141 81 a178 92 c0 d6ff00000005 a16102 a165c0"));
  // Of two values for one key the later wins. Absent `b` and `f` come out empty and zero, not as
  // "new" and 7.
  EXPECT_EQ(row.a, 2);
  EXPECT_EQ(row.b, "");
  EXPECT_EQ(row.d, Size::Small);
  EXPECT_TRUE(row.e.empty());
  EXPECT_EQ(row.f.x, 0);
  EXPECT_EQ(row.g.count, 3) << "a record held by value stays as its owner made it";

  // The string fills the reserved place and is skipped. `count` is then absent and becomes 0, not
  // its default 3.
  EXPECT_EQ(FromMessagePack<Counter>(Hex("91 a178")).count, 0);
  // The first record has two members too many, one of them nested. They must be skipped whole for
  // the second to start at the right byte.
  EXPECT_EQ(FromMessagePack<std::vector<Counter>>(Hex("92 94 00 04 9101 c0 92 00 05")).at(1).count, 5);
}

// A file of its own. Its oldest form had a version, a point and entries of a name and a number; the rest came later.
struct Entry {
  std::string name;
  int number = 0;
  std::vector<int> tags;

  static void Describe(ArrayFields<Entry>& f) {
    f("name", &Entry::name);
    f("number", &Entry::number);
    // What is described above this call must be present when the record is read within a Shelf;
    // what follows may be absent.
    f.OldestFormEnds();
    f("tags", &Entry::tags);
  }
};

struct Shelf {
  int version = 0;
  Point point;
  std::array<int, 2> pair{};
  std::vector<Entry> list;
  OrderedMap<std::string, Entry> table;
  std::optional<Entry> single;
  // The default lets the test see that an absent label is read as empty.
  std::string label = "unread";
  std::shared_ptr<Animal> pet;

  static void Describe(MapFields<Shelf>& f) {
    f.NeverBlank();
    f("version", &Shelf::version);
    f("point", &Shelf::point);
    f("pair", &Shelf::pair);
    f("list", &Shelf::list);
    f("table", &Shelf::table);
    f("single", &Shelf::single);
    f.OldestFormEnds();
    f("label", &Shelf::label);
    f("pet", &Shelf::pet);
  }
};

TEST(RecordTest, AFileLackingAMemberOfItsRecordsOldestFormsIsNoSuchFile) {
  const std::string entry = "92 a161 01";
  // The oldest form of a shelf, with the member `key` given the value `hex`, or left out.
  const auto shelf = [&](std::string_view key, std::optional<std::string> hex) {
    std::vector<std::pair<std::string_view, std::string>> members = {
        {"version", "01"},      {"point", "92 01 02"},        {"pair", "92 03 04"},
        {"list", "91" + entry}, {"table", "81 a174" + entry}, {"single", entry}};
    // A key outside the oldest form, such as "pet", is not found, so nothing is removed and the
    // member is just added.
    const auto changed = std::ranges::find(members, key, &std::pair<std::string_view, std::string>::first);
    if (changed != members.end()) members.erase(changed);
    if (hex) members.emplace_back(key, *hex);
    MessagePackWriter out;
    // Written after the changes, so the count always agrees with the members and a refusal cannot
    // come from a wrong header.
    out.WriteMapHeader(members.size());
    for (const auto& [name, value] : members) {
      out.WriteString(name);
      out.WriteRaw(Hex(value));
    }
    return ToHex(out.Take());
  };

  const std::string version = "a776657273696f6e 01";
  const std::string lacks = "which every form of it has";
  const std::string short_ = "is shorter than";
  // An absent map key and an array that is too short give different messages. The version repeated
  // five times shows that counting entries is not enough: the names have to differ.
  const std::tuple<const char*, std::string, std::string> refused[] = {
      {"its version alone", "81" + version, lacks},
      {"its version again and again", "85" + version + version + version + version + version, lacks},
      {"no point", shelf("point", std::nullopt), lacks},
      {"no single entry", shelf("single", std::nullopt), lacks},
      {"a point of one member", shelf("point", "91 01"), short_},
      {"a pair of one number", shelf("pair", "91 03"), short_},
      {"a list whose second entry lacks its number", shelf("list", "92" + entry + "91 a162"), short_},
      {"a list whose entry has no members", shelf("list", "91 90"), short_},
      {"a table whose entry is its name alone", shelf("table", "81 a174 91 a0"), short_},
      {"the same with a 16-bit count", shelf("table", "81 a174 dc0001 a0"), short_},
      {"the same with a 32-bit count", shelf("table", "81 a174 dd00000001 a0"), short_},
      {"a single entry that has no members", shelf("single", "90"), short_},
      {"a pet without what its kind inherits", shelf("pet", "92 01 91 09"), short_},
  };
  for (const auto& [what, hex, message] : refused) {
    SCOPED_TRACE(what);
    ExpectRefused<Shelf>(hex, message);
  }

  // The oldest form reads, its later members empty whatever their defaults, and so does a later form; nil stands where
  // the record takes it.
  const auto oldest = FromMessagePack<Shelf>(Hex(shelf("single", "c0")));
  EXPECT_EQ(oldest.table.at("t").number, 1);
  EXPECT_TRUE(oldest.table.at("t").tags.empty());
  EXPECT_FALSE(oldest.single.has_value());
  EXPECT_EQ(oldest.label, "");
  EXPECT_EQ(oldest.pair[1], 4);
  // Kind 1 is Cat: `lives` 9, the reserved place, then `count` 4.
  const auto later = FromMessagePack<Shelf>(Hex(shelf("pet", "92 01 93 09 00 04")));
  EXPECT_EQ(dynamic_cast<const Cat&>(*later.pet).lives, 9);
  // Outside a file, as in a stage's cells, a short record or array still reads with zeroes.
  EXPECT_EQ(FromMessagePack<Entry>(Hex("91 a0")).number, 0);
  EXPECT_EQ((FromMessagePack<std::array<int, 2>>(Hex("91 03"))[1]), 0);
}

TEST(RecordTest, UnionsKeepTheirKindAndRunInheritedHooks) {
  using Animals = std::vector<std::shared_ptr<Animal>>;
  const auto cat = std::make_shared<Cat>();
  const Animals animals = {std::make_shared<Animal>(), cat, std::make_shared<Kitten>(), nullptr};
  // In turn: kind 0 without members, kind 1 with the cat's three places, then nil for both the
  // unlisted Kitten and the null pointer.
  EXPECT_EQ(ToMessagePack(animals), Hex("94 920090 920193090003 c0 c0"));
  EXPECT_EQ(cat->writes, 1);

  // Kind 9 is unknown, so its payload is skipped and a null takes its place; the cat after it
  // still reads.
  const auto read = FromMessagePack<Animals>(Hex("92 9209 920101 9201 93020004"));
  EXPECT_EQ(read.at(0), nullptr);
  const auto& readCat = dynamic_cast<const Cat&>(*read.at(1));
  EXPECT_THAT((std::vector{readCat.lives, readCat.count, readCat.reads}), ElementsAre(2, 4, 1));
  // A union is a pair of kind and value, so three elements are refused.
  ExpectRefused<Animals>("91 93 00 90 00", "Invalid Union data was detected. Type:global::Zoo.Animal");
}

TEST(RecordTest, HostileBytesFailWithinBounds) {
  ExpectRefused<std::vector<int>>("dd ffffffff 00", "announced");
  ExpectRefused<std::string>("db ffffffff 00", "end inside");
  ExpectRefused<Grid<Row>>("93 ce7fffffff ce7fffffff 90", "memory");
  // Each nil is one byte but stands for 4,096 rows, so about 4 KB would grow to 16,777,216 rows;
  // the memory limit stops it.
  ExpectRefused<std::vector<std::array<Row, 4096>>>("dc1000" + ToHex(Bytes(0x1000, 0xc0)), "memory");

  const std::string deep = ToHex(Bytes(1'000'000, 0x91)) + "90";
  EXPECT_THROW(FromMessagePack<Tree>(Hex(deep)), ValueError);
  EXPECT_THROW(FromMessagePack<Value>(Hex(deep)), ValueError);
  // The deep value belongs to an unknown key, and the `a` behind it must still be reached.
  EXPECT_EQ(FromMessagePack<Row>(Hex("82 a17a" + deep + "a16104")).a, 4) << "skipping needs no stack";
  EXPECT_THROW(ParseJson(std::string(1'000'000, '[')), ValueError);

  const Bytes whole = ToMessagePack(Row());
  // Stops before the full length, the one prefix that reads.
  for (size_t length = 0; length < whole.size(); ++length) {
    EXPECT_THROW(FromMessagePack<Row>(ByteSpan(whole).first(length)), ValueError) << length;
  }
}

TEST(RecordTest, JsonLeavesOutNullsAndIgnoresUnknownKeys) {
  // `c` is null and left out, enums are numbers, and the reserved place of `g` has no name to
  // appear under.
  EXPECT_EQ(ToJson(Row()), R"({"a":9,"b":"new","d":5,"e":[1],"f":{"x":7,"y":7},"g":{"count":3}})");

  const auto row = FromJson<Row>(R"({"z":[{}], "a":null, "c":"\u00e9", "e":[2,3]})");
  EXPECT_EQ(row.a, 9);
  EXPECT_EQ(row.c, "é");
  EXPECT_THAT(row.e, ElementsAre(2, 3));
  using namespace std::string_literals;
  // The `s` suffix keeps embedded zero bytes, at which a plain literal would end. The last number
  // is one above the largest int.
  for (const std::string& text :
       {""s, "null"s, "[]"s, "{} x"s, "{}{}"s, "{}\0"s, "{}\0x"s, " \0{}"s, R"({"a":"1"})"s, R"({"a":2147483648})"s}) {
    EXPECT_THROW(FromJson<Row>(text), ValueError) << testing::PrintToString(text);
  }
  EXPECT_EQ(FromJson<Row>(" {\"a\":4}\r\n\t ").a, 4) << "white space around the value is no trailing byte";
}

TEST(RecordTest, ContentKeepsDefaultsAndNamesItsMistakes) {
  using Rows = OrderedMap<int, Row>;
  // Here 34 becomes the text "34", an enum goes by name, and a list fills a Point by position.
  const auto rows = FromValue<Rows>(ParseYaml("12: {b: 34, d: Small, f: [1, 2], g: {}}"));
  EXPECT_EQ(ToJson(rows), R"({"12":{"a":9,"b":"34","d":0,"e":[1],"f":{"x":1,"y":2},"g":{"count":3}}})");
  EXPECT_EQ(rows.at(12).g.reads, 1);
  EXPECT_EQ(FromValue<Color>("#FF0000"), (Color{1, 0, 0, 1}));

  const std::pair<const char*, const char*> mistakes[] = {{"1:\n  a: 1\n  z: 1", "rows.yaml:3: unknown key 'z'"},
                                                          {"1:\n  d: Huge", "rows.yaml:2: unknown name 'Huge'"},
                                                          {"1: {}\none: {}", "rows.yaml:2: key 'one'"}};
  for (const auto& [text, message] : mistakes) {
    EXPECT_THAT([&] { FromValue<Rows>(ParseYaml(text, "rows.yaml")); }, ThrowsMessage<ValueError>(HasSubstr(message)));
  }
}

TEST(JsonTest, ConvertsToAndFromMessagePack) {
  const Bytes bytes = JsonToMessagePack(R"({"b": [1200.0, 0.5, 1e15, 1e-5, -3], "a": "\t\"é\u0001", "c": null})");
  EXPECT_EQ(MessagePackToJson(bytes), R"({"b":[1200,0.5,1E+15,1E-05,-3],"a":"\t\"é\u0001","c":null})");
  EXPECT_EQ(WriteJson("\x01"), R"("\u0001")");
  // A number written with a point stays floating, even when it is whole.
  EXPECT_EQ(JsonToMessagePack("[1, 1.0]"), Hex("92 01 cb3ff0000000000000"));
  // JSON keys are strings, so the integer key 5 gains quotes.
  EXPECT_EQ(MessagePackToJson(Hex("81 05 c3")), R"({"5":true})");
  EXPECT_EQ(MessagePackToJson({}), "");
}

}  // namespace
}  // namespace jorvel
