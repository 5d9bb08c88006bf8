// A small package and a content server of the test's own, both real files, the second behind a real HTTP server.
#pragma once

#include <mutex>

#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/res_manager.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"
#include "support/test_files.h"

namespace jorvel {

// A bundle that holds one text, whose address is the bundle's name.
struct TestBundle {
  std::string name;
  std::string text = "first";
  std::vector<std::string> dependencies = {};
  std::string label = "dl_city1";
};

class AssetSystemTest : public EngineTest {
 protected:
  using Path = std::filesystem::path;
  // Changes the answer to a request whose target contains a text.
  using Tampering = std::function<void(ServerReply&)>;

  struct DownloadResult {
    std::vector<float> progress;
    // "completed", or the error's code and detail.
    std::string end;
  };

  // The package has "kit/base" and "title", which needs it. The server has "ui", "ui_common" and "sub/city" for the
  // first download, and "ar" apart.
  AssetSystemTest();

  static AddressablePseudo& assets() { return AddressablePseudo::Instance(); }
  static ResManager& res() { return ResManager::Instance(); }

  // Writes the bundles and their catalog, after `edit` has had it.
  static void Publish(CatalogType where, const std::vector<TestBundle>& bundles,
                      const std::function<void(Types::AddressCatalog&)>& edit = {});
  // For the next so many matching requests.
  void Tamper(std::string target, int times, Tampering change);
  int RequestsFor(std::string_view target) const;

  // As a new process that has logged in, its catalogs read ahead.
  void Start();
  DownloadResult Download(AddressablePseudo::Labels labels);
  DownloadResult DownloadFirst() { return Download(assets().FirstDownloadLabels()); }
  int64_t FirstDownloadSize() { return Finish(assets().GetDownloadSizeAsync(assets().FirstDownloadLabels())); }
  // "null" when the load fails.
  std::string LoadText(const std::string& address, CachePriority priority = CachePriority::Scene);

  // Where the current version of a bundle belongs in the data folder.
  static Path SavedFile(const std::string& bundle, CatalogType type = CatalogType::External);
  static bool IsDownloadComplete();

  std::vector<TestBundle> mServed{{"ui", "first", {"kit/base"}},
                                  {"ui_common"},
                                  {"sub/city", "first", {"ui", "ui_common"}},
                                  {"ar", "first", {}, "dl_ar"}};
  TempDir mTree;

 private:
  ServerReply Answer(const ServerRequest& request);

  std::mutex mLock;
  std::map<std::string, std::pair<int, Tampering>> mTamperings;
  LoopbackServer mServer;
};

}  // namespace jorvel
