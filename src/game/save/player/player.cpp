/*
 * Starts, saves and loads the player's record, and holds the setters that tell listeners of a
 * change. The current stage can be set by its id, by its order within the current city or by its
 * display number, and each way ends in SetCurrentStageID, as the id is the one form that is
 * stored. Loading takes back a start time that lies too far ahead, and may ask for a repair of the
 * stars. The version read from the file steers that repair, and the next save raises it.
 */
#include "game/save/player/player.h"

#include "engine/base/far_marks.h"
#include "engine/scene/random.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/core/define/jorvel.h"
#include "game/core/define/player.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/master/collection/country_datas.h"
#include "game/master/master_tables.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"

namespace jorvel::Data::User {
namespace {

constexpr int kFirstCityID = 1;
constexpr int kFirstPartnerID = 20001;

// Stores first and then compares the old value with the new, so listeners who read the member
// already see the change. Setting the same value again is silent.
template <class T>
void ChangeAndAnnounce(T& member, T value, const Event<T>& changed) {
  if (std::exchange(member, value) != value) changed.Emit(value);
}

}  // namespace

// Sets only the members named here. Others, such as Uuid, the mails and the latest cleared stages,
// get their start from the initialisers in the class.
void Player::InitWork() {
  version = Define::Jorvel::Ver;
  // Must come before the stage is set, because SetCurrentStageOrderID works out the stage id from
  // the current city.
  mCurrentCityID = kFirstCityID;
  SetCurrentStageOrderID(1);
  LastSelectStageOrderID = 0;
  mMaxCityID = Define::Jorvel::MAX_CITYID;
  mMaxCityIDNight = Define::Jorvel::MAX_CITYID_NIGHT;
  mTotalPlayNum = 0;
  Country = kNoCountry;
  StartTime = DateTimeUtil::NowSeconds();
  mUsePartnerID = kFirstPartnerID;
  mUsePlayerIconID =
      EngineRandom::Range(Define::Player::FIRST_PLAYERICON_MIN, Define::Player::FIRST_PLAYERICON_MAX + 1);
  LastIgnoreReadNoticeTimeStamp = 0;
  OtherFlag.On(Define::OtherFlag::Id::CHANGE_PROFILE_FIRST);
  RenounceFlag.Clear();
}

Bytes Player::Serialize(Player& player) {
  // Must come before the version is overwritten, or the comparison could not succeed. If the game
  // is at 6, a record at 5 sends the event on its first save and then holds 6, so later saves send
  // nothing. A new player starts at the current version and sends none.
  if (player.version < Define::Jorvel::Ver) AppsFlyerManager::SendEvent_UPDATE();
  player.version = Define::Jorvel::Ver;
  player.mSaveTimeStamp = DateTimeUtil::Now();
  return ToLz4MessagePack(player);
}

Player Player::Deserialize(ByteSpan bytes) {
  Player player = FromLz4MessagePack<Player>(bytes);
  // A player who began with the clock far ahead began now.
  TakeBackFarMark(player.StartTime, DateTimeUtil::NowSeconds(), "The player's start");
  // Needs the version as it was read, so it must run before a Serialize raises it.
  player.DeserializeInitWork(true);
  return player;
}

void Player::DeserializeInitWork(bool myData) {
  // Only raises a request, which StageSaves holds; nothing is repaired here. Otherwise the request
  // is left as it is and not withdrawn, so a record of someone else's cannot cancel it.
  if (myData && version < StageSaves::kStarRepairVersion) StageSaves::StageStarCheckRequest() = true;
}

// Runs after each read, so that code going through the lists need not test for null. The other
// mails keep their order.
void Player::DropNullMails() {
  std::erase(MailReceiveHideData, nullptr);
  std::erase(MailReceiveShowData, nullptr);
}

std::string Player::CountryCode() const {
  const auto& table = Masters().mPlayerCountryDatas;
  // kNoCountry, an id with no row and a table that is not loaded all end in the same empty code.
  const auto* country = table ? table->datas.Find(Country) : nullptr;
  return country ? country->code : "";
}

// Compares the stored index alone, so it works before the country table is loaded.
bool Player::CountryIsJapanese() const { return Country == PlayerCountryDatas::INDEX_JAPANESE; }

// Not const, because a mark too far ahead of the clock is corrected in the member before it is
// judged.
bool Player::IsNoticeIgnoredToday() {
  const DateTime now = DateTimeUtil::Now();
  if (TakeBackFarMark(LastIgnoreReadNoticeTimeStamp, ToTimeStamp(now), "The news' \"not today\"") &&
      !UserData::IsDisposed() && UserData::Instance().mPlayer.get() == this) {
    // Saves the correction only when this object is the live player of UserData. A Player held
    // elsewhere is corrected in memory and must not cause a write of the live one. IsDisposed is
    // asked first, so that Instance is not called on data already put away.
    UserData::Instance().SavePlayerData();
  }
  const int64_t ignored = LastIgnoreReadNoticeTimeStamp;
  // 0 means never chosen, and without this test it would be taken for a day in 1970. The answer
  // changes with the game day, not 24 hours after the choice.
  return ignored != 0 && !DateTimeUtil::IsNextDayJorvel(DateTime::FromUnixSeconds(ignored), now);
}

// Moves the city alone. The stage id stays in the old city until a stage setter is called, and
// SetCurrentStageOrderID then counts within the new one, so set the city first.
void Player::SetCurrentCityID(int cityId) { ChangeAndAnnounce(mCurrentCityID, cityId, OnChangedCity); }
void Player::SetCurrentStageID(int stageId) { ChangeAndAnnounce(mCurrentStageID, stageId, OnChangedStage); }
void Player::SetUsePartnerID(int partnerId) { ChangeAndAnnounce(mUsePartnerID, partnerId, OnChangedPartner); }
void Player::SetUsePlayerIconID(int iconId) { ChangeAndAnnounce(mUsePlayerIconID, iconId, OnChangedPlayerIcon); }

void Player::SetCurrentTimeZone(Define::City::TimeZone timeZone) {
  ChangeAndAnnounce(mCurrentTimeZone, timeZone, OnChangedTimeZone);
}

int Player::CurrentStageOrderID() const { return StageIDHelper::StageIDToOrderID(mCurrentStageID); }

void Player::SetCurrentStageOrderID(int orderId) {
  SetCurrentStageID(StageIDHelper::OrderIDToStageID(mCurrentCityID, orderId));
}

int Player::CurrentStageDisplayID() const { return StageIDHelper::StageIDToDisplayID(mCurrentStageID); }

void Player::SetCurrentStageDisplayID(int displayId) {
  // The conversion gives 0 for a number without a stage. The test keeps that 0, which would mean
  // "no stage", from being stored and announced.
  if (const int stageId = StageIDHelper::DisplayIDToStageID(displayId)) SetCurrentStageID(stageId);
}

void Player::Describe(MapFields<Player>& f) {
  f.NeverBlank();
  f("MigratePassCode", &Player::MigratePassCode);
  f("MigrateOperation", &Player::MigrateOperation);
  f("DLResMode", &Player::DLResMode);
  f("MailReceiveHideData", &Player::MailReceiveHideData);
  f("MailReceiveShowData", &Player::MailReceiveShowData);
  f("MailSendedFriendCodeList", &Player::MailSendedFriendCodeList);
  f("MailSendedTimeStamp", &Player::MailSendedTimeStamp);
  f("MailReceiveHollinFriendTimeStamp", &Player::MailReceiveHollinFriendTimeStamp);
  f("FriendMaxNum", &Player::FriendMaxNum);
  f("FriendHollinCharacterList", &Player::FriendHollinCharacterList);
  f("LastIgnoreReadNoticeTimeStamp", &Player::LastIgnoreReadNoticeTimeStamp);
  f("LatestWelcomeBackTime", &Player::LatestWelcomeBackTime);
  f("LatestLoginTime", &Player::LatestLoginTime);
  f("LastBeforeWelcomeBackLoginTime", &Player::LastBeforeWelcomeBackLoginTime);
  f("version", &Player::version);
  f("mSaveTimeStamp", &Player::mSaveTimeStamp);
  f("Uuid", &Player::Uuid);
  f("FriendCode", &Player::FriendCode);
  f("SupportID", &Player::SupportID);
  f("AppName", &Player::AppName);
  f("mMaxCityID", &Player::mMaxCityID);
  f("mMaxCityIDNight", &Player::mMaxCityIDNight);
  f("mTermsOfServiceVersion", &Player::mTermsOfServiceVersion);
  f("mGDPRAdVersion", &Player::mGDPRAdVersion);
  f("UserName", &Player::UserName);
  f("Country", &Player::Country);
  f("StartTime", &Player::StartTime);
  f("TutorialFlag", &Player::TutorialFlag);
  f("OtherFlag", &Player::OtherFlag);
  f("PuzzlePieceTutorialFlag", &Player::PuzzlePieceTutorialFlag);
  f("RenounceFlag", &Player::RenounceFlag);
  f("mCurrentCityID", &Player::mCurrentCityID);
  f("mCurrentStageID", &Player::mCurrentStageID);
  f("mLastStageID", &Player::mLastStageID);
  f("mCurrentTimeZone", &Player::mCurrentTimeZone);
  f("mLatestClearStageID", &Player::mLatestClearStageID);
  f("mLatestNightClearStageID", &Player::mLatestNightClearStageID);
  f("mLastPlayNightStageID", &Player::mLastPlayNightStageID);
  f("mLastPlayCityID", &Player::mLastPlayCityID);
  f("mLastPlayTimeZone", &Player::mLastPlayTimeZone);
  f("mTotalPlayNum", &Player::mTotalPlayNum);
  f("mUsePartnerID", &Player::mUsePartnerID);
  f("mUsePlayerIconID", &Player::mUsePlayerIconID);
  f("mRecommendPhotographID", &Player::mRecommendPhotographID);
  f("mCurrentStarTrunkIndex", &Player::mCurrentStarTrunkIndex);
  f("mCurrentJorvelStarTrunkIndex", &Player::mCurrentJorvelStarTrunkIndex);
  f("mStatsPlayCnt", &Player::mStatsPlayCnt);
  f("mLosePlayCnt", &Player::mLosePlayCnt);
  // Removes null mails as part of the read itself, before Deserialize goes on with the record.
  f.AfterRead(&Player::DropNullMails);
}

}  // namespace jorvel::Data::User
