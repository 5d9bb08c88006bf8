#include "app/server_folder.h"

#include <algorithm>
#include <optional>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBuiltIn = "built-in";
constexpr std::string_view kOwnerFile = "server.txt";
constexpr size_t kMaxOwnerBytes = 256;

// What the file holds, when it is whole: one line, ended, that names a folder of a server.
std::optional<std::string> OwnerNamed(std::string_view text) {
  if (!text.ends_with('\n')) return std::nullopt;
  std::string owner(text.substr(0, text.find_last_not_of(" \t\r\n") + 1));
  const bool named = owner == kBuiltIn || owner == ServerFolderName(owner);
  if (owner.empty() || !named) return std::nullopt;
  return owner;
}

// The folder's own server, once it has one. A file that does not name one, cut short or scribbled over, is kept aside
// and decided again as for a folder from before the file, so that the player at the top is not taken for another
// server's and left behind.
std::string OwnerOf(const fs::path& folder, std::string_view claimant) {
  const fs::path file = folder / kOwnerFile;
  if (const std::optional<Bytes> named = ReadFile(file, kMaxOwnerBytes)) {
    if (const std::optional<std::string> owner = OwnerNamed(AsText(*named))) return *owner;
    if (!named->empty()) {
      Log::Warning("{} names no server, and is kept as {}.damaged", file.string(), file.string());
      std::error_code unkept;
      fs::rename(file, fs::path(file) += ".damaged", unkept);
    }
  }
  // Written before folders named their server: only the built-in one keeps a database beside the save.
  std::error_code error;
  const bool inUse = fs::exists(folder / "Save", error);
  std::string owner(inUse && fs::exists(folder / "Server", error) ? kBuiltIn : claimant);
  fs::create_directories(folder, error);
  if (const std::error_code unwritten = ReplaceFile(file, AsBytes(owner + "\n"))) {
    // The game itself says why the folder cannot be used.
    Log::Warning("{} cannot name its server: {}", folder.string(), unwritten.message());
  }
  return owner;
}

}  // namespace

std::string ServerFolderName(std::string_view serverUrl) {
  if (serverUrl.empty()) return std::string(kBuiltIn);
  const size_t scheme = serverUrl.find("://");
  std::string name(serverUrl.substr(scheme == std::string_view::npos ? 0 : scheme + 3));
  while (name.ends_with('/')) name.pop_back();
  std::ranges::replace_if(name, [](unsigned char c) { return !std::isalnum(c) && c != '-'; }, '_');
  return name;
}

fs::path FolderOfServer(const fs::path& folder, std::string_view serverUrl, std::string_view claimant) {
  const std::string server = ServerFolderName(serverUrl);
  fs::path place = folder;
  // Each folder below is that server's own, unless it was used with yet another by hand.
  for (std::string owner = OwnerOf(place, claimant); owner != server; owner = OwnerOf(place, server)) {
    place /= fs::path("servers") / server;
  }
  return place;
}

}  // namespace jorvel
