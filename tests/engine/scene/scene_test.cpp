/*
 * Checks how scene objects live, die, move between parents and report changes, on an engine that
 * the fixture steps by whole frames. The lifecycle tests queue destructions, step a frame and then
 * look at the references or at a trace of hook calls kept in one global string. The placement
 * tests compare transforms with positions worked out by hand. The last two tests read version
 * counters before and after a change, to show which parts of a tree notice it.
 */
#include "engine/scene/scene.h"

#include "support/engine_test.h"

namespace jorvel {
namespace {

std::string gTrace;

// Each hook appends one word and a trailing space, so an expected trace ends in a space too.
struct Recorder : Component {
  void Awake() override { gTrace += "awake "; }
  void OnEnable() override { gTrace += "enable "; }
  void Start() override { gTrace += "start "; }
  void Update() override { gTrace += "update "; }
  void OnDisable() override { gTrace += "disable "; }
  void OnDestroy() override { gTrace += "destroy "; }
};

class SceneTest : public EngineTest {
 protected:
  // The trace is global and outlives a test, so each test starts by emptying it.
  SceneTest() { gTrace.clear(); }
  // Hands over the trace and leaves it empty, so the next call returns just what was logged since
  // this one.
  static std::string TakeTrace() { return std::exchange(gTrace, {}); }
};

// Compares by distance, since rotation and scaling leave small rounding errors that an exact
// comparison would reject.
MATCHER_P3(IsAt, x, y, z, "") { return glm::distance(arg, Vector3(x, y, z)) < 1e-3f; }

TEST_F(SceneTest, HooksRunInOrderAndDestructionWaitsForTheFramesEnd) {
  const Ref<SceneObject> parent = SceneObject::Create("Parent", nullptr, false);
  const Ref<Recorder> recorder = SceneObject::Create("Child", parent->transform())->AddComponent<Recorder>();
  StepFrames();
  EXPECT_EQ(TakeTrace(), "");
  parent->SetActive(true);
  // Awake and enable come at once, inside SetActive; start waits for the next frame, ahead of its
  // update.
  EXPECT_EQ(TakeTrace(), "awake enable ");
  StepFrames(2);
  EXPECT_EQ(TakeTrace(), "start update update ");
  recorder->SetEnabled(false);
  StepFrames();
  recorder->SetEnabled(true);
  parent->Destroy();
  // Asking again, for the parent or for a component inside it, must not repeat the hooks: the
  // trace below holds one destroy. Until the frame ends the component still works, which is why
  // its path can be read and it gets one more update.
  parent->Destroy();
  recorder->Destroy();
  EXPECT_EQ(recorder->Path(), "Parent/Child");
  StepFrames();
  EXPECT_EQ(TakeTrace(), "disable enable update disable destroy ");
  EXPECT_THROW(recorder->Path(), DeadReference);
}

TEST_F(SceneTest, ARefDoesNotComeBackWhenItsSlotIsReused) {
  const Ref<SceneObject> old = SceneObject::Create("Old");
  old->Destroy();
  StepFrames();
  for (int i = 0; i < 4; ++i) SceneObject::Create("New");
  EXPECT_FALSE(old);
}

TEST_F(SceneTest, WhatADestructionStepAddsToADyingObjectGoesToo) {
  const Ref<SceneObject> dying = SceneObject::Create("Dying");
  const Ref<SceneObject> other = SceneObject::Create("Other");
  Ref<SceneObject> late;
  // Runs while Dying is already being destroyed: its own handler destroys Other, whose handler
  // then adds a child to Dying.
  other->destroyed().Add([&] { late = SceneObject::Create("Late", dying->transform()); });
  dying->destroyed().Add([&] { other->Destroy(); });
  dying->Destroy();
  StepFrames();
  // Shows that the handler did run. Without this, a reference that was never assigned would also
  // pass the last check.
  EXPECT_TRUE(late.id().IsSet());
  EXPECT_TRUE(SceneObject::AllRoots().empty());
  EXPECT_FALSE(late);
}

// As when the game closes while an instance is built over frames: the build, dropped by the destruction, discards the
// half-made instance that the destruction has already reached. It goes once, with the rest.
TEST_F(SceneTest, ADormantObjectDiscardedAfterItsDestructionStepGoesWithTheRest) {
  const Ref<SceneObject> halfMade = SceneObject::Create("HalfMade", nullptr, false);
  const Ref<SceneObject> part = SceneObject::Create("Part", halfMade->transform());
  const Ref<SceneObject> builder = SceneObject::Create("Builder");
  builder->destroyed().Add([&] { halfMade->DiscardDormant(); });
  // Destroyed ahead of the builder, so that the builder's handler finds it already reached.
  halfMade->Destroy();
  builder->Destroy();
  StepFrames();
  EXPECT_FALSE(halfMade);
  EXPECT_FALSE(part);
  EXPECT_TRUE(SceneObject::AllRoots().empty());
}

TEST_F(SceneTest, UnloadingTakesOnlyThatScenesObjects) {
  const Ref<Scene> scene = Scene::Create("Level");
  const Ref<SceneObject> root = SceneObject::Create("Root");
  const Ref<SceneObject> kept =
      SceneObject::Create("Kept", SceneObject::Create("Middle", root->transform())->transform());
  EXPECT_EQ(SceneObject::Find("Middle/Kept"), kept);
  EXPECT_FALSE(SceneObject::Find("/Middle/Kept"));
  // Leaves its parent behind as well: afterwards it is found as the root "/Kept", while Root is
  // gone with its scene.
  kept->MoveToScene(Scene::Persistent());
  Scene::UnloadAll();
  StepFrames();
  EXPECT_FALSE(scene || root);
  EXPECT_EQ(SceneObject::Find("/Kept"), kept);
}

TEST_F(SceneTest, ReparentingCanKeepTheWorldPlacement) {
  Transform& parent = SceneObject::Create("Parent")->transform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 0, 90});
  // A z scale of 0 cannot be divided out, yet the child's local z must still come out as 0.
  parent.SetLocalScale({2, 2, 0});
  Transform& child = SceneObject::Create("Child")->transform();
  child.SetPosition({10, 6, 0});
  child.SetParent(parent);
  // The child lies (0, 6) from the parent. Turning that back by 90 degrees gives (6, 0), and
  // dividing by the scale of 2 gives (3, 0).
  EXPECT_THAT(child.localPosition(), IsAt(3, 0, 0));
  EXPECT_THAT(child.eulerAngles(), IsAt(0, 0, 0));
  parent.SetLocalPosition({0, 0, 0});
  EXPECT_THAT(child.position(), IsAt(0, 6, 0));
  EXPECT_THROW(parent.SetParent(child), std::logic_error);
}

TEST_F(SceneTest, ARectFollowsItsParentsSize) {
  Transform& parent = SceneObject::Create("Parent")->transform();
  parent.SetSizeDelta({200, 100});
  Transform& bar = SceneObject::Create("Bar", parent)->transform();
  // Both anchors sit on the parent's top edge, at its left and right ends, so the width follows
  // the parent and the height does not.
  bar.SetAnchors({0, 1}, {1, 1});
  bar.SetPivot({0.5f, 1});
  bar.SetOffsets({10, -30}, {-10, 0});
  // The width is 200 - 10 - 10 = 180 and the height 30. With the pivot in the middle of the top
  // edge, the rect starts at (-90, -30).
  EXPECT_EQ(bar.rect(), (Rect{-90, -30, 180, 30}));
  parent.SetSizeDelta({400, 300});
  // The width is now 400 - 20 = 380, so the left side is at -190. The parent's top is at 150, and
  // the bar's bottom 30 below it.
  EXPECT_THAT(bar.WorldCorners()[0], IsAt(-190, 120, 0));
  bar.SetLocalPosition({0, 0, 0});
  // Anchored positions count from the anchors, here at the parent's top, 150 above its centre.
  EXPECT_EQ(bar.anchoredPosition(), Vector2(0, -150));
}

// A change at `Leaf`, which lies under `Branch` under `Root`, beside `Other`; `Other` sees it only when the change
// moves one of its children.
struct TreeChange {
  const char* name;
  // A plain function pointer, so the table's lambdas cannot capture and must reach everything
  // through these two transforms.
  void (*change)(Transform& leaf, Transform& other);
  bool reachesOther = false;
};

TEST_F(SceneTest, EveryChangeInASubtreeIsCountedAboveItAndNowhereElse) {
  const TreeChange changes[] = {
      {"moved", [](Transform& leaf, Transform&) { leaf.SetLocalPosition({1, 0, 0}); }},
      {"turned", [](Transform& leaf, Transform&) { leaf.SetLocalEulerAngles({0, 0, 30}); }},
      {"scaled", [](Transform& leaf, Transform&) { leaf.SetLocalScale(2); }},
      {"resized", [](Transform& leaf, Transform&) { leaf.SetSizeDelta({5, 5}); }},
      {"placed alike", [](Transform& leaf, Transform& other) { leaf.CopyPlacement(other); }},
      {"deactivated", [](Transform& leaf, Transform&) { leaf.sceneObject().SetActive(false); }},
      {"component disabled", [](Transform& leaf, Transform&) { leaf.GetComponent<Recorder>()->SetEnabled(false); }},
      {"child made", [](Transform& leaf, Transform&) { SceneObject::Create("New", leaf); }},
      {"child taken in", [](Transform& leaf, Transform& other) { other.GetChild(0)->SetParent(leaf); }, true},
      {"child sent away", [](Transform& leaf, Transform& other) { leaf.GetChild(0)->SetParent(other); }, true},
      {"children reordered", [](Transform& leaf, Transform&) { leaf.GetChild(1)->SetAsFirstSibling(); }},
  };
  for (const TreeChange& each : changes) {
    SCOPED_TRACE(each.name);
    // Each case gets a new tree, with two children under the leaf to reorder and one under Other
    // to take in.
    Transform& root = SceneObject::Create("Root")->transform();
    Transform& branch = SceneObject::Create("Branch", root)->transform();
    Transform& leaf = SceneObject::Create("Leaf", branch)->transform();
    leaf.sceneObject().AddComponent<Recorder>();
    SceneObject::Create("First", leaf);
    SceneObject::Create("Second", leaf);
    Transform& other = SceneObject::Create("Other", root)->transform();
    SceneObject::Create("Waiting", other);
    // The leaf counts its own changes too.
    const std::array<const Transform*, 3> counting{&leaf, &branch, &root};
    std::array<uint32_t, 3> before{};
    // Read after the tree is built, since building it changes these counters too.
    for (size_t i = 0; i < counting.size(); ++i) before[i] = counting[i]->treeVersion();
    const uint32_t otherBefore = other.treeVersion();
    each.change(leaf, other);
    for (size_t i = 0; i < counting.size(); ++i)
      EXPECT_NE(counting[i]->treeVersion(), before[i]) << counting[i]->name();
    // Checks both ways: Other must notice the two moves of children and must miss the rest.
    EXPECT_EQ(other.treeVersion() != otherBefore, each.reachesOther);
  }
  TakeTrace();
}

TEST_F(SceneTest, WhatChangesNothingOrLiesAboveIsNotCountedInASubtree) {
  Transform& root = SceneObject::Create("Root")->transform();
  Transform& leaf = SceneObject::Create("Leaf", root)->transform();
  leaf.SetLocalPosition({1, 2, 3});
  leaf.SetSizeDelta({4, 4});
  const uint32_t before = leaf.treeVersion();
  const uint32_t placed = leaf.version();
  // From here to the sibling index, each call sets what already holds, so the count must stay put.
  leaf.SetLocalPosition({1, 2, 3});
  leaf.SetSizeDelta({4, 4});
  leaf.sceneObject().SetActive(true);
  leaf.SetSiblingIndex(0);
  EXPECT_EQ(leaf.treeVersion(), before);
  root.SetLocalPosition({5, 0, 0});
  EXPECT_EQ(leaf.treeVersion(), before);
  // Moving the root changes where the leaf ends up in the world, which its own version shows
  // although its tree version does not.
  EXPECT_NE(leaf.version(), placed);
}

}  // namespace
}  // namespace jorvel
