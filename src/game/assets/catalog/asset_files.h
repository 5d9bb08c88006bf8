// The names and formats of the asset system's files: in the data folder, in the package, and on the content server.
//
// The baked tree, Settings::ContentFolder(), holds the last two:
//   package/aa/Google/                         catalog.bytes and the built-in bundles
//   served/AppResource/Google/1040/000001/     catalog.hash, catalog.bytes and the bundles to download
// A content server answers a request with the file at the same path under served/.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "game/assets/catalog/address_catalog.h"

namespace jorvel::AssetFiles {

inline constexpr std::string_view kPackageFolder = "package";
inline constexpr std::string_view kServedFolder = "served";

inline constexpr std::string_view ADDRESSABLE_DIR = "aa";
inline constexpr std::string_view PLATFORM_DIR = "/Google/";
inline constexpr std::string_view CATALOG_DATA_FILENAME = "catalog.bytes";
inline constexpr std::string_view CATALOG_HASH_FILENAME = "catalog.hash";
inline constexpr std::string_view LOCAL_HASH_FILENAME = "local.hash";
inline constexpr std::string_view DOWNLOADED_FILENAME = "downloaded.scsv";
inline constexpr std::string_view RESOURCE_VERIFIED_FILENAME = "resv.tmp";
inline constexpr std::string_view RESOURCE_CLEANUP_FILENAME = "resc.tmp";
inline constexpr std::string_view DATA_EXTENSION = ".bundle";
inline constexpr char DOWNLOADED_SEPRATOR = ';';
inline constexpr int SERVER_RESOURCE_VERSION_DIGIT = 6;
inline constexpr int MIN_SERVER_RESOURCE_VERSION = 1;

// In the package.
inline constexpr std::string_view kPackagedBundleDir = "aa/Google";
inline constexpr std::string_view LOCAL_CATALOG_DATA_PATH = "aa/Google/catalog.bytes";

// In the data folder.
inline constexpr std::string_view SAVED_LOCAL_HASH_PATH = "aa/local.hash";
inline constexpr std::string_view SAVED_CATALOG_DATA_PATH = "aa/catalog.bytes";
inline constexpr std::string_view SAVED_CATALOG_HASH_PATH = "aa/catalog.hash";
inline constexpr std::string_view DOWNLOADED_LIST_PATH = "aa/downloaded.scsv";
inline constexpr std::string_view RESOURCE_VERIFIED_PATH = "aa/resv.tmp";
inline constexpr std::string_view RESOURCE_CLEANUP_PATH = "aa/resc.tmp";

// "NAME_HASH.bundle".
std::string BundleFileName(std::string_view bundle, std::string_view hash);
// "aa/Google/Local" or "aa/Google/Remote", in the data folder.
std::string SavedBundleDir(CatalogType type);
std::string SavedBundlePath(CatalogType type, std::string_view bundle, std::string_view hash);
// "/Google/1040/000001": what follows the content server's base address.
std::string ResourceVersionDir(int resourceVersion);
// The same folder in the baked tree.
std::string ServedDir(int resourceVersion = MIN_SERVER_RESOURCE_VERSION);

// Whether a name or hash from a catalog may become part of a path, and of a line of the downloaded list.
bool IsSafeBundleName(std::string_view bundle);
bool IsBundleHash(std::string_view hash);

// The bundles whose files were written whole, as (name, hash).
using DownloadedList = std::set<std::pair<std::string, std::string>>;

// Lines that name no bundle are left out.
DownloadedList ParseDownloadedList(std::string_view text);
std::string FormatDownloadedList(const DownloadedList& list);
// With its line end.
std::string FormatDownloadedLine(std::string_view bundle, std::string_view hash);

// The token of a digest file.
std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace jorvel::AssetFiles
