// Making records whole and queueing them. Sessions, texts and items have files of their own.
#include "game/actionlog/action_log_manager.h"
#include "game/save/commerce/shop.h"

#include "engine/codec/message_pack.h"
#include "engine/prefab/fields.h"
#include "engine/scene/random.h"
#include "engine/scene/updates.h"
#include "game/core/define/jorvel.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/flow/game_main.h"
#include "game/native/qtx_native.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

using Data::UserData;

// Has to differ from the numbers of Day and Night, which GetNowStageTypeForToDo passes on as they
// are.
constexpr int kSpecialModeStageType = 4;

// The `PostHold`s alive. Counted for the whole program, since a hold may outlive a reload of the save.
int gPostHolds = 0;

bool IsTestPlay() { return GameMain::Statics().StageEditorTestPlay; }

// Packs a date into decimal digits, so that keys sort as their dates do: 7 March 2024 gives
// 20240000 + 300 + 7 = 20240307.
int DateKey(DateTime time) { return time.year() * 10000 + time.month() * 100 + time.day(); }

int MembershipPurchases() { return UserData::Instance().mShop->mVipInfo.purchase.count; }

// Appends the common members behind the record's own. Nothing looks for a name present in both, so
// a record type must not declare a member that the common set already has.
Value WithCommonMembers(Value record) {
  Value common = ToValue(ActionLogManager::Instance().BaseSet_full());
  std::ranges::move(common.EditMap(), std::back_inserter(record.EditMap()));
  return record;
}

}  // namespace

REGISTER_COMPONENT(ActionLogManager);

// The test comes first because gathering the common members counts play time and marks the save as
// changed, which a trial play must not cause. The members are read here, so they describe the
// moment of the report and not that of the post.
void ActionLog::Report(KIND kind, Value members, bool certain, bool sendRequest) {
  if (IsTestPlay()) return;
  ActionLogManager::Instance().SendLog(kind, WithCommonMembers(std::move(members)), certain, sendRequest);
}

// Blanks one member before queueing, which a plain row of the table cannot do. The record is taken
// by value, so the caller's own copy keeps its code.
void ActionLog::Producers::Send_backup_select(ActionLog_backup_select record, bool sendRequest) {
  record.restore_code = "";
  Producer<ActionLog_backup_select>{KIND::backup_select}(record, sendRequest);
}

void ActionLogManager::SetPlayerInfo(std::string name, int icon, int partner) {
  // Filled by position, so the arguments must follow the order of StaticData. Icon and partner are
  // both int, and swapping them would still compile.
  Statics() = {std::move(name), icon, partner};
}

void ActionLogManager::SetInitialDatas() {
  const Data::User::Player& player = *UserData::Instance().mPlayer;
  SetPlayerInfo(player.UserName, player.mUsePlayerIconID, player.mUsePartnerID);
}

int ActionLogManager::GetNowStageTypeForToDo() {
  using enum Define::City::TimeZone;
  const Data::User::Player& player = *UserData::Instance().mPlayer;
  // The city is tested before the time zone, so the special city gives 4 even at night.
  if (player.mCurrentCityID == StageIDHelper::kSpecialCityID) return kSpecialModeStageType;
  const auto timeZone = player.mCurrentTimeZone;
  return timeZone == Day || timeZone == Night ? static_cast<int>(timeZone) : 0;
}

void ActionLogManager::UpdatePuzzlePlayID() {
  constexpr int kWords = 4;
  playid.clear();
  // Padding each word to 8 digits keeps the length at 32: a word of 255 adds 000000ff, not ff.
  for (int i = 0; i < kWords; ++i) playid += fmt::format("{:08x}", EngineRandom::Next());
}

void ActionLogManager::SendStack() { UserData::Instance().mActionLogSaves->Send(); }

// A count rather than a flag lets holds overlap: with two alive, the end of one leaves 1, and
// posts are still held.
ActionLogManager::PostHold::PostHold() { ++gPostHolds; }
ActionLogManager::PostHold::~PostHold() { --gPostHolds; }
bool ActionLogManager::PostsAreHeld() { return gPostHolds > 0; }

void ActionLogManager::SendLog(Define::ActionLog::KIND kind, Value record, bool certain, bool sendRequest) {
  const auto& saves = UserData::Instance().mActionLogSaves;
  // The record must be in the queue before SendStack, since a post copies the queue as it stands.
  // It is marked for saving even when it is posted at once, because the post may fail and the file
  // must then have it.
  saves->Stack(kind, std::move(record), certain);
  MarkUnsaved();
  if (sendRequest) SendStack();
}

ActionLog::ActionLogBase_full ActionLogManager::BaseSet_full() {
  const UserData& save = UserData::Instance();
  const Data::User::Player& player = *save.mPlayer;
  Data::User::ActiionLogSaves& saves = *save.mActionLogSaves;
  // Must run before the members below are read, so that total_time reaches up to this very record.
  // The mark that follows gets the new count into the file.
  saves.CountPlayTime();
  MarkUnsaved();
  return {
      .version = Define::Jorvel::Ver,
      .paid_ccy = save.mItem->PaidCoin(),
      .free_ccy = save.mItem->FreeCoin(),
      .paid_ccy_detail = save.mItem->GetPaidCoinDetail(),
      .cc = player.CountryCode(),
      .device_cc = QTXNative::getCountryCode(),
      .store_country_code = "",
      .store_currency_code = saves.m_Store_CurrencyCode_Google,
      .device_language = QTXNative::getLanguageCode(),
      .store_name = std::string(storename),
      .app_name = AppName(),
      .date = DateKey(DateTimeUtil::Now()),
      .play_days = saves.mTotalPlayDays,
      .continuous_days = saves.mContinuousDays,
      .interval_days = saves.mIntervalDays,
      .local_ts = DateTimeUtil::NowSeconds(),
      .total_time = static_cast<int32_t>(saves.mTotalPlayTime),
      .cleard_stage_day = player.mLatestClearStageID,
      .cleard_stage_night = player.mLatestNightClearStageID,
      .cleard_stage_jorvel = save.mJorvelModeSaves->mClearCount,
      .vip = MembershipPurchases(),
  };
}

void ActionLogManager::UpdatePlayTime() { UserData::Instance().mActionLogSaves->UpdatePlayTime(); }

// A record that a load or a wipe has replaced in the meantime is not written.
void ActionLogManager::MarkUnsaved() {
  // A weak pointer, so that waiting for the write does not keep a replaced record alive.
  mUnsaved = UserData::Instance().mActionLogSaves;
  // The manager rests between records. Without this call its LateUpdate would not run, and the
  // change would wait for some other save.
  WakeUpdates(*this);
}

void ActionLogManager::LateUpdate() {
  SaveChanges();
  RestUpdates(*this);
}

void ActionLogManager::SaveChanges() {
  // Taking the mark empties it, so a second call in the same frame writes nothing.
  const auto changed = std::exchange(mUnsaved, {}).lock();
  // A replaced record can still be alive if someone else holds it, so lock alone is not enough and
  // the pointers are compared too.
  if (changed && changed == UserData::Instance().mActionLogSaves) UserData::Instance().SaveActionLogs();
}

void ActionLogManager::OnDestroy() {
  // A LateUpdate that was still due may not come any more, so its write is done here.
  SaveChanges();
  SingletonComponent::OnDestroy();
}

std::string ActionLogManager::ToJson(const Value& record) {
  return record.IsMap() ? MessagePackToJson(ValueToMessagePack(record)) : "";
}

std::string ActionLogManager::ToJson_dau() {
  return IsTestPlay() ? "" : ToJson(WithCommonMembers(ToValue(ActionLog::ActionLog_dau())));
}

std::string ActionLogManager::ToJson_currency_charges(const ActionLog::ActionLog_currency_charges& charge) {
  return IsTestPlay() ? "" : ToJson(WithCommonMembers(ToValue(charge)));
}

// The qualified name picks the namespace's ToJson, as the class has one of its own that takes a
// Value.
std::string ActionLogManager::MakeJson_BaseSet_full() { return jorvel::ToJson(Instance().BaseSet_full()); }

}  // namespace jorvel
