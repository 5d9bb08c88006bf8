// Bringing the bundles of some labels into the data folder: a few requests at a time, in up to five passes.

#include "engine/async/wait.h"
#include "engine/async/workers.h"
#include "engine/base/log.h"
#include "engine/http/http.h"
#include "engine/scene/time.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/bundles/asset_bundle_info.h"
#include "game/assets/bundles/asset_store.h"
#include "game/assets/bundles/game_links.h"

namespace jorvel {
namespace {

constexpr int STORE_DOWNLOAD_RETRY_COUNT = 5;
constexpr int addSecondNextDL = 60;
constexpr float connectErrorSecond = 5;
constexpr int kWriteAttempts = 5;
// Only the checked whole counts as 1.
constexpr float kAlmostDone = 0.999f;

bool TryWriting(const std::function<void()>& write) {
  for (int attempt = 1; attempt <= kWriteAttempts; ++attempt) {
    try {
      write();
      return true;
    } catch (const std::system_error& error) {
      if (attempt == kWriteAttempts) Log::Warning("A download could not be written: {}", error.what());
    }
  }
  return false;
}

}  // namespace

// One run. Its requests keep it alive.
class BundleDownload : public std::enable_shared_from_this<BundleDownload> {
 public:
  BundleDownload(AddressablePseudo& assets, AddressablePseudo::Labels labels, DownloadObserver observer)
      : mAssets(assets), mLabels(std::move(labels)), mObserver(std::move(observer)) {}

  static Task<> Run(std::shared_ptr<BundleDownload> run) {
    std::optional<DownloadError> failure;
    try {
      co_await WithCancellation(AssetGameLinks::GameLifetime(), run->waitComplete());
    } catch (const DownloadError& error) {
      failure = error;
    } catch (const Cancelled&) {
      if (Engine::Current().shuttingDown()) co_return;
      failure.emplace("writeDownList", "TaskCancel");
    }
    run->End(failure);
  }

 private:
  using BundleRef = AddressablePseudo::BundleRef;
  // What came of a fetched bundle's file and its line.
  enum class Saved { Listed, Unlisted, Refused };

  std::vector<BundleRef> Missing() const {
    return mAssets.MissingBundles(mLabels, AddressablePseudo::LostFiles::Count);
  }

  Task<> waitComplete() {
    if (!mLabels.empty() && !mAssets.HasExternalCatalog() && !mAssets.NeedsNoDownload()) {
      throw DownloadError("FileDownloadException", "NoCatalog");
    }
    std::vector<BundleRef> missing = Missing();
    if (missing.empty()) co_return;
    PROGRESS_OFFSET = kAlmostDone / static_cast<float>(missing.size());

    for (int pass = 0; pass < STORE_DOWNLOAD_RETRY_COUNT; ++pass) {
      co_await downloadBundle(std::move(missing));
      mAssets.m_PrevExternalCatalog = nullptr;
      missing = Missing();
      if (missing.empty()) co_return AssetStore::MarkUpkeepDue();
      mAssets.timeoutSecond += addSecondNextDL;
    }
    throw DownloadError("FileDownloadException", "LimitOverOfRetry");
  }

  // One pass.
  Task<> downloadBundle(std::vector<BundleRef> bundles) {
    for (const BundleRef& bundle : bundles) {
      co_await WaitForRequests(std::max<int>(mAssets.DownloadThreadCount, 1) - 1);
      if (!AddressablePseudo::IsNetworkReachable()) co_await WaitForNetwork();
      if (IsInUse(bundle)) {
        // Its load has checked the file, so at most its line is missing.
        curProgress += PROGRESS_OFFSET;
        writeQueue.emplace(bundle.name, bundle.manifest->Hash);
      } else {
        Detach(download(shared_from_this(), bundle), nullptr);
      }
    }
    co_await WaitForRequests(0);
  }

  // Until at most so many are open. What has come meanwhile is listed frame by frame.
  Task<> WaitForRequests(int stillOpen) {
    while (true) {
      writeDownList();
      if (mWriteFailed) throw DownloadError("FileException", "fileWriteError");
      if (mOpenRequests <= stillOpen) co_return;
      co_await NextFrame();
    }
  }

  Task<> WaitForNetwork() {
    co_await WaitForRequests(0);
    for (float left = connectErrorSecond; !AddressablePseudo::IsNetworkReachable(); left -= Time::deltaTime()) {
      if (left <= 0) throw DownloadError("ConnectionException", "NotReachableError");
      co_await NextFrame();
    }
  }

  bool IsInUse(const BundleRef& bundle) const {
    const auto record = mAssets.m_CacheData.find(bundle.name);
    return record != mAssets.m_CacheData.end() && record->second->IsOpen() &&
           record->second->Hash() == bundle.manifest->Hash &&
           AssetStore::FileLength(LocalFile(bundle)) == bundle.manifest->FileSize;
  }

  static std::filesystem::path LocalFile(const BundleRef& bundle) {
    return AssetStore::SavedBundle(bundle.type, bundle.name, bundle.manifest->Hash);
  }

  // A request that fails says nothing: its bundle is still missing after the pass.
  Task<> download(std::shared_ptr<BundleDownload> self, BundleRef bundle) {
    ++mOpenRequests;
    ++mAssets.downloadingCount;
    const auto advance = [self, reached = std::make_shared<float>()](int64_t received, int64_t total) {
      const float share = total > 0 ? kAlmostDone * static_cast<float>(received) / static_cast<float>(total) : 0;
      if (share > *reached) self->Advance(share - std::exchange(*reached, share));
    };
    HttpResponse response =
        co_await Http::Fetch({.url = domain + AssetFiles::BundleFileName(bundle.name, bundle.manifest->Hash),
                              .timeout = static_cast<double>(mAssets.timeoutSecond),
                              .maxResponseSize = static_cast<size_t>(bundle.manifest->FileSize)},
                             advance);

    if (response.IsSuccess() && std::ssize(response.body) == bundle.manifest->FileSize) {
      if (co_await success(bundle, std::move(response.body))) advance(1, 1);
    } else {
      Log::Warning("The bundle '{}' did not come whole: status {} {}", bundle.name, response.status, response.error);
    }
    --mOpenRequests;
    --mAssets.downloadingCount;
    BecomeIdle();
  }

  // The file and then its line, in one job that runs to its end however the download ends meanwhile, so that the disk
  // holds no file that the list does not name, which a later download would fetch again.
  Task<bool> success(BundleRef bundle, Bytes body) {
    if (mEnded) co_return false;
    const Saved saved = co_await RunOnWorker([file = LocalFile(bundle), body = std::move(body),
                                              line = AssetFiles::DownloadedList{{bundle.name, bundle.manifest->Hash}},
                                              listFile = AssetStore::DownloadedListFile()] {
      if (!TryWriting([&] { AssetStore::Write(file, body); })) return Saved::Refused;
      return TryWriting([&] { AssetStore::AppendDownloadedList(line, listFile); }) ? Saved::Listed : Saved::Unlisted;
    });
    if (saved != Saved::Refused) mAssets.ClearDownloadSize();
    mWriteFailed |= saved == Saved::Refused;
    mListFailed |= saved == Saved::Unlisted;
    co_return saved == Saved::Listed;
  }

  // The lines of bundles in use whose files were there before.
  void writeDownList() {
    if (mListFailed) throw DownloadError("FileException", "writeDownloadList");
    if (writeQueue.empty()) return;
    mAssets.ClearDownloadSize();
    if (!TryWriting([this] { AssetStore::AppendDownloadedList(writeQueue); })) {
      throw DownloadError("FileException", "writeDownloadList");
    }
    writeQueue.clear();
  }

  void Advance(float shareOfBundle) {
    curProgress += PROGRESS_OFFSET * shareOfBundle;
    Report(std::min(curProgress, kAlmostDone));
  }

  void Report(float progress) const {
    if (!mEnded) Guarded(mObserver.progress.owner(), [&] { mObserver.progress(progress); });
  }

  // From the first finished request on, so that a long download holds up nothing else.
  void BecomeIdle() const {
    if (mAssets.m_State == AddressablePseudo::State::Downloading) mAssets.m_State = AddressablePseudo::State::Idle;
  }

  void End(const std::optional<DownloadError>& failure) {
    BecomeIdle();
    mAssets.ClearDownloadSize();
    if (!failure) {
      AssetGameLinks::MarkDownloadComplete();
      Report(1);
    }
    mEnded = true;
    failure ? mObserver.failed(*failure) : mObserver.completed();
  }

  AddressablePseudo& mAssets;
  const AddressablePseudo::Labels mLabels;
  const DownloadObserver mObserver;
  const std::string domain = mAssets.GetDomainURL() + '/';
  // Bundles in use, whose files were there, and are not yet listed.
  AssetFiles::DownloadedList writeQueue;
  // The share of one bundle.
  float PROGRESS_OFFSET = 0;
  float curProgress = 0;
  int mOpenRequests = 0;
  bool mWriteFailed = false;
  bool mListFailed = false;
  bool mEnded = false;
};

DownloadObservable AddressablePseudo::DownloadDependenciesAsObservable(Labels labels) {
  if (std::exchange(m_State, State::Downloading) == State::Downloading) {
    return DownloadObservable(
        [](const DownloadObserver& observer) { observer.failed(DownloadError("[AAP] download is execute.")); });
  }
  return DownloadObservable([this, labels = std::move(labels)](DownloadObserver observer) {
    Detach(BundleDownload::Run(std::make_shared<BundleDownload>(*this, labels, std::move(observer))), nullptr);
  });
}

}  // namespace jorvel
