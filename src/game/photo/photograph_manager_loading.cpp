// Serving photographs to whoever shows them: requests wait in a queue that makes sure of one photograph's picture at
// a time, drawing it again from its record on a copy of its city when the file is missing or not the one stored.
// Other players' best shots are fetched from the server first and kept apart.

#include <filesystem>

#include "engine/codec/byte_text.h"
#include "engine/codec/record.h"
#include "engine/render/texture.h"
#include "game/core/text/text_extensions.h"
#include "game/native/qtx_native.h"
#include "game/net/api_request.h"
#include "game/photo/photograph_manager.h"
#include "game/photo/photograph_names.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/user_data.h"

#include "engine/async/timeless_wait.h"
namespace jorvel {
namespace {

namespace fs = std::filesystem;
using Folders = PhotographData::Folders;

// Pictures have a folder of their own, while records lie in `Save/Photo`, which is also where old
// pictures are looked for.
const Folders kOwnFolders{.photograph = "Save/PhotoImage", .oldPhotograph = "Save/Photo", .transform = "Save/Photo"};
const Folders kOtherFolders{
    .photograph = "Save/PhotoImage/Other", .oldPhotograph = "Save/Photo/Other", .transform = "Save/Photo/Other"};
// This must stay equal to `kOtherFolders.transform`, because `FetchBestShot` writes the record
// here and the photograph is then given those folders.
constexpr std::string_view kOtherRecordFolder = "Save/Photo/Other";
// The album numbers its own photographs from 0, so -1 cannot be mistaken for one of them.
constexpr int kOtherIndex = -1;

template <class T>
Observable<T> Now(T value) {
  // The value is captured by copy, since the function has returned by the time somebody
  // subscribes.
  return Observable<T>([value](Observer<T> out) {
    out.Next(value);
    out.Complete();
  });
}

template <class T>
Observable<T> Nothing() {
  return Observable<T>([](Observer<T> out) { out.Complete(); });
}

// Another player's best-shot hash names two of our files, so it must be a plain name: letters, digits, "_" and "+",
// with single dots between them.
bool IsSafeHash(std::string_view hash) {
  // For example "a.b" passes, while "", ".a", "a." and "a..b" are refused.
  if (hash.empty() || hash.front() == '.' || hash.back() == '.' || hash.find("..") != std::string_view::npos) {
    return false;
  }
  // Slashes, backslashes and colons fail here, so a name cannot add a folder to the path it is
  // joined to. The ranges are spelled out, so the locale plays no part and bytes above 127 fail as
  // well.
  return std::ranges::all_of(hash, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '+' ||
           c == '.';
  });
}

// Null when the bytes hold no record. Another player's best shot is only a copy of what the server has, so a damaged
// one is fetched again rather than shown as a photograph of nothing.
std::shared_ptr<CityTransformData> WholeRecord(ByteSpan bytes) {
  if (bytes.empty()) return nullptr;
  try {
    return FromLz4MessagePack<std::shared_ptr<CityTransformData>>(bytes);
  } catch (const ValueError&) {
    // Just a `ValueError` becomes null. Anything else passes on to the two callers, which both
    // catch `std::exception` and log it.
    return nullptr;
  }
}

fs::path OtherRecordFile(const std::string& hash) {
  return InDataFolder(kOtherRecordFolder) / (hash + std::string(PhotographData::kRecordExtension));
}

}  // namespace

// ---- Requests

void PhotographManager::Reserve(const std::shared_ptr<PhotographData>& photograph, const Folders& folders, int index,
                                const Subject<LoadAnswer>& answer) {
  // The folders are set before the photograph is queued, because the queue hands `PhotographAsync`
  // none.
  photograph->SetFolders(folders);
  // Entries are matched by the shared object and not by file name. If A and B ask for the same
  // photograph and C for another, the queue holds two entries: the first is drawn once and answers
  // A and B, the second answers C. An asker who comes while the photograph is being drawn still
  // joins its entry.
  auto waiting = std::ranges::find(m_ReserveLoadDict, photograph, &Reservation::first);
  if (waiting == m_ReserveLoadDict.end()) {
    m_ReserveLoadDict.push_back({photograph, {}});
    // `push_back` may move the vector's storage, so the iterator is taken afresh.
    waiting = std::prev(m_ReserveLoadDict.end());
  }
  waiting->second.push_back({index, answer});
}

Observable<PhotographManager::LoadAnswer> PhotographManager::RequestLoad(PhotographType type, int index) {
  // After this `m_Photos` holds both types, so `at` cannot throw.
  SetupIfNeeded();
  const Photographs& list = m_Photos.at(type);
  const auto found = list.find(index);
  if (found == list.end()) {
    Log::Warning("[WARNING] story list {} is out of range. (0-{})", index, static_cast<int>(list.size()) - 1);
    return Nothing<LoadAnswer>();
  }
  // A photograph that is already loaded skips the queue and is answered on subscription.
  if (found->second->State() == Define::Jorvel::LoadState::Finished) return Now<LoadAnswer>({index, found->second});
  Subject<LoadAnswer> answer;
  Reserve(found->second, kOwnFolders, index, answer);
  return answer;
}

Observable<PhotographManager::LoadAnswer> PhotographManager::RequestLoad(int storyId, int photographIndex) {
  SetupIfNeeded();
  const std::string name = StoryPhotographName(storyId, photographIndex);
  // The map is keyed by album index, which says nothing of the story, so the name is what is
  // searched for. The answer carries the caller's `photographIndex`, not the album's key.
  for (const auto& [key, photograph] : m_Photos.at(PhotographType::Story)) {
    if (photograph->FileName != name) continue;
    Subject<LoadAnswer> answer;
    Reserve(photograph, kOwnFolders, photographIndex, answer);
    return answer;
  }
  Log::Warning("[WARNING] {} is not found", name);
  return Nothing<LoadAnswer>();
}

Observable<std::shared_ptr<PhotographData>> PhotographManager::ForceLoad(int storyId, int photographIndex) {
  using Served = std::shared_ptr<PhotographData>;
  SetupIfNeeded();
  const std::string name = StoryPhotographName(storyId, photographIndex);
  std::shared_ptr<PhotographData> photograph;
  for (const auto& [key, entry] : m_Photos.at(PhotographType::Story)) {
    if (entry->FileName == name) photograph = entry;
  }
  if (!photograph) {
    try {
      // Both ways to fail, false for an unknown story and an exception from the disk, end as an
      // empty answer, so the asker is not left waiting.
      if (!CreateStoryPhoto(storyId, photographIndex)) {
        Log::Warning("[WARNING] {} is not found", storyId);
        return Nothing<Served>();
      }
    } catch (const std::exception& error) {
      Log::Warning("Story {}'s photograph record cannot be written: {}", storyId, error.what());
      return Nothing<Served>();
    }
    for (const auto& [key, entry] : m_Photos.at(PhotographType::Story)) {
      if (entry->FileName == name) photograph = std::make_shared<PhotographData>(name, entry->TransformData);
    }
    if (!photograph) return Nothing<Served>();
  }
  Subject<LoadAnswer> answer;
  // Queued on the next frame, as the story player asks before it shows anything.
  Detach([this, photograph, photographIndex, answer]() -> Task<> {
    co_await NextFrame();
    Reserve(photograph, kOwnFolders, photographIndex, answer);
  });
  // The subject is returned before the photograph is queued, so the caller can subscribe first.
  // `Select` drops the index, which the caller passed in anyway.
  return Observable<LoadAnswer>(answer).Select([](const LoadAnswer& served) { return served.second; });
}

Observable<PhotographManager::LoadAnswer> PhotographManager::RequestLoad(const std::string& otherFriendCode,
                                                                         const std::string& photoHash) {
  // The friend code is checked too, since it is compared with file names below.
  if (!IsSafeHash(photoHash) || !IsSafeHash(otherFriendCode)) {
    Log::Warning("A best shot named \"{}\" is refused: it is no plain file name", photoHash);
    return Nothing<LoadAnswer>();
  }
  // The hash must match as well: a player who has chosen a new best shot has a new hash, and the
  // kept photograph is then passed over.
  if (const auto cached = m_OtherPhotos.find(otherFriendCode);
      cached != m_OtherPhotos.end() && cached->second.first && cached->second.second == photoHash) {
    return Now<LoadAnswer>({kOtherIndex, cached->second.first});
  }
  // An entry in this map means that a fetch for that player is under way, so a second one is not
  // started beside it.
  if (m_OtherPhotosAsyncCT.contains(otherFriendCode)) return Nothing<LoadAnswer>();
  const fs::path file = OtherRecordFile(photoHash);
  Subject<LoadAnswer> answer;
  std::error_code error;
  if (fs::exists(file, error)) {
    std::shared_ptr<CityTransformData> record;
    try {
      record = WholeRecord(QTXAssetEncryptDataReader(file).ReadAll());
    } catch (const std::exception& failure) {
      Log::Warning("Another player's best shot cannot be read: {}", failure.what());
    }
    // A file that could not be read or decoded leaves `record` null. It is then deleted and the
    // request goes on to the server, as if the file had never been there.
    if (record) {
      const auto photograph = std::make_shared<PhotographData>(photoHash, record, true);
      m_OtherPhotos[otherFriendCode] = {photograph, photoHash};
      Reserve(photograph, kOtherFolders, kOtherIndex, answer);
      return answer;
    }
    fs::remove(file, error);
  }
  fs::create_directories(file.parent_path(), error);
  // The friend's earlier best shots are of no more use.
  for (const fs::path& old : fs::directory_iterator(file.parent_path(), error)) {
    if (old.extension() == PhotographData::kRecordExtension && StartsWithEx(old.stem().string(), otherFriendCode)) {
      fs::remove(old, error);
    }
  }
  // The entry is made before the task starts, so that later requests see it and the end of the
  // task can erase it.
  const CancellationSource& source = m_OtherPhotosAsyncCT[otherFriendCode];
  StartTask(source.token(), FetchBestShot(otherFriendCode, photoHash, answer));
  return answer;
}

// The strings are taken by value, because the caller's references may be gone when the coroutine
// resumes after the server's answer.
Task<> PhotographManager::FetchBestShot(std::string friendCode, std::string photoHash, Subject<LoadAnswer> answer) {
  try {
    const auto fetched = co_await Jorvel_App_API::ApiRequest::GetUsersBestShot(friendCode);
    // A player who has no best shot answers with an empty one, which is no photograph.
    const std::optional<Bytes> bytes =
        fetched && !fetched->BestShot.empty() ? FromHex(fetched->BestShot) : std::nullopt;
    const std::shared_ptr<CityTransformData> record = bytes ? WholeRecord(*bytes) : nullptr;
    if (record) {
      // The photograph is kept in memory before the file is written. If the disk refuses, the
      // handler below logs it, and the photograph is still found and served.
      m_OtherPhotos[friendCode] = {std::make_shared<PhotographData>(photoHash, record, true), photoHash};
      QTXEncryptDataWriter writer(
          fmt::format("{}/{}{}", kOtherRecordFolder, photoHash, PhotographData::kRecordExtension));
      // The bytes are stored as they were received, so `RequestLoad` can later pass what it reads
      // to the same `WholeRecord`.
      writer.WriteAll(*bytes);
      writer.Close();
    } else {
      Log::Warning("Player {} has no best shot, or it could not be fetched or read", friendCode);
    }
  } catch (const Cancelled&) {
    // Handlers are tried in order, so this one stands first. A cancelled fetch leaves here and
    // skips the answer below.
    throw;
  } catch (const std::exception& error) {
    Log::Warning("Player {}'s best shot could not be kept: {}", friendCode, error.what());
  }
  const auto entry = m_OtherPhotos.find(friendCode);
  // The hash is compared because the map may still hold an earlier best shot. If it holds hash A
  // and the fetch of B failed, the asker gets the end and not A's picture.
  if (entry != m_OtherPhotos.end() && entry->second.second == photoHash && entry->second.first) {
    Reserve(entry->second.first, kOtherFolders, kOtherIndex, answer);
  } else {
    // Nothing came: the asker hears the end, and a later request fetches again.
    answer.OnCompleted();
  }
  if (const auto running = m_OtherPhotosAsyncCT.find(friendCode); running != m_OtherPhotosAsyncCT.end()) {
    // This task runs under the same source, so cancelling it comes last, with no `co_await` after
    // it.
    running->second.Cancel();
    m_OtherPhotosAsyncCT.erase(running);
  }
}

// ---- The queue

Task<> PhotographManager::UpdateQueueAsync(CancellationToken ct) {
  const Ref<Transform> parent = &transform();
  while (true) {
    // The loop has no exit of its own: it ends when the cancelled wait, or the cancelled drawing
    // below, throws.
    co_await WithCancellation(ct, WaitUntilTimeless([this] { return !m_ReserveLoadDict.empty(); }));
    // The shared pointer is copied, which keeps the photograph alive during the drawing. Its entry
    // stays in the queue meanwhile, so that new askers can join it.
    const std::shared_ptr<PhotographData> photograph = m_ReserveLoadDict.front().first;
    try {
      co_await photograph->PhotographAsync(parent, m_MainTextureSize, m_CameraDepthOffset, ct);
    } catch (const Cancelled&) {
      throw;
    } catch (const std::exception& error) {
      // Served all the same, without a new picture, so that the queue goes on.
      Log::Warning("Photograph {} could not be drawn again: {}", photograph->FileName, error.what());
    }
    // The entry is looked up again, since requests made during the drawing may have moved the
    // vector's storage.
    const auto served = std::ranges::find(m_ReserveLoadDict, photograph, &Reservation::first);
    if (served == m_ReserveLoadDict.end()) continue;
    const std::vector<std::pair<int, Subject<LoadAnswer>>> answers = std::move(served->second);
    // The answers are moved out and the entry erased before anyone is told, because a subscriber
    // may ask for another photograph from within `OnNext` and so change the queue.
    m_ReserveLoadDict.erase(served);
    for (const auto& [index, answer] : answers) {
      answer.OnNext({index, photograph});
      answer.OnCompleted();
    }
  }
}

// ---- Textures

void PhotographManager::UnloadPhotoTexture() {
  for (const PhotographType type : {PhotographType::Story, PhotographType::Manual}) UnloadPhotoTexture(type);
}

void PhotographManager::UnloadPhotoTexture(PhotographType type) {
  // Looked up with `find`, as the map is empty before the first `Setup`, and unloading need not
  // read the album.
  const auto list = m_Photos.find(type);
  if (list == m_Photos.end()) return;
  for (const auto& [index, photograph] : list->second) photograph->UnloadMainTexture();
}

void PhotographManager::UnloadOtherUserPhotoTexture() {
  for (const auto& [friendCode, entry] : m_OtherPhotos) {
    // Just the texture goes. The record stays in the map under its hash.
    if (entry.first) entry.first->UnloadMainTexture();
  }
}

}  // namespace jorvel
