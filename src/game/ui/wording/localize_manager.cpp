/*
 * Loads the wording tables and the sprite list for the current language and answers lookups by
 * key. Each load gets a fresh object, and the pointer in the shared state says which load is
 * current, so late arrivals from an earlier one are recognised and ignored. A lookup with nothing
 * loaded starts a load itself and finds nothing until the data is there. Sprites take a second
 * step: the list turns a key into an atlas and a file, and the sprite found there is cached.
 */
#include "game/ui/wording/localize_manager.h"

#include "engine/base/enum_names.h"
#include "engine/base/log.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/text_system.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/assets/res_manager.h"

namespace jorvel::LocalizeManager {
namespace {

using Key = AddressableKeyEnum;

// One load of the tables. What arrives late for an earlier load goes into that one, and disturbs nothing.
struct WordingTables {
  // A group is null until its table has arrived, and if that failed.
  std::map<std::string, std::shared_ptr<WordingData>, std::less<>> groups;
  // Tables still to arrive. One that failed counts as arrived too, so a single failure doesn't
  // hold up the rest.
  size_t outstanding = 0;
};

// The wrapper exists from the moment of the request, so its address can identify the load while
// data is still null.
struct SpriteList {
  std::shared_ptr<WordingSpriteData> data;
};

struct State {
  std::shared_ptr<WordingTables> mWordingData;
  std::shared_ptr<SpriteList> mWordingSpriteData;
  std::map<std::string, std::shared_ptr<Sprite>> cacheSprites;
  bool isLoaded = false;
  bool isLoadedSprite = false;
  bool mDownloaded = false;
};

State& state() { return GameStatic<State>(); }

std::vector<Key> BuiltInTables(LANGUAGE language) {
  return AddressableKeyHelper::GetSameGroup(language == LANGUAGE::ENGLISH ? Key::WordingEN_COMMON
                                                                          : Key::WordingJP_COMMON);
}

std::vector<Key> DownloadedTables(LANGUAGE language) {
  return AddressableKeyHelper::GetSameGroup(language == LANGUAGE::ENGLISH ? Key::WordingEN_PLAYERICON
                                                                          : Key::WordingJP_PLAYERICON);
}

// An address that ends in "_COMMON" gives "COMMON". This takes what follows the last underscore,
// while GroupOfKey takes what precedes the first, so the two meet only for group names without an
// underscore.
std::string GroupOfTable(Key table) {
  const std::string_view name = AddressableKeyHelper::GetAddress(table);
  return std::string(name.substr(name.rfind('_') + 1));
}

// "COMMON_LIMIT_DAY" gives "COMMON"; a key without an underscore is its own group.
std::string_view GroupOfKey(std::string_view key) { return key.substr(0, key.find('_')); }

void LoadWordingData(LANGUAGE language, Callback<> done = {}) {
  std::vector<Key> keys = BuiltInTables(language);
  if (state().mDownloaded) std::ranges::copy(DownloadedTables(language), std::back_inserter(keys));

  // Counted before the first request, since a cached table arrives inside its own.
  const auto tables = state().mWordingData = std::make_shared<WordingTables>();
  tables->outstanding = keys.size();
  for (const Key key : keys) {
    const auto arrived = [tables, key, done](std::shared_ptr<WordingData> table) {
      tables->groups[GroupOfTable(key)] = std::move(table);
      // Goes on only for the last table of the current load. After a clear or a newer load the
      // pointers differ, and nothing is announced.
      if (--tables->outstanding > 0 || tables != state().mWordingData) return;
      // Comes before the refresh, so that IsLoaded is already true for LoadWording's tables when
      // the texts are renewed.
      done();
      TextSystem::Get().SetWordingLookup(GetWording);
      TextSystem::Get().RefreshWordings();
    };
    ResManager::Instance().AddressableLoadAsset<WordingData>(key, arrived, CachePriority::Wording);
  }
}

void LoadWordingSpriteData(LANGUAGE language, Callback<> done = {}) {
  const auto list = state().mWordingSpriteData = std::make_shared<SpriteList>();
  const auto arrived = [list, done](std::shared_ptr<WordingSpriteData> data) {
    list->data = std::move(data);
    if (list == state().mWordingSpriteData) done();
  };
  const Key key = language == LANGUAGE::ENGLISH ? Key::WordingSpriteEN_SPRITE : Key::WordingSpriteJP_SPRITE;
  ResManager::Instance().AddressableLoadAsset<WordingSpriteData>(key, arrived, CachePriority::Scene);
}

// The tables returned may still be empty, since a load that starts here usually finishes later.
// Such a load passes no callback, so it doesn't set isLoaded.
const WordingTables& mWordingDict() {
  if (!state().mWordingData) LoadWordingData(Language());
  return *state().mWordingData;
}

const WordingSpriteData* mWordingSprite() {
  if (!state().mWordingSpriteData) LoadWordingSpriteData(Language());
  return state().mWordingSpriteData->data.get();
}

// The pointer leads into the loaded table and is good only while that table lives; copy the text
// before anything can clear or reload the tables.
const std::string* FindWording(std::string_view key) {
  const auto& groups = mWordingDict().groups;
  const auto group = groups.find(GroupOfKey(key));
  if (group == groups.end() || !group->second) return nullptr;
  const auto entry = group->second->mDict.find(key);
  return entry == group->second->mDict.end() ? nullptr : &entry->second;
}

// A mistake in the code or the content, as against a table that is not there yet.
bool IsMistake(std::string_view missingKey) {
  const WordingTables& tables = mWordingDict();
  // While tables are outstanding, a missing key proves nothing yet.
  if (missingKey.empty() || tables.outstanding > 0) return false;
  const std::string_view group = GroupOfKey(missingKey);
  // The group is also present, with a null table, when its load failed. A missing key then counts
  // as a mistake only once AddressablePseudo is initialised.
  if (tables.groups.contains(group)) return AddressablePseudo::Instance().IsInitialised();
  // The group wasn't requested at all. That is fine for one of the downloaded tables, which are
  // left out until the flag is set, but any other group name is a mistake.
  return std::ranges::count(DownloadedTables(Language()), group, GroupOfTable) == 0;
}

}  // namespace

void SetDownlodedFlag(bool downloaded) { state().mDownloaded = downloaded; }

void LoadWording() {
  // Reset before the requests, because cached data can arrive inside them and set the flags to
  // true at once.
  state().isLoaded = state().isLoadedSprite = false;
  LoadWordingData(Language(), [] { state().isLoaded = true; });
  LoadWordingSpriteData(Language(), [] { state().isLoadedSprite = true; });
}

bool IsLoaded() { return state().isLoaded && state().isLoadedSprite; }

// Loads under way aren't cancelled; they find that they are no longer current and stay without
// effect. The next lookup starts a new load.
void ClearWordingDict() {
  state().mWordingData = nullptr;
  state().mWordingSpriteData = nullptr;
  ClearSpriteCache();
}

void ReloadWordingDict() {
  ClearWordingDict();
  LoadWording();
}

std::string GetWording(std::string_view key) {
  if (const std::string* text = FindWording(key)) return *text;
  if (Engine::Current().deterministic() && IsMistake(key)) Log::Error("There is no wording '{}'", key);
  return "";
}

bool HasWording(std::string_view key) { return FindWording(key) != nullptr; }

std::optional<WordingSpriteInfo> GetWordingSpriteInfo(std::string_view key) {
  const WordingSpriteData* list = mWordingSprite();
  if (!list) return std::nullopt;
  const auto entry = list->mDict.find(key);
  return entry == list->mDict.end() ? std::nullopt : std::optional(entry->second);
}

void GetWordingSprite(std::string_view key, SpriteCallback callback) {
  GetWordingSprite(GetWordingSpriteInfo(key), std::move(callback));
}

void GetWordingSprite(const std::optional<WordingSpriteInfo>& info, SpriteCallback callback) {
  info ? GetSprite(*info, Language(), std::move(callback)) : callback(nullptr);
}

void GetSprite(const WordingSpriteInfo& info, LANGUAGE language, SpriteCallback callback) {
  GetSprite(info.mAtlas, info.mFile, language, std::move(callback));
}

// An atlas given as "Title" is looked up as "TitleAtlas"; if there is no such entry, the callback
// gets null.
void GetSprite(std::string_view atlas, const std::string& file, LANGUAGE language, SpriteCallback callback) {
  const std::string atlasName = fmt::format("{}Atlas", atlas);
  const auto entries = AddressableKeyHelper::Entries();
  const auto entry = std::ranges::find(entries, atlasName, &AddressableEntry::name);
  if (entry == entries.end()) return callback(nullptr);

  // The language is part of the key, so that a sprite cached in one language isn't handed out in
  // another.
  const std::string cacheKey = fmt::format("{}_{}_{}", atlasName, file, EnumName(language));
  // On a hit the callback runs before this function returns, so callers must have everything it
  // needs ready beforehand.
  if (state().cacheSprites.contains(cacheKey)) return callback(state().cacheSprites.at(cacheKey));

  const auto arrived = [cacheKey, file, callback](const std::shared_ptr<SpriteAtlas>& loaded) {
    const std::shared_ptr<Sprite> sprite = loaded ? loaded->GetSprite(file) : nullptr;
    // Misses aren't cached, so a sprite that couldn't be found is looked for again at the next
    // call.
    if (sprite) state().cacheSprites[cacheKey] = sprite;
    callback(sprite);
  };
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(entry->key, arrived, CachePriority::Scene);
}

void ClearSpriteCache() { state().cacheSprites.clear(); }

}  // namespace jorvel::LocalizeManager
