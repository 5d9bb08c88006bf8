// Fetching mail and sending gifts.
//
// The server sends a mail until it is acknowledged. So that none is lost or granted twice, whatever fails and whenever
// the game is closed, the order is: the mails onto the disk, then their ids into the preferences, and only then the
// acknowledgement. A mail whose id is remembered is not stored again.

#include "engine/scene/preferences.h"
#include "game/core/time/date_time_util.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/game_main.h"
#include "game/save/files/save_writer.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/social/answer_of.h"
#include "game/social/mail/mail_data_manager.h"
#include "platform/game_services/achievements.h"

namespace jorvel {
namespace {

constexpr std::string_view kUnacknowledgedKey = "MAIL_UNACKNOWLEDGED";

struct MailIds {
  std::vector<std::string> ids;

  static void Describe(MapFields<MailIds>& f) { f("ids", &MailIds::ids); }
};

bool Holds(const auto& mails, const std::string& id) {
  return std::ranges::any_of(mails, [&](const auto& mail) { return mail->MailID == id; });
}

}  // namespace

void MailDataManager::RecallUnacknowledged() {
  if (!Preferences::HasKey(kUnacknowledgedKey)) return;
  try {
    const MailIds kept = FromJson<MailIds>(Preferences::GetString(kUnacknowledgedKey));
    mUnacknowledged = {kept.ids.begin(), kept.ids.end()};
    mRemembered = mUnacknowledged;
  } catch (const ValueError& error) {
    Log::Warning("The list of unacknowledged mails is damaged: {}", error.what());
  }
}

Completion<bool> MailDataManager::RememberUnacknowledged(const std::set<std::string>& ids) {
  if (ids.empty()) {
    Preferences::DeleteKey(kUnacknowledgedKey);
  } else {
    Preferences::SetString(kUnacknowledgedKey, ToJson(MailIds{{ids.begin(), ids.end()}}));
  }
  return Preferences::FlushAndWait();
}

// True once the mails are on the disk and then their ids in the preferences. Both writes are waited for on later
// frames, behind the frame, so that a slow disk holds up nothing but the acknowledgement and the taking of a mail.
Task<bool> MailDataManager::SaveFetchedMails() {
  SaveWriter& writer = SaveWriter::Get();
  // A save is refused for as long as an earlier write has not been tried again; the writer tries it soon.
  if (writer.IsFailing()) {
    const Completion<bool> retried;
    writer.WhenWritten(retried);
    if (!co_await retried) co_return false;
  }

  // The ids of the mails in this save, and no others: a fetch that ends while it is on its way stores mails that it
  // lacks, and their ids, remembered, would keep them from being stored again were the game to end first.
  const std::set<std::string> saved = mUnacknowledged;
  if (!Data::UserData::Instance().SavePlayerData()) co_return false;
  const Completion<bool> written;
  writer.WhenWritten(written);
  if (!co_await written) co_return false;
  if (!co_await RememberUnacknowledged(saved)) co_return false;
  mRemembered = saved;
  co_return true;
}

void MailDataManager::EndCall(ConnectType type) {
  m_ConnectState.erase(type);
  m_HaveConnected.insert(type);
  mLineIsBusy = false;
}

Task<> MailDataManager::ConnectRequestReceiveMailDataAsync() {
  if (GameMain::Instance().OfflineMode || !m_ConnectState.insert(ConnectType::GetMails).second) co_return;
  co_await StartTask([this]() -> Task<> {
    co_await WaitWhile([this] { return std::exchange(mLineIsBusy, true); });
    try {
      co_await FetchMails();
    } catch (const Cancelled&) {
      // The line is free again, but a call that a close or a reset cut off was not made.
      m_ConnectState.erase(ConnectType::PostMailsACK);
      m_ConnectState.erase(ConnectType::GetMails);
      mLineIsBusy = false;
      throw;
    } catch (...) {
      ReportException(std::current_exception(), this);
    }
    EndCall(ConnectType::PostMailsACK);
    EndCall(ConnectType::GetMails);
  });
}

Task<> MailDataManager::FetchMails() {
  const auto reply = co_await AnswerOf(ApiRequest::GetMails());
  if (!reply) co_return;
  StoreNewMails(reply->Mails);

  if (!mUnacknowledged.empty()) {
    if (!co_await SaveFetchedMails()) co_return;
    m_ConnectState.insert(ConnectType::PostMailsACK);
    if (!co_await AnswerOf(ApiRequest::PostMailsACK())) co_return;
    mUnacknowledged.clear();
    // The server no longer holds them: a transfer code issued before they came must find them in the backup.
    UserDataManager::Instance().UploadChoicesAtOnce();
  }
  if (Preferences::HasKey(kUnacknowledgedKey)) RememberUnacknowledged(mUnacknowledged);
}

void MailDataManager::StoreNewMails(const std::vector<Jorvel_App_API::Mail>& mails) {
  // An id that did not come again has been acknowledged, even if the answer to that was lost.
  const std::set<std::string> known = std::exchange(mUnacknowledged, {});
  const DateTime now = DateTimeUtil::Now();
  DropExpiredMails(now);
  bool anyIsNew = false;
  for (const Jorvel_App_API::Mail& mail : mails) {
    const std::string& id = mail.MailID;
    mUnacknowledged.insert(id);
    if (known.contains(id) || Holds(player().MailReceiveHideData, id) || Holds(player().MailReceiveShowData, id))
      continue;

    const std::shared_ptr<ReceiveHide> stored = ReceiveHide::Create(mail);
    if (stored->PrefabID == PrefabType::Gift) stored->Item = {GenerateGiftId()};
    AddHideReceiveDirect(stored);
    // Listed as it comes: support mails that follow a full load of gifts are listed beside them, and take none of
    // their places.
    ListStoredMails(now);
    anyIsNew = true;
  }
  if (anyIsNew) GetReceiveListData(true);
  // Those of an earlier run too: the player cannot see them, so nobody else would ask.
  CollectForcedMailIDs();
}

Task<std::vector<std::string>> MailDataManager::SendGiftAsync(std::vector<GiftAddressee> addressees) {
  if (GameMain::Instance().OfflineMode || addressees.empty() || !m_ConnectState.insert(ConnectType::PostGift).second)
    co_return {};
  std::vector<std::string> friendCodes;
  std::vector<std::string> entryIds;
  for (const auto& [friendCode, entryId] : addressees) {
    friendCodes.push_back(friendCode);
    entryIds.push_back(entryId);
  }
  const Completion<bool> sent;
  StartTask(PostGifts(std::move(friendCodes), sent));
  co_return co_await sent ? entryIds : std::vector<std::string>();
}

Task<> MailDataManager::PostGifts(std::vector<std::string> friendCodes, Completion<bool> sent) {
  co_await WaitWhile([this] { return std::exchange(mLineIsBusy, true); });
  const auto reply = co_await AnswerOf(ApiRequest::PostGifts({friendCodes}));
  EndCall(ConnectType::PostGift);
  if (reply) NoteGiftsSent(friendCodes);
  sent.Set(static_cast<bool>(reply));
}

void MailDataManager::NoteGiftsSent(const std::vector<std::string>& friendCodes) {
  // The tab may have been open since before the day changed.
  BeginGiftDayIfDue();
  std::vector<std::string>& served = player().MailSendedFriendCodeList;
  for (const std::string& code : friendCodes) {
    if (std::ranges::count(served, code) == 0) served.push_back(code);
  }
  Data::UserData::Instance().SavePlayerData();
  MissionManager::Instance().SendHeart();
  Data::UserData::Instance().SaveMissionData();
  GameMain::GPGSUnlockAchievement(Achievement::kGiftSent);
  ForceUpdateBadge(MailType::Send);
}

}  // namespace jorvel
