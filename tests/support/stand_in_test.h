// The fixture of tests that speak HTTP to the stand-in server directly, without the game: a server with a clock and
// content of the test's own, and players who call it.
#pragma once

#include <gmock/gmock.h>

#include <atomic>

#include "server/content.h"
#include "server/server.h"
#include "support/test_files.h"

namespace jorvel::server {

struct Answer {
  // 0 when none came.
  int status = 0;
  std::string text;

  Value operator[](std::string_view key) const { return ParseJson(text)[key]; }
  // The ErrorResponse's code; 0 for a success.
  int code() const { return status / 100 == 2 ? 0 : (*this)["Code"].AsInt(); }
  // One member of each record of a list.
  std::vector<Value> Each(std::string_view list, std::string_view member) const;
};

// What the game keeps of the login bonuses that an answer of /login/bonuses showed it, as it tells them at its next
// login: each table's place, heard at the server's time of that answer.
Value::Array HeardLoginBonuses(const Answer& bonuses);

// The target is sent as it stands.
Answer Exchange(const std::string& url, const std::string& method, const std::string& target,
                const std::string& body = "", const std::map<std::string, std::string>& headers = {});

// One device. Paths are those of the endpoints, under the versioned base.
struct Caller {
  std::string url;
  std::string installation;
  std::string session = "";
  std::string friendId = "";
  std::string supportId = "";

  // With the session held, if any, as the game logs in again during a launch.
  Answer Login();
  // As a new launch does, without a session.
  Answer LogInAfresh() {
    session.clear();
    return Login();
  }
  Answer Acknowledge() const;
  Answer Get(const std::string& path) const { return Send("GET", path, ""); }
  Answer Post(const std::string& path, const std::string& body = "{}") const { return Send("POST", path, body); }
  Answer Put(const std::string& path, const std::string& body = "{}") const { return Send("PUT", path, body); }
  Answer Send(const std::string& method, const std::string& path, const std::string& body) const;

  // Each block's body is its tag and then `mark`.
  static std::string Blocks(const std::vector<std::string>& tags, std::string_view mark);
  Answer Backup(const std::vector<std::string>& tags, std::string_view mark) const;
  std::vector<Value> RecoveredBodies() const { return Get("/gamedata/recover").Each("Data", "DataBody"); }
};

class StandInTest : public testing::Test {
 protected:
  // 2030-03-04 00:00:00 UTC.
  static constexpr int64_t kStart = 1898812800;

  StandInTest();

  // Starts the server again, with `mOptions` and with this YAML as its content.
  void Start(const std::string& content = "forbiddenWords: [dragon]");
  // Logged in and acknowledged.
  Caller Join(const std::string& installation);
  static void Befriend(const Caller& one, const Caller& other);
  std::filesystem::path DatabaseFile() const { return mOptions.dataFolder / Server::kDatabaseFile; }
  void WriteFile(const std::filesystem::path& file, std::string_view contents);

  TempDir mFolder;
  std::atomic<int64_t> mNow = kStart;
  Options mOptions;
  std::optional<Server> mServer;
};

}  // namespace jorvel::server
