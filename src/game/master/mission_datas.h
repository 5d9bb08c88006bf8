// One group of missions: those of a city, the daily ones, the start-dash ones or those of an event.
#pragma once

#include "engine/codec/record.h"

namespace jorvel {

namespace Data::User {
class MissionSave;
}

// Held by a shared_ptr, and kept for as long as its missions are in use.
struct MissionDatas : std::enable_shared_from_this<MissionDatas> {
  struct MissionData {
    static constexpr int kIdsPerType = 1000000;

    int32_t id = 0;
    int32_t orderid = 0;
    // 2 when it needs the night mode.
    int32_t unlockid = 0;
    // Higher comes first.
    int32_t priorityid = 0;
    int32_t uitype = 0;
    // When it counts: 0 always, 1 by day, 2 by night, 3 never.
    int32_t mode = 0;
    // Display numbers; they apply only when neither is 0.
    int32_t validstage_min = 0;
    int32_t validstage_max = 0;
    int32_t rewardid = 0;
    int32_t rewardvalue = 0;
    int32_t insteadrewardid = 0;
    int32_t insteadrewardvalue = 0;
    int32_t kind = 0;
    // The kind's parameters; the first is the target count.
    std::vector<int32_t> values = {0, 0, 0};
    // Set by the group's Initialize.
    std::weak_ptr<MissionDatas> groupData;

    int GetMissionType() const { return id / kIdsPerType; }
    // 0 for one that the row leaves out.
    int ValueAt(size_t index) const { return index < values.size() ? values[index] : 0; }
    // The player's progress, made on first use.
    std::shared_ptr<Data::User::MissionSave> SaveData() const;
    // The group's answers. Without a group, both times are the earliest and the mission is always valid.
    DateTime validtime_start() const;
    DateTime validtime_end() const;
    bool IsMissionValidTime(DateTime utcNow) const;

    static void Describe(MapFields<MissionData>& f);
  };

  int32_t cityid = 0;
  int32_t version = 0;
  std::string KeyName;
  // Higher comes first.
  int32_t groupPriorityId = 0;
  // By mission id; after Initialize none is null.
  OrderedMap<int32_t, std::shared_ptr<MissionData>> datas;
  // Set from an event's schedule.
  DateTime validtime_start;
  DateTime validtime_end = DateTime::Max();

  void Initialize();
  std::string LocalizedName() const;
  // Both ends count. A group with only one bound is always valid.
  bool IsMissionValidTime(DateTime utcNow) const;

  static void Describe(MapFields<MissionDatas>& f);
};

}  // namespace jorvel
