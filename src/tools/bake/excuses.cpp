/*
 * Compares the keys that have no content with a list of families that excuse them, and reports
 * where the two disagree. ReadFamilies parses the list and expands its patterns into key entries.
 * CheckKeysWithoutContent then judges each family against the baked assets, and afterwards each
 * empty key against the families. It reads the key of each asset, so MatchKeys must have run, or
 * keys with content would count as empty.
 */
#include "tools/bake/excuses.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "keygen/source.h"
#include "tools/bake/placement.h"

namespace jorvel {
namespace {

using Key = const AddressableEntry*;

// `*` stands for any run of characters.
bool Matches(std::string_view pattern, std::string_view name) {
  const size_t star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == name;
  if (!name.starts_with(pattern.substr(0, star))) return false;
  const std::string_view rest = pattern.substr(star + 1);
  // Tries each length for the star's run, from none to the rest of the name. For a*c and abc, the
  // rest "c" fails against "bc" and then matches "c". The end position is included, so that a
  // closing star can match nothing.
  for (size_t from = star; from <= name.size(); ++from) {
    if (Matches(rest, name.substr(from))) return true;
  }
  return false;
}

struct Family {
  std::string place;
  std::string name;
  // False means a drawing family.
  bool unused = false;
  std::vector<Key> keys;
};

std::vector<Family> ReadFamilies(Baking& baking, const std::filesystem::path& file) {
  std::vector<Family> families;
  std::vector<keygen::Statement> statements;
  // A failed read gives no families, so the caller goes on to report every empty key as unexcused.
  if (!baking.Try(file.string(), [&] { statements = keygen::ReadStatements(file); })) return families;

  std::set<std::string> names;
  for (const keygen::Statement& statement : statements) {
    const std::vector<keygen::Words>& clauses = statement.clauses;
    const bool shaped = clauses.size() == 3 && clauses[0].size() == 2 && !clauses[1].empty() && !clauses[2].empty();
    if (!shaped || (clauses[0][0] != "unused" && clauses[0][0] != "drawing")) {
      baking.Report(statement.place, "expected unused|drawing FAMILY: REASON: KEY...");
      continue;
    }
    Family family{statement.place, clauses[0][1], clauses[0][0] == "unused", {}};
    // The second family is reported but still kept, so its keys stay excused and cause no further
    // reports.
    if (!names.insert(family.name).second) baking.Report(family.place, "the family " + family.name + " occurs twice");
    for (const std::string& word : clauses[2]) {
      // Counted for each word, so one mistyped word is reported even when the others of its family
      // match. A key that two words match is listed twice.
      const size_t before = family.keys.size();
      for (const AddressableEntry& key : AddressableKeyHelper::Entries()) {
        if (Matches(word, key.name)) family.keys.push_back(&key);
      }
      if (family.keys.size() == before) baking.Report(family.place, fmt::format("{} names no key", word));
    }
    families.push_back(std::move(family));
  }
  return families;
}

}  // namespace

KeysWithoutContentCheck CheckKeysWithoutContent(Baking& baking, const std::filesystem::path& file) {
  KeysWithoutContentCheck check{.empty = KeysWithoutContent(baking.assets()), .beingDrawn = {}};
  if (file.empty()) return check;

  std::unordered_set<Key> filled;
  for (const BakedAsset& asset : baking.assets()) filled.insert(asset.key);
  const std::unordered_set<Key> empty(check.empty.begin(), check.empty.end());
  // The map points into the families, so they live as long as it.
  const std::vector<Family> families = ReadFamilies(baking, file);
  std::unordered_map<Key, const Family*> excused;
  for (const Family& family : families) {
    std::vector<std::string_view> loaded;
    for (const Key key : family.keys) {
      // Tests for real content, not for absence from the empty list: a key that needs no content
      // may stay in an unused family.
      if (family.unused && filled.contains(key)) loaded.push_back(key->name);
      // The first family to name a key keeps it. Comparing the families lets one family match the
      // same key through two words without a report.
      if (const auto [at, added] = excused.emplace(key, &family); !added && at->second != &family) {
        baking.Report(family.place, fmt::format("{} is also in the family {}", key->name, at->second->name));
      }
    }
    if (!loaded.empty()) {
      baking.Report(family.place, fmt::format("{} of the unused family {} now have content: drop them from it",
                                              fmt::join(loaded, " "), family.name));
    }
    // A key that is not in the empty list counts as done even without an asset, because
    // KeysWithoutContent leaves out keys that need no content.
    const auto drawn = [&](const Key key) { return filled.contains(key) || !empty.contains(key); };
    if (!family.unused && std::ranges::all_of(family.keys, drawn)) {
      baking.Report(family.place,
                    fmt::format("every key of the drawing family {} has content now: drop it", family.name));
    }
  }

  // Gathered by group, so that a group with many empty keys gives one report.
  std::map<std::string_view, std::vector<std::string_view>> unexcused;
  for (const Key key : check.empty) {
    const auto found = excused.find(key);
    if (found == excused.end()) {
      unexcused[key->group].push_back(key->name);
    } else if (!found->second->unused) {
      // Follows check.empty, so this list keeps the order of the key list too.
      check.beingDrawn.push_back(key);
    }
  }
  for (const auto& [group, names] : unexcused) {
    baking.Report(file.string(), fmt::format("the keys {} (group {}) have no content: make it, or say here why no code "
                                             "can load them",
                                             fmt::join(names, " "), group));
  }
  return check;
}

}  // namespace jorvel
