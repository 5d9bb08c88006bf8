// The player's progress in each city, and where that lets them go.
#pragma once

#include "engine/codec/record.h"
#include "game/city/time_zone.h"

namespace jorvel::Data::User {

class CitySave {
 public:
  using TimeZone = Define::City::TimeZone;
  // Day, then night.
  template <class T>
  using PerZone = std::array<T, 2>;

  static void Describe(ArrayFields<CitySave>& f);

  bool IsOpened(TimeZone zone) const { return IsOpen.at(IndexOf(zone)); }
  bool IsCleared(TimeZone zone) const { return IsClear.at(IndexOf(zone)); }
  bool IsCompleted(TimeZone zone) const { return IsComplete.at(IndexOf(zone)); }
  bool IsGivedSouvenirBox(TimeZone zone) const { return IsGiveSouvenirBox.at(IndexOf(zone)); }
  bool IsAllOpened() const { return IsOpen[0] && IsOpen[1]; }
  bool IsAllCleared() const { return IsClear[0] && IsClear[1]; }
  bool IsAllCompleted() const { return IsComplete[0] && IsComplete[1]; }
  void SetOpen(TimeZone zone) { IsOpen.at(IndexOf(zone)) = true; }
  void SetClear(TimeZone zone) { IsClear.at(IndexOf(zone)) = true; }
  void SetComplete(TimeZone zone) { IsComplete.at(IndexOf(zone)) = true; }
  void SetWatchGiveSouvenirBox(bool given, TimeZone zone) { IsGiveSouvenirBox.at(IndexOf(zone)) = given; }
  void SetStayOrderStage(TimeZone zone, int order) { LastStayOrderStage.at(IndexOf(zone)) = order; }

  // Also to an order below the present one.
  void ProgressStageUnlockStatus(TimeZone zone, int order) { m_UnlockStages.at(IndexOf(zone)) = order; }
  int GetLastUnlockStageOrderId(TimeZone zone) const { return static_cast<int>(m_UnlockStages.at(IndexOf(zone))); }
  bool IsUnlockStage(int order, TimeZone zone) const { return order >= 1 && order <= GetLastUnlockStageOrderId(zone); }

  // The rest go by where the player is now.

  bool IsClearedInCurrentTimeZone() const;
  int LastStayStageInCurrentTimeZone() const;
  bool IsUnlockStageInCurrentTimeZone(int order) const;
  void SetStayOrderStageInCurrentTimeZone(int order);
  void SetWatchGiveSouvenirBoxInCurrentTimeZone(bool given);
  bool IsGiveSouvenirBoxInCurrentTimeZone() const;

  // Whether each of the one-time effects is due.
  bool CanWatchGiveSouvenirBox() const;
  bool CanWatchLandingEffect() const;
  bool CanWatchTakeOffEffect(int openStageCount) const;

  // Whether the list of other players is old enough to fetch again.
  bool CanUpdateMapUser() const;

  // Whether the next group of stage buttons is due.
  bool CanShowStageButtonStep() const;
  // By night every stage shows; by day only the groups revealed so far.
  bool CanShowStageButton(int order, TimeZone zone) const;
  void StepShowStageButton();

  PerZone<bool> IsOpen{};
  // Every stage is cleared,
  PerZone<bool> IsClear{};
  // and has three stars.
  PerZone<bool> IsComplete{};
  PerZone<bool> IsGiveSouvenirBox{};
  PerZone<int32_t> LastStayOrderStage{};
  PerZone<uint32_t> m_UnlockStages{1, 1};

  bool IsWatchLandingEffect = false;
  bool IsWatchTakeOffEffect = false;
  bool IsWatchCityNameCurtain = false;
  // The groups of stage buttons revealed by day.
  int WatchShowStageButtonStep = 0;
  // The player answered No when the city was offered as newly opened, and stayed where they were: the journey here
  // waits for the sign or the world map, and is no journey cut short.
  bool IsNewCityOfferDeclined = false;

  std::vector<int32_t> PhotographedSecretId;
  // In Unix seconds.
  double LatestUpdateMapUserTimeStamp = 0;
  // The item that a stage's effect gave, by the stage's order.
  OrderedMap<int32_t, int32_t> ReceivedEffectRewardItem;

 private:
  static size_t IndexOf(TimeZone zone) { return Define::City::IndexOf(zone); }

  std::array<bool*, 11> StoredFlags();
  void PackFlags();
  void UnpackFlags();

  std::vector<uint32_t> m_Flags;
};

class CitySaves {
 public:
  using CitySave = User::CitySave;
  using TimeZone = Define::City::TimeZone;

  enum class NoticeEffect { Header_StarTrunk, Footer_ToDo };

  struct Place {
    int cityId = 0;
    int stageOrderId = 0;

    bool operator==(const Place&) const = default;
  };

  CitySaves();

  static Bytes Serialize(CitySaves& cities);
  static CitySaves Deserialize(ByteSpan bytes);
  static void Describe(ArrayFields<CitySaves>& f);
  // Drops null entries. Every read ends with it.
  void InitWork();

  // Makes the city's save if need be.
  std::shared_ptr<CitySave> GetCitySaveData(int cityId);
  // Or null.
  std::shared_ptr<CitySave> GetCitySaveDataIfExists(int cityId) const;
  void SetCitySave(int cityId, std::shared_ptr<CitySave> save);
  std::vector<std::shared_ptr<CitySave>> GetExistCitySaves() const;
  std::vector<int> GetExistCitySaveIDs() const;

  // False for a city without a save.
  bool CanGoToCity(int cityId, TimeZone zone);
  // The special mode opens when every released city is done, by day and by night.
  bool CanGotoJorvelMode();
  // With the last stage unlocked there; zeros when every released city is cleared.
  Place GetNonClearedFirstCityAndStageOrderID(TimeZone zone, const std::vector<int>& ignoredCityIds = {});
  // The city after this one in the city table, or 0 when it is the last; and the one before, or 0 when it is the
  // first. The special mode's city has neither, and is neither.
  static int NextCityAfter(int cityId);
  static int CityBefore(int cityId);
  // Whether the sign beside the city's last stage takes the player on to the next city: by day once every stage here is
  // cleared, whether the next city is open or the journey that opens it is still to fly; by night to a next city that
  // is cleared by day. Never beyond the last city that the zone reaches.
  bool LeadsOn(int cityId, TimeZone zone) const;
  // Whether the way on from this city, cleared by day, is marked taken, but the player never came to the next city: it
  // has no save, is not open, or was never landed in. A take-off cut short by a close or a kill left saves so; a next
  // city whose offer the player declined waits for them.
  bool IsJourneyCutShort(int cityId) const;

  int32_t Version = 0;
  // In Unix seconds.
  double mSaveTimeStamp = 0;
  OrderedMap<int32_t, std::shared_ptr<CitySave>> mCitySaveDict;
  // Where leaving the special mode leads.
  int32_t LastStayCityIDWithoutJorvelMode = 1;
  // Their openings have been shown.
  bool OpenedPhotoMode = false;
  bool OpenedNightMode = false;

  // Nothing from here on is saved.
  DateTime SaveTimeStamp;
  // Requests to the next visit of the city.
  bool CanAutoStageSelect = false;
  bool CanVeiryResourceInInit = false;
  // True once shown.
  OrderedMap<NoticeEffect, bool> NoticeEffectState;

 private:
  void PrepareWriting();
  void FinishReading();

  std::vector<uint32_t> m_Flags;
};

}  // namespace jorvel::Data::User
