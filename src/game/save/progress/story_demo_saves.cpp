/*
 * Queues story scenes, plays them and remembers which have been read. ReserveStory adds a scene;
 * Play takes the next one out, saves the record, hands the scene to the story player and, at its
 * end, marks it read and saves again. Entries are made from the story table when a scene is first
 * asked about, so queries such as IsAlreadyRead can add to the record. Reservations go by story id
 * and entries by unique id, and ConvertIdFromStoryID leads from the first to the second.
 */
#include "game/save/progress/story_demo_saves.h"

#include "engine/scene/time.h"
#include "game/core/time/date_time_util.h"
#include "game/master/master_tables.h"
#include "game/master/story_datas.h"
#include "game/save/record_helpers.h"
#include "game/save/user_data.h"
#include "game/story/demo/story_demo_manager.h"

namespace jorvel::Data::User {
namespace {

using Define::City::TimeZone;
using Define::Jorvel::Direction2;
using SceneRow = StoryDemoDatas::StoryDemoData;

constexpr int kOpeningSceneId = 1;
constexpr StoryPosition kOpening{1, 1, TimeZone::Day, Direction2::Prev};
constexpr StoryPosition kNowhere{-1, -1, TimeZone::Day, Direction2::Prev};

// By unique id; empty until the table is loaded.
const OrderedMap<int32_t, SceneRow>& Scenes() {
  // The empty table lets the function return a reference before the real one is loaded; lookups
  // then find nothing.
  static const StoryDemoDatas kNoTable;
  const auto& table = Masters().mStoryDemoDatas;
  return table ? table->datas : kNoTable.datas;
}

StoryPosition PlaceOf(const SceneRow& scene) {
  return {scene.cityid, scene.stageorderid, static_cast<TimeZone>(scene.timezone),
          static_cast<Direction2>(scene.timing)};
}

const SceneRow* SceneAt(const StoryPosition& position) {
  // The table is keyed by unique id, so a place has to be searched for; the first row that matches
  // wins.
  for (const auto& [id, scene] : Scenes()) {
    if (PlaceOf(scene) == position) return &scene;
  }
  return nullptr;
}

std::shared_ptr<StoryDemoSave> MakeUnread(const SceneRow& scene) {
  const StoryPosition position = PlaceOf(scene);
  const auto save = std::make_shared<StoryDemoSave>();
  save->CityID = position.cityId;
  save->StageOrderID = position.stageOrderId;
  save->TimeZone = position.timeZone;
  save->Timing = position.timing;
  return save;
}

// Calls one of the two, when the scene has been played or skipped, or could not be.
void RunScene(const StoryDemoSaves::ReserveData& scene, const Callback<>& finished, const Callback<>& failed) {
  StoryDemoManager& player = StoryDemoManager::Instance();
  // Listens before Play is called, so that a UI_IN sent right away is not missed.
  const Subscription listening = player.OnCommand().Subscribe(&player, [scene](const std::string& command) {
    if (command == "UI_IN") scene.OnStart();
    if (command == "UI_OUT") scene.OnFinish();
  });
  const auto end = [listening](const Callback<>& outcome) {
    // Stops listening before the outcome runs, so a scene started from there cannot set off this
    // scene's callbacks.
    listening.Dispose();
    outcome();
  };
  player.Play(scene.PlayID, [end, finished](bool) { end(finished); }, [end, failed] { end(failed); });
}

void SaveNow() { UserData::Instance().SaveStoryDemoData(); }

}  // namespace

void StoryDemoSave::Describe(ArrayFields<StoryDemoSave>& f) {
  f("m_Flags", &StoryDemoSave::m_Flags);
  f("StageOrderID", &StoryDemoSave::StageOrderID);
  f("Timing", &StoryDemoSave::Timing);
  f("CityID", &StoryDemoSave::CityID);
  f("TimeZone", &StoryDemoSave::TimeZone);
  f.BeforeWrite(&StoryDemoSave::PackFlags);
  f.AfterRead(&StoryDemoSave::UnpackFlags);
}

void StoryDemoSave::PackFlags() { m_Flags = PackBits(std::array{&IsAlreadyRead}); }

void StoryDemoSave::UnpackFlags() { UnpackBits(m_Flags, std::array{&IsAlreadyRead}); }

void StoryDemoSaves::ReserveData::Describe(ArrayFields<ReserveData>& f) {
  f("PlayID", &ReserveData::PlayID);
  f("m_Flags", &ReserveData::m_Flags);
  f.BeforeWrite(&ReserveData::PackFlags);
  f.AfterRead(&ReserveData::UnpackFlags);
}

void StoryDemoSaves::ReserveData::PackFlags() {
  // A flag's place in this list ties it to its saved bit, so UnpackFlags must list the flags in
  // the same order.
  m_Flags = PackBits(std::array{&CanStep, &CanBeforeMoveTargetStage, &CanResumeRetry});
}

void StoryDemoSaves::ReserveData::UnpackFlags() {
  UnpackBits(m_Flags, std::array{&CanStep, &CanBeforeMoveTargetStage, &CanResumeRetry});
}

// The second member is worked out from the first, which works because m_SaveTimeStamp is declared
// earlier in the class.
StoryDemoSaves::StoryDemoSaves()
    : m_SaveTimeStamp(Time::wallClock()), SaveTimeStamp(DateTimeUtil::UnixTimeStampToDateTime(m_SaveTimeStamp)) {}

Bytes StoryDemoSaves::Serialize(StoryDemoSaves& stories) { return ToLz4MessagePack(stories); }

StoryDemoSaves StoryDemoSaves::Deserialize(ByteSpan bytes) { return FromLz4MessagePack<StoryDemoSaves>(bytes); }

void StoryDemoSaves::Describe(ArrayFields<StoryDemoSaves>& f) {
  f.NeverBlank();
  f("Version", &StoryDemoSaves::Version);
  f("m_SaveTimeStamp", &StoryDemoSaves::m_SaveTimeStamp);
  f("PlayingStoryID", &StoryDemoSaves::PlayingStoryID);
  f("m_Flags", &StoryDemoSaves::m_Flags);
  f("StoryDemoSaveDict", &StoryDemoSaves::StoryDemoSaveDict);
  f("ReservePlayID", &StoryDemoSaves::ReservePlayID);
  f("InterruptPlayID", &StoryDemoSaves::InterruptPlayID);
  f.BeforeWrite(&StoryDemoSaves::PrepareWriting);
  f.AfterRead(&StoryDemoSaves::FinishReading);
}

void StoryDemoSaves::PrepareWriting() {
  m_SaveTimeStamp = static_cast<double>(DateTimeUtil::NowSeconds());
  // Packed here because the plain bool is not among the described fields; FinishReading unpacks
  // it.
  m_Flags = PackBits(std::array{&CanStepStage});
}

void StoryDemoSaves::FinishReading() {
  SaveTimeStamp = DateTimeUtil::UnixTimeStampToDateTime(m_SaveTimeStamp, true);
  UnpackBits(m_Flags, std::array{&CanStepStage});
  DropNulls(StoryDemoSaveDict);
}

void StoryDemoSaves::ReserveStory(int storyId, StoryOptions options) {
  if (storyId == STORY_ID_NONE) return;
  const ReserveData scene{
      .PlayID = storyId,
      .CanStep = options.canStep,
      .CanBeforeMoveTargetStage = options.canBeforeMove,
      .CanResumeRetry = options.canResumeRetry,
      .OnStart = std::move(options.onStart),
      .OnFinish = std::move(options.onFinish),
  };
  // With A and B queued, then C and D reserved as interruptions, the order of play is D, C, A, B.
  options.interrupt ? InterruptPlayID.push(scene) : ReservePlayID.push(scene);
  SaveNow();
}

void StoryDemoSaves::ReserveStory(const StoryPosition& position, StoryOptions options) {
  ReserveStory(GetStoryID(position), std::move(options));
}

const StoryDemoSaves::ReserveData* StoryDemoSaves::NextReserve() const {
  if (!InterruptPlayID.empty()) return &InterruptPlayID.top();
  return ReservePlayID.empty() ? nullptr : &ReservePlayID.front();
}

int StoryDemoSaves::GetNextStoryID() const { return HasReserve() ? NextReserve()->PlayID : STORY_ID_NONE; }

bool StoryDemoSaves::CanNextStoryBeforeMove() const { return !HasReserve() || NextReserve()->CanBeforeMoveTargetStage; }

// By callbacks, so that the scene's end is recorded even when nobody waits for it any more.
Completion<> StoryDemoSaves::Play(Callback<int> played) {
  const Completion<> done;
  if (!HasReserve()) {
    done();
    return done;
  }
  // Holding self keeps the record alive until the scene ends. The record must be owned by a
  // shared_ptr, or shared_from_this throws.
  const auto finished = [self = shared_from_this(), played, done] {
    // Must come before EndScene, which resets PlayingStoryID, from which PlayingID is worked out.
    played(self->PlayingID());
    self->EndScene();
    done();
  };
  // The reservation is already gone by now, so PlayingStoryID is what still names a scene that may
  // be resumed.
  const auto failed = [done] {
    done.Fail(std::make_exception_ptr(std::runtime_error("The story could not be played")));
  };
  // BeginNextScene runs first, as an argument, so the record is saved before the player starts.
  RunScene(BeginNextScene(), finished, failed);
  return done;
}

StoryDemoSaves::ReserveData StoryDemoSaves::BeginNextScene() {
  // A copy, because the pop below destroys the element NextReserve points to.
  const ReserveData scene = *NextReserve();
  // Must choose as NextReserve does, interruptions first, or the wrong scene would be dropped.
  InterruptPlayID.empty() ? ReservePlayID.pop() : InterruptPlayID.pop();
  // With STORY_ID_NONE here, EndScene finds no entry to mark, which is how a scene that may not be
  // resumed stays unread.
  PlayingStoryID = scene.CanResumeRetry ? scene.PlayID : STORY_ID_NONE;
  CanStepStage = scene.CanStep;
  CanBeforeMoveTargetStage = scene.CanBeforeMoveTargetStage;
  // The removal and the playing id go into one save, so a resumable scene is not lost between the
  // two.
  SaveNow();
  return scene;
}

void StoryDemoSaves::EndScene() {
  // Comes first, while PlayingStoryID still names the scene.
  SetReadFlag(PlayingID(), true);
  PlayingStoryID = STORY_ID_NONE;
  CanStepStage = false;
  CanBeforeMoveTargetStage = true;
  SaveNow();
}

std::shared_ptr<StoryDemoSave> StoryDemoSaves::AddStoryDataIfNeed(int uniqueId) {
  if (auto save = ValueOrDefault(StoryDemoSaveDict, uniqueId)) return save;
  const SceneRow* scene = Scenes().Find(uniqueId);
  return scene ? StoryDemoSaveDict.insert_or_assign(uniqueId, MakeUnread(*scene)) : nullptr;
}

std::shared_ptr<StoryDemoSave> StoryDemoSaves::AddStoryDataIfNeed(const StoryPosition& position) {
  for (const auto& [id, save] : StoryDemoSaveDict) {
    if (save->Position() == position) return save;
  }
  const SceneRow* scene = SceneAt(position);
  return scene ? StoryDemoSaveDict.insert_or_assign(scene->uniqueid, MakeUnread(*scene)) : nullptr;
}

bool StoryDemoSaves::IsAlreadyRead(int uniqueId) {
  // This also makes the entry if needed, so the last line can dereference it.
  if (!ContainsStory(uniqueId)) return true;
  if (uniqueId == kOpeningSceneId) SetReadFlag(kOpening, true);
  return AddStoryDataIfNeed(uniqueId)->IsAlreadyRead;
}

bool StoryDemoSaves::IsAlreadyRead(const StoryPosition& position) {
  const auto save = AddStoryDataIfNeed(position);
  // The pointer above leads to the dictionary's own entry, so a flag set on it here shows in the
  // answer below.
  if (position == kOpening) SetReadFlag(kOpening, true);
  return !save || save->IsAlreadyRead;
}

void StoryDemoSaves::SetReadFlag(int uniqueId, bool read) {
  if (const auto save = AddStoryDataIfNeed(uniqueId)) save->IsAlreadyRead = read;
}

void StoryDemoSaves::SetReadFlag(const StoryPosition& position, bool read) {
  const SceneRow* scene = SceneAt(position);
  if (ContainsStory(position) && scene) SetReadFlag(scene->uniqueid, read);
}

StoryPosition StoryDemoSaves::PositionOf(int uniqueId) {
  const auto save = AddStoryDataIfNeed(uniqueId);
  return save ? save->Position() : kNowhere;
}

int StoryDemoSaves::GetUnreadMinID(int cityId, int stageOrderId, TimeZone timeZone) {
  int earliest = STORY_ID_NONE;
  for (const auto& [id, scene] : Scenes()) {
    const StoryPosition position = PlaceOf(scene);
    if (position.cityId != cityId || position.timeZone != timeZone || position.stageOrderId > stageOrderId) continue;
    // This may add entries to StoryDemoSaveDict, but not to the table being looped over.
    if (IsAlreadyRead(position)) continue;
    earliest = scene.uniqueid;
    // Lowering the limit rules out later stages: with a limit of 6 and unread scenes at 5, 3 and 4
    // in that order, the limit goes to 5, then 3, and 4 is skipped.
    stageOrderId = position.stageOrderId;
  }
  return earliest;
}

int StoryDemoSaves::ConvertIdFromStoryID(int storyId) {
  for (const auto& [id, scene] : Scenes()) {
    if (scene.storyid == storyId) return scene.uniqueid;
  }
  return STORY_ID_NONE;
}

int StoryDemoSaves::GetStoryID(const StoryPosition& position) {
  const SceneRow* scene = SceneAt(position);
  return scene ? scene->storyid : STORY_ID_NONE;
}

std::vector<int> StoryDemoSaves::GetStoryArrayID(int cityId) {
  std::vector<int> storyIds;
  for (const auto& [id, scene] : Scenes()) {
    // A story id used by two of the city's rows appears twice.
    if (scene.cityid == cityId) storyIds.push_back(scene.storyid);
  }
  return storyIds;
}

}  // namespace jorvel::Data::User
