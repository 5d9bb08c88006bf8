// What the game still owes the server (best scores that wait to be sent, and the next backup), and what the server last
// said of the login bonuses.
#pragma once

#include "engine/async/callback.h"
#include "engine/codec/record.h"
#include "game/city/time_zone.h"

namespace jorvel::Jorvel_App_API {
struct GetLoginBonusResponse;
struct PutStageScoreRequest;
}  // namespace jorvel::Jorvel_App_API

namespace jorvel::Data::User {

// A login bonus as the server last spoke of it. It speaks of one only on the game day of its latest grant, so the time
// of the answer falls on the day on which `GrantedIdx` was granted.
struct HeardLoginBonus {
  int32_t GroupID = 0;
  // The start of the campaign's run, in Unix seconds.
  int64_t ValidAt = 0;
  int32_t GrantedIdx = 0;
  // The answer's server time, in Unix seconds.
  int64_t HeardAt = 0;

  static void Describe(ArrayFields<HeardLoginBonus>& f);
};

// What a backup held of what may not wait for the span to reach the server: the store purchases that the player has
// made, and the name and icon that they chose. A save damaged meanwhile is offered the backup without them otherwise.
struct BackedUpChoices {
  int32_t purchases = 0;
  std::string name;
  int32_t iconId = 0;

  bool operator==(const BackedUpChoices&) const = default;
  static void Describe(ArrayFields<BackedUpChoices>& f);
};

class CoonectionSaves : public std::enable_shared_from_this<CoonectionSaves> {
 public:
  CoonectionSaves() { InitWork(); }
  void InitWork() { mNeedScoreSaves.clear(); }

  static Bytes Serialize(CoonectionSaves& saves);
  static CoonectionSaves Deserialize(ByteSpan bytes) { return FromLz4MessagePack<CoonectionSaves>(bytes); }
  static void Describe(ArrayFields<CoonectionSaves>& f);

  void AddNeedScoreSave(int stageId, Define::City::TimeZone timeZone);
  // Keeps what the answer says of each campaign, in place of what was heard of it before.
  void HearLoginBonuses(const Jorvel_App_API::GetLoginBonusResponse& answer);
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
  // By campaign, as the login bonuses' fetch last told of it: a server that has lost the account takes it back from
  // here, so that it pays no day twice. Empty in a file from before it.
  std::vector<HeardLoginBonus> mHeardLoginBonuses;
  // As the last backup held them; empty in a file from before it, so that the first backup after goes at once.
  std::optional<BackedUpChoices> mBackedUpChoices;
  // The support IDs of the accounts that the player had before the server gave the present one, latest last: a server
  // put back to its copy of the database answers with one of them, and the player is still the same. Empty in a file
  // from before it.
  std::vector<std::string> mFormerSupportIDs;
  // The names of the album's files that a transfer brought with the save that it installed, until the photographs of
  // the album that it replaced have gone: installed in one batch with them, so that a kept file of the transfer lost
  // meanwhile leaves the album to be finished from here. Empty in a file from before it.
  std::vector<std::string> mTransferredAlbum;
  // Not saved.
  bool scoreuploading = false;

 private:
  Jorvel_App_API::PutStageScoreRequest CollectScores() const;
  void Unmark(const Jorvel_App_API::PutStageScoreRequest& sent);
};

}  // namespace jorvel::Data::User
