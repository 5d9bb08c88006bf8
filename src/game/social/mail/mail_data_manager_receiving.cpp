// Receiving a mail: its goods, and the commands with which support repairs a player's progress.

#include "engine/text/format.h"
#include "game/actionlog/action_log_manager.h"
#include "game/city/city_constants.h"
#include "game/core/time/date_time_util.h"
#include "game/events/missions/mission_manager.h"
#include "game/master/collection/country_datas.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/net/connecting_panel.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/social/answer_of.h"
#include "game/social/mail/mail_data_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using namespace MailData;
using ActionLog::GainSource;
using Define::City::CITY_ID_JORVEL;
using Define::City::kStagesPerCity;
using Define::City::TimeZone;
using Define::Item::Id;
using LocalizeManager::GetWording;

// A command's count, where that names a city and a stage or time zone in it.
struct CityArgument {
  explicit CityArgument(int count) : city(count / 1000), rest(count % 1000) {}

  int StagesBefore() const { return (city - 1) * kStagesPerCity; }
  int StageNumber() const { return StagesBefore() + rest; }
  bool Is(TimeZone timeZone) const { return rest == static_cast<int>(timeZone); }

  int city;
  int rest;
};

bool IsCommand(const ReceiveHide::ItemData& item) {
  return MailDataManager::IsGrantItem(item.ID) && item.ID != Id::Grant_Max;
}

std::string CityName(int cityId) {
  const CityData* city = Masters().mCityDatas ? Masters().mCityDatas->datas.Find(cityId) : nullptr;
  return city ? city->LocalizedName() : "";
}

int SelectableCountry(int countryId) {
  const auto* country = Masters().mPlayerCountryDatas ? Masters().mPlayerCountryDatas->datas.Find(countryId) : nullptr;
  return country && country->display ? countryId : PlayerCountryDatas::INDEX_OTHER;
}

GainSource SourceOf(const ReceiveHide& mail) {
  switch (mail.PrefabID) {
    case PrefabType::Gift:
      return dynamic_cast<const Data::User::UserInfoHollin*>(mail.User.get()) ? GainSource::CharacterGift
                                                                              : GainSource::FriendGift;
    case PrefabType::LoginBonus: return GainSource::LoginBonus;
    case PrefabType::ForceInfiniteHeart: return GainSource::ForcedInfiniteLife;
    case PrefabType::WelcomeBack: return GainSource::WelcomeBack;
    case PrefabType::Support: return GainSource::Support;
    default: return GainSource::OtherMail;
  }
}

void GrantGoods(const ReceiveHide& mail, const ReceiveHide::ItemData& goods) {
  const int64_t getTime = DateTimeUtil::NowSeconds();
  Data::User::Item& items = *Data::UserData::Instance().mItem;
  UserDataManager::Instance().CheckAndAddEffectCoinHeart(static_cast<int>(goods.ID), goods.Count);
  const int before = items.GetItemNum(goods.ID);
  items.AddItem(goods.ID, goods.Count, getTime);

  const GainSource source = SourceOf(mail);
  ActionLogManager::Send_item_gets({.item_id = goods.ID,
                                    .item_num = goods.Count,
                                    .num_before = before,
                                    .num_after = items.GetItemNum(goods.ID),
                                    .source = source,
                                    .source_id1 = source == GainSource::FriendGift ? mail.FriendID : "",
                                    .get_id = getTime},
                                   false);
}

// Only the sets of the cities that the player has looked at in this run are loaded, so the city's own comes first:
// a grant to a set that is not there would clear nothing, and the mail would still be taken. False leaves it listed.
Task<bool> GrantCityMissions(CityArgument where) {
  const Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  const bool day = !where.Is(TimeZone::Night) && player.mMaxCityID >= where.city;
  const bool night = !where.Is(TimeZone::Day) && player.mMaxCityIDNight >= where.city;
  if (!day && !night) co_return true;
  co_await WaitWhile([] { return MissionManager::Instance().IsLoading(); });
  const Completion<bool> loaded;
  MissionManager::Instance().LoadCityMission(
      where.city, [loaded](const MissionManager::SetPtr&) { loaded(true); }, [loaded] { loaded(false); });
  if (!co_await loaded) co_return false;
  MissionManager::Instance().GrantAllClear_City(where.city, day, night);
  co_return true;
}

void ShowConnecting(bool show) {
  if (const Ref<ConnectingPanel> panel = ApiRequest::ConnectingPanel()) panel->ShowManual(show);
}

}  // namespace

bool MailDataManager::IsGrantItem(Id id) { return id >= Id::GrantStageDay && id <= Id::Grant_Max; }

bool MailDataManager::HaveGrantItem() const {
  return std::ranges::any_of(player().MailReceiveShowData, [](const auto& mail) {
    return std::ranges::any_of(mail->Items(), IsGrantItem, &ItemData::ID);
  });
}

std::string MailDataManager::GenerateGrantItemDescription(Id id, int num) {
  switch (id) {
    case Id::GrantStageDay: return GetWording("COMMON_DAYMODE");
    case Id::GrantStageNight: return GetWording("COMMON_NIGHTMODE");
    case Id::GrantStageJorvel: return CityName(CITY_ID_JORVEL);
    case Id::GrantMissionCity: return CityName(CityArgument(num).city) + " " + GetWording("COMMON_TITLE_TODO");
    case Id::GrantMissionDaily: return GetWording("COMMON_DAILY") + " " + GetWording("COMMON_TITLE_TODO");
    case Id::GrantMissionBeginner: return GetWording("MISSION_BEGINNER_TODO");
    case Id::GrantCountry:
      return Masters().mPlayerCountryDatas ? Masters().mPlayerCountryDatas->GetCountryName(SelectableCountry(num)) : "";
    default: return "";
  }
}

std::string MailDataManager::GenerateGrantItemSubDescription(Id id, int num) {
  const auto range = [](int first, int last) { return Format(GetWording("COMMON_FORMAT_RANGE"), first, last); };
  const CityArgument where(num);
  switch (id) {
    case Id::GrantStageDay: return range(1, where.StageNumber());
    case Id::GrantStageNight: return range(where.StagesBefore() + 1, where.StageNumber());
    case Id::GrantStageJorvel: return range(1, num);
    case Id::GrantMissionCity:
      if (where.Is(TimeZone::Day)) return GetWording("COMMON_DAYMODE");
      return where.Is(TimeZone::Night) ? GetWording("COMMON_NIGHTMODE") : "";
    case Id::GrantCountry: return GetWording("COMMON_COUNTRY_MAIL");
    default: return "";
  }
}

void MailDataManager::Receive_Support_Data(const ReceiveHide& mail, int step) {
  if (!mail.Item) return;
  for (const auto& [id, count] : mail.Items()) {
    const bool isSupportGoods = id != Id::None && count > 0 && mail.PrefabID == PrefabType::Support;
    if (!IsGrantItem(id) && !isSupportGoods) continue;

    ActionLog::ActionLog_support_data record{.receive_step = step, .item_id = static_cast<int>(id), .num = count};
    const CityArgument where(count);
    if (id == Id::GrantStageDay || id == Id::GrantStageNight) {
      record.city_id = where.city;
      record.stage_order_id = where.StageNumber();
    } else if (id == Id::GrantMissionCity) {
      record.city_id = where.city;
      record.time_zone = where.rest;
    }
    ActionLogManager::Send_support_data(record, false);
  }
  ActionLogManager::SendStack();
}

// A mail's commands may be repeated without harm, and its goods may not. So the commands, which wait, come first; the
// goods are then granted and the mail removed in one step.
Task<MailDataManager::ItemCounts> MailDataManager::ReceiveMailDataAsync(std::vector<std::string> mailIds) {
  ItemCounts received;
  // Asked for, they are forced on the city no longer, taken or not: one that stays listed is collected again by the
  // next fetch, and the city does not start its gift over and over meanwhile.
  for (const std::string& id : mailIds) std::erase(ForceInfiniteHeartMailIDs, id);
  // The server sends a mail again until it hears that it came. Were a taken mail's save on the disk before its id is
  // in the preferences, a crash between the two would have it stored anew at the next start, and granted twice. Ids
  // already there, as while an acknowledgement has failed, need no second save.
  if (!std::ranges::includes(mRemembered, mUnacknowledged) && !co_await SaveFetchedMails()) co_return received;
  for (const std::string& id : mailIds) {
    const ListedMails& listed = player().MailReceiveShowData;
    const auto found = std::ranges::find(listed, id, &ReceiveShow::MailID);
    if (found == listed.end()) continue;
    // A copy, since the list may change while its commands run.
    const std::shared_ptr<ReceiveShow> mail = *found;  // NOLINT(performance-unnecessary-copy-initialization)
    if (co_await RunCommands(mail)) TakeMail(mail, received);
  }
  UserDataManager::Instance().Save();
  co_await NextFrame();
  co_return received;
}

void MailDataManager::TakeMail(const std::shared_ptr<ReceiveShow>& mail, ItemCounts& received) {
  // Another call may have taken it while its commands ran.
  if (std::erase(player().MailReceiveShowData, mail) == 0) return;
  for (const ItemData& item : mail->Items()) {
    if (!IsCommand(item) && item.ID != Id::None && item.Count > 0) GrantGoods(*mail, item);
    // A grant's count names where it reaches, which two grants of one kind do not add up to: the one that reaches
    // further is what the player was given.
    if (IsGrantItem(item.ID)) {
      received[item.ID] = std::max(received[item.ID], item.Count);
      continue;
    }
    const int64_t sum = int64_t{received[item.ID]} + item.Count;
    received[item.ID] = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  }
  Receive_Support_Data(*mail, 2);
  ForceUpdateBadge(MailType::Receive);
}

Task<bool> MailDataManager::RunCommands(std::shared_ptr<ReceiveShow> mail) {
  for (const ItemData& item : mail->Items()) {
    if (!IsCommand(item)) continue;
    // The wait may never end, and the mails before this one have been granted.
    UserDataManager::Instance().Save();
    if (!co_await RunCommand(item)) co_return false;
    // It is built once, and would show the old progress.
    PopupManager::Instance().DeletePopups(AddressableKeyEnum::CityListPopup);
  }
  co_return true;
}

Task<bool> MailDataManager::RunCommand(ItemData command) {
  const CityArgument where(command.Count);
  switch (command.ID) {
    case Id::GrantStageDay:
      if (where.city > player().mMaxCityID)
        co_return co_await GrantStages({player().mMaxCityID, TimeZone::Day, kStagesPerCity}, true);
      co_return co_await GrantStages({where.city, TimeZone::Day, where.rest}, true);
    case Id::GrantStageNight:
      if (where.city > player().mMaxCityIDNight) break;
      co_return co_await GrantStages({where.city, TimeZone::Night, where.rest}, true);
    case Id::GrantStageJorvel: co_return co_await GrantStages({CITY_ID_JORVEL, TimeZone::Night, command.Count}, false);
    case Id::GrantMissionCity: co_return co_await GrantCityMissions(where);
    case Id::GrantMissionDaily: MissionManager::Instance().GrantAllClear_Daily(); break;
    case Id::GrantMissionBeginner: MissionManager::Instance().GrantAllClear_Beginner(); break;
    case Id::GrantCountry: co_await GrantCountry(command.Count); break;
    default: break;
  }
  co_return true;
}

Task<bool> MailDataManager::GrantStages(StageGrant grant, bool showPanel) {
  if (!m_OnGrantStage.HasObservers()) co_return false;
  Subscriptions untilTheEnd;
  if (showPanel) {
    ShowConnecting(true);
    untilTheEnd += Subscription::OnDispose([] { ShowConnecting(false); });
  }
  m_OnGrantStage.OnNext(grant);
  co_await WaitUntil([this, grant] { return grant.done.Ready() || !m_OnGrantStage.HasObservers(); });
  co_return grant.done.Ready() && grant.done.Result();
}

Task<> MailDataManager::GrantCountry(int countryId) {
  player().Country = SelectableCountry(countryId);
  co_await AnswerOf(ApiRequest::PutMeCountry());
  m_OnGrantCountry.OnNext();
}

}  // namespace jorvel
