// Everything that differs between installations: folders, the server, the window, keys and outside addresses.
// The defaults give a working game; a `--config` file and then the command line replace them before the game starts.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace jorvel {

class Value;

// A file can only be read with the keys it was written with, so the game and the baker must be given the same ones.
struct KeySettings {
  // AES-128 of saves, photo records and stage files; 16 bytes each.
  std::string saveKey = "q7wm2xk9vd4hz1pn";
  std::string saveVector = "m3ke8vq0zt5wr6yj";
  // AES-256 of files and request bodies that are stored as Base64 text; 32 and 16 bytes.
  std::string textKey = "7c1e94b0d35fa2867e0c4d19b5a3f628";
  std::string textVector = "vomkertpaqlunsid";
  // HMAC-MD5 of the catalog and of photos.
  std::string hashKey = "h4Tq9zLm";
  // The bundle cipher derives its keys from this and each bundle's salt.
  std::string bundlePassword = "WpkdRnae";
  // Appended to a banner's name before it is hashed into its file name on the content server.
  std::string bannerSalt = "b8Xr2nVe";
  // Its eight digits scramble the names of photo files.
  int photoNameKey = 48151937;
  std::string generalPassword = "LmoTsyvc";
};

// Pages outside the game. Pass each through Settings::Resolve: one that starts with '/' lies on the web host.
struct LinkSettings {
  std::string store = "/Web/site/store.html";
  std::string otherApps = "/Web/site/apps.html";
  std::string officialSiteJp = "/Web/site/jp.html";
  std::string officialSiteEn = "/Web/site/en.html";
  std::string socialJp = "/Web/site/news_jp.html";
  std::string socialEn = "/Web/site/news_en.html";
  std::string shareJp = "/Web/site/jp.html";
  std::string shareEn = "/Web/site/en.html";
  std::string vipDetailJp = "/Web/vip/jp.html";
  std::string vipDetailEn = "/Web/vip/en.html";
  std::string vipQuestionsJp = "/Web/vip/qa_jp.html";
  std::string vipQuestionsEn = "/Web/vip/qa_en.html";
};

// How the game names itself to the game, advertising and attribution services.
struct ServiceSettings {
  std::string packageName = "org.jorvel.game";
  std::string gameServicesClientId = "100000001040";
  std::string gameServicesServerClientId = "jorvel-web-client";
  std::string adsAppId = "jorvel-ads";
  std::string attributionKey = "jorvel-attribution";
};

struct Settings {
  // Empty means the user's data folder; see DataFolder().
  std::filesystem::path dataDir;
  // The baked content. Empty means the one that goes with the program; see ContentFolder().
  std::filesystem::path contentDir;
  // Scheme and host. Empty until the stand-in server has started, unless another server was named.
  std::string serverUrl;
  // Hosts of their own for bundles and for web pages. Empty means the game server.
  std::string contentUrl;
  std::string webUrl;
  // Certificates to trust in place of the system's.
  std::filesystem::path caFile;
  // "en" or "ja". Empty follows the locale.
  std::string language;
  // Zero fits the display.
  int windowWidth = 0;
  int windowHeight = 0;
  bool mute = false;
  // A file of input that `jorvel` plays into itself, for benchmarks in a real window (app/input_script.h). Empty for
  // players.
  std::filesystem::path inputScript;
  // Lays a translucent colour over each part of the window as it is repainted, to see what a frame repaints.
  bool tintRepaints = false;
  // Logs, each second in which the game does not rest, what keeps it awake; the terminal prints it as with `logDetail`.
  bool logWork = false;
  // Prints the log's details on the terminal too, and not only what a player can act on. The game's log file,
  // Logs/jorvel.log in the data folder, has them either way.
  bool logDetail = false;

  KeySettings keys;
  LinkSettings links;
  ServiceSettings services;

  // The settings in force. Change them only while no game is running.
  static Settings& Current();

  // `dataDir`, or "jorvel" in the XDG data folder.
  std::filesystem::path DataFolder() const;
  // `contentDir`, or "content" beside the folder of the running program.
  std::filesystem::path ContentFolder() const;

  // Whether the game server runs on this machine, and so needs no network.
  bool HasLocalServer() const;

  // None of the three ends in a slash; the content base ends in "/AppResource".
  std::string ApiBase() const;
  std::string ContentBase() const;
  std::string WebBase() const;
  // Puts the web base before an address that starts with '/'.
  std::string Resolve(std::string_view address) const;

  // Replaces the members that the map names. Throws ValueError on an unknown name or an unfit value.
  void Apply(const Value& config);
  // Applies a JSON file. Throws ValueError with one line that names the file and what is wrong in it.
  void Load(const std::filesystem::path& file);
};

// Puts other settings in force for its lifetime.
class ScopedSettings {
 public:
  explicit ScopedSettings(Settings settings = Settings::Current());
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;
  ~ScopedSettings();

  Settings* operator->() const { return &Settings::Current(); }

 private:
  Settings mPrevious;
};

}  // namespace jorvel
