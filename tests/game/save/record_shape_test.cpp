// Values that decode but are not the record that a file or a backup block holds: blank maps and arrays, the keys of
// something else, a version alone, members of the wrong kind, fewer members than any form of the record. Each is
// damage, as bytes that do not decode are, for a blank record in place of the player's would be saved over the file.
// What the game writes, and the older forms that lack only its newest members, still read.
#include <functional>

#include "engine/base/files.h"
#include "engine/codec/byte_text.h"
#include "engine/codec/compression.h"
#include "engine/codec/message_pack.h"
#include "game/city/map/city_transform_data.h"
#include "game/save/all_records.h"
#include "game/save/backup/block_text.h"
#include "game/save/backup/transfer_save.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/progress/city_saves.h"
#include "game/save/save_files.h"
#include "game/save/user_data_manager.h"
#include "support/game_test.h"
#include "support/logged_errors.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;
using Data::SaveFile;
using Data::User::StageSaves;
using Data::User::TransferSave;
using testing::ElementsAre;
using testing::IsEmpty;

// A record's MessagePack, member by member, to be put together again with changes.
struct Members {
  bool isMap = false;
  std::vector<Bytes> keys;  // Empty for an array.
  std::vector<Bytes> values;

  static Members Of(ByteSpan messagePack) {
    MessagePackReader in(messagePack);
    Members members;
    members.isMap = in.PeekType() == MessagePackType::Map;
    const size_t count = members.isMap ? in.ReadMapHeader() : in.ReadArrayHeader();
    for (size_t i = 0; i < count; ++i) {
      if (members.isMap) members.keys.push_back(Next(in));
      members.values.push_back(Next(in));
    }
    return members;
  }

  Bytes Join() const {
    MessagePackWriter out;
    isMap ? out.WriteMapHeader(values.size()) : out.WriteArrayHeader(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      if (isMap) out.WriteRaw(keys[i]);
      out.WriteRaw(values[i]);
    }
    return out.Take();
  }

  Bytes& ValueOf(std::string_view key) {
    const auto found = std::ranges::find(keys, ValueToMessagePack(Value(std::string(key))));
    return values.at(found - keys.begin());
  }

 private:
  static Bytes Next(MessagePackReader& in) {
    const ByteSpan start = in.rest();
    in.Skip();
    return {start.begin(), start.end() - static_cast<std::ptrdiff_t>(in.rest().size())};
  }
};

Bytes Pack(const Value& value) { return ValueToMessagePack(value); }

// The compressed form at any size, which the game writes only from 64 bytes up: one LZ4 block of literals alone.
Bytes Wrapped(ByteSpan body) {
  constexpr uint8_t kLongLiterals = 15;
  constexpr uint8_t kMore = 255;
  constexpr int8_t kLz4Extension = 99;
  constexpr size_t kLengthField = 5;
  Bytes block{static_cast<uint8_t>(std::min<size_t>(body.size(), kLongLiterals) << 4)};
  if (body.size() >= kLongLiterals) {
    size_t rest = body.size() - kLongLiterals;
    for (; rest >= kMore; rest -= kMore) block.push_back(kMore);
    block.push_back(static_cast<uint8_t>(rest));
  }
  block.insert(block.end(), body.begin(), body.end());
  MessagePackWriter out;
  out.WriteWideExtensionHeader(kLz4Extension, kLengthField + block.size());
  out.WriteWideInt32(static_cast<int32_t>(body.size()));
  out.WriteRaw(block);
  return out.Take();
}

struct Shape {
  std::string what;
  Bytes messagePack;
};

// A value of another kind than `member`'s, which no member of that kind takes: text for a number, a time, a list or a
// record, a number for text or bytes, and a list for nil, which only an optional or a pointer holds.
Bytes OfAnotherKind(ByteSpan member) {
  switch (MessagePackReader(member).PeekType()) {
    case MessagePackType::String:
    case MessagePackType::Binary: return Pack(Value(1));
    case MessagePackType::Nil: return Pack(Value::Array{1});
    default: return Pack(Value("x"));
  }
}

// An array of the version alone, 1, in each of the three forms of an array's count.
std::vector<Shape> VersionsAlone() {
  return {{"[1]", {0x91, 0x01}},
          {"[1], its count in 16 bits", {0xdc, 0x00, 0x01, 0x01}},
          {"[1], its count in 32 bits", {0xdd, 0x00, 0x00, 0x00, 0x01, 0x01}}};
}

// What no file or block of the game may be taken for. `real` is the record as the game writes it.
std::vector<Shape> WrongShapes(const Bytes& real) {
  const Members members = Members::Of(real);
  Members firstNil = members;
  firstNil.keys.resize(members.isMap ? 1 : 0);
  firstNil.values = {Pack(Value())};
  Members firstAlone = members;
  firstAlone.keys.resize(members.isMap ? 1 : 0);
  firstAlone.values.resize(1);
  Members allNil = members;
  std::ranges::fill(allNil.values, Pack(Value()));
  std::vector<Shape> shapes = {
      {"{}", Pack(Value::Map{})},
      {"[]", Pack(Value::Array{})},
      {"{a: 1}", Pack(Value::Map{{"a", 1}})},
      {"[[{}]]", Pack(Value::Array{Value::Array{Value::Map{}}})},
      {"nested maps", Pack(Value::Map{{"a", Value::Map{{"b", Value::Map{{"c", Value::Map{}}}}}}})},
      {"its first member alone, nil", firstNil.Join()},
      {"its first member alone, as written", firstAlone.Join()},
      {"every member nil", allNil.Join()},
  };
  std::ranges::copy(VersionsAlone(), std::back_inserter(shapes));
  // Each member of another kind in turn, the rest left whole.
  for (size_t i = 0; i < members.values.size(); ++i) {
    Members changed = members;
    changed.values[i] = OfAnotherKind(members.values[i]);
    const std::string name = members.isMap ? fmt::format("'{}' ", MessagePackReader(members.keys[i]).ReadString()) : "";
    shapes.push_back({fmt::format("its member {} {}of another kind", i, name), changed.Join()});
  }
  return shapes;
}

// The record without its last `count` members, as a version before they were added wrote it.
Bytes Older(const Bytes& real, size_t count = 1) {
  Members members = Members::Of(real);
  if (members.isMap) members.keys.resize(members.keys.size() - count);
  members.values.resize(members.values.size() - count);
  return members.Join();
}

// The record with the entries of its member `index`, a list or a map, as `change` leaves them.
Bytes WithEntries(const Members& record, size_t index, const std::function<void(std::vector<Bytes>&)>& change) {
  Members changed = record;
  Members entries = Members::Of(changed.values[index]);
  change(entries.values);
  changed.values[index] = entries.Join();
  return changed.Join();
}

// The members that a file's record has gained since the game first wrote it, last in its order: a file of an older
// version lacks them and still reads. Every other file has had all its members from the first.
size_t LaterMembers(const SaveFile& file) {
  using enum Data::UserData::IMPORTANTSAVES;
  if (file.id == CONNECTION) return 5;
  if (file.id == SHOP) return 2;
  return file.id == EVENT || file.id == MISSION || file.id == AD ? 1 : 0;
}

class RecordShapeTest : public GameTest {
 protected:
  void SaveAPlayer() {
    player().UserName = "Mika";
    player().mTotalPlayNum = 1;
    save().mStages->SetPuzzleStageClear(1001001, Define::City::TimeZone::Day, 1200, 2);
    save().mConnectionSaves->mHeardLoginBonuses = {{.GroupID = 1, .ValidAt = 60, .GrantedIdx = 2, .HeardAt = 90}};
    ASSERT_TRUE(save().SaveAll(true));
  }

  static Bytes RealBody(const SaveFile& file) { return UnwrapLz4(file.serialize(save())); }
  static bool IsPlain(const SaveFile& file) { return file.serialize(save()) == RealBody(file); }
};

TEST_F(RecordShapeTest, NoFileReadsFromAValueOfAnotherShape) {
  SaveAPlayer();
  for (const SaveFile& file : SaveFile::All()) {
    const Bytes real = RealBody(file);
    for (const auto& [what, messagePack] : WrongShapes(real)) {
      for (const bool wrapped : {false, true}) {
        SCOPED_TRACE(fmt::format("{}, {}{}", file.name, what, wrapped ? ", wrapped" : ""));
        EXPECT_THROW(file.deserialize(save(), wrapped ? Wrapped(messagePack) : messagePack), ValueError);
      }
    }
    // The oldest form that the game wrote reads, whichever way it is stored; without one more member, it does not.
    const Bytes oldest = Older(real, LaterMembers(file));
    for (const Bytes& sound : {real, oldest}) {
      SCOPED_TRACE(file.name);
      EXPECT_NO_THROW(file.deserialize(save(), sound));
      if (!IsPlain(file)) EXPECT_NO_THROW(file.deserialize(save(), Wrapped(sound)));
    }
    SCOPED_TRACE(file.name);
    EXPECT_THROW(file.deserialize(save(), Older(oldest)), ValueError);
    // The file as written, and its MessagePack, cut short anywhere.
    for (const Bytes& whole : {file.serialize(save()), real}) {
      for (size_t length = 0; length < whole.size(); ++length) {
        EXPECT_THROW(file.deserialize(save(), ByteSpan(whole).first(length)), ValueError) << length;
      }
    }
  }
}

// A stage of the stage file with fewer members than any form of it, with its day's result alone, or with a result of
// fewer members.
TEST_F(RecordShapeTest, AStageFileWithAStageOfAnotherShapeDoesNotRead) {
  SaveAPlayer();
  const SaveFile& file = SaveFile::Of(Data::UserData::IMPORTANTSAVES::STAGE);
  const Members real = Members::Of(RealBody(file));
  const auto withStage = [&](const Bytes& stage) {
    return WithEntries(real, real.values.size() - 1, [&](std::vector<Bytes>& stages) { stages.front() = stage; });
  };
  const Bytes stage = Members::Of(real.values.back()).values.front();
  Members days = Members::Of(Members::Of(stage).values.front());
  days.values.front() = Pack(Value::Array{1200});
  Members stageWithAShortDay = Members::Of(stage);
  stageWithAShortDay.values.front() = days.Join();
  Members dayAlone = Members::Of(Members::Of(stage).values.front());
  dayAlone.values.pop_back();
  Members stageOfItsDayAlone = Members::Of(stage);
  stageOfItsDayAlone.values.front() = dayAlone.Join();

  EXPECT_NO_THROW(file.deserialize(save(), withStage(stage)));
  for (const Bytes& wrong : {Pack(Value::Array{}), stageOfItsDayAlone.Join(), stageWithAShortDay.Join()}) {
    EXPECT_THROW(file.deserialize(save(), withStage(wrong)), ValueError);
  }
}

// Through the launch: the file is damage, kept aside as it was, and the title offers the backup; until then nothing is
// saved over it. A file without progress starts afresh instead, and is kept aside as well.
TEST_F(RecordShapeTest, ABlankFileIsDamageKeptAsideAndNeverSavedOver) {
  using enum Data::UserData::IMPORTANTSAVES;
  std::vector<Shape> blanks = {{"{}", Wrapped(Pack(Value::Map{}))}};
  std::ranges::copy(VersionsAlone(), std::back_inserter(blanks));
  for (const SaveFile& file : SaveFile::All()) {
    for (const auto& [what, body] : blanks) {
      SCOPED_TRACE(fmt::format("{}, {}", file.name, what));
      SaveAPlayer();
      const Bytes blank = CryptUtils::EncryptRJ128(body);
      RestartGame([&] { ASSERT_FALSE(ReplaceFile(file.Path(), blank)); });

      EXPECT_EQ(ReadFile(fs::path(file.Path()) += ".damaged"), blank);
      if (file.worth == SaveFile::Worth::Replaceable) {
        EXPECT_THAT(save().GetCrushSaves(), IsEmpty());
        EXPECT_EQ(player().UserName, "Mika");
        continue;
      }
      EXPECT_THAT(save().GetCrushSaves(), ElementsAre(file.id));
      EXPECT_TRUE(UserDataManager::Instance().IsCrush());
      EXPECT_FALSE(save().SaveAll());
      StepFrames(2);
      EXPECT_EQ(ReadFile(file.Path()), blank);
    }
  }
}

// A launch on the connection file of a version that did not keep the album that a transfer brought, nor the player's
// former accounts, nor what the last backup held of the player's choices, nor the login bonuses heard of, or what it
// showed friends either: the file is no damage, and the span of that backup runs on. The choices are taken as unsent.
TEST_F(RecordShapeTest, AConnectionFileFromBeforeWhatFriendsSawKeepsItsSpan) {
  const SaveFile& file = SaveFile::Of(Data::UserData::IMPORTANTSAVES::CONNECTION);
  const std::vector<int32_t> seen = {1001001, 0, 0, 3, 1, 0};
  const struct {
    size_t lacking;
    std::vector<int32_t> seenKept;
    bool bonusesKept;
    bool choicesKept;
    bool formerKept;
  } versions[] = {{1, seen, true, true, true},
                  {2, seen, true, true, false},
                  {3, seen, true, false, false},
                  {4, seen, false, false, false},
                  {5, {}, false, false, false}};
  for (const auto& [lacking, seenKept, bonusesKept, choicesKept, formerKept] : versions) {
    SCOPED_TRACE(lacking);
    save().mConnectionSaves->mUploadBackupTimer = 600;
    save().mConnectionSaves->mFriendsSeenProgress = seen;
    save().mConnectionSaves->mBackedUpChoices = Data::User::BackedUpChoices{.purchases = 1, .name = "Mika"};
    save().mConnectionSaves->mFormerSupportIDs = {"FORMER1"};
    save().mConnectionSaves->mTransferredAlbum = {"photo.bytes"};
    SaveAPlayer();
    const Bytes older = CryptUtils::EncryptRJ128(Wrapped(Older(RealBody(file), lacking)));
    RestartGame([&] { ASSERT_FALSE(ReplaceFile(file.Path(), older)); });
    EXPECT_FALSE(fs::exists(fs::path(file.Path()) += ".damaged"));
    EXPECT_EQ(save().mConnectionSaves->mUploadBackupTimer, 600);
    EXPECT_EQ(save().mConnectionSaves->mFriendsSeenProgress, seenKept);
    EXPECT_EQ(save().mConnectionSaves->mHeardLoginBonuses.size(), bonusesKept ? 1 : 0);
    EXPECT_EQ(save().mConnectionSaves->mBackedUpChoices.has_value(), choicesKept);
    EXPECT_EQ(save().mConnectionSaves->mFormerSupportIDs.size(), formerKept ? 1 : 0);
    EXPECT_THAT(save().mConnectionSaves->mTransferredAlbum, IsEmpty());
  }
}

// The missions' file of a version whose event mission groups did not keep the schedule's id of their run, or its start
// either: the file is no damage, and each group keeps what it held, the day that it counts next at least. Without its
// next day as well, a group is no group.
TEST_F(RecordShapeTest, AMissionFileFromBeforeAGroupKeptItsRunReads) {
  constexpr size_t kMembers = 3;
  // The eighth member of the file, before the days begun ahead.
  constexpr size_t kGroups = 7;
  save().mMissions->SetEventMissionGroupSave(
      7, {.mLoginEventMissionExpireTime = 86400, .ValidAt = 3600, .ScheduleID = "2000003"});
  SaveAPlayer();
  const SaveFile& file = SaveFile::Of(Data::UserData::IMPORTANTSAVES::MISSION);
  const Members real = Members::Of(RealBody(file));
  const auto withGroup = [&](size_t members) {
    return WithEntries(real, kGroups,
                       [&](std::vector<Bytes>& groups) { groups.front() = Older(groups.front(), kMembers - members); });
  };
  for (const auto& [members, start] : {std::pair<size_t, int64_t>{2, 3600}, {1, 0}}) {
    SCOPED_TRACE(members);
    file.deserialize(save(), withGroup(members));
    const Data::User::EventMissionGroupSave& group = save().mMissions->mEventMissionGroupSaves.at(7);
    EXPECT_EQ(group.mLoginEventMissionExpireTime, 86400);
    EXPECT_EQ(group.ValidAt, start);
    EXPECT_EQ(group.ScheduleID, "");
  }
  EXPECT_THROW(file.deserialize(save(), withGroup(0)), ValueError);
}

// The cities' file of a version whose cities did not keep the player's No to a newly opened city: the file is no
// damage, and each city keeps what it held, without an answer. Without the items that its stages gave as well, a city
// is no city.
TEST_F(RecordShapeTest, ACityFileFromBeforeACityKeptItsDeclinedOfferReads) {
  constexpr size_t kCities = 2;
  constexpr int kLondon = 2;
  const std::shared_ptr<Data::User::CitySave> london = save().mCitys->GetCitySaveData(kLondon);
  london->SetOpen(Define::City::TimeZone::Day);
  london->IsNewCityOfferDeclined = true;
  london->ReceivedEffectRewardItem[12] = 5;
  SaveAPlayer();
  const SaveFile& file = SaveFile::Of(Data::UserData::IMPORTANTSAVES::CITY);
  const Members real = Members::Of(RealBody(file));
  const auto withCities = [&](size_t lacking) {
    return WithEntries(real, kCities, [&](std::vector<Bytes>& cities) {
      for (Bytes& city : cities) city = Older(city, lacking);
    });
  };
  file.deserialize(save(), withCities(1));
  const std::shared_ptr<Data::User::CitySave> read = save().mCitys->GetCitySaveDataIfExists(kLondon);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->IsOpened(Define::City::TimeZone::Day));
  EXPECT_EQ(read->ReceivedEffectRewardItem[12], 5);
  EXPECT_FALSE(read->IsNewCityOfferDeclined);
  EXPECT_THROW(file.deserialize(save(), withCities(2)), ValueError);
}

// The action log's file of a version whose queued records did not carry their id: the file is no damage, and its
// queue is kept, each record with an empty id. A record without its members as well is no record.
TEST_F(RecordShapeTest, AnActionLogFileFromBeforeRecordsCarriedTheirIdReads) {
  using Entry = Data::User::ActiionLogSaves::ActiionLogSave;
  constexpr size_t kQueue = 2;
  const Value members = Value::Map{{"price", 480}};
  save().mActionLogSaves->mActionLogList = {std::make_shared<Entry>(Entry{Define::ActionLog::KIND{7}, members, "id"})};
  SaveAPlayer();
  const SaveFile& file = SaveFile::Of(Data::UserData::IMPORTANTSAVES::ACTIONLOG);
  const Members real = Members::Of(RealBody(file));
  const auto withEntry = [&](size_t count) {
    return WithEntries(real, kQueue,
                       [&](std::vector<Bytes>& queue) { queue.front() = Older(queue.front(), 3 - count); });
  };
  file.deserialize(save(), withEntry(2));
  ASSERT_EQ(save().mActionLogSaves->mActionLogList.size(), 1);
  EXPECT_EQ(save().mActionLogSaves->mActionLogList[0]->log, members);
  EXPECT_EQ(save().mActionLogSaves->mActionLogList[0]->id, "");
  EXPECT_THROW(file.deserialize(save(), withEntry(1)), ValueError);
}

TEST_F(RecordShapeTest, NoBackupBlockReadsFromAValueOfAnotherShape) {
  SaveAPlayer();
  const Bytes main = UnwrapLz4(*FromHex(TransferSave::SerializeNowSaves()));
  // A whole save from before the shop kept the membership.
  Members mainBeforeMembership = Members::Of(main);
  mainBeforeMembership.ValueOf("mShop") = Older(mainBeforeMembership.ValueOf("mShop"));
  const Bytes stages =
      UnwrapLz4(*FromHex(StageSaves::MakeServerStageSaveBlocks(*save().mStages, true).begin()->second));
  CityTransformData photo;
  photo.PartnerAddress = "partner/001";
  CityTransformDataSaveBlock photos{.TagName = "PHOTOS000"};
  photos.Data.insert_or_assign("photo_0001", std::make_shared<CityTransformData>(photo));
  const Bytes photosBlock = UnwrapLz4(*FromHex(CityTransformDataSaveBlock::SerializeString(photos)));
  const Bytes photoFile = UnwrapLz4(CityTransformData::Serialize(photo));

  const auto mainReads = [](const Bytes& body) { return TransferSave::DeserializeToNowSaves(ToUpperHex(body)); };
  const auto stagesRead = [](const Bytes& body) {
    StageSaves::StageSaveDict scratch;
    return StageSaves::LoadServerStageSaveBlock(ToUpperHex(body), scratch);
  };
  const auto photosRead = [](const Bytes& body) {
    return CityTransformDataSaveBlock::DeserializeFromString(ToUpperHex(body)).has_value();
  };
  // A damaged snapshot beside a photo gives a fresh one, which is no photograph of the city, and no bytes none.
  const auto photoReads = [](const Bytes& body) {
    const std::shared_ptr<CityTransformData> snapshot = CityTransformData::Deserialize(body);
    return snapshot && !snapshot->PartnerAddress.empty();
  };

  // What the game wrote first: the stage and photo blocks have had all their members from the first.
  struct Block {
    std::string name;
    Bytes real;
    Bytes oldest;
    std::function<bool(const Bytes&)> reads;
  };
  const Block blocks[] = {
      {"MAIN", main, mainBeforeMembership.Join(), mainReads},
      {"STAGES000", stages, stages, stagesRead},
      {"PHOTOS000", photosBlock, photosBlock, photosRead},
      {"a photo's snapshot", photoFile, photoFile, photoReads},
  };
  ExpectLoggedWarning("A backup block cannot be read");
  ExpectLoggedWarning("A photo's snapshot is damaged");
  for (const auto& [name, real, oldest, reads] : blocks) {
    std::vector<Shape> shapes = WrongShapes(real);
    shapes.push_back({"its oldest form without its last member", Older(oldest)});
    for (size_t length = 0; length < real.size(); ++length) {
      shapes.push_back({fmt::format("cut short to {} bytes", length), {real.begin(), real.begin() + length}});
    }
    for (const auto& [what, messagePack] : shapes) {
      for (const bool wrapped : {false, true}) {
        SCOPED_TRACE(fmt::format("{}, {}{}", name, what, wrapped ? ", wrapped" : ""));
        EXPECT_FALSE(reads(wrapped ? Wrapped(messagePack) : messagePack));
        EXPECT_EQ(player().UserName, "Mika");
      }
    }
    for (const Bytes& sound : {real, oldest}) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(reads(sound));
      EXPECT_TRUE(reads(Wrapped(sound)));
    }
  }
}

// The whole save's block holds every record: any one of them blank makes the block of no use, and the restore
// changes nothing.
TEST_F(RecordShapeTest, AMainBlockWithABlankRecordInsideChangesNothing) {
  SaveAPlayer();
  const Members real = Members::Of(UnwrapLz4(*FromHex(TransferSave::SerializeNowSaves())));
  player().UserName = "Other";
  ExpectLoggedWarning("A backup block cannot be read");
  for (size_t record = 2; record < real.keys.size(); ++record) {
    for (const Value& blank : {Value(Value::Map{}), Value(Value::Array{}), Value(Value::Map{{"a", 1}})}) {
      SCOPED_TRACE(AsText(real.keys[record]));
      Members changed = real;
      changed.values[record] = Pack(blank);
      EXPECT_FALSE(TransferSave::DeserializeToNowSaves(ToUpperHex(Wrapped(changed.Join()))));
      EXPECT_EQ(player().UserName, "Other");
    }
  }
  EXPECT_TRUE(TransferSave::DeserializeToNowSaves(ToUpperHex(Wrapped(real.Join()))));
  EXPECT_EQ(player().UserName, "Mika");
}

}  // namespace
}  // namespace jorvel
