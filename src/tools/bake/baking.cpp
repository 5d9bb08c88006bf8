/*
 * Finds the source files and gathers what the converters make of them. List turns a folder into
 * sorted names, and ForEachFile hands each file to a worker inside Try, which turns an exception
 * into an entry of mProblems. The workers' calls to Add, AddLooseFile and Report take turns at
 * mMutex.
 */
#include "tools/bake/baking.h"

#include <fmt/format.h>

#include "engine/base/files.h"
#include "tools/bake/support/parallel.h"

namespace jorvel {

namespace fs = std::filesystem;

std::string SourceFile::ReadText() const {
  const std::optional<Bytes> bytes = ReadFile(path);
  if (!bytes) throw ValueError(fmt::format("{}: cannot be read", path.string()));
  return std::string(AsText(*bytes));
}

std::vector<SourceFile> Baking::List(std::string_view folder, std::string_view extension) const {
  const fs::path root = mSources / folder;
  std::vector<SourceFile> files;
  if (!fs::is_directory(root)) return files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string& path = entry.path().native();
    if (!path.ends_with(extension) || !entry.is_regular_file() || path[path.rfind('/') + 1] == '.') continue;
    // With the root content/ui and the extension .prefab, content/ui/kit/Dialog.prefab has 28
    // characters: `start` is 11, and the 28 - 11 - 7 = 10 characters from there are kit/Dialog.
    const size_t start = root.native().size() + 1;
    files.push_back({entry.path(), path.substr(start, path.size() - start - extension.size())});
  }
  // Directory iteration has no set order.
  std::ranges::sort(files, {}, &SourceFile::name);
  return files;
}

void Baking::ForEachFile(std::string_view folder, std::string_view extension,
                         const std::function<void(const SourceFile&)>& convert) {
  const std::vector<SourceFile> files = List(folder, extension);
  ParallelFor(files.size(), [&](size_t i) { Try(files[i].path.native(), [&] { convert(files[i]); }); });
}

// Workers append in the order in which they get here, so an asset's index says nothing about the
// order of the files.
void Baking::Add(std::string_view kind, std::string name, Value stored, std::string source) {
  const std::scoped_lock lock(mMutex);
  mAssets.push_back(
      {.kind = std::string(kind), .name = std::move(name), .stored = std::move(stored), .source = std::move(source)});
}

void Baking::AddLooseFile(std::string pathInTree, Bytes contents) {
  const std::scoped_lock lock(mMutex);
  mLooseFiles[std::move(pathInTree)] = std::move(contents);
}

void Baking::Report(std::string_view source, std::string_view message) {
  // Joining an empty path adds a closing slash, so that a folder content2 is not taken for one
  // inside content.
  const bool located = source.empty() || message.starts_with((mSources / "").native());
  const std::scoped_lock lock(mMutex);
  mProblems.insert(located ? std::string(message) : fmt::format("{}: {}", source, message));
}

bool Baking::Try(std::string_view source, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::exception& error) {
    Report(source, error.what());
    return false;
  }
}

}  // namespace jorvel
