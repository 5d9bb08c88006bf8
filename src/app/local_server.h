// The stand-in server inside the game's own process, for when no other server is named. It keeps its database in the
// data folder, takes its time and its seed from the engine, and lives as long as the engine does.
#pragma once

#include <atomic>

#include "engine/scene/engine.h"
#include "server/server.h"

namespace jorvel {

// `Engine::Get` starts it and makes it the settings' server; that throws, with one line, when it cannot start.
class LocalServer : public System {
 public:
  LocalServer();
  ~LocalServer() override;

  server::Server& server() { return mServer; }

  void Run(Phase phase) override;

 private:
  server::Options MakeOptions();
  void ShareClock();

  // The engine's wall clock, for the server's threads.
  std::atomic<int64_t> mNow;
  server::Server mServer;
};

}  // namespace jorvel
