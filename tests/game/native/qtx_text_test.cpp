/*
 * Checks the lenient JSON reader and its ASCII-only writer, the MD5 digests and the log's level
 * filter. The JSON tests parse a text and serialize the result, so that one string comparison
 * covers both directions; malformed text becomes null, while broken escapes and excessive nesting
 * throw.
 */
#include <gmock/gmock.h>

#include "game/native/qtx_log.h"
#include "game/native/qtx_md5.h"
#include "game/native/qtx_mini_json.h"
#include "support/logged_errors.h"

namespace jorvel {
namespace {

TEST(QTXMiniJson, ReadsForgivinglyAndWritesAscii) {
  // In the first case the later "a" wins and text after the value is ignored. Commas may be
  // missing or doubled. A number without a dot is read as an integer, so 1e5 and one too large
  // both become 0. The unknown escape \q yields nothing, and the emoji is written as a surrogate
  // pair.
  const std::pair<const char*, const char*> cases[] = {
      {R"( {"a": 0, "b": [true, null, 2.5], "a": 1} rest)", R"({"a":1,"b":[true,null,2.5]})"},
      {"[1 2,,3]", "[1,2,3]"},
      {"[1e5, 1.5e3, 1.0e20, -7, 99999999999999999999]", "[0,1500,1.0e+20,-7,0]"},
      {R"("é\u00E9\q\/\"\n😀)", R"("\u00e9\u00e9/\"\n\ud83d\ude00")"},
      {"", "null"},
      {"{", "null"},
      {R"({"a" 1})", "null"},
      {"[1:2]", "null"},
      {"[maybe]", "null"},
  };
  for (const auto& [text, written] : cases) EXPECT_EQ(QTXMiniJson::Serialize(QTXMiniJson::Deserialize(text)), written);
}

TEST(QTXMiniJson, BadEscapesAndEndlessNestingAreErrors) {
  // The long run of brackets must end in a ValueError before the nesting exhausts the stack.
  for (const std::string& text : {std::string(R"("\u12)"), std::string(R"("\u12g4")"), std::string(100'000, '[')}) {
    EXPECT_THROW(QTXMiniJson::Deserialize(text), ValueError);
  }
}

// The end of the text reads as nothing, so a document cut anywhere is null as a whole, or a broken escape.
TEST(QTXMiniJson, EveryCutOfADocumentIsNullOrAnError) {
  const std::string document = R"({"a": [1, -2.5, "x\u00e9\"", {"b": null, "c": [true, false]}], "d": {}})";
  ASSERT_EQ(QTXMiniJson::Serialize(QTXMiniJson::Deserialize(document)),
            R"({"a":[1,-2.5,"x\u00e9\"",{"b":null,"c":[true,false]}],"d":{}})");
  const size_t escape = document.find("\\u");
  for (size_t length = 0; length < document.size(); ++length) {
    const std::string_view cut = std::string_view(document).substr(0, length);
    const bool cutsTheEscape = length >= escape + 2 && length < escape + 6;
    try {
      EXPECT_EQ(QTXMiniJson::Serialize(QTXMiniJson::Deserialize(cut)), "null") << cut;
      EXPECT_FALSE(cutsTheEscape) << cut;
    } catch (const ValueError&) {
      EXPECT_TRUE(cutsTheEscape) << cut;
    }
  }
}

TEST(QTXMD5, DigestsTextsAndLittleEndianNumbers) {
  EXPECT_EQ(QTXMD5("a").ToString(), "0cc175b9c0f1b6a831c399e269772661");
  // The length is given explicitly because the literal contains zero bytes, at the first of which
  // a plain C string would end.
  EXPECT_EQ(QTXMD5(1).Hash(), QTXMD5(std::string_view("\1\0\0\0", 4)).Hash());
}

TEST(QTXLog, FiltersByLevelAndAppendsTheError) {
  // The log is shared by the whole process, so the old level is put back at the end for later
  // tests.
  const QTXLog::Level before = QTXLog::Instance().LogLevel();
  QTXLog::Instance().SetLogLevel(QTXLog::Level::ERROR);
  EXPECT_FALSE(QTXLog::IsEanbled(QTXLog::Level::WARNING));

  // Only the first call may log: the message, then the error's text on its own line. A message
  // without an error is dropped even at this level.
  ExpectLoggedError("saving\ndisk full\n");
  const std::runtime_error error("disk full");
  QTXLog::E("saving", &error);
  QTXLog::E("a message alone is not written");
  QTXLog::Instance().SetLogLevel(before);
}

}  // namespace
}  // namespace jorvel
