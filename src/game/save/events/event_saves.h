// One save for each timed event, by schedule id. The schedule manager removes those of finished events.
#pragma once

#include "game/save/events/present_carnival_save.h"

namespace jorvel::Jorvel_App_API {
struct ScheduleResponse;
}

namespace jorvel::Data::User {

class EventSaves {
 public:
  template <class Save>
  using ById = OrderedMap<std::string, std::shared_ptr<Save>>;

  static Bytes Serialize(EventSaves& events);
  static EventSaves Deserialize(ByteSpan bytes);
  static void Describe(ArrayFields<EventSaves>& f);

  // Gives every running event a save.
  void SyncSchedules(const Jorvel_App_API::ScheduleResponse& response);
  // Made now if the schedule manager knows the id; otherwise null.
  std::shared_ptr<IEventSave> GetSave(const std::string& scheduleId);
  // Null too for a save of another kind.
  template <class Save>
  std::shared_ptr<Save> GetSave(const std::string& scheduleId) {
    return std::dynamic_pointer_cast<Save>(GetSave(scheduleId));
  }
  static std::shared_ptr<IEventSave> MakeEventSave(const Jorvel_App_API::Schedule& schedule);
  // An event whose end has been settled is over for good: a clock set back into it neither runs it again nor gives it
  // a save, which would grant its rewards a second time.
  void MarkSettled(const std::string& scheduleId);
  bool IsSettled(const std::string& scheduleId) const;

  int32_t version = 0;
  DateTime mSaveTimeStamp;
  ById<IEventSave> mSaves;
  // The latest first, at most `kSettledKept`.
  std::vector<std::string> mSettled;
  static constexpr size_t kSettledKept = 200;

 private:
  void SortByKind();
  void DeserializeInitWork();

  // These only carry `mSaves` to the file and back.
  ById<BoostRushSave> _mBoostRushSaveSaves;
  ById<PresentCarnivalSave> _mPresentCarnivalSaves;
  ById<EventToDoSave> _mEventToDoSaves;
};

}  // namespace jorvel::Data::User
