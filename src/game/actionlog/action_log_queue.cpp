// The queue in the save, and its way to the server.
#include <fmt/ranges.h>

#include <sstream>
#include <unordered_set>

#include "engine/base/enum_names.h"
#include "engine/codec/byte_text.h"
#include "engine/codec/crypto.h"
#include "engine/scene/preferences.h"
#include "game/actionlog/action_log_manager.h"
#include "game/native/qtx_native.h"
#include "game/net/api_request.h"
#include "game/net/login_steps.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "wire/account_records.h"

namespace jorvel::Data::User {
namespace {

using Jorvel_App_API::PostActionLogRequest;

// An `ActiionLogSaves::Post`: muted, and without the connecting panel.
bool PostToServer(const PostActionLogRequest& request, std::function<void()> accepted) {
  return ApiRequest::PostActionLog(request, [accepted](const auto&) { accepted(); }, {}, true, false);
}

// A file from a later version may hold a kind that has no name here.
std::string FlagName(Define::ActionLog::KIND kind) {
  const std::string_view name = EnumName(kind);
  return name.empty() ? std::to_string(static_cast<int>(kind)) : std::string(name);
}

// For what happens on an answer: a load or a restore may have replaced the record that asked.
ActiionLogSaves& Live() { return *UserData::Instance().mActionLogSaves; }

// The ids of the records that the server has accepted from this device, newest last, apart by spaces. They are kept
// outside the save, which a restore replaces, and cover many times what one backup's queue can hold.
constexpr std::string_view kPostedKey = "ACTION_LOG_POSTED";
constexpr size_t kPostedKept = 500;
constexpr size_t kIdBytes = 16;

std::vector<std::string> PostedIds() {
  std::vector<std::string> ids;
  std::istringstream words(Preferences::GetString(kPostedKey));
  for (std::string id; words >> id;) ids.push_back(std::move(id));
  return ids;
}

void RememberPosted(const ActiionLogSaves::Queue& batch) {
  std::vector<std::string> ids = PostedIds();
  for (const auto& entry : batch) {
    if (!entry->id.empty()) ids.push_back(entry->id);
  }
  if (ids.size() > kPostedKept) ids.erase(ids.begin(), ids.end() - kPostedKept);
  Preferences::SetString(kPostedKey, fmt::format("{}", fmt::join(ids, " ")));
  Preferences::Flush();
}

// An entry is the same record as another when it is that entry, or when both carry the same id.
struct Entries {
  explicit Entries(const ActiionLogSaves::Queue& queue) {
    for (const auto& entry : queue) {
      objects.insert(entry.get());
      if (!entry->id.empty()) ids.insert(entry->id);
    }
  }
  bool Holds(const ActiionLogSaves::ActiionLogSave& entry) const {
    return objects.contains(&entry) || (!entry.id.empty() && ids.contains(entry.id));
  }

  std::unordered_set<const ActiionLogSaves::ActiionLogSave*> objects;
  std::unordered_set<std::string> ids;
};

}  // namespace

void ActiionLogSaves::Stack(Define::ActionLog::KIND kind, Value record, bool certain) {
  Queue& queue = certain ? mActionLogCertaintySendList : mActionLogList;
  if (!certain && queue.size() >= MAX_STACK_COUNT) queue.erase(queue.begin());
  queue.push_back(
      std::make_shared<ActiionLogSave>(ActiionLogSave{kind, std::move(record), ToHex(SecureRandomBytes(kIdBytes))}));
}

void ActiionLogSaves::TakeUnpostedFrom(const ActiionLogSaves& replaced) {
  const std::vector<std::string> posted = PostedIds();
  const std::unordered_set<std::string_view> postedIds(posted.begin(), posted.end());
  for (auto [queue, theirs] : {std::pair{&mActionLogList, &replaced.mActionLogList},
                               std::pair{&mActionLogCertaintySendList, &replaced.mActionLogCertaintySendList}}) {
    std::erase_if(*queue, [&](const auto& entry) { return postedIds.contains(entry->id); });
    const Entries held(*queue);
    std::ranges::copy_if(*theirs, std::back_inserter(*queue), [&](const auto& entry) { return !held.Holds(*entry); });
  }
  if (mActionLogList.size() > MAX_STACK_COUNT) {
    mActionLogList.erase(mActionLogList.begin(), mActionLogList.end() - MAX_STACK_COUNT);
  }
}

void ActiionLogSaves::Send() { Send(PostToServer); }

void ActiionLogSaves::Send(const Post& post) {
  const Player& player = *UserData::Instance().mPlayer;
  const bool registered = player.OtherFlag.IsOn(Define::OtherFlag::Id::FirstLogined) && !player.Uuid.empty();
  const bool empty = mActionLogList.empty() && mActionLogCertaintySendList.empty();
  if (!registered || empty || !QTXNative::IsInternetReachable()) return;

  if (ActionLogManager::Instance().NeedLoginRequest) {
    Jorvel_App_API::LogInAfterTransfer([post] { Live().PostBatch(post); });
  } else {
    PostBatch(post);
  }
}

void ActiionLogSaves::PostBatch(const Post& post) {
  // Checked here, not in `Send`: a post that waited for a login comes here later.
  if (ActionLogManager::PostsAreHeld()) return;
  mCacheList = mActionLogCertaintySendList;
  mCacheList.insert(mCacheList.end(), mActionLogList.begin(), mActionLogList.end());

  PostActionLogRequest request{.UUID = UserData::Instance().mPlayer->Uuid};
  for (const auto& entry : mCacheList)
    request.Logs.push_back({FlagName(entry->kind), ActionLogManager::ToJson(entry->log),
                            entry->id.empty() ? NullableString() : entry->id});

  // Whatever an earlier, failed post carried and is still queued is in this batch too. The answer removes the batch
  // by its entries and ids, from whichever record is live by then.
  if (post(request, [batch = mCacheList] { Live().RemovePosted(batch); })) mReqList.swap(mCacheList);
  mCacheList.clear();
}

void ActiionLogSaves::RemovePosted(const Queue& batch) {
  const Entries posted(batch);
  const auto wasPosted = [&](const auto& entry) { return posted.Holds(*entry); };
  std::erase_if(mActionLogList, wasPosted);
  std::erase_if(mActionLogCertaintySendList, wasPosted);
  mReqList.clear();
  RememberPosted(batch);
  UserData::Instance().SaveActionLogs();
}

}  // namespace jorvel::Data::User
