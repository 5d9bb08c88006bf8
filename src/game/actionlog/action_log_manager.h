// Where every screen reports what the player does (see docs/action_log.md):
//
//   ActionLogManager::Send_sns_posts({.place = ActionLog::SharePlace::Album}, true);
//
// The `Send_` calls are listed in producers.h. The manager lives in the persistent scene, and also times play sessions.
#pragma once

#include "game/actionlog/producers.h"
#include "game/actionlog/text_inputs.h"
#include "game/core/lifetime/singleton_component.h"

namespace jorvel {

namespace Data::User {
class ActiionLogSaves;
}

class ActionLogManager : public SingletonComponent<ActionLogManager>, public ActionLog::Producers {
 public:
  // The profile as it was before its next change.
  struct StaticData {
    std::string mBeforePlayerName;
    int mBeforePlayerIconId = 0;
    int mBeforePlayerPartnerId = 0;
  };

  static constexpr std::string_view storename = "Google Play";
  static constexpr std::string_view ActionLog_AppName = "zadidev";

  static StaticData& Statics() { return GameStatic<StaticData>(); }
  static std::string AppName() { return std::string(ActionLog_AppName); }
  static void SetPlayerInfo(std::string name, int icon, int partner);
  // Remembers the profile of the save that has just been loaded or restored.
  static void SetInitialDatas();

  // 1 by day, 2 by night, 4 in the special mode.
  static int GetNowStageTypeForToDo();
  // For each stage that is about to be offered for play.
  void UpdatePuzzlePlayID();

  // Posts the queue. For a sender that has logged several records without a request.
  static void SendStack();
  // While one lives, nothing is posted; the first `SendStack` after the last posts all that waited. A purchase holds
  // the posts until its save is on the disk, so that no other record's post carries its charge before.
  class PostHold {
   public:
    PostHold();
    PostHold(PostHold&&) = delete;  // nor copied: a hold is counted once
    ~PostHold();
  };
  static bool PostsAreHeld();
  // Queues a whole record. However many a frame queues, their file is written once, at its end.
  void SendLog(Define::ActionLog::KIND kind, Value record, bool certain, bool sendRequest);
  // Brings the play time up to date, and reads the common members off the save.
  ActionLog::ActionLogBase_full BaseSet_full();
  // Counts the play time and days up to now, and saves them.
  static void UpdatePlayTime();

  // Empty for an entry of an older file, which has lost its members.
  static std::string ToJson(const Value& record);
  // Records that travel inside other requests, and are not queued. The first two are empty while a stage is tried out.
  static std::string ToJson_dau();
  static std::string ToJson_currency_charges(const ActionLog::ActionLog_currency_charges& charge);
  static std::string MakeJson_BaseSet_full();

  // Small JSON texts that travel as one member of a record. Nothing in them is escaped.
  // The campaigns in force; empty when offline.
  static std::string CreateParamterCampCategories();
  static std::string CreateParamterCampCategories(const CampaignSchedules& schedules);
  static std::string CreateParamterPuzzleBuffs(const PuzzleLog& log);
  static std::string CreateParamterPuzzleUseItems(const PuzzleLog& log);
  static std::string CreateParamterPuzzleAct(const PuzzleCounters& counters);
  // Takes `UserData::GetAllCrushFlags()`. The save keeps the text, as `mBuckupFlagsJson`.
  static std::string CreateParamterBuckupResults(std::span<const bool> damaged);
  static std::string DictionaryStrStrToString(const OrderedMap<std::string, std::string>& pairs);

  // A session lasts from start-up or a resume to the next pause or quit. Its end also ends both kinds of stay.
  void SetPlaySessionsTime(bool isFinish);
  void SetPlaySessionsTimeMap(bool isFinish);
  void SetPlaySessionsTimePuzzle(bool isFinish);
  // Logs and posts the session if it has a start and an end, and in any case forgets it.
  void PlaySessionLog();

  // From the manager's first frame on.
  bool IsInitilized = false;
  // Of the current puzzle play: 32 hexadecimal digits.
  std::string playid;
  // From a transfer of the save until the next login. While it is set, a post logs in first.
  bool NeedLoginRequest = false;

 private:
  // In Unix seconds and seconds; 0 is "not set".
  struct Session {
    int64_t PlayStartTime = 0;
    int64_t PlayEndTime = 0;
    int64_t MapStartTime = 0;
    int64_t MapStayTime = 0;
    int64_t PuzzleStartTime = 0;
    int64_t PuzzleStayTime = 0;
  };

  void LateAwake() override { UpdatePuzzlePlayID(); }
  void Start() override { IsInitilized = true; }
  // Saves what the frame's records changed; between records it rests.
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  void SaveChanges();
  void MarkUnsaved();
  void RefreshAdvertisingID();
  void OnAdvertisingID(bool succeeded);

  // The save's record, while it has changes that its file lacks.
  std::weak_ptr<Data::User::ActiionLogSaves> mUnsaved;
  Session mSession;
  // The advertising id at the first pause.
  std::string tempIDFA;
};

}  // namespace jorvel
