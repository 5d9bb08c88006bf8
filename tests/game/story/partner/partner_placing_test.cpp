// The two ways a screen shows a partner: the viewer, which draws it into a texture, and the placer, which stands it in
// a scene and turns it towards a tap beside it.
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/texture_readying.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/story/partner/partner.h"
#include "game/story/partner/partner_controller.h"
#include "game/story/partner/partner_viewer.h"
#include "support/content_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

using Anime = Define::Anime::PATNER_ANIMIDX;
using testing::ElementsAre;

class PartnerPlacingTest : public ContentTest {
 protected:
  using Key = AddressableKeyEnum;

  PartnerPlacingTest() {
    auto partners = std::make_shared<PartnerDatas>();
    for (const int id : {20001, 20002, 20003}) partners->datas[id] = {.id = id, .areaid = 1};
    Masters().mPartnerDatas = partners;
  }

  // The viewer of the partner popup, which a test may drive by itself.
  Ref<PartnerViewer> MakeViewer() {
    return Instantiate(Key::ShowPartnerPopup, MakeCanvas())->GetComponentInChildren<PartnerViewer>(true);
  }
};

TEST_F(PartnerPlacingTest, TheViewerShowsOnlyThePartnerAskedForLast) {
  const Ref<PartnerViewer> viewer = MakeViewer();
  viewer->Init(256, 256);
  std::vector<int> loaded;
  viewer->SetPartner(20002, Anime::C_WALK, [&] { loaded.push_back(20002); });
  viewer->SetPartner(20003, Anime::NONE, [&] { loaded.push_back(20003); });
  ASSERT_TRUE(StepUntil([&] { return !loaded.empty(); }));
  StepFrames(2);
  EXPECT_THAT(loaded, ElementsAre(20003));
  EXPECT_EQ(viewer->PartnerParent()->transform().childCount(), 1);
  // NONE leaves the figure's own animation alone.
  EXPECT_NE(viewer->GetPartner()->GetNowAnime(), Anime::C_WALK);

  // A partner without a row stands in the first one's figure.
  viewer->SetPartner(29999, Anime::C_WALK, [&] { loaded.push_back(29999); });
  ASSERT_TRUE(StepUntil([&] { return loaded.size() == 2; }));
  EXPECT_TRUE(viewer->GetPartner());
  EXPECT_EQ(viewer->PartnerParent()->transform().childCount(), 1);
}

// The figure's pages go to the GPU over the frames before it stands, so that the frame that first draws it does not
// unpack and upload them all; it waits hidden meanwhile, and goes if its load is stopped. So for the viewer, which
// draws it into a texture, and for the placer, whose scene's camera draws it.
TEST_F(PartnerPlacingTest, TheFigureStandsOnlyOnceItsPicturesAreOnTheGpu) {
  Gpu::Get();
  struct Holder {
    std::string name;
    Ref<PartnerHolder> holder;
    std::function<void(int, std::function<void()>)> set;
    std::function<void()> reset;
  };
  const Ref<PartnerViewer> viewer = MakeViewer();
  viewer->Init(256, 256);
  const Ref<PartnerController> placer = Instantiate<PartnerController>("story/partner/PartnerPlacer");
  const std::vector<Holder> holders{
      {"the viewer", viewer,
       [&](int id, std::function<void()> loaded) { viewer->SetPartner(id, Anime::C_WALK, loaded); },
       [&] { viewer->Reset(); }},
      {"the placer", placer,
       [&](int id, std::function<void()> loaded) { placer->SetPartner(id, Anime::C_WALK, loaded); },
       [&] { placer->Reset(); }},
  };
  for (const Holder& each : holders) {
    // Both show the same pages, which a new context has yet to be sent.
    Gpu::Close();
    Gpu::Get();
    const Transform& parent = each.holder->PartnerParent()->transform();
    bool loaded = false;
    each.set(20002, [&] { loaded = true; });
    ASSERT_TRUE(StepUntil([&] { return parent.childCount() == 1; })) << each.name;
    EXPECT_FALSE(loaded) << each.name;
    EXPECT_FALSE(parent.GetChild(0)->sceneObject().activeInHierarchy()) << each.name;
    each.reset();
    StepFrames();
    EXPECT_EQ(parent.childCount(), 0) << each.name;

    each.set(20002, [&] { loaded = true; });
    ASSERT_TRUE(StepUntil([&] { return loaded; })) << each.name;
    const SceneObject& figure = each.holder->GetPartner()->sceneObject();
    EXPECT_TRUE(figure.activeInHierarchy()) << each.name;
    const std::vector<std::shared_ptr<const Texture>> pictures = TexturesUnder(figure);
    EXPECT_FALSE(pictures.empty()) << each.name;
    for (const std::shared_ptr<const Texture>& picture : pictures) {
      EXPECT_TRUE(Gpu::Get().Ready(picture).Ready())
          << each.name << ": " << picture->width() << " x " << picture->height();
    }
  }
}

// Every picture of a figure, its shadow's too, lies on the partners' own pages: showing one in a viewer sends no page
// of the interface's kit to the GPU, which a game that draws nothing else beside would pay for whole.
TEST_F(PartnerPlacingTest, EveryFigureDrawsFromThePartnersOwnPages) {
  std::set<const Texture*> kitPages;
  for (const std::shared_ptr<Sprite>& sprite : Load<SpriteAtlas>("kit")->sprites())
    kitPages.insert(sprite->texture().get());
  std::set<const Texture*> rigPages;
  for (const std::shared_ptr<Sprite>& sprite : Load<SpriteAtlas>("rig")->sprites())
    rigPages.insert(sprite->texture().get());
  int figures = 0;
  for (const auto& file : std::filesystem::directory_iterator(SourceDir() / "content/prefabs/cast")) {
    const std::string name = file.path().stem().string();
    if (!name.starts_with("Cha_")) continue;
    SCOPED_TRACE(name);
    ++figures;
    const Ref<SceneObject> figure = Instantiate(name);
    bool onRig = false;
    for (const std::shared_ptr<const Texture>& picture : TexturesUnder(*figure)) {
      EXPECT_FALSE(kitPages.contains(picture.get()))
          << "a page of the kit, of " << picture->width() << " x " << picture->height();
      onRig |= rigPages.contains(picture.get());
    }
    EXPECT_TRUE(onRig);
    figure->Destroy();
  }
  EXPECT_GT(figures, 30);
}

TEST_F(PartnerPlacingTest, ASecondInitReplacesTheTextureAndKeepsTheScaleFix) {
  const Ref<SceneObject> holder = SceneObject::Create("Screen");
  holder->transform().SetLocalScale(2);
  const Ref<PartnerViewer> viewer = MakeViewer();
  viewer->transform().SetParent(&holder->transform(), false);
  viewer->Init(100, 50);
  const std::shared_ptr<RenderTexture> first = viewer->GetRenderTexture();
  EXPECT_FLOAT_EQ(viewer->transform().lossyScale().x, 1);
  holder->transform().SetLocalScale(4);
  viewer->Init(200, 100);
  EXPECT_NE(viewer->GetRenderTexture(), first);
  EXPECT_EQ(viewer->GetRenderTexture()->width(), 200);
  EXPECT_FLOAT_EQ(viewer->transform().localScale().x, 0.5f);
  viewer->Reset();
  EXPECT_FALSE(viewer->GetRenderTexture());
}

// The placer's scene: a partner at the origin, before a camera that looks at it down the z axis.
class PartnerPlacerTest : public PartnerPlacingTest {
 protected:
  PartnerPlacerTest() {
    const Ref<SceneObject> eye = SceneObject::Create("Camera");
    eye->SetTag(Camera::kMainTag);
    eye->transform().SetPosition({0, 0.02f, -0.3f});
    mEye = eye->AddComponent<Camera>();
    mPlacer = Instantiate<PartnerController>("story/partner/PartnerPlacer");
    bool loaded = false;
    mPlacer->SetPartner(20002, Anime::IDLE1, [&] { loaded = true; });
    EXPECT_TRUE(StepUntil([&] { return loaded; }));
    // A figure stands once its pages are on the GPU, in the render phase, and takes up its animation in the next frame.
    StepFrames();
    mPartner = Vector2(mEye->WorldToScreenPoint({0, 0.02f, 0}));
  }

  float Facing() const { return mPlacer->PartnerParent()->transform().localScale().x; }

  Ref<Camera> mEye;
  Ref<PartnerController> mPlacer;
  // The partner's place on the screen.
  Vector2 mPartner{0};
};

TEST_F(PartnerPlacerTest, APlacedPartnerStandsAtTheSceneScale) {
  ASSERT_TRUE(mPlacer->GetPartner());
  EXPECT_FLOAT_EQ(mPlacer->GetPartner()->transform().localScale().z, PartnerController::kSceneScale);
  EXPECT_EQ(mPlacer->GetPartner()->GetNowAnime(), Anime::IDLE1);

  // A partner whose figure the content lacks leaves the place empty, and says that it has finished.
  bool loaded = false;
  mPlacer->SetPartner(99999, Anime::IDLE1, [&] { loaded = true; });
  ASSERT_TRUE(StepUntil([&] { return loaded; }));
  EXPECT_FALSE(mPlacer->GetPartner());
  StepFrames();
  EXPECT_EQ(mPlacer->PartnerParent()->transform().childCount(), 0);
}

TEST_F(PartnerPlacerTest, OnlyAQuickTapBesideThePartnerTurnsIt) {
  Input& input = Input::Get();
  const Vector2 left = mPartner - Vector2(200, 0);
  const Vector2 right = mPartner + Vector2(200, 0);
  struct Press {
    std::string what;
    float facing;
    std::function<void()> press;
    float facingAfter;
  };
  const std::vector<Press> presses = {
      {"a tap on the side it faces", 1, [&] { input.QueueTap(right); }, 1},
      {"a tap behind it", 1, [&] { input.QueueTap(left); }, -1},
      {"a tap behind it, facing the other way", -1, [&] { input.QueueTap(right); }, 1},
      {"a tap on the partner itself", 1, [&] { input.QueueTap(mPartner); }, 1},
      {"a press held 1.2 s", 1,
       [&] {
         input.QueueTouchDown(Input::kMouseFinger, left);
         input.QueuePause(72);
         input.QueueTouchUp(Input::kMouseFinger, left);
       },
       1},
      {"a press dragged 150 units", 1, [&] { input.QueueDrag(left, left + Vector2(0, 150)); }, 1},
      {"two fingers", 1,
       [&] {
         input.QueueTouchDown(0, left);
         input.QueueTouchDown(1, left - Vector2(50, 0));
         input.QueuePause(10);
         input.QueueTouchUp(1, left - Vector2(50, 0));
         input.QueueTouchUp(0, left);
       },
       1},
  };
  for (const Press& press : presses) {
    Transform& parent = mPlacer->PartnerParent()->transform();
    parent.SetLocalScale({press.facing, 1, 1});
    press.press();
    ASSERT_TRUE(StepUntil([&] { return input.isIdle(); })) << press.what;
    StepFrames(2);
    EXPECT_EQ(Facing(), press.facingAfter) << press.what;
  }
}

}  // namespace
}  // namespace jorvel
