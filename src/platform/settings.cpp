/*
 * Reads settings from a JSON file and derives folders and base addresses from them. Load parses
 * the text and gives it to Apply, which walks it with a tree of Readers: Section picks a Reader by
 * name, and that Reader checks the value and writes it straight into its target. An error gathers
 * the names that lead to the setting on its way out, and Load turns them into a line number.
 * Settings that the file leaves out keep the values they had.
 */
#include "platform/settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <utility>
#include <vector>

#include "engine/base/files.h"
#include "engine/codec/json.h"

namespace jorvel {
namespace {

using Reader = std::function<void(const Value&)>;

// A setting that is unknown or unfit, with the names that lead to it from the top.
struct SettingError : ValueError {
  SettingError(std::vector<std::string> path, const std::string& message)
      : ValueError(message), path(std::move(path)) {}

  std::vector<std::string> path;
};

// The Reader keeps a reference, so the target must outlive it. Apply builds its Readers and runs
// them in one statement.
Reader Into(std::string& target) {
  return [&target](const Value& value) { target = value.AsString(); };
}

Reader Into(std::filesystem::path& target) {
  return [&target](const Value& value) { target = value.AsString(); };
}

Reader Into(bool& target) {
  return [&target](const Value& value) { target = value.AsBool(); };
}

Reader IntoRange(int& target, int min, int max) {
  return [&target, min, max](const Value& value) {
    // Compared in 64 bits before the value is narrowed, so that 5,000,000,000 is measured against
    // the range as it stands.
    if (value.AsInt64() < min || value.AsInt64() > max) value.Fail(fmt::format("must be from {} to {}", min, max));
    target = value.AsInt();
  };
}

Reader IntoKey(std::string& target, size_t size) {
  return [&target, size](const Value& value) {
    // Counts bytes and not characters: a letter that takes two bytes in UTF-8 counts as two.
    if (value.AsString().size() != size) value.Fail(fmt::format("must be {} bytes long", size));
    target = value.AsString();
  };
}

Reader IntoUrl(std::string& target) {
  return [&target](const Value& value) {
    const std::string& url = value.AsString();
    // Empty is allowed and means unset, which lets ContentBase and WebBase fall back to the
    // server's address. The schemes are matched in lower case only.
    if (!url.empty() && !url.starts_with("http://") && !url.starts_with("https://")) {
      value.Fail("must start with http:// or https://");
    }
    target = url;
  };
}

Reader IntoLanguage(std::string& target) {
  return [&target](const Value& value) {
    const std::string& code = value.AsString();
    if (!code.empty() && code != "en" && code != "ja") value.Fail("must be en or ja");
    target = code;
  };
}

Reader Section(std::map<std::string, Reader> members) {
  return [members = std::move(members)](const Value& section) {
    // Values are written as the walk goes, so when one fails, those read before it stay changed.
    for (const auto& [name, value] : section.AsMap()) {
      const auto member = members.find(name);
      // Thrown outside the `try`, so this level does not add the name a second time; only the
      // enclosing sections put theirs in front.
      if (member == members.end()) throw SettingError({name}, fmt::format("unknown setting '{}'", name));
      try {
        member->second(value);
      } catch (const SettingError& error) {
        // Each enclosing section puts its own name first. A bad saveKey leaves the inner section
        // with the path {saveKey} and the outer one with {keys, saveKey}. This handler must stand
        // before the one for ValueError, the base class, which would reduce the path to the
        // outermost name.
        std::vector<std::string> path = error.path;
        path.insert(path.begin(), name);
        throw SettingError(std::move(path), fmt::format("{}: {}", name, error.what()));
      } catch (const ValueError& error) {
        throw SettingError({name}, fmt::format("{}: {}", name, error.what()));
      }
    }
  };
}

// A nested section is itself a Reader, so its errors pass through the same path building as the
// top level's. The range of photoNameKey admits exactly the numbers of eight digits.
Reader Into(KeySettings& keys) {
  return Section({
      {"saveKey", IntoKey(keys.saveKey, 16)},
      {"saveVector", IntoKey(keys.saveVector, 16)},
      {"textKey", IntoKey(keys.textKey, 32)},
      {"textVector", IntoKey(keys.textVector, 16)},
      {"hashKey", Into(keys.hashKey)},
      {"bundlePassword", Into(keys.bundlePassword)},
      {"bannerSalt", Into(keys.bannerSalt)},
      {"photoNameKey", IntoRange(keys.photoNameKey, 10'000'000, 99'999'999)},
      {"generalPassword", Into(keys.generalPassword)},
  });
}

Reader Into(LinkSettings& links) {
  return Section({
      {"store", Into(links.store)},
      {"otherApps", Into(links.otherApps)},
      {"officialSiteJp", Into(links.officialSiteJp)},
      {"officialSiteEn", Into(links.officialSiteEn)},
      {"socialJp", Into(links.socialJp)},
      {"socialEn", Into(links.socialEn)},
      {"shareJp", Into(links.shareJp)},
      {"shareEn", Into(links.shareEn)},
      {"vipDetailJp", Into(links.vipDetailJp)},
      {"vipDetailEn", Into(links.vipDetailEn)},
      {"vipQuestionsJp", Into(links.vipQuestionsJp)},
      {"vipQuestionsEn", Into(links.vipQuestionsEn)},
  });
}

Reader Into(ServiceSettings& services) {
  return Section({
      {"packageName", Into(services.packageName)},
      {"gameServicesClientId", Into(services.gameServicesClientId)},
      {"gameServicesServerClientId", Into(services.gameServicesServerClientId)},
      {"adsAppId", Into(services.adsAppId)},
      {"attributionKey", Into(services.attributionKey)},
  });
}

// The line on which the text names the setting, each name of the path looked for after the one before it; 0 when the
// text does not spell it plainly.
size_t LineOf(std::string_view text, const std::vector<std::string>& path) {
  size_t at = 0;
  for (const std::string& name : path) {
    const std::string quoted = fmt::format("\"{}\"", name);
    // A quoted name counts only when a colon follows it, which passes over equal text used as a
    // value: in {"language": "mute", "mute": 1} the first "mute" is followed by a comma and is
    // skipped.
    for (at = text.find(quoted, at); at != std::string_view::npos; at = text.find(quoted, at + 1)) {
      const size_t colon = text.find_first_not_of(" \t\r\n", at + quoted.size());
      if (colon != std::string_view::npos && text[colon] == ':') break;
    }
    if (at == std::string_view::npos) return 0;
  }
  return std::ranges::count(text.substr(0, at), '\n') + 1;
}

// Lets the callers add a part that begins with a slash without doubling it.
std::string WithoutClosingSlash(std::string url) {
  while (url.ends_with('/')) url.pop_back();
  return url;
}

std::filesystem::path EnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable gives a null pointer, from which no path may be built; it becomes an empty
  // path instead.
  return value ? value : "";
}

}  // namespace

Settings& Settings::Current() {
  static Settings settings;
  return settings;
}

// The configured folder wins, then XDG_DATA_HOME, then the home folder. A relative XDG_DATA_HOME
// is passed over, as is an empty or unset one, since an empty path is not absolute.
std::filesystem::path Settings::DataFolder() const {
  if (!dataDir.empty()) return std::filesystem::absolute(dataDir);
  const std::filesystem::path dataHome = EnvironmentPath("XDG_DATA_HOME");
  if (dataHome.is_absolute()) return dataHome / "jorvel";
  return std::filesystem::absolute(EnvironmentPath("HOME") / ".local/share/jorvel");
}

bool Settings::HasLocalServer() const {
  // The whole address must match: after the host only a port and a path may follow, so a longer
  // host name that merely begins with localhost is not local. An empty address counts as local
  // too.
  static const std::regex kLoopback(R"(https?://(localhost|127(\.\d+){3}|\[::1\])(:\d+)?(/.*)?)");
  return serverUrl.empty() || std::regex_match(serverUrl, kLoopback);
}

std::filesystem::path Settings::ContentFolder() const {
  return contentDir.empty() ? ShippedContentFolder() : contentDir;
}

std::string Settings::ApiBase() const { return WithoutClosingSlash(serverUrl); }

std::string Settings::ContentBase() const {
  return WithoutClosingSlash(contentUrl.empty() ? serverUrl : contentUrl) + "/AppResource";
}

std::string Settings::WebBase() const { return WithoutClosingSlash(webUrl.empty() ? serverUrl : webUrl); }

std::string Settings::Resolve(std::string_view address) const {
  // Only an address that begins with a slash is joined to the web base; others are returned
  // unchanged.
  return address.starts_with('/') ? WebBase().append(address) : std::string(address);
}

void Settings::Apply(const Value& config) {
  constexpr int kLargestWindow = 16384;
  Section({
      {"dataDir", Into(dataDir)},
      {"contentDir", Into(contentDir)},
      {"serverUrl", IntoUrl(serverUrl)},
      {"contentUrl", IntoUrl(contentUrl)},
      {"webUrl", IntoUrl(webUrl)},
      {"caFile", Into(caFile)},
      {"language", IntoLanguage(language)},
      {"windowWidth", IntoRange(windowWidth, 0, kLargestWindow)},
      {"windowHeight", IntoRange(windowHeight, 0, kLargestWindow)},
      {"mute", Into(mute)},
      {"inputScript", Into(inputScript)},
      {"tintRepaints", Into(tintRepaints)},
      {"logWork", Into(logWork)},
      {"logDetail", Into(logDetail)},
      {"keys", Into(keys)},
      {"links", Into(links)},
      {"services", Into(services)},
  })(config);
}

void Settings::Load(const std::filesystem::path& file) {
  std::error_code readError;
  const std::optional<Bytes> text = ReadFile(file, kDefaultMaxFileSize, &readError);
  if (!text) throw ValueError(fmt::format("{}: {}", file.string(), readError.message()));
  try {
    Apply(ParseJson(AsText(*text)));
  } catch (const SettingError& error) {
    const size_t line = LineOf(AsText(*text), error.path);
    // Without a line to point at, the message still names the setting, since Section has put the
    // path into its text.
    if (line == 0) throw ValueError(fmt::format("{}: {}", file.string(), error.what()));
    throw ValueError(fmt::format("{}, line {}: {}", file.string(), line, error.what()));
  } catch (const ValueError& error) {
    throw ValueError(fmt::format("{}: {}", file.string(), error.what()));
  }
}

// The global object stays in place and only its contents are swapped, so references from Current()
// remain valid. Nested scopes must end in reverse order, or an outer one's settings are restored
// too early.
ScopedSettings::ScopedSettings(Settings settings)
    : mPrevious(std::exchange(Settings::Current(), std::move(settings))) {}

ScopedSettings::~ScopedSettings() { Settings::Current() = std::move(mPrevious); }

}  // namespace jorvel
