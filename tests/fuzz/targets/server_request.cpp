// The stand-in server's requests, from the path and query to the body, as its socket hands them to the service. The
// first byte chooses the method (bits 0-1) and whether the request carries the session of a player who has logged in
// (bit 2); the rest is "PATH[?QUERY]", a line end, and the body. The path is also checked as one of a served file.
//
// The server reads the content baked into the folder that JORVEL_FUZZ_CONTENT names, or else none at all.
#include <cstdlib>

#include "engine/base/files.h"
#include "engine/codec/json.h"
#include "engine/codec/record.h"
#include "server/content.h"
#include "server/server.h"
#include "server/service.h"

#include "fuzz/fuzz_target.h"

namespace {

using namespace jorvel;
using namespace jorvel::server;

constexpr int64_t kNow = 1898831167;

// A server on a data folder of its own, with one player who has logged in.
struct FuzzedServer {
  FuzzedServer() : folder(MakeFolder()), service(OptionsIn(folder)) {
    const Reply login =
        service.Answer({.method = wire::Method::Post, .path = "/api/v1040/login", .body = R"({"Uuid":"fuzz"})"});
    session = ParseJson(login.body).At("SessionID").AsString();
    service.Answer({.method = wire::Method::Put,
                    .path = "/api/v1040/login/ack",
                    .session = session,
                    .body = R"({"Uuid":"fuzz"})"});
  }
  ~FuzzedServer() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  static std::filesystem::path MakeFolder() {
    std::string folder = (std::filesystem::temp_directory_path() / "jorvel-fuzz-XXXXXX").string();
    fuzz::Check(mkdtemp(folder.data()) != nullptr, "a scratch folder can be made");
    return folder;
  }

  static Options OptionsIn(const std::filesystem::path& folder) {
    Options options{.dataFolder = folder / "data", .clock = [] { return kNow; }, .seed = 1};
    if (const char* content = std::getenv("JORVEL_FUZZ_CONTENT"); content && *content) {
      options.contentFolder = content;
      options.computerPlayers = true;
    } else {
      options.contentFolder = folder / "tree";
      std::filesystem::create_directories((options.contentFolder / Content::kFile).parent_path());
      fuzz::Check(!ReplaceFile(options.contentFolder / Content::kFile, ToMessagePack(Content())),
                  "the content can be written");
    }
    return options;
  }

  std::filesystem::path folder;
  Service service;
  std::string session;
};

// Removes the text up to and with the first `separator`, and returns it without.
std::string_view TakeUntil(std::string_view& text, char separator) {
  const std::string_view taken = text.substr(0, text.find(separator));
  text.remove_prefix(std::min(text.size(), taken.size() + 1));
  return taken;
}

std::map<std::string, std::string> QueryOf(std::string_view text) {
  std::map<std::string, std::string> query;
  while (!text.empty()) {
    const std::string_view pair = TakeUntil(text, '&');
    const size_t equals = pair.find('=');
    query.emplace(pair.substr(0, equals), equals == std::string_view::npos ? "" : pair.substr(equals + 1));
  }
  return query;
}

}  // namespace

FUZZ_TARGET(server_request) {
  static FuzzedServer server;
  const uint8_t choice = fuzz::TakeChoice(bytes);
  std::string_view text = AsText(bytes);
  std::string_view target = TakeUntil(text, '\n');
  const std::string_view path = TakeUntil(target, '?');

  // The socket serves files of the baked tree by such a path, when it is safe.
  if (const std::string file(path.substr(std::min<size_t>(1, path.size()))); IsSafeRelativePath(file)) {
    const std::filesystem::path tree = "/tree";
    const std::string inside = (tree / file).lexically_normal().string();
    fuzz::Check(inside.starts_with("/tree/") && inside.find("/../") == std::string::npos,
                "a served file is in the tree");
  }

  constexpr wire::Method kMethods[] = {wire::Method::Get, wire::Method::Post, wire::Method::Put};
  const Reply reply = server.service.Answer({.method = kMethods[choice % 3],
                                             .path = std::string(path),
                                             .query = QueryOf(target),
                                             .session = choice & 4 ? server.session : "",
                                             .body = text,
                                             .origin = "http://127.0.0.1"});
  // Every answer is a record that the game can read.
  ParseJson(reply.body);
}
