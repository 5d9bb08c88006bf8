/*
 * Builds small scenes from YAML, captures the 80 by 80 screen and compares it with a string of
 * sixteen letters that Picture makes of it. ExpectPictures checks scenes that stand still, and
 * ExpectEachChangeAndUndo checks changes made to a live one. Several tests also count meshes
 * rebuilt, canvas places learnt or graphics drawn, since what is kept between frames must be
 * reused while nothing changes and renewed when something does.
 */
#include <span>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/image.h"
#include "support/ui_test.h"

namespace jorvel {
namespace {

// Draws on a small black screen, and reads it back as letters.
class DrawingTest : public UiTest {
 protected:
  static constexpr int kSide = 80;

  DrawingTest() : UiTest({.deterministic = true, .screenSize = {kSide, kSide}}) {
    // Framed is red with a white middle, its 10 pixel red edge being the border; LeftHalf shows
    // white on its left and nothing on its right, so a picture tells which part of a sprite landed
    // where.
    Bitmap framed(30, 30, Color32{255, 0, 0, 255});
    framed.Paste(Bitmap(10, 10, Color32::White()), 10, 10);
    AddSprite("Framed", framed, {10, 10, 10, 10});
    Bitmap leftHalf(20, 10);
    leftHalf.Paste(Bitmap(10, 10, Color32::White()), 0, 0);
    AddSprite("LeftHalf", leftHalf, {});
  }

  void AddSprite(const std::string& name, const Bitmap& pixels, Border border) {
    const auto texture = std::make_shared<Texture>(pixels, Sampling{.smooth = false});
    mAssets.Add(name, std::make_shared<Sprite>(name, texture, SpriteLayout{.area = pixels.area(), .border = border}));
  }

  // A change to the scene, undone after: what it shows at once and a frame later, and the picture before it again.
  struct Change {
    const char* change;
    std::function<void()> make;
    std::function<void()> undo;
    const char* picture;
  };

  // The cases run one after another on the same scene, so each undo must restore what the next
  // case starts from. The picture taken before the frame step catches a change that would only
  // show after an update.
  void ExpectEachChangeAndUndo(std::span<const Change> changes, const char* before) {
    for (const Change& each : changes) {
      each.make();
      EXPECT_EQ(Picture(), each.picture) << each.change;
      StepFrames();
      EXPECT_EQ(Picture(), each.picture) << each.change << ", a frame later";
      each.undo();
      EXPECT_EQ(Picture(), before) << each.change << ", undone";
    }
  }

  // One letter for each of 4 x 4 cells, row by row: white (#), red, grey (+) or black (.).
  static std::string Picture() {
    const Bitmap screen = RenderSystem::Get().CaptureScreen();
    std::string picture;
    // The samples lie at 5, 25, 45 and 65 across and 7, 27, 47 and 67 down, away from the cell
    // edges and from both diagonals of the screen.
    for (int y = 7; y < kSide; y += kSide / 4) {
      if (!picture.empty()) picture += ' ';
      for (int x = 5; x < kSide; x += kSide / 4) {
        const Color32 pixel = screen.Pixel(x, y);
        // White is tested first because its red is over 200 as well. Grey goes by green, so red at
        // half strength reads as black.
        picture += pixel.g > 200 ? '#' : pixel.r > 200 ? 'r' : pixel.g > 50 ? '+' : '.';
      }
    }
    return picture;
  }

  void ExpectPictures(std::initializer_list<std::pair<std::string, const char*>> cases) {
    for (const auto& [description, picture] : cases) {
      const Ref<SceneObject> root = Show("Subject: {" + description + "}");
      EXPECT_EQ(Picture(), picture) << description;
      // A root left active would show in the pictures of the cases after it.
      root->SetActive(false);
    }
  }
};

TEST_F(DrawingTest, ImagesOfEachType) {
  const std::string filled = "size: 80, Image: {type: Filled, ";
  // A border of 10 covers 0 to 10 and 70 to 80, so only the samples at 5 and 7 hit red; at
  // borderScale 2 it is 20 wide, and those at 65 and 67 do too. A tile at borderScale 2 is 40 wide
  // and half white, hence #.#. across. Filling 0.75 from the right leaves 20 to 80, of which
  // LeftHalf is white only up to 40.
  ExpectPictures({
      {"size: 40, Image: {color: '#f00'}, scale: [1, 1, 0]", ".... .rr. .rr. ...."},
      {"size: 80, Image: {sprite: Framed}", "rrrr r### r### r###"},
      {"size: 80, Image: {sprite: Framed, borderScale: 2}", "rrrr r##r r##r rrrr"},
      {"size: 80, Image: {sprite: Framed, fillCenter: false}", "rrrr r... r... r..."},
      {"size: 80, Image: {sprite: LeftHalf}", "##.. ##.. ##.. ##.."},
      {"size: 80, Image: {sprite: LeftHalf, type: Tiled, borderScale: 2}", "#.#. #.#. #.#. #.#."},
      {"size: 80, Image: {sprite: LeftHalf, preserveAspect: true}", ".... ##.. ##.. ...."},
      {"scale: 4, Image: {sprite: LeftHalf}", ".... ##.. ##.. ...."},
      {filled + "fillAmount: 0}", ".... .... .... ...."},
      {filled + "fillAmount: 0.25}", "#... #... #... #..."},
      {filled + "fillAmount: 0.75, fillOrigin: Right, sprite: LeftHalf}", ".#.. .#.. .#.. .#.."},
      {filled + "fillAmount: 0.25, fillMethod: Vertical}", ".... .... .... ####"},
      {filled + "fillAmount: 0.75, fillMethod: Radial}", "..## ..## #### ####"},
      {filled + "fillAmount: 0.25, fillMethod: Radial, fillOrigin: Left, fillClockwise: false}", ".... .... ##.. ##.."},
      {"size: 80, RawImage: {color: '#f00'}", "rrrr rrrr rrrr rrrr"},
  });
}

TEST_F(DrawingTest, MasksGroupsAndNestedCanvases) {
  const std::string red = "Red: {size: 80, Image: {color: '#f00'}";
  // A mask 40 wide keeps 20 to 60, the two middle cells. A child canvas with overrideSorting
  // escapes the RectMask and with order -1 goes behind its parent's image, yet it still vanishes
  // with a disabled parent canvas and fades with an enabled group.
  ExpectPictures({
      {"size: 40, RectMask: {}, children: {" + red + "}}", ".... .rr. .rr. ...."},
      {"size: 40, RectMask: {}, children: {" + red + ", Canvas: {overrideSorting: true}}}", "rrrr rrrr rrrr rrrr"},
      {"size: [80, 40], Mask: {showGraphic: false}, Image: {sprite: LeftHalf}, children: {" + red + "}}",
       ".... rr.. rr.. ...."},
      {"size: 40, Image: {}, children: {" + red + ", Canvas: {overrideSorting: true, order: -1}}}",
       "rrrr r##r r##r rrrr"},
      {"Canvas: {enabled: false}, children: {" + red + ", Canvas: {overrideSorting: true}}}", ".... .... .... ...."},
      {"CanvasGroup: {alpha: 0.5}, children: {In: {size: 40, Image: {}, Canvas: {overrideSorting: true}}}",
       ".... .++. .++. ...."},
      {"CanvasGroup: {alpha: 0.5, enabled: false}, children: {In: {size: 40, Image: {}}}", ".... .##. .##. ...."},
      {"size: 40, RectMask: {enabled: false}, children: {" + red + "}}", "rrrr rrrr rrrr rrrr"},
  });
}

TEST_F(DrawingTest, CanvasesInterleaveWithSpritesByOrder) {
  // The camera sees 40 units above and below its centre, one unit to a pixel. The sprite, 20 by 10
  // scaled by 8 and 4, covers 160 by 40 around x = 40, so its white half spans the whole width;
  // the black canvas, which has the highest order, then hides the right half of that band.
  Build(R"({children: {
    Eye: {at: [0, 0, -10], Camera: {orthographicSize: 40}},
    Over: {at: [20, 0], size: 40, Canvas: {mode: World, order: 3}, Image: {color: '#000'}},
    Sprite: {scale: [8, 4, 1], at: [40, 0], SpriteRenderer: {sprite: LeftHalf, sortingOrder: 2}},
    Under: {Canvas: {mode: Camera, camera: ../Eye, planeDistance: 1, order: 1}, Image: {color: '#f00'}}}})");
  StepFrames();
  EXPECT_EQ(Picture(), "rrrr ##.. ##.. rrrr");
}

// A screen's lists learn once what the canvases and groups around each canvas make of it; each screen learns it anew.
TEST_F(DrawingTest, EachScreenSeesWhatChangedAroundItsCanvases) {
  Build(R"({children: {
    Eye: {at: [0, 0, -10], Camera: {orthographicSize: 40, cullingMask: [Default]}},
    World: {at: [-20, 0], size: 40, Canvas: {mode: World}, Image: {color: '#f00'}},
    Outer: {Canvas: {}, CanvasGroup: {}, children: {
      Inner: {at: [20, 0], size: 40, Canvas: {overrideSorting: true}, Image: {}}}}}})");
  StepFrames();
  ASSERT_EQ(Picture(), ".... rr## rr## ....");

  const auto outer = At<Canvas>("Outer");
  const auto group = At<CanvasGroup>("Outer");
  const auto inner = At<Canvas>("Inner");
  const auto world = At<Canvas>("World");
  // Layer 5 is not in the camera's culling mask, so a canvas moved there is hidden from that
  // camera. Once its sorting is no longer overridden, the inner canvas is drawn as part of the
  // outer one, and must still go when that is disabled.
  const Change cases[] = {
      {"the outer canvas disabled", [&] { outer->SetEnabled(false); }, [&] { outer->SetEnabled(true); },
       ".... rr.. rr.. ...."},
      {"the outer group faded", [&] { group->SetAlpha(0.5f); }, [&] { group->SetAlpha(1); }, ".... rr++ rr++ ...."},
      {"the inner canvas drawn in the outer one's place, which is disabled",
       [&] { inner->SetOverrideSorting(false), outer->SetEnabled(false); },
       [&] { inner->SetOverrideSorting(true), outer->SetEnabled(true); }, ".... rr.. rr.. ...."},
      {"the world canvas on a layer that the camera does not see", [&] { world->sceneObject().SetLayer(5); },
       [&] { world->sceneObject().SetLayer(0); }, ".... ..## ..## ...."},
      {"the outer canvas before a camera that does not see the inner one's layer",
       [&] {
         inner->sceneObject().SetLayer(5);
         outer->SetRenderMode(RenderMode::Camera);
         outer->SetWorldCamera(At<Camera>("Eye"));
       },
       [&] {
         outer->SetRenderMode(RenderMode::Overlay);
         outer->SetWorldCamera(nullptr);
         inner->sceneObject().SetLayer(0);
       },
       ".... rr.. rr.. ...."},
  };
  ExpectEachChangeAndUndo(cases, ".... rr## rr## ....");
}

// Which canvases are sorted by themselves, and the groups above each, are kept from frame to frame, and learnt anew
// only when a canvas's parents, its sorting or the groups over it change.
TEST_F(DrawingTest, TheCanvasesSortedAloneAreKeptUntilTheirParentsOrGroupsChange) {
  Build(R"({children: {
    Eye: {at: [0, 0, -10], Camera: {orthographicSize: 40}},
    Left: {children: {Red: {at: [-20, 0], size: 40, Canvas: {mode: World}, Image: {color: '#f00'}}}},
    Outer: {Canvas: {}, CanvasGroup: {alpha: 0.5, enabled: false}, children: {
      Inner: {at: [20, 0], size: 40, Canvas: {overrideSorting: true}, Image: {}},
      Faded: {CanvasGroup: {alpha: 0.5}},
      Hidden: {Canvas: {enabled: false}}}}}})");
  StepFrames();
  ASSERT_EQ(Picture(), ".... rr## rr## ....");
  CanvasSystem& canvases = CanvasSystem::Get();
  // Read once a picture has been drawn and the places are known; three more frames and another
  // picture must not raise it.
  const uint64_t learnt = canvases.placesLearnt();
  StepFrames(3);
  ASSERT_EQ(Picture(), ".... rr## rr## ....");
  EXPECT_EQ(canvases.placesLearnt(), learnt) << "with nothing changed";

  const Ref<Transform> inner = At("Inner");
  const Ref<Transform> outer = At("Outer");
  Ref<CanvasGroup> added;
  const Change cases[] = {
      {"the inner canvas moved under a faded group", [&] { inner->SetParent(At("Faded")); },
       [&] { inner->SetParent(outer); }, ".... rr++ rr++ ...."},
      {"the inner canvas moved under a disabled canvas", [&] { inner->SetParent(At("Hidden")); },
       [&] { inner->SetParent(outer); }, ".... rr.. rr.. ...."},
      {"the outer canvas's group enabled", [&] { At<CanvasGroup>("Outer")->SetEnabled(true); },
       [&] { At<CanvasGroup>("Outer")->SetEnabled(false); }, ".... rr++ rr++ ...."},
      {"a group added above the red canvas",
       [&] {
         // The faded red no longer passes the 200 that Picture asks for and has no green, so its
         // cells read as black.
         added = At("Left")->sceneObject().AddComponent<CanvasGroup>();
         added->SetAlpha(0.5f);
       },
       [&] { added->SetEnabled(false); }, ".... ..## ..## ...."},
  };
  ExpectEachChangeAndUndo(cases, ".... rr## rr## ....");
}

TEST_F(DrawingTest, WhatIsMaskedOrFadedOutIsNotVisible) {
  // The list reaches 10 to each side of its centre and Out begins at 25, so the mask cuts it off
  // whole.
  Show(R"(List: {size: 20, RectMask: {}, children: {In: {size: 10, Image: {}}, Out: {at: [30, 0], size: 10, Image: {}},
                                                   Faded: {size: 10, Image: {}, CanvasGroup: {alpha: 0}}}})");
  EXPECT_TRUE(CanvasSystem::IsVisible(*At<Image>("In")));
  EXPECT_FALSE(CanvasSystem::IsVisible(*At<Image>("Out")));
  EXPECT_FALSE(CanvasSystem::IsVisible(*At<Image>("Faded")));
  Picture();
  // The count belongs to the picture just taken: of the three images only In is drawn.
  EXPECT_EQ(RenderSystem::Get().stats().quads, 1);
}

class CountingEffect : public MeshEffect {
 public:
  void ModifyMesh(Mesh&) override { ++runs; }
  int runs = 0;
};

TEST_F(DrawingTest, MeshIsRebuiltOnlyWhenStaleEvenIfNothingIsDrawn) {
  Show("Box: {size: 20, Image: {}}");
  const Ref<CountingEffect> effect = At("Box")->sceneObject().AddComponent<CountingEffect>();
  At<Image>("Box")->SetAlpha(0.5f);
  StepFrames(3);
  // Adding the effect and changing the alpha share one build, made in the frames although Picture
  // has not been called yet.
  EXPECT_EQ(effect->runs, 1);
  // A move leaves the mesh as it is, while the new size further down changes its corners and so
  // must rebuild it.
  At("Box")->SetAnchoredPosition({5, 5});
  Picture();
  EXPECT_EQ(effect->runs, 1);
  At("Box")->SetSizeDelta({30, 30});
  Picture();
  EXPECT_EQ(effect->runs, 2);
}

// Counts the times that a list asks it to draw.
class CountedGraphic : public Graphic {
 public:
  void Draw(DrawList& list, const Matrix4& toWorld, Color tint) override {
    ++draws;
    // The base must still draw, or the part would be counted but not appear in the picture.
    Graphic::Draw(list, toWorld, tint);
  }
  int draws = 0;
};

// Moves its graphic's mesh sideways.
class Shift : public MeshEffect {
 public:
  void ModifyMesh(Mesh& mesh) override {
    // The shift is added to the mesh as newly built, not to one already shifted, so setting it
    // back to 0 returns the graphic to its place.
    for (Vertex& vertex : mesh.vertices) vertex.position.x += mBy;
  }
  void SetBy(float by) {
    mBy = by;
    // Without this the mesh built with the old shift would be kept and the change would not show.
    SetVerticesDirty();
  }

 private:
  float mBy = 0;
};

// A world canvas beyond the camera's view is walked once, and again only after a change that could bring some of it
// into view; each such change shows at once.
TEST_F(DrawingTest, AWorldCanvasOutOfViewIsWalkedAgainOnlyAfterAChangeThatCouldBringItIn) {
  // The camera sees -40 to 40. Away stands at 200, so Part covers 180 to 220 and is out of view,
  // while Hidden and Disabled, at 200 - 220 = -20, would cover the left half if they were drawn.
  // Several changes below use the same -220 to bring red there.
  const Ref<SceneObject> root = Build(R"({children: {
    Eye: {at: [0, 0, -10], Camera: {orthographicSize: 40}},
    Here: {at: [20, 0], size: 40, Canvas: {mode: World}, Image: {}},
    Holder: {children: {Away: {at: [200, 0], size: 40, Canvas: {mode: World}, children: {
      Part: {size: 40},
      Hidden: {at: [-220, 0], size: 40, active: false, Image: {color: '#f00'}},
      Disabled: {at: [-220, 0], size: 40, Image: {color: '#f00', enabled: false}}}}}},
    Aside: {at: [-20, 0], size: 40, active: false, Image: {color: '#f00'}}}})");
  const Ref<CountedGraphic> part = At("Part")->sceneObject().AddComponent<CountedGraphic>();
  part->SetColor(Color{1, 0, 0, 1});
  const Ref<Shift> shift = At("Part")->sceneObject().AddComponent<Shift>();
  StepFrames();
  const char* const before = ".... ..## ..## ....";
  ASSERT_EQ(Picture(), before);
  // Part is asked to draw when its canvas is walked, so a count that stays the same over more
  // frames and pictures shows that the walk was skipped.
  const int walked = part->draws;
  Picture();
  StepFrames(2);
  Picture();
  EXPECT_EQ(part->draws, walked) << "while nothing changed";

  const Ref<Transform> away = At("Away");
  // Found among the inactive too.
  const Ref<Transform> hidden = away->Find("Hidden");
  const Ref<Transform> aside = root->transform().Find("Aside");
  Ref<SceneObject> made;
  const char* const shown = ".... rr## rr## ....";
  // The camera moved to 180 sees 140 to 220, where Part fills the right half and Here is out of
  // view.
  const Change cases[] = {
      {"the canvas moved", [&] { away->SetLocalPosition({-20, 0, 0}); }, [&] { away->SetLocalPosition({200, 0, 0}); },
       shown},
      {"what holds it moved", [&] { At("Holder")->SetLocalPosition({-220, 0, 0}); },
       [&] { At("Holder")->SetLocalPosition({0, 0, 0}); }, shown},
      {"a part moved", [&] { part->transform().SetLocalPosition({-220, 0, 0}); },
       [&] { part->transform().SetLocalPosition({0, 0, 0}); }, shown},
      {"a part's mesh moved", [&] { shift->SetBy(-220); }, [&] { shift->SetBy(0); }, shown},
      {"the camera moved", [&] { At("Eye")->SetLocalPosition({180, 0, -10}); },
       [&] { At("Eye")->SetLocalPosition({0, 0, -10}); }, ".... ..rr ..rr ...."},
      {"a part shown", [&] { hidden->sceneObject().SetActive(true); }, [&] { hidden->sceneObject().SetActive(false); },
       shown},
      {"a graphic enabled", [&] { At<Image>("Disabled")->SetEnabled(true); },
       [&] { At<Image>("Disabled")->SetEnabled(false); }, shown},
      {"a part made",
       [&] {
         made = SceneObject::Create("Made", away);
         made->transform().SetLocalPosition({-220, 0, 0});
         made->transform().SetSizeDelta({40, 40});
         made->AddComponent<Image>()->SetColor(Color{1, 0, 0, 1});
       },
       [&] { made->SetActive(false); }, shown},
      {"a part taken in",
       [&] {
         // Keeping its place in the world leaves it at -20; with -20 as its local position under
         // Away it would stand at 180, out of view.
         aside->SetParent(away, true);
         aside->sceneObject().SetActive(true);
       },
       [&] {
         aside->sceneObject().SetActive(false);
         aside->SetParent(nullptr, true);
       },
       shown},
  };
  ExpectEachChangeAndUndo(cases, before);
  // A picture followed the last undo, so the canvas has already been walked as it now stands, and
  // one more picture must not walk it again.
  const int afterChanges = part->draws;
  Picture();
  EXPECT_EQ(part->draws, afterChanges) << "once all is undone";
}

}  // namespace
}  // namespace jorvel
