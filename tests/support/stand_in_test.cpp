/*
 * Plays the game's part towards a real server over HTTP, with no game running. `StandInTest`
 * writes the content, starts the server on it and hands out callers through `Join`. Every request
 * of a `Caller` passes through `Send`, which adds the versioned base and the session header, and
 * then through `Exchange`, which makes a new connection each time. A caller has to log in before
 * its session and ids mean anything to the other calls.
 */
#include "support/stand_in_test.h"

#include <httplib.h>

#include "engine/base/files.h"
#include "tools/bake/yaml.h"
#include "wire/backup_records.h"
#include "wire/endpoints.h"

namespace jorvel::server {

Value::Array HeardLoginBonuses(const Answer& bonuses) {
  Value::Array heard;
  // Indexing an `Answer` parses its text and returns a new value, so the result is held here for
  // as long as the loop walks it.
  const Value tables = bonuses["LoginBonus"];
  for (const Value& table : tables.AsArray()) {
    heard.push_back(Value::Map{{"GroupID", table["GroupID"]},
                               {"ValidAt", table["ValidAt"]},
                               {"GrantedIdx", table["GrantedIdx"]},
                               {"HeardAt", bonuses["ServerTime"]}});
  }
  return heard;
}

std::vector<Value> Answer::Each(std::string_view list, std::string_view member) const {
  // Parsed once for the whole list, where `operator[]` would parse the text again at each use.
  const Value reply = ParseJson(text);
  std::vector<Value> members;
  for (const Value& record : reply.At(list).AsArray()) members.push_back(record[member]);
  return members;
}

Answer Exchange(const std::string& url, const std::string& method, const std::string& target, const std::string& body,
                const std::map<std::string, std::string>& headers) {
  httplib::Client client(url);
  // Keeps the client from escaping the target, so a test can send one that is already escaped or
  // malformed.
  client.set_url_encode(false);
  client.set_tcp_nodelay(true);
  httplib::Request request;
  request.method = method;
  request.path = target;
  request.body = body;
  request.headers = {headers.begin(), headers.end()};
  const httplib::Result result = client.send(request);
  // A failed connection gives the default answer, whose status 0 no HTTP reply has.
  return result ? Answer{result->status, result->body} : Answer();
}

Answer Caller::Send(const std::string& method, const std::string& path, const std::string& body) const {
  // "/login" goes out as "/api/v1040/login". The session header is sent even when the session is
  // empty.
  return Exchange(url, method, "/api/v1040" + path, body, {{std::string(wire::kSessionHeader), session}});
}

Answer Caller::Login() {
  const Answer answer = Post("/login", WriteJson(Value::Map{{"Uuid", installation}}));
  // A refused login leaves the session and ids as they were.
  if (answer.code() == 0) {
    session = answer["SessionID"].AsString();
    friendId = answer["FriendID"].AsString();
    supportId = answer["SupportID"].AsString();
  }
  return answer;
}

Answer Caller::Acknowledge() const { return Put("/login/ack", WriteJson(Value::Map{{"Uuid", installation}})); }

std::string Caller::Blocks(const std::vector<std::string>& tags, std::string_view mark) {
  std::vector<Jorvel_App_API::GameData> blocks;
  // The tag "deck" with the mark "-2" gives the body "deck-2", so a test can tell from a body
  // which backup it came from.
  for (const std::string& tag : tags) blocks.push_back({tag, tag + std::string(mark)});
  return ToJson(blocks);
}

Answer Caller::Backup(const std::vector<std::string>& tags, std::string_view mark) const {
  return Put("/gamedata/backup", R"({"Data":)" + Blocks(tags, mark) + "}");
}

StandInTest::StandInTest()
    : mOptions{
          .dataFolder = mFolder / "data", .contentFolder = mFolder / "tree", .clock = [this] { return mNow.load(); }} {
  Start();
}

void StandInTest::Start(const std::string& content) {
  // The old server goes first, before its content is replaced and a new one opens the same data
  // folder. That folder is not emptied here, so what was stored in it outlives the restart.
  mServer.reset();
  WriteFile(mFolder / "content.yaml", content);
  Content parsed;
  parsed.Add(ReadYamlFile(mFolder / "content.yaml"));
  WriteFile(mOptions.contentFolder / Content::kFile, AsText(ToMessagePack(parsed)));
  mServer.emplace(mOptions);
}

Caller StandInTest::Join(const std::string& installation) {
  Caller caller{mServer->url(), installation};
  EXPECT_EQ(caller.Login().code(), 0);
  EXPECT_EQ(caller.Acknowledge().code(), 0);
  return caller;
}

void StandInTest::Befriend(const Caller& one, const Caller& other) {
  // Each path names the other player by friend id, so both must have logged in before.
  EXPECT_EQ(one.Post("/friend-requests/from-me/" + other.friendId + "/send").status, 201);
  EXPECT_EQ(other.Put("/friend-requests/to-me/" + one.friendId + "/accept").code(), 0);
}

void StandInTest::WriteFile(const std::filesystem::path& file, std::string_view contents) {
  std::filesystem::create_directories(file.parent_path());
  EXPECT_FALSE(ReplaceFile(file, AsBytes(contents)));
}

}  // namespace jorvel::server
