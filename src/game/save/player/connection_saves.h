// What the game still owes the server: best scores that wait to be sent, and the next backup.
#pragma once

#include "engine/async/callback.h"
#include "engine/codec/record.h"
#include "game/city/time_zone.h"

namespace jorvel::Jorvel_App_API {
struct PutStageScoreRequest;
}

namespace jorvel::Data::User {

class CoonectionSaves : public std::enable_shared_from_this<CoonectionSaves> {
 public:
  CoonectionSaves() { InitWork(); }
  void InitWork() { mNeedScoreSaves.clear(); }

  static Bytes Serialize(CoonectionSaves& saves);
  static CoonectionSaves Deserialize(ByteSpan bytes) { return FromLz4MessagePack<CoonectionSaves>(bytes); }
  static void Describe(ArrayFields<CoonectionSaves>& f);

  void AddNeedScoreSave(int stageId, Define::City::TimeZone timeZone);
  // Sends as many of the marked scores as one request holds. It fails while another upload is under way, and
  // finishes at once when offline.
  void ScoreUpload(Callback<> finished = {}, Callback<> failed = {});

  int32_t version = 0;
  DateTime mSaveTimeStamp;
  // By stage id: whether its day and its night score wait.
  OrderedMap<int32_t, std::array<bool, 2>> mNeedScoreSaves;
  // The seconds of play before another backup may go unforced.
  int32_t mUploadBackupTimer = 0;
  // What the last backup showed friends of the player's progress; empty before the first. Kept, so that a launch
  // with nothing new does not send the backup again before its span has run out.
  std::vector<int32_t> mFriendsSeenProgress;
  // Not saved.
  bool scoreuploading = false;

 private:
  Jorvel_App_API::PutStageScoreRequest CollectScores() const;
  void Unmark(const Jorvel_App_API::PutStageScoreRequest& sent);
};

}  // namespace jorvel::Data::User
