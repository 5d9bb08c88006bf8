// The stand-in server inside the game's own process, for when no other server is named. It keeps its database in the
// data folder, takes its time and its seed from the engine, and lives as long as the engine does.
#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <optional>

#include "engine/async/completion.h"
#include "engine/scene/engine.h"
#include "server/server.h"

namespace jorvel {

class LocalServer : public System {
 public:
  // Begins the server on a thread of its own, so that what it waits for as it starts (the disk, as a first launch makes
  // its database) passes while the game opens its window. The `LocalServer` asked for next takes it.
  class Early : public System {
   public:
    Early();

   private:
    friend class LocalServer;

    std::shared_ptr<std::atomic<int64_t>> mNow;
    std::future<std::unique_ptr<server::Server>> mStarting;
  };

  // `Engine::Get` takes the server that `Early` began, waiting until it is ready, or starts one; either way it is the
  // settings' server from then on. That throws, with one line, when it cannot start; but when nothing can be written
  // where its database lies, the game plays offline, and the title tells the player.
  LocalServer();
  ~LocalServer() override;

  // Whether the server started. Only then is there a `server`.
  bool serves() const { return mServer != nullptr; }
  server::Server& server() { return *mServer; }

  void Run(Phase phase) override;

 private:
  void ShareClock();
  void ForgetWhatIsMarked();

  // The engine's wall clock, for the server's threads.
  std::shared_ptr<std::atomic<int64_t>> mNow;
  std::unique_ptr<server::Server> mServer;
  // The write of the preferences that hold the title's marks of what the server's start made anew; none once the
  // server has forgotten it.
  std::optional<Completion<bool>> mMarksWritten;
};

}  // namespace jorvel
