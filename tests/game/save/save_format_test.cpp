// The bytes of the save, against files that were put together with Python's msgpack and lz4 and the openssl command.
#include "engine/base/files.h"
#include "engine/codec/byte_text.h"
#include "engine/codec/json.h"
#include "engine/codec/message_pack.h"
#include "game/core/time/date_time_util.h"
#include "game/save/all_records.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/connection_saves.h"
#include "support/game_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

using namespace Data::User;
using SaveFormatTest = GameTest;

constexpr std::string_view kPlayerFile =
    "tPKprAdcAIV9mFQb4qm/gZa7cm2R9C+hs4AO+35TD9CUlLILDe1cGnrRxcrg4QW/8UgvHhNS3eR+SXDQ7xI+8IjErFP5RP+E4EYAHJNyjDP1Rfq6"
    "CAauH2AybN1w102B1A8DHWzsChZYbLTyJEl0c0ngx5VScUViduWB425pbV4GPIGgKj1UwEsNm5rZTNLdsaLB7ZQJ5WOh/EPAJAEa6hz/sVMVBNOw"
    "mGn9IoLLzFJMJNtbXzFW8mhh8zHPYbmYmUzMgwCG7kMxLVFusVbyczDrYRazjGb/A3uUnauFW5vXGN00tQ4cBINYhhEQqPSe8JPeG07Yk9HWkkp8"
    "0gV191S7otIWBleYRrez0zPpUCd1/QG0Pbh94oNa74VsNUOY2SfpFg5xAqLQAZN2iAQAYLqPpE7UndVyYqyGpmPvKp5hOnybZhSDOXHTg9rmiXQZ"
    "ILIHfaBWYiHxUu7hvX+/ZV4RrYdU/TuHIL66OXMrKwDzNXZ4AjtNrDPNHw4G4zjr2czduNG+Ye+Q8FnaMulh7x70TYOWNOdR9uqUwskKjqBSEcZa"
    "TcTRYfDFx2QXpBF6k6HyL36EuyXa8KHKPdG6N2dNF0OSZeptohBNqgRhGzM2ewVQf2D84kJ1Axv943pMFkoBB/tX17hsbiZLgvyelpT9B+iVKUMI"
    "eubbGKPnLbYgeOYY8znRU5o3bCD+WBdM7aobYhacfF5QK1hgMf28IYUt+YhXVHH3TbwQfYt9Y7Nj5+6aJx7BDIFXMTnUZncfZdvTcDkZj9VadSD5"
    "r3zJdDGcEgg5Jq6YYpAgIM9xGWtqEqqY3QvxN8+uFTP+2ZXlLeBPMm1IKDyhQrqOg57zCHSku+DXPG/g2o+Whcoq4ePSE9cY5V/ZjE5pNuIiJ6J+"
    "EVJyI8CxrYRZdeoPTDNPCi7ndgoGaMBVY6R9thN+zm7VAyLW+M3xALARY3EEbcQQPRy1y18/ia+BS2TREusR3kg+Qz25eUGoAoJaWvBLo9v9JZ1B"
    "QnGEEPieDSWxk34+u1y/x7rAR9EK36JPNAgrmkP9/MxXDh6g4OPFXxnAUIQ=";
constexpr std::string_view kConnectionFile = "wFiKswp2idttWW58HnisDKJFrQGDfXMkCo3xq77yKPA=";

Bytes MessagePackOf(ByteSpan file) { return UnwrapLz4(CryptUtils::DecryptRJ128(file)); }

std::shared_ptr<MailData::ReceiveShow> GiftFromPip() {
  const auto pip = std::make_shared<UserInfoHollin>();
  pip->UserName = "Pip";
  pip->ListItemImageID = pip->DetailImageID = 4;
  pip->FriendFrameID = 2;
  pip->CrayonColorHex = 0xFF8000;

  MailData::ReceiveHide mail;
  mail.PrefabID = MailData::PrefabType::Gift;
  mail.User = pip;
  mail.MailID = "m1";
  mail.Title = "Gift";
  mail.Item = {{{static_cast<Define::Item::Id>(2), 50}}};
  mail.ReceiveTimeStamp = 86400;
  return mail.ConvertShowData(TimeSpan::FromMinutes(1));
}

TEST_F(SaveFormatTest, WritesWhatPublicToolsMake) {
  player().UserName = "Mika";
  player().mUsePlayerIconID = 30003;
  player().TutorialFlag.On(Define::TutorialFlag::Id::LOGIN_BONUS_7DAYS);
  player().MailReceiveShowData.push_back(GiftFromPip());
  save().mConnectionSaves->AddNeedScoreSave(1001005, Define::City::TimeZone::Night);
  save().mConnectionSaves->mUploadBackupTimer = 900;
  ASSERT_TRUE(save().SaveAll());
  StepFrames(2);

  // Two LZ4 encoders need not agree on the block, only on what it holds.
  EXPECT_EQ(ToHex(MessagePackOf(*ReadFile(InDataFolder("Save/d1050.dat")))),
            ToHex(MessagePackOf(*FromBase64(kPlayerFile))));
  EXPECT_EQ(ToBase64(*ReadFile(InDataFolder("Save/d1120.dat"))), kConnectionFile);
}

TEST_F(SaveFormatTest, ReadsWhatPublicToolsMake) {
  ASSERT_TRUE(save().SaveAll());
  RestartGame([] { ASSERT_FALSE(ReplaceFile(InDataFolder("Save/d1050.dat"), *FromBase64(kPlayerFile))); });

  EXPECT_EQ(player().UserName, "Mika");
  ASSERT_EQ(player().MailReceiveShowData.size(), 1);
  EXPECT_TRUE(GiftFromPip()->User->Equals(player().MailReceiveShowData[0]->User.get()));
}

// The whole save, as the game writes it, read by tests/game/save/read_save.py with the openssl command and Python's
// lz4 and msgpack alone. The script also checks that every file holds its record in the documented form.
TEST_F(SaveFormatTest, PublicToolsReadEveryFileIntoItsDocumentedKeys) {
  using enum Define::City::TimeZone;
  player().UserName = "Mika";
  save().mItem->AddFreeCoin(30);
  save().mItem->AddPaidCoin(100, 0.99f);
  save().mStages->SetPuzzleStageClear(1001007, Night, 24860, 2);
  ASSERT_TRUE(save().SaveAll(true));

  const TempDir scratch;
  const std::string command =
      fmt::format("/usr/bin/python3 '{}' '{}' > '{}' 2> '{}'", (SourceDir() / "tests/game/save/read_save.py").string(),
                  InDataFolder("Save").string(), (scratch / "read").string(), (scratch / "problems").string());
  ASSERT_EQ(std::system(command.c_str()), 0) << AsText(ReadFile(scratch / "problems").value_or(Bytes()));
  const Value read = ParseJson(AsText(*ReadFile(scratch / "read")));

  EXPECT_EQ(read["Player"]["UserName"].AsString(), "Mika");
  // The coin balances travel in the inventory, paid under 1 and free under 2.
  EXPECT_EQ(read["Item"]["mItemInventry"]["1"].AsInt(), 100);
  EXPECT_EQ(read["Item"]["mItemInventry"]["2"].AsInt(), save().mItem->Coin() - 100);
  // A stage holds its day and night entries, each its score, plays and flags.
  const Value& night = read["StageSaves"].AsArray().at(2)["1001007"].AsArray().at(0).AsArray().at(1);
  EXPECT_EQ(night.AsArray().at(0).AsInt(), 24860);
}

TEST_F(SaveFormatTest, AbsentKeysAreDamageButNilLeavesFlagWordsAndListsUsable) {
  // A player of one known key is something else: every version wrote all of the player's keys.
  const Value sparse = Value::Map{{"MailReceiveHideData", Value::Array{Value()}}, {"Unknown", 1}};
  EXPECT_THROW(Player::Deserialize(ToMessagePack(sparse)), ValueError);

  // The whole player, with nil where a flag word or a list of mails may hold it, and a key that this version does not
  // know.
  const Bytes whole = ToMessagePack(Player());
  MessagePackReader in(whole);
  MessagePackWriter out;
  const size_t count = in.ReadMapHeader();
  out.WriteMapHeader(count + 1);
  for (size_t i = 0; i < count; ++i) {
    const std::string key(in.ReadString());
    const ByteSpan value = in.rest();
    in.Skip();
    out.WriteString(key);
    if (key == "RenounceFlag") {
      out.WriteNil();
    } else if (key == "MailReceiveHideData") {
      out.WriteArrayHeader(1);
      out.WriteNil();
    } else {
      out.WriteRaw(value.first(value.size() - in.rest().size()));
    }
  }
  out.WriteString("Unknown");
  out.WriteSigned(1);
  const Player loaded = Player::Deserialize(out.Take());
  EXPECT_EQ(loaded.RenounceFlag, BitFlag(3));
  EXPECT_TRUE(loaded.MailReceiveHideData.empty());
}

TEST_F(SaveFormatTest, QueuedLogRecordsKeepTheirMembersAcrossARestart) {
  using Entry = ActiionLogSaves::ActiionLogSave;
  const Value members = Value::Map{{"price", 480}, {"product", "coins_5"}};
  save().mActionLogSaves->mActionLogCertaintySendList.push_back(
      std::make_shared<Entry>(Entry{Define::ActionLog::KIND{7}, members, "00ff"}));
  save().SaveActionLogs();
  SkipSeconds(100);
  RestartGame();

  ASSERT_EQ(save().mActionLogSaves->mActionLogCertaintySendList.size(), 1);
  EXPECT_EQ(save().mActionLogSaves->mActionLogCertaintySendList[0]->log, members);
  EXPECT_EQ(save().mActionLogSaves->mActionLogCertaintySendList[0]->id, "00ff");
  EXPECT_EQ(save().mActionLogSaves->mLastSettionTime, DateTimeUtil::Now());
  EXPECT_EQ(FromMessagePack<Entry>(*FromHex("920790")).kind, Define::ActionLog::KIND{7});
}

}  // namespace
}  // namespace jorvel
