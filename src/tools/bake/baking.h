// One bake in progress: where converters find their sources, and leave their assets and complaints.
// Converters run side by side, so everything that they use here is safe to call from any thread.
#pragma once

#include <mutex>
#include <set>

#include "game/assets/keys/addressable_keys.h"
#include "tools/bake/support/bake_cache.h"

namespace jorvel {

struct SourceFile {
  std::filesystem::path path;
  // The path under the converter's folder, without the extension: "kit/Dialog".
  std::string name;

  // The last step of the name.
  std::string baseName() const { return path.stem(); }
  std::string ReadText() const;
};

struct BakedAsset {
  std::string kind;
  // What other assets call it. When its last step names a key of a fitting kind, the asset is that key's content.
  std::string name;
  Value stored;
  // The file, for messages.
  std::string source;

  // The rest is filled in after the converters have run.
  const AddressableEntry* key = nullptr;
  // What it asked for while loading, as indices into the bake's assets.
  std::set<size_t> needs;
  AddressableLabelEnum label{};
  std::string bundle;
};

class Baking {
 public:
  Baking(std::filesystem::path sources, std::filesystem::path cacheFolder)
      : mSources(std::move(sources)), mCache(std::move(cacheFolder)) {}

  const BakeCache& cache() const { return mCache; }

  // The files with that extension anywhere under a folder of the sources, in order of name.
  std::vector<SourceFile> List(std::string_view folder, std::string_view extension) const;
  // Converts those files in parallel. What `convert` throws is reported, and the other files go on.
  void ForEachFile(std::string_view folder, std::string_view extension,
                   const std::function<void(const SourceFile&)>& convert);

  void Add(std::string_view kind, std::string name, Value stored, std::string source);
  // A file that goes into the baked tree as it is, outside any bundle.
  void AddLooseFile(std::string pathInTree, Bytes contents);

  // The message gets `source` before it, unless it starts with a file of its own. Repeats count once.
  void Report(std::string_view source, std::string_view message);
  // Reports what `step` throws, and tells whether it ran to its end.
  bool Try(std::string_view source, const std::function<void()>& step);

  // For after the converters have run.
  std::vector<BakedAsset>& assets() { return mAssets; }
  const std::map<std::string, Bytes>& looseFiles() const { return mLooseFiles; }
  const std::set<std::string>& problems() const { return mProblems; }

 private:
  std::filesystem::path mSources;
  BakeCache mCache;
  std::mutex mMutex;
  std::vector<BakedAsset> mAssets;
  std::map<std::string, Bytes> mLooseFiles;
  std::set<std::string> mProblems;
};

}  // namespace jorvel
