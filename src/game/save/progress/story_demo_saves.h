// Which story scenes have been read, which wait to be played, and which is playing, so that a scene that was cut off
// is shown again. A scene has two ids: the story id names its script, and the unique id its row of the story table.
// What changes the waiting or playing scenes saves this record; read flags go with the caller's next save.
#pragma once

#include <queue>
#include <stack>

#include "engine/async/callback.h"
#include "engine/async/completion.h"
#include "engine/codec/record.h"
#include "game/city/time_zone.h"
#include "game/core/define/jorvel_enums.h"

namespace jorvel::Data::User {

// Where a scene belongs: before or after a stage.
struct StoryPosition {
  int cityId = 0;
  int stageOrderId = 0;
  Define::City::TimeZone timeZone = Define::City::TimeZone::Day;
  Define::Jorvel::Direction2 timing = Define::Jorvel::Direction2::Prev;

  bool operator==(const StoryPosition&) const = default;
};

class StoryDemoSave {
 public:
  static void Describe(ArrayFields<StoryDemoSave>& f);

  StoryPosition Position() const { return {CityID, StageOrderID, TimeZone, Timing}; }

  int32_t StageOrderID = 1;
  Define::Jorvel::Direction2 Timing{};
  int32_t CityID = 0;
  Define::City::TimeZone TimeZone{};
  bool IsAlreadyRead = false;

 private:
  void PackFlags();
  void UnpackFlags();

  std::vector<uint32_t> m_Flags;
};

// How a reserved scene is to be played.
struct StoryOptions {
  bool canStep = true;
  bool canBeforeMove = true;
  // Ahead of the queue, and of earlier interruptions.
  bool interrupt = false;
  // Without this, the scene is neither resumed nor marked read.
  bool canResumeRetry = true;
  // When the story's interface comes in and goes out. They do not survive a restart.
  Callback<> onStart;
  Callback<> onFinish;
};

class StoryDemoSaves : public std::enable_shared_from_this<StoryDemoSaves> {
 public:
  using StoryDemoSave = User::StoryDemoSave;
  using TimeZone = Define::City::TimeZone;

  static constexpr int STORY_ID_NONE = -1;

  struct ReserveData {
    int32_t PlayID = STORY_ID_NONE;
    bool CanStep = true;
    bool CanBeforeMoveTargetStage = true;
    bool CanResumeRetry = true;
    Callback<> OnStart;
    Callback<> OnFinish;
    std::vector<uint32_t> m_Flags;

    void PackFlags();
    void UnpackFlags();
    static void Describe(ArrayFields<ReserveData>& f);
  };

  StoryDemoSaves();

  static Bytes Serialize(StoryDemoSaves& stories);
  static StoryDemoSaves Deserialize(ByteSpan bytes);
  static void Describe(ArrayFields<StoryDemoSaves>& f);

  // Reserving no scene does nothing.
  void ReserveStory(int storyId, StoryOptions options = {});
  void ReserveStory(const StoryPosition& position, StoryOptions options = {});
  bool HasReserve() const { return NextReserve() != nullptr; }
  int GetNextStoryID() const;
  bool CanNextStoryBeforeMove() const;
  // Plays the next reservation to its end; with none, it is done at once. `played` gets `PlayingID()` just before the
  // scene is marked read. When the story player fails, awaiting this throws, and the scene stays as playing.
  Completion<> Play(Callback<int> played = {});
  // A unique id, or STORY_ID_NONE.
  int PlayingID() const { return ConvertIdFromStoryID(PlayingStoryID); }

  // A scene that the table lacks has no entry and counts as read. So does the game's very first scene.

  std::shared_ptr<StoryDemoSave> AddStoryDataIfNeed(int uniqueId);
  std::shared_ptr<StoryDemoSave> AddStoryDataIfNeed(const StoryPosition& position);
  bool ContainsStory(int uniqueId) { return AddStoryDataIfNeed(uniqueId) != nullptr; }
  bool ContainsStory(const StoryPosition& position) { return AddStoryDataIfNeed(position) != nullptr; }
  bool IsAlreadyRead(int uniqueId);
  bool IsAlreadyRead(const StoryPosition& position);
  void SetReadFlag(int uniqueId, bool read);
  void SetReadFlag(const StoryPosition& position, bool read);

  // Without an entry: Prev, -1, -1 and Day.
  Define::Jorvel::Direction2 GetStoryTiming(int uniqueId) { return PositionOf(uniqueId).timing; }
  int GetStageOrderID(int uniqueId) { return PositionOf(uniqueId).stageOrderId; }
  int GetCityID(int uniqueId) { return PositionOf(uniqueId).cityId; }
  TimeZone GetTimeZone(int uniqueId) { return PositionOf(uniqueId).timeZone; }

  // The unique id of the earliest unread scene up to that stage, or STORY_ID_NONE.
  int GetUnreadMinID(int cityId, int stageOrderId, TimeZone timeZone);
  // From a story id to a unique id, or STORY_ID_NONE.
  static int ConvertIdFromStoryID(int storyId);
  static int GetStoryID(const StoryPosition& position);
  static std::vector<int> GetStoryArrayID(int cityId);

  int32_t Version = 0;
  // In Unix seconds.
  double m_SaveTimeStamp = 0;
  // Only while the scene may be resumed.
  int32_t PlayingStoryID = STORY_ID_NONE;
  // Those of the scene that is playing; only the first is saved.
  bool CanStepStage = true;
  bool CanBeforeMoveTargetStage = true;
  // By unique id. None is null.
  OrderedMap<int32_t, std::shared_ptr<StoryDemoSave>> StoryDemoSaveDict;
  std::queue<ReserveData> ReservePlayID;
  std::stack<ReserveData> InterruptPlayID;
  // Not saved.
  DateTime SaveTimeStamp;

 private:
  const ReserveData* NextReserve() const;
  ReserveData BeginNextScene();
  void EndScene();
  StoryPosition PositionOf(int uniqueId);
  void PrepareWriting();
  void FinishReading();

  std::vector<uint32_t> m_Flags;
};

}  // namespace jorvel::Data::User
