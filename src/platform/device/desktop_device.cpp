/*
 * Answers the game's questions from Linux and SDL, on top of LocalDevice. The constructor reads
 * the locale and the system's name once into info, while status and network are asked afresh on
 * each call. Network, clipboard and addresses also go through LocalDevice, which keeps its own
 * record or supplies the answer when the desktop has none.
 */
#include "platform/device/desktop_device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <malloc.h>
#include <net/if.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "engine/base/log.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

// For memory that SDL allocated and expects back through SDL_free. The deleter is a type without
// state, so a plain pointer is enough to construct one.
template <class T>
using SdlOwned = std::unique_ptr<T, decltype([](T* memory) { SDL_free(memory); })>;

// The program that SDL hands an address to, in a process that it does not wait for: without it nothing opens, and
// nothing says so.
constexpr std::string_view kBrowserOpener = "xdg-open";

bool IsOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  for (std::string_view rest = path ? path : ""; !rest.empty();) {
    // The last folder has no colon after it, so both the end and the step past it are held to what
    // remains. "/usr/bin::/bin" yields /usr/bin, an empty entry that is skipped, and /bin.
    const size_t end = std::min(rest.find(':'), rest.size());
    const std::string folder(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!folder.empty() && access((folder + "/" + std::string(program)).c_str(), X_OK) == 0) return true;
  }
  return false;
}

void ReadLocale(DeviceInfo& info) {
  const SdlOwned<SDL_Locale> preferred(SDL_GetPreferredLocales());
  // The locales "C" and "POSIX" name no language.
  if (!preferred || !preferred->language || !SDL_islower(preferred->language[0])) return;
  info.language = preferred->language;
  // A language without a country keeps the default one, except Japanese: "de" alone leaves US,
  // "ja" alone gives JP.
  if (preferred->country) {
    info.country = preferred->country;
  } else if (info.language == "ja") {
    info.country = "JP";
  }
}

float ResidentMegabytes() {
  long totalPages = 0;
  long residentPages = 0;
  // The file counts in pages, total size first, which is read just to get past it. 2560 resident
  // pages of 4096 bytes are 10 megabytes; if the file cannot be read, the answer is 0.
  std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
  return static_cast<float>(residentPages * sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

bool HasNetworkInterface() {
  ifaddrs* interfaces = nullptr;
  // When it cannot be told, let the request find out.
  if (getifaddrs(&interfaces) != 0) return true;
  bool found = false;
  for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    // An interface can be listed without an address, so the pointer is tested before its family is
    // read.
    const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
    const bool connected = (entry->ifa_flags & IFF_RUNNING) && !(entry->ifa_flags & IFF_LOOPBACK);
    // The loop runs to the end instead of returning at a match, because the list still has to be
    // freed.
    found |= connected && (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(interfaces);
  return found;
}

// SDL's clipboard belongs to its video subsystem, so without that the clipboard stays within
// LocalDevice.
bool HasWindowSystem() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

DesktopDevice::DesktopDevice() {
  ReadLocale(info);
  // If uname fails, the defaults of DeviceInfo stay.
  if (utsname system; uname(&system) == 0) {
    info.model = fmt::format("{} {}", system.sysname, system.machine);
    info.osVersion = system.release;
  }
}

DeviceStatus DesktopDevice::Status() const {
  // SDL leaves -1 when it cannot tell the charge, as on a machine without a battery, and that
  // counts as full. 42 percent becomes 0.42.
  int percent = -1;
  SDL_GetPowerInfo(nullptr, &percent);
  timespec uptime{};
  // This clock also counts the time the machine was suspended. 12 s and 345,678,901 ns make 12345
  // ms.
  clock_gettime(CLOCK_BOOTTIME, &uptime);
  return {.battery = percent < 0 ? 1 : static_cast<float>(percent) / 100,
          .usedMegabytes = ResidentMegabytes(),
          .uptimeMilliseconds = uptime.tv_sec * 1000 + uptime.tv_nsec / 1'000'000};
}

Reachability DesktopDevice::Network() const {
  const bool reachable = Settings::Current().HasLocalServer() || HasNetworkInterface();
  return reachable ? LocalDevice::Network() : Reachability::NotReachable;
}

std::string DesktopDevice::Clipboard() const {
  if (!HasWindowSystem()) return LocalDevice::Clipboard();
  const SdlOwned<char> text(SDL_GetClipboardText());
  // A std::string must not be built from a null pointer; otherwise the text is copied before SDL's
  // memory is freed.
  return text ? text.get() : "";
}

void DesktopDevice::SetClipboard(const std::string& text) {
  // The local copy is made in either case, so a failure of the system's clipboard costs no more
  // than a warning.
  LocalDevice::SetClipboard(text);
  if (HasWindowSystem() && SDL_SetClipboardText(text.c_str()) != 0) Log::Warning("Cannot copy: {}", SDL_GetError());
}

bool DesktopDevice::OpenUrl(const std::string& url) {
  // LocalDevice checks the address and notes it; one that it refuses never gets to SDL. The note
  // stays even if the browser then cannot be opened.
  if (!LocalDevice::OpenUrl(url)) return false;
  if (!IsOnPath(kBrowserOpener)) {
    Log::Warning("Cannot open the browser: there is no {}", kBrowserOpener);
    return false;
  }
  // SDL hands the address to xdg-open as one argument, without a shell.
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Warning("Cannot open the browser: {}", SDL_GetError());
  return false;
}

// Zero asks glibc to keep no spare room at the top of the heap.
void DesktopDevice::ReleaseMemory() { malloc_trim(0); }

}  // namespace jorvel
