/*
 * Drives the photograph manager's loading of another player's best shot, from the published
 * profile to the copy on disk. A test adds a second player and usually publishes a profile as that
 * player, then calls RequestLoad with the friend code and a hash, which is the friend code plus a
 * suffix. Results are checked on two sides: the answers that come out of the stream, and the
 * encrypted file named after the hash under Save/Photo/Other. A profile has to be published before
 * the request, since the request is what looks it up.
 */
#include <filesystem>

#include "engine/base/files.h"
#include "engine/codec/byte_text.h"
#include "game/photo/photograph_manager.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/files/encrypted_files.h"
#include "support/online_test.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

// Another player's best shot, as a friend's card asks for it: by the hash that their profile carries.
class BestShotTest : public OnlineTest {
 protected:
  BestShotTest() { LogIn(); }

  static PhotographManager& album() { return PhotographManager::Instance(); }

  // A player whose profile shows a photograph of `city` under their friend code and `suffix`.
  OtherPlayer WithBestShot(const std::string& name, int city, const std::string& suffix) {
    const OtherPlayer other = AddPlayer(name);
    CityTransformData record;
    record.CityID = city;
    record.CreateTime = 5;
    // The profile is put while acting as the other player; outside As the same request would be
    // made by the player who logged in above.
    As(other, [&] {
      Answer(ApiRequest::PutMeProfile({.Name = name,
                                       .IconID = 30001,
                                       .PartnerID = 20001,
                                       .BestShot = ToUpperHex(CityTransformData::Serialize(record)),
                                       .BestShotHash = other.friendId + suffix}));
    });
    return other;
  }
};

TEST_F(BestShotTest, IsFetchedOnceKeptUnderItsHashAndReplacedWhenTheHashChanges) {
  // A city that the tables lack: the photograph is served without being drawn again.
  const OtherPlayer anna = WithBestShot("Anna", 77, "_1700000000");
  const std::string hash = anna.friendId + "_1700000000";
  const auto fetched = Collect(album().RequestLoad(anna.friendId, hash));
  ASSERT_EQ(fetched.size(), 1u);
  EXPECT_EQ(fetched[0].first, -1);
  EXPECT_EQ(fetched[0].second->FileName, hash);
  EXPECT_TRUE(fetched[0].second->IsOther());
  EXPECT_EQ(fetched[0].second->TransformData->CityID, 77);
  const fs::path kept = InDataFolder("Save/Photo/Other") / (hash + ".bytes");
  EXPECT_TRUE(fs::exists(kept));

  // Asked again, the same photograph answers at once.
  std::optional<PhotographManager::LoadAnswer> again;
  // Subscribed without Collect or Finish, so nothing runs the game between the request and the
  // check below: `again` is filled only if the answer arrives during Subscribe itself.
  album().RequestLoad(anna.friendId, hash).Subscribe([&](const PhotographManager::LoadAnswer& answer) {
    again = answer;
  });
  ASSERT_TRUE(again);
  EXPECT_EQ(again->second, fetched[0].second);
  EXPECT_EQ(album().Count(PhotographManager::PhotographType::Manual), 0) << "no part of the player's own album";
  EXPECT_FALSE(Finish(album().LoadBestShotPicture(anna.friendId, hash))) << "a picture that cannot be drawn is none";

  // A new best shot is fetched, and the old one's record goes.
  As(anna, [&] {
    // A different city number, 78 instead of 77, tells the new photograph from a stale copy of the
    // first.
    CityTransformData record;
    record.CityID = 78;
    Answer(ApiRequest::PutMeProfile({.Name = "Anna",
                                     .IconID = 30001,
                                     .PartnerID = 20001,
                                     .BestShot = ToUpperHex(CityTransformData::Serialize(record)),
                                     .BestShotHash = anna.friendId + "_1800000000"}));
  });
  const auto replaced = Collect(album().RequestLoad(anna.friendId, anna.friendId + "_1800000000"));
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].second->TransformData->CityID, 78);
  EXPECT_FALSE(fs::exists(kept));
}

TEST_F(BestShotTest, ADamagedCopyIsFetchedAgainAndABestShotThatIsNoRecordIsNotKept) {
  // One copy that cannot be decrypted, one that decrypts to no snapshot.
  const ByteSpan rubbish = AsBytes("rubbish");
  const std::vector<Bytes> damaged{Bytes(rubbish.begin(), rubbish.end()),
                                   CryptUtils::EncryptRJ128(AsBytes("no snapshot at all"))};
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    // A new player each round gives a new friend code and so a new hash; an answer remembered from
    // the round before cannot hide the damaged file.
    const OtherPlayer other = WithBestShot(fmt::format("Anna{}", i), 77, "_1700000000");
    const std::string hash = other.friendId + "_1700000000";
    const fs::path kept = InDataFolder("Save/Photo/Other") / (hash + ".bytes");
    fs::create_directories(kept.parent_path());
    // The damaged copy must lie in place before the first request for this hash. ReplaceFile's
    // result is false on success.
    ASSERT_FALSE(ReplaceFile(kept, damaged[i]));
    const auto fetched = Collect(album().RequestLoad(other.friendId, hash));
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].second->TransformData->CityID, 77);
    // Read back from disk and decrypted, to show that the fetched record has overwritten the
    // damaged file and was not merely answered.
    EXPECT_EQ(CityTransformData::Deserialize(QTXAssetEncryptDataReader(kept).ReadAll())->CityID, 77);
  }

  const OtherPlayer bob = AddPlayer("Bob");
  As(bob, [&] {
    // This profile does have a best shot filled in, but its bytes hold no city record. The request
    // then yields no answer at all, rather than an empty photograph, and leaves no file.
    Answer(ApiRequest::PutMeProfile({.Name = "Bob",
                                     .IconID = 30001,
                                     .PartnerID = 20001,
                                     .BestShot = "C1C2C3",
                                     .BestShotHash = bob.friendId + "_1"}));
  });
  EXPECT_TRUE(Collect(album().RequestLoad(bob.friendId, bob.friendId + "_1")).empty());
  EXPECT_FALSE(fs::exists(InDataFolder("Save/Photo/Other") / (bob.friendId + "_1.bytes")));
}

TEST_F(BestShotTest, APlayerWithoutOneAnswersNothingAndIsAskedAgainNextTime) {
  const OtherPlayer bob = AddPlayer("Bob");
  // Bob has published no profile here. The second round shows that the first empty answer leaves
  // the request usable and still writes no file.
  for (int ask = 0; ask < 2; ++ask) {
    SCOPED_TRACE(ask);
    EXPECT_TRUE(Collect(album().RequestLoad(bob.friendId, bob.friendId + "_1")).empty());
  }
  EXPECT_FALSE(fs::exists(InDataFolder("Save/Photo/Other") / (bob.friendId + "_1.bytes")));
}

}  // namespace
}  // namespace jorvel
