// The player's profile and place in the game. Screens read and write the members directly; the five that others
// follow have setters, which announce a change. Times held as integers are Unix seconds.
#pragma once

#include "engine/async/event.h"
#include "game/city/photographing_result.h"
#include "game/core/define/flags.h"
#include "game/core/define/jorvel_enums.h"
#include "game/core/values/bit_flag.h"
#include "game/save/player/mail_records.h"

namespace jorvel {
struct CityTransformData;
struct Stage;
}  // namespace jorvel

namespace jorvel::Data::User {

class Player {
 public:
  using IUserInfoDatable = User::IUserInfoDatable;
  using UserInfoBase = User::UserInfoBase;
  using UserInfoPlayer = User::UserInfoPlayer;
  using UserInfoOther = User::UserInfoOther;
  using UserInfoHollin = User::UserInfoHollin;

  static constexpr int kNoCountry = -1;
  static constexpr int kNoStageToChallenge = -1;

  Player() { InitWork(); }
  // Gives the player the start of a new game.
  void InitWork();

  static Bytes Serialize(Player& player);
  static Player Deserialize(ByteSpan bytes);
  // Only a record from this device's own file asks for the star repair of old saves.
  void DeserializeInitWork(bool myData);
  static void Describe(MapFields<Player>& f);

  // Empty while no country is chosen, or the country table is not loaded.
  std::string CountryCode() const;
  bool CountryIsJapanese() const;

  void SetCurrentCityID(int cityId);
  void SetCurrentStageID(int stageId);
  void SetCurrentTimeZone(Define::City::TimeZone timeZone);
  void SetUsePartnerID(int partnerId);
  void SetUsePlayerIconID(int iconId);

  int CurrentStageOrderID() const;
  void SetCurrentStageOrderID(int orderId);
  int CurrentStageDisplayID() const;
  // A number that no city holds changes nothing.
  void SetCurrentStageDisplayID(int displayId);

  // Moves on within the city, unannounced. True when there is NO next stage.
  bool SetNextStage();
  // Null at the city's last stage, and while its stage table is not loaded.
  std::shared_ptr<Stage> GetNextStageData() const;
  bool IsCityFinalStage(int orderId) const;
  // Or kNoStageToChallenge.
  int GetLatestNextChallengeStageID(Define::City::TimeZone timeZone) const;
  void RecalLatestClearStageID(Define::City::TimeZone timeZone);
  // Every star earned, the special mode's too.
  int GetTotalGetStar() const;

  // The version of the game that last wrote the record.
  int32_t version = 0;
  DateTime mSaveTimeStamp;

  // Identity.
  std::string Uuid;
  std::string FriendCode;
  std::string SupportID;
  std::string AppName;
  std::string UserName;
  // A row of the player country table.
  int32_t Country = kNoCountry;
  int32_t mUsePartnerID = 0;
  int32_t mUsePlayerIconID = 0;
  // The file name of the photograph chosen as the best shot.
  NullableString mRecommendPhotographID;
  // The code issued for moving this save to another device, and the system it was issued on.
  std::string MigratePassCode;
  std::string MigrateOperation;

  // Consents, choices and first-time steps.
  int32_t mTermsOfServiceVersion = 0;
  int32_t mGDPRAdVersion = 0;
  Define::Jorvel::DownloadResourceMode DLResMode = Define::Jorvel::DownloadResourceMode::Yet;
  BitFlag TutorialFlag{0};
  BitFlag OtherFlag{1025};
  // Bit n stands for `Define::Puzzle::TUTORIAL_KIND` n.
  BitFlag PuzzlePieceTutorialFlag{2};
  BitFlag RenounceFlag{3};

  // Progress. A stage id of 0 means none.
  int32_t mMaxCityID = 0;
  int32_t mMaxCityIDNight = 0;
  int32_t mCurrentCityID = 0;
  int32_t mCurrentStageID = 0;
  Define::City::TimeZone mCurrentTimeZone = Define::City::TimeZone::Day;
  int32_t mLatestClearStageID = 0;
  int32_t mLatestNightClearStageID = 0;
  int32_t mCurrentStarTrunkIndex = 0;
  int32_t mCurrentJorvelStarTrunkIndex = 0;

  // Plays.
  int32_t mTotalPlayNum = 0;
  int32_t mLastStageID = 0;
  int32_t mLastPlayNightStageID = 0;
  int32_t mLastPlayCityID = 0;
  // Neither day nor night before the first play.
  Define::City::TimeZone mLastPlayTimeZone{};
  // The plays and losses of `mLastStageID` since the player came to it.
  int32_t mStatsPlayCnt = 0;
  int32_t mLosePlayCnt = 0;

  // Mail and friends. No mail is null.
  std::vector<std::shared_ptr<MailData::ReceiveHide>> MailReceiveHideData;
  std::vector<std::shared_ptr<MailData::ReceiveShow>> MailReceiveShowData;
  // Who has been sent a gift in the game day of `MailSendedTimeStamp`.
  std::vector<std::string> MailSendedFriendCodeList;
  int64_t MailSendedTimeStamp = 0;
  int64_t MailReceiveHollinFriendTimeStamp = 0;
  int32_t FriendMaxNum = 30;
  std::vector<int32_t> FriendHollinCharacterList;

  // Visits.
  int64_t StartTime = 0;
  int64_t LatestLoginTime = 0;
  int64_t LatestWelcomeBackTime = 0;
  int64_t LastBeforeWelcomeBackLoginTime = 0;
  // When the player last chose not to see the notices again that day.
  int64_t LastIgnoreReadNoticeTimeStamp = 0;
  // Whether that was on this game day. A "not today" that a clock once far ahead dated was said today.
  bool IsNoticeIgnoredToday();

  // Nothing from here on is saved.
  bool AutoTitleResCheck = false;
  int64_t LatestStartUpTime = 0;
  bool HasShowNoticePopup = false;
  bool AlreadyShowGuidanceMigrateIdPopup = false;
  int32_t LastSelectStageOrderID = 0;
  int32_t EnterPuzzleStageOrderID = 0;
  int32_t EnterPuzzleClearedStageOrderID = -1;

  Event<int> OnChangedCity;
  Event<int> OnChangedStage;
  Event<Define::City::TimeZone> OnChangedTimeZone;
  Event<int> OnChangedPartner;
  Event<int> OnChangedPlayerIcon;

  // The photograph that is being taken.
  std::shared_ptr<CityTransformData> mCurrentPhotoTransform;
  std::vector<int32_t> mHiddenCharaIDarray;
  std::string mHapID;
  int32_t mHapRate = 0;
  PhotographingResult mPhotoResult = PhotographingResult::Normal;

 private:
  std::shared_ptr<Stage> StageAfter(int orderId) const;
  int NextDayChallenge() const;
  int NextNightChallenge() const;
  void DropNullMails();
};

}  // namespace jorvel::Data::User
