/*
 * Writes small JSON texts to a temporary config.json, loads them over the default settings, and
 * checks the merged values, the addresses built from them and the wording of errors. Errors are
 * ValueErrors that name the file and, where they can, the place in it.
 */
#include "platform/settings.h"

#include <gmock/gmock.h>

#include <fstream>

#include "engine/base/value.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

Settings Loaded(const std::string& json) {
  const TempDir folder;
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // Load reads it.
  std::ofstream(folder / "config.json") << json;
  Settings settings;
  settings.Load(folder / "config.json");
  return settings;
}

TEST(Settings, AFileReplacesOnlyWhatItNames) {
  const Settings settings = Loaded(R"({"serverUrl": "https://game.test/", "webUrl": "https://web.test", "mute": true,
                                       "keys": {"hashKey": "other"}, "links": {"shareEn": "https://short.test/j"}})");
  EXPECT_TRUE(settings.mute);
  EXPECT_EQ(settings.keys.hashKey, "other");
  // Merging goes inside nested objects: naming hashKey leaves its neighbour saveKey at the
  // default.
  EXPECT_EQ(settings.keys.saveKey, Settings().keys.saveKey);
  // The slash at the end of serverUrl is dropped, so that paths can be added without doubling it.
  EXPECT_EQ(settings.ApiBase(), "https://game.test");
  EXPECT_EQ(settings.ContentBase(), "https://game.test/AppResource");
  // The default shareJp is a relative path and is put after webUrl; shareEn is a full address and
  // comes back as it is.
  EXPECT_EQ(settings.Resolve(settings.links.shareJp), "https://web.test/Web/site/jp.html");
  EXPECT_EQ(settings.Resolve(settings.links.shareEn), "https://short.test/j");
}

TEST(Settings, KnowsAServerOnThisMachine) {
  // An empty address counts as local too, and an IPv6 host is recognised within its brackets.
  for (const char* url : {"", "http://127.0.0.1:8080", "https://localhost/", "http://[::1]:1"}) {
    EXPECT_TRUE(Settings{.serverUrl = url}.HasLocalServer()) << url;
  }
  // The host is compared whole: this one merely begins with 127.0.0.1.
  EXPECT_FALSE(Settings{.serverUrl = "https://127.0.0.1.example.test"}.HasLocalServer());
}

TEST(Settings, AnErrorNamesTheFileTheLineAndTheSetting) {
  // Matched as parts of the message, so a case may leave out the file or the end of the wording.
  // In the second, saveKey stands on the fifth line, and the error names that line rather than the
  // start of `keys`.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"sever": 1})", "config.json, line 1: unknown setting 'sever'"},
      {"{\n  \"mute\": true,\n  \"keys\": {\n    \"hashKey\": \"x\",\n    \"saveKey\": \"short\"}}",
       "config.json, line 5: keys: saveKey: must be 16 bytes long"},
      {R"({"serverUrl": "ftp://x"})", "serverUrl: must start with http"},
      {R"({"mute": "yes"})", "config.json, line 1: mute: "},
  };
  for (const auto& [json, message] : cases) {
    EXPECT_THAT([&] { Loaded(json); }, testing::ThrowsMessage<ValueError>(testing::HasSubstr(message)));
  }
  EXPECT_THROW(Settings().Load("/no/such/config.json"), ValueError);
}

// A mark that is missing shows where it belongs, just after the text before it; a word that cannot be read, where it
// goes wrong.
TEST(Settings, AMalformedFileIsShownWhereItGoesWrong) {
  const std::pair<const char*, const char*> cases[] = {
      {"{\n  \"mute\": true\n  \"language\": \"en\"\n}", "line 2, column 15: something is missing here"},
      {"{\n  \"mute\": true,\n  \"language\" \"en\"\n}", "line 3, column 13: something is missing here"},
      {"{\n  \"mute\": true,\n}\n", "line 2, column 16: something is missing here"},
      {"{\"mute\": true \"la\\\"ng\": 1}", "line 1, column 14: something is missing here"},
      {"{\"mute\": [true, false}", "line 1, column 22: something is missing here"},
      {"{\n  \"mute\": true\n", "line 2, column 15: something is missing here"},
      {"", "line 1, column 1: something is missing here"},
      {"{", "line 1, column 2: something is missing here"},
      {"{\"mute\": true}\n}", "line 2, column 1: not valid"},
      {"{\"mute\": tru}", "line 1, column 13: not valid"},
      {"{\"language\": \"e\tn\"}", "line 1, column 16: not valid"},
      {"{\"language\": \"en}\n", "line 1, column 18: not valid"},
  };
  for (const auto& [json, place] : cases) {
    EXPECT_THAT([&] { Loaded(json); },
                testing::ThrowsMessage<ValueError>(testing::EndsWith(fmt::format("config.json: JSON, {}", place))))
        << json;
  }
}

}  // namespace
}  // namespace jorvel
