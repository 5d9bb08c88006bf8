// The queue in the save, and its way to the server.
#include <unordered_set>

#include "engine/base/enum_names.h"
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

}  // namespace

void ActiionLogSaves::Stack(Define::ActionLog::KIND kind, Value record, bool certain) {
  Queue& queue = certain ? mActionLogCertaintySendList : mActionLogList;
  if (!certain && queue.size() >= MAX_STACK_COUNT) queue.erase(queue.begin());
  queue.push_back(std::make_shared<ActiionLogSave>(ActiionLogSave{kind, std::move(record)}));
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
    request.Logs.push_back({FlagName(entry->kind), ActionLogManager::ToJson(entry->log)});

  // Whatever an earlier, failed post carried and is still queued is in this batch too.
  if (post(request, [] { Live().RemovePosted(); })) mReqList.swap(mCacheList);
  mCacheList.clear();
}

void ActiionLogSaves::RemovePosted() {
  const std::unordered_set posted(mReqList.begin(), mReqList.end());
  const auto wasPosted = [&](const auto& entry) { return posted.contains(entry); };
  std::erase_if(mActionLogList, wasPosted);
  std::erase_if(mActionLogCertaintySendList, wasPosted);
  mReqList.clear();
  UserData::Instance().SaveActionLogs();
}

}  // namespace jorvel::Data::User
