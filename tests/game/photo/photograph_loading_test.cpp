#include <filesystem>

#include "engine/render/texture.h"
#include "game/core/util/util.h"
#include "game/native/qtx_binary_streams.h"
#include "game/photo/photograph_manager.h"
#include "game/save/files/encrypted_files.h"
#include "support/content_test.h"
#include "support/logged_errors.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;
using Type = PhotographManager::PhotographType;
using LoadState = Define::Jorvel::LoadState;

// A city that the tables do not have, so that a photograph of it can never be drawn again.
constexpr int kUnknownCity = 77;

class PhotographLoadingTest : public ContentTest {
 protected:
  static PhotographManager& album() { return PhotographManager::Instance(); }

  // A manual photograph whose record holds the hash of `picture`; the picture file is written only when asked.
  static void Store(const std::string& name, double created, const Bytes& picture, bool writeFile,
                    int city = kUnknownCity) {
    CityTransformData record;
    record.CityID = city;
    record.CreateTime = created;
    record.TextureHash = Util::GenerateHash(picture);
    QTXEncryptDataWriter writer("Save/Photo/" + name + ".bytes");
    writer.WriteAll(CityTransformData::Serialize(record));
    writer.Close();
    if (!writeFile) return;
    fs::create_directories(InDataFolder("Save/PhotoImage"));
    QTXDataBinaryWriter png("Save/PhotoImage/" + name + ".png");
    png.WriteAll(picture);
    png.Close();
  }

  static Bytes Picture(Color32 color) { return Bitmap(8, 8, color).EncodePng(); }
};

TEST_F(PhotographLoadingTest, AStoredPictureIsServedAsItIsAndItsTextureLoadedOnce) {
  Store("older", 1, Picture({10, 200, 30, 255}), true);
  album().Setup();
  const auto answers = Collect(album().RequestLoad(Type::Manual, 0));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].first, 0);
  EXPECT_EQ(answers[0].second->State(), LoadState::Finished);
  // Served now, it answers at once.
  bool atOnce = false;
  album().RequestLoad(Type::Manual, 0).Subscribe([&] { atOnce = true; });
  EXPECT_TRUE(atOnce);

  const std::shared_ptr<Texture> texture = Finish(answers[0].second->GetMainTexture().Next());
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->ReadPixels().Pixel(4, 4), (Color32{10, 200, 30, 255}));
  EXPECT_EQ(Finish(answers[0].second->GetMainTexture().Next()), texture);
  answers[0].second->UnloadMainTexture();
  EXPECT_NE(Finish(answers[0].second->GetMainTexture().Next()), texture);
}

TEST_F(PhotographLoadingTest, APictureThatIsNotTheStoredOneGoesAndAPhotographThatCannotBeDrawnIsStillServed) {
  Store("first", 1, Picture({1, 2, 3, 255}), false);
  Store("second", 2, Picture({1, 2, 3, 255}), false);
  {
    // Another picture under the first one's name.
    fs::create_directories(InDataFolder("Save/PhotoImage"));
    QTXDataBinaryWriter png("Save/PhotoImage/first.png");
    png.WriteAll(Picture({200, 0, 0, 255}));
    png.Close();
  }
  album().Setup();
  // Two askers of the same photograph, and one of another, each hear their own index.
  std::vector<int> heard;
  for (const int index : {0, 0, 1}) {
    album().RequestLoad(Type::Manual, index).Subscribe([&](const PhotographManager::LoadAnswer& answer) {
      heard.push_back(answer.first);
      EXPECT_EQ(answer.second->State(), LoadState::Loading);
    });
  }
  EXPECT_TRUE(StepUntil([&] { return heard.size() == 3; }));
  EXPECT_THAT(heard, testing::ElementsAre(0, 0, 1));
  EXPECT_FALSE(fs::exists(InDataFolder("Save/PhotoImage") / "first.png"));

  // Without a picture the texture is nothing, and a later load is not held up.
  const auto photograph = album().Find(Type::Manual, 0);
  EXPECT_FALSE(Finish(photograph->GetMainTexture().Next()));
  EXPECT_FALSE(Finish(photograph->GetMainTexture().Next()));
}

TEST_F(PhotographLoadingTest, AStoryPhotographIsDrawnAgainWithoutAPartnerAndAMapThatFailsHoldsNoOneUp) {
  // A story's record names no partner, so only its map can stop it; this one's time of day has no map.
  CityTransformData story;
  story.IsStory = true;
  story.StoryPhotographID = 1203;
  story.CreateTime = 1;
  story.TimeZone = static_cast<Define::City::TimeZone>(9);
  QTXEncryptDataWriter("Save/Photo/story.bytes").WriteAll(CityTransformData::Serialize(story));
  Store("after", 2, Picture({9, 9, 9, 255}), true);
  album().Setup();
  ExpectLoggedWarning("CityController_001_09");
  std::vector<std::string> served;
  for (const auto& [type, index] : {std::pair{Type::Story, 0}, std::pair{Type::Manual, 0}}) {
    album().RequestLoad(type, index).Subscribe([&](const PhotographManager::LoadAnswer& answer) {
      served.push_back(answer.second->FileName);
    });
  }
  EXPECT_TRUE(StepUntil([&] { return served.size() == 2; })) << "the queue goes on past the failed one";
  EXPECT_THAT(served, testing::ElementsAre("story", "after"));
  EXPECT_EQ(album().Find(Type::Manual, 0)->State(), LoadState::Finished);
}

// The worker that checks a photograph's picture holds the photograph until its answer is taken: an album that lets it
// go meanwhile, as one closed or a game that ends does, left the worker writing into what had been freed.
TEST_F(PhotographLoadingTest, AWorkerThatChecksAPictureHoldsItsPhotographUntilItsAnswerIsTaken) {
  Store("older", 1, Picture({10, 200, 30, 255}), true);
  auto photograph = std::make_shared<PhotographData>("older", nullptr);
  const CancellationSource source;
  Detach(WithCancellation(source.token(), photograph->PhotographAsync({}, {8, 8}, 0, source.token())));
  source.Cancel();
  const std::weak_ptr<PhotographData> checked = photograph;
  photograph.reset();
  EXPECT_FALSE(checked.expired());
  StepFrames();
  EXPECT_TRUE(checked.expired());
}

TEST_F(PhotographLoadingTest, ABestShotWhoseNameIsNoPlainFileNameIsRefused) {
  for (const std::string hash : {"../../Save/d2000", "a..b", ".hidden", "x/y", ""}) {
    SCOPED_TRACE(hash);
    EXPECT_TRUE(Collect(album().RequestLoad("ABC123", hash)).empty());
  }
  EXPECT_FALSE(fs::exists(InDataFolder("Save/Photo/Other")));
}

}  // namespace
}  // namespace jorvel
