#include "app/application.h"

#include <fmt/format.h>
#include <malloc.h>

#include "app/local_server.h"
#include "engine/async/workers.h"
#include "engine/base/files.h"
#include "engine/http/http.h"
#include "engine/text/glyph_pages.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/state_navigator.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

void PrepareDataFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Tells a folder that cannot be made, or in which no file can be (read-only, or not a folder), before the game
  // shows anything. The probe is empty and goes at once, so it is not flushed: waiting for the disk would tell no more.
  const std::filesystem::path probe = folder / ".writable";
  if (!error) error = AppendFile(probe, {});
  if (error) throw std::runtime_error(fmt::format("cannot write to {}: {}", folder.string(), error.message()));
  std::filesystem::remove(probe, error);
}

}  // namespace

Application::Application(EngineOptions options) {
  // The engine's workers, the downloads and the software renderer's threads would each get an allocator arena of their
  // own, which keep what they once held; two are plenty for a game whose allocations are nearly all on the main thread.
  mallopt(M_ARENA_MAX, 2);
  // A large block is mapped for itself and given back when it is freed. Otherwise, once such a block has been freed,
  // the allocator serves blocks of up to its size from the arenas, where a texture's storage made on a worker keeps
  // megabytes that the arena cannot give back; pictures and bitmaps that large are made once per screen, not per frame.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
  const std::filesystem::path folder = Settings::Current().DataFolder();
  PrepareDataFolder(folder);
  mLock.emplace(folder);
  options.preferencesFile = folder / "preferences.json";
  mEngine = std::make_unique<Engine>(std::move(options));
  Http::SetCaFile(Settings::Current().caFile);
  if (Settings::Current().serverUrl.empty()) Engine::Get<LocalServer::Early>();
}

Application::~Application() { mEngine->NotifyQuit(); }

void Application::StartGame() {
  // The first texts come a few frames in, with the first screen.
  ClearGlyphPageAhead();
  // Wanted once the first scene has started.
  AddressablePseudo::Instance().ReadCatalogsAhead();
  if (Engine::Find<LocalServer::Early>()) Engine::Get<LocalServer>();
  RuntimeInitializer::OpenFirstScene(kMainScene);
}

}  // namespace jorvel
