// Many players at once against one stand-in server on loopback: each registers, saves and reads back, asks others to
// be friends, sends gifts, and tries to reach the others' data with its own session. Every save is read back at the
// end, and every reply is searched for what only another player wrote.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace jorvel {

struct LoadOptions {
  // Where the server keeps its database for the run.
  std::filesystem::path dataFolder;
  // The baked tree.
  std::filesystem::path contentFolder;
  int clients = 200;
  // Each player plays this many rounds, or until `seconds` have passed, whichever ends first.
  int rounds = 1'000'000;
  double seconds = 60;
  uint32_t seed = 1;
  // Connections that are held open beside the players all the while: idle ones that send nothing, and slow ones that
  // send a request's head a byte a second (see dawdlers.h).
  int idle = 0;
  int slow = 0;
  // So many of the players, the last ones, send a login that the server refuses, as a player's whose connection
  // failed would be lost: each is an error of the run, and takes no further part.
  int refusedLogins = 0;
};

struct LoadReport {
  int64_t requests = 0;
  // No answer, a server error, or a refusal of what should have been allowed.
  int64_t errors = 0;
  // A save that was acknowledged and not read back, or a gift that was sent and never arrived (or arrived twice).
  int64_t lostWrites = 0;
  // Another player's data in a reply, or a request on another player's data that was carried out.
  int64_t leaks = 0;
  double seconds = 0;
  double p50Milliseconds = 0;
  double p99Milliseconds = 0;
  // How often the server closed an idle or slow connection.
  int64_t dawdlersClosed = 0;
  // The first few faults, one line each.
  std::vector<std::string> faults;

  bool Passed() const { return requests > 0 && errors == 0 && lostWrites == 0 && leaks == 0; }
  std::string ToText() const;
  std::string ToJson() const;
};

// Throws std::runtime_error when the server cannot be started.
LoadReport RunLoad(const LoadOptions& options);

}  // namespace jorvel
