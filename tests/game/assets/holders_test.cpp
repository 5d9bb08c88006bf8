/*
 * Loads real game content to check the objects that hold assets for others: the sprite container,
 * the curves, the object pool and the web image loader. Much of the work finishes only as frames
 * pass, so the tests call Finish, StepFrames or StepSeconds before they look at a result.
 */
#include "engine/ui/image.h"
#include "game/assets/holders/custom_curves.h"
#include "game/assets/holders/image_loader.h"
#include "game/assets/holders/object_pool.h"
#include "game/assets/sprite_container.h"
#include "support/content_test.h"
#include "support/loopback_server.h"

namespace jorvel {
namespace {

using HoldersTest = ContentTest;

constexpr auto kAtlas = AddressableKeyEnum::PuzzleBoardAtlas;

TEST_F(HoldersTest, AContainerKeepsAnAtlasUntilItsLastSpriteIsGivenBack) {
  const std::string name = Load<SpriteAtlas>(kAtlas)->sprites().front()->name();
  const Ref<SpriteContainer> container = Make<SpriteContainer>();
  const Ref<Image> holder = Make<Image>();
  const auto sprite = Finish(container->Get(kAtlas, name));
  ASSERT_TRUE(sprite);
  // This Get is tied to holder, while the first one has no owner and must be given back by hand.
  // Both yield the same sprite.
  EXPECT_EQ(Finish(container->Get(kAtlas, name, holder)), sprite);
  EXPECT_FALSE(Finish(container->Get(kAtlas, "no such sprite", holder)));

  // This gives back the ownerless Get. The atlas stays, because holder still counts as a user
  // until it is destroyed and a frame has passed.
  container->ReleaseIfNeed(kAtlas, name);
  EXPECT_TRUE(container->Holds(kAtlas));
  holder->Destroy();
  StepFrames();
  EXPECT_FALSE(container->Holds(kAtlas));
  // A key that is refused throws, whereas an unknown sprite name above just gives null.
  EXPECT_THROW(Finish(container->Load(AddressableKeyEnum::HudAtlas_Dir)), std::invalid_argument);
}

TEST_F(HoldersTest, AWaitForAnAtlasThatIsDroppedFails) {
  const Ref<SpriteContainer> container = Make<SpriteContainer>();
  auto waiting = container->Get(AddressableKeyEnum::HudAtlas, "Coin");
  // No frame has run since Get, so the load is still pending. Clearing must end the wait with an
  // error, or the caller would wait without end.
  container->Clear();
  ASSERT_TRUE(StepUntil([&] { return waiting.Ready(); }));
  EXPECT_THROW(waiting.Result(), std::runtime_error);
}

TEST_F(HoldersTest, TheCurvesCoverEveryPurposeAndArrive) {
  const auto curves = Load<CustomCurves>(AddressableKeyEnum::CustomCurveData);
  for (const auto kind : {CustomCurves::KIND::PUZZLE_MATERIAL_MOVE, CustomCurves::KIND::PUZZLE_SCORE_STAR_GET}) {
    EXPECT_EQ(curves->mCurvesDict.at(kind).Curve.keys().back().value, 1);
  }
}

TEST_F(HoldersTest, AFinishedObjectReturnsToItsPoolInOrder) {
  struct Spark : Types::PoolObject<Spark> {
    void BurnOut() { m_OnFinish.OnNext(); }
  };
  const auto pool = std::make_shared<Spark::Pool>();
  const std::array sparks{Make<Spark>(), Make<Spark>()};
  for (const Ref<Spark>& spark : sparks) {
    // The pool has to be set before the finish signal, since that signal is what sends the spark
    // back to it.
    spark->SetPoolParent(pool);
    spark->BurnOut();
  }
  // First in, first out; an empty pool answers null instead of making an object.
  EXPECT_EQ(pool->GetObject(), sparks[0]);
  EXPECT_EQ(pool->GetObject(), sparks[1]);
  EXPECT_FALSE(pool->GetObject());
}

TEST_F(HoldersTest, AWebPictureFadesInOrItsObjectGoesInactive) {
  const LoopbackServer server([](const ServerRequest& request) {
    // The 404 reply still carries a valid PNG, so the status alone must cause that failure. The
    // /text reply has status 200, so there it is the decoding that must fail.
    const Bytes png = Bitmap(6, 4, Color32::White()).EncodePng();
    return ServerReply{.status = request.target == "/gone" ? 404 : 200,
                       .body = request.target == "/text" ? "no picture" : std::string(AsText(png))};
  });
  for (const std::string target : {"/picture", "/gone", "/text"}) {
    const Ref<Image> image = Make<Image>();
    image->sceneObject().AddComponent<ImageLoader>()->SetImageSource(server.Url(target));
    StepSeconds(0.5);
    const bool shown = target == "/picture";
    EXPECT_EQ(image->sceneObject().activeSelf(), shown) << target;
    EXPECT_EQ(image->alpha(), shown ? 1 : 0) << target;
    // Only a picture that arrives resizes the image, to its own 6 by 4 pixels.
    EXPECT_EQ(image->transform().sizeDelta() == Vector2(6, 4), shown) << target;
  }
}

}  // namespace
}  // namespace jorvel
