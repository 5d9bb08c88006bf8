// jorvel-server: the stand-in game and content server alone, for several players.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <csignal>

#include "engine/base/files.h"
#include "server/server.h"

namespace {

// Returns after SIGINT or SIGTERM, and the server is destroyed on the way out; a failed start
// throws to `main`.
void ServeUntilStopped(jorvel::server::Options options) {
  // Blocked before the server's threads start, so that the signals wait for this one.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  // Threads inherit the mask of the one that makes them. Unblocked, a signal would end the process
  // by default before any destructor ran.
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  jorvel::server::RaiseOpenFileLimit();

  const jorvel::server::Server server(std::move(options));
  fmt::print("listening on {}\n", server.url());
  // Output to a pipe or file is buffered, so without this a program waiting for the address would
  // see nothing while this thread sleeps.
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stops, &signal);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Serves Jorvel's accounts, friends, rankings and downloads.", "jorvel-server");
  jorvel::server::Options options{.contentFolder = jorvel::ShippedContentFolder()};
  app.add_option("--data-dir", options.dataFolder, "Where the database is kept")->type_name("D")->required();
  app.add_option("--port", options.port, "The port (default: a free one)")->type_name("N")->check(CLI::Range(0, 65535));
  app.add_option("--bind", options.address, "The address (default: loopback); any other needs --cert")->type_name("A");
  CLI::Option* certificate =
      app.add_option("--cert", options.certificateFile, "Serve over TLS with this certificate (PEM)")->type_name("F");
  CLI::Option* key = app.add_option("--key", options.keyFile, "The certificate's private key (PEM)")->type_name("F");
  // Either option without the other is refused while parsing.
  certificate->needs(key);
  key->needs(certificate);
  app.add_option("--content", options.contentFolder, "The baked content (default: the build's)")->type_name("D");

  try {
    app.parse(argc, argv);
    ServeUntilStopped(std::move(options));
    return 0;
  } catch (const CLI::Success& help) {
    // A request for help arrives as an exception too, and must be caught before `std::exception`,
    // or it would be reported as an error.
    return app.exit(help);
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}: {}\n", app.get_name(), error.what());
    // Wrong arguments and a server that could not start both end here.
    return 2;
  }
}
