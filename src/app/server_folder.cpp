#include "app/server_folder.h"

#include <algorithm>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBuiltIn = "built-in";
constexpr std::string_view kOwnerFile = "server.txt";
constexpr size_t kMaxOwnerBytes = 256;

// The folder's own server, once it has one.
std::string OwnerOf(const fs::path& folder, std::string_view claimant) {
  if (const std::optional<Bytes> named = ReadFile(folder / kOwnerFile, kMaxOwnerBytes)) {
    std::string owner(AsText(*named));
    while (!owner.empty() && std::isspace(static_cast<unsigned char>(owner.back()))) owner.pop_back();
    if (!owner.empty()) return owner;
  }
  // Written before folders named their server: only the built-in one keeps a database beside the save.
  std::error_code error;
  const bool inUse = fs::exists(folder / "Save", error);
  std::string owner(inUse && fs::exists(folder / "Server", error) ? kBuiltIn : claimant);
  fs::create_directories(folder, error);
  if (const std::error_code unwritten = ReplaceFile(folder / kOwnerFile, AsBytes(owner + "\n"))) {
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
