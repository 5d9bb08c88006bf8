/*
 * Builds the paths of catalogs and bundles, and reads and writes the downloaded list. Bundle file
 * names are composed in one place, which the saved paths and the name check both use, so that a
 * name is judged in the form it will have on disk. The list is text with one `name;hash` line for
 * each bundle, and what the formatter writes the parser can read back.
 */
#include "game/assets/catalog/asset_files.h"

#include <fmt/format.h>

#include "engine/base/files.h"
#include "engine/codec/byte_text.h"
#include "game/core/define/jorvel.h"

namespace jorvel::AssetFiles {
namespace {

// Removes the text up to and with the first of `separators`, and returns it without.
std::string_view TakeUntil(std::string_view& text, std::string_view separators) {
  // With no separator the whole text is taken, and the `min` below keeps the removal within it.
  // From "a;b" this takes "a" and leaves "b"; the next call takes "b" and would otherwise remove
  // two characters from one.
  const std::string_view taken = text.substr(0, text.find_first_of(separators));
  text.remove_prefix(std::min(text.size(), taken.size() + 1));
  return taken;
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\v\f") == std::string_view::npos; }

}  // namespace

std::string BundleFileName(std::string_view bundle, std::string_view hash) {
  return fmt::format("{}_{}{}", bundle, hash, DATA_EXTENSION);
}

std::string SavedBundleDir(CatalogType type) {
  return fmt::format("{}{}{}", ADDRESSABLE_DIR, PLATFORM_DIR, type == CatalogType::BuiltIn ? "Local" : "Remote");
}

std::string SavedBundlePath(CatalogType type, std::string_view bundle, std::string_view hash) {
  return SavedBundleDir(type) + '/' + BundleFileName(bundle, hash);
}

std::string ResourceVersionDir(int resourceVersion) {
  // The inner braces take the width from the last argument, so version 1 becomes "000001". A
  // longer number is not cut.
  return fmt::format("{}{}/{:0{}}", PLATFORM_DIR, Define::Jorvel::AppVersionStr, resourceVersion,
                     SERVER_RESOURCE_VERSION_DIGIT);
}

std::string ServedDir(int resourceVersion) {
  // The version folder begins with a slash, so none is written after `AppResource`.
  return fmt::format("{}/AppResource{}", kServedFolder, ResourceVersionDir(resourceVersion));
}

bool IsSafeBundleName(std::string_view bundle) {
  // The file's name, with the hash and extension that it gains, must be one too; and the list, which may begin with
  // a byte-order mark, must not read the name's own as its.
  const std::string longestFile = BundleFileName(bundle, std::string(2 * sizeof(Hash128), '0'));
  // A separator inside the name would end the name field early when the list is read back.
  return IsSafeRelativePath(bundle) && IsSafeRelativePath(longestFile) &&
         bundle.find(DOWNLOADED_SEPRATOR) == std::string_view::npos && WithoutByteOrderMark(bundle) == bundle;
}

// The length is checked too, since shorter text may also be valid hexadecimal.
bool IsBundleHash(std::string_view hash) { return hash.size() == 2 * sizeof(Hash128) && FromHex(hash); }

DownloadedList ParseDownloadedList(std::string_view text) {
  DownloadedList list;
  text = WithoutByteOrderMark(text);
  while (!text.empty()) {
    // A "\r\n" pair yields an empty line between its two characters, which the blank check below
    // drops.
    std::string_view line = TakeUntil(text, "\r\n");
    const std::string_view bundle = TakeUntil(line, {&DOWNLOADED_SEPRATOR, 1});
    // Anything after a second separator is ignored: "a;b;c" gives ("a", "b"). Repeated pairs merge
    // in the set, but one bundle with two hashes keeps both entries.
    const std::string_view hash = TakeUntil(line, {&DOWNLOADED_SEPRATOR, 1});
    if (!IsBlank(bundle) && !IsBlank(hash)) list.emplace(bundle, hash);
  }
  return list;
}

std::string FormatDownloadedList(const DownloadedList& list) {
  std::string text;
  for (const auto& [bundle, hash] : list) text += FormatDownloadedLine(bundle, hash);
  return text;
}

std::string FormatDownloadedLine(std::string_view bundle, std::string_view hash) {
  // The closing line end lets lines be joined or appended with nothing between them.
  return fmt::format("{}{}{}\n", bundle, DOWNLOADED_SEPRATOR, hash);
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

}  // namespace jorvel::AssetFiles
