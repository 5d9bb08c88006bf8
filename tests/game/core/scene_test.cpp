/*
 * Exercises the helpers that game code uses to change scene objects, together with the component
 * base class behind Panel. The fixture gives each test a fresh root object with a panel on it, so
 * a helper handed the panel acts on the root's own transform. Children are hung below the root as
 * needed, and their order is read back as one string of names. Tests that destroy an object step
 * the engine's frames before they look at what is left.
 */
#include <gmock/gmock.h>

#include "engine/scene/random.h"
#include "game/core/define/jorvel.h"
#include "game/core/scene/component_ex.h"
#include "game/core/scene/posture.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/scene/transform_extensions.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

using Define::Jorvel::Axis;
using Define::Jorvel::Sibling;
using testing::ElementsAre;
using testing::Key;

struct Part : Component {};

// The using-declarations put the inherited names into this struct's public part, so the tests can
// call them from outside the class.
struct Panel : Types::ComponentEx {
  using ComponentEx::ByPath;
  using ComponentEx::RxDisposable;
  using ComponentEx::TryRegisterComponentInChildren;
  using ComponentEx::TryRegisterComponentsInChildren;
};

class SceneHelpers : public EngineTest {
 protected:
  Ref<SceneObject> AddChild(std::string name) { return SceneObject::Create(std::move(name), mRoot->transform()); }

  // Joins the names in sibling order, so one-letter names turn the order into a short string such
  // as "BAC".
  std::string ChildNames() const {
    std::string names;
    for (const Transform* child : mRoot->transform().children()) names += child->name();
    return names;
  }

  Ref<SceneObject> mRoot = SceneObject::Create("Root");
  // Must stay below mRoot: members are initialised in the order of their declaration, and this
  // initialiser already uses the root.
  Ref<Panel> mPanel = mRoot->AddComponent<Panel>();
};

TEST_F(SceneHelpers, TokensAreKeptAndReplacedByKey) {
  const CancellationToken first = mPanel->GetCancellationToken("Blink");
  EXPECT_EQ(mPanel->GetCancellationToken("Blink"), first);
  // False puts a new token under the key and leaves the old one running; true also cancels the
  // token held until then. So the second token ends cancelled and the first does not.
  const CancellationToken second = mPanel->GetCancellationToken("Blink", false);
  const CancellationToken third = mPanel->GetCancellationToken("Blink", true);
  EXPECT_THAT((std::array{first.IsCancelled(), second.IsCancelled(), third.IsCancelled()}), ElementsAre(0, 1, 0));

  // Without a key the panel picks a number and returns it with the token. Cancelling "1" frees
  // that number, so the next call gets "1" again and not "3".
  for (const char* key : {"0", "1", "2"}) EXPECT_EQ(mPanel->GetCancellationToken().first, key);
  mPanel->CancelAsync("1");
  mPanel->CancelAsync("Unknown");
  EXPECT_EQ(mPanel->GetCancellationToken().first, "1");
}

TEST_F(SceneHelpers, DestructionEndsTokensAndSubscriptions) {
  const Subscription subscription = Subscription::Begin();
  mPanel->RxDisposable() += subscription;
  CancellationToken late;
  const CancellationToken token = mPanel->GetCancellationToken("Loop");
  // This callback runs while the panel is being destroyed and asks for a new token under the same
  // key. That token must come out cancelled too, or a loop restarted here would outlive its panel.
  token.OnCancel([&] { late = mPanel->GetCancellationToken("Loop", true); });
  mPanel->Destroy();
  StepFrames();
  EXPECT_TRUE(token.IsCancelled() && late.IsCancelled());
  EXPECT_FALSE(subscription.IsActive());
}

TEST_F(SceneHelpers, ATweenIdIsNotHandedOutWhileInUse) {
  struct FakeTween {
    int id = 0;
    void Id(int value) { id = value; }
  };
  const auto drawWithSameSeed = [] {
    // The same seed makes both calls draw the same first candidate. The second call must therefore
    // notice that the id is taken, and gets it again only after RemoveTweenId.
    EngineRandom::Seed(5);
    return Panel::SetIntTweenId(FakeTween()).id;
  };
  const int id = drawWithSameSeed();
  EXPECT_NE(drawWithSameSeed(), id);
  EXPECT_EQ(Panel::RemoveTweenId(id), Define::Jorvel::TWEEN_ID_NONE);
  EXPECT_EQ(drawWithSameSeed(), id);
}

TEST_F(SceneHelpers, ComponentsAreGatheredIntoListsAndByPath) {
  std::vector<Ref<Part>> list;
  mPanel->TryRegisterComponentInChildren(list);
  // A search that finds nothing leaves one null entry, not an empty list.
  EXPECT_THAT(list, ElementsAre(nullptr));

  AddChild("A")->AddComponent<Part>()->sceneObject().AddComponent<Part>();
  // Switches B off. The true passed below still finds its part, while TryGetComponentsInChildren,
  // called without that flag, returns just the two parts of A.
  SafeSwitchActive(GetOrAddComponent<Part>(AddChild("B")));
  Panel::ByPath<Part> byPath;
  mPanel->TryRegisterComponentsInChildren(byPath, true);
  EXPECT_THAT(byPath, ElementsAre(Key("Root/A"), Key("Root/B")));
  EXPECT_EQ(byPath.at("Root/A").size(), 2u);
  EXPECT_TRUE(TryGetComponentsInChildren(mPanel, list));
  EXPECT_EQ(list, byPath.at("Root/A"));
  EXPECT_FALSE(HasComponent<Part>(mRoot) || HasComponent<Part>(nullptr));
}

TEST_F(SceneHelpers, SafeOperationsIgnoreWhatIsMissing) {
  const Ref<SceneObject> gone = AddChild("Gone"), child = AddChild("Child");
  gone->Destroy();
  StepFrames();
  SafeSetActive(gone, true);
  SafeSwitchActive(Ref<Part>());
  SafeSetSibling(gone, Sibling::First);
  // A destroyed parent is ignored, so the child stays under the root.
  SafeSetParent(child, gone);
  EXPECT_EQ(GetHierarchyName(child), "Root/Child");
  EXPECT_EQ(GetHierarchyName(gone), "");
  // The arithmetic helpers are stricter than the Safe ones and throw on a destroyed object.
  EXPECT_THROW(AddPosition(gone, 1, 1), DeadReference);

  SafeSetActive(child, false, true);
  // With true as the third argument, a child that is off is not switched on again.
  SafeSetActive(child, true, true);
  EXPECT_FALSE(child->activeSelf());
}

TEST_F(SceneHelpers, ReparentingResetsThePlacementAndTakesTheLayer) {
  const Ref<SceneObject> child = SceneObject::Create("Child");
  const Ref<SceneObject> grandchild = SceneObject::Create("Grandchild", child->transform());
  Types::Posture{{1, 2, 3}, {0, 0, 45}, {2, 2, 2}}.Apply(child->transform());
  SetLocalScale(mRoot, 3);
  mRoot->SetLayer(7);
  SafeSetParent(child, mPanel);
  EXPECT_TRUE(Types::Posture().EqualsLocal(child->transform()));
  // The local placement is reset to the default, but the root's scale of 3 still shows in the
  // global one.
  EXPECT_FALSE(Types::Posture().EqualsGlobal(child->transform()));
  EXPECT_THAT((std::array{child->layer(), grandchild->layer()}), ElementsAre(7, 0));
  SetLayerRecursively(mRoot, "UI");
  EXPECT_EQ(grandchild->layer(), 5);
}

TEST_F(SceneHelpers, SiblingsAreOrdered) {
  const Ref<SceneObject> a = AddChild("A");
  AddChild("B");
  AddChild("C");
  // Prev from the first place wraps round to the last, Next from the last place stays there, and
  // an index beyond the end, such as 99, means last.
  const std::pair<SiblingPlace, const char*> moves[] = {
      {Sibling::Prev, "BCA"}, {Sibling::Next, "BCA"}, {Sibling::Prev, "BAC"}, {99, "BCA"}, {Sibling::First, "ABC"}};
  for (const auto& [place, order] : moves) {
    SafeSetSibling(a, place);
    EXPECT_EQ(ChildNames(), order);
  }
  SafeSetSibling(a, Ref<SceneObject>(), 1);
  EXPECT_EQ(ChildNames(), "ABC");
  // A null SceneObject as parent makes the call do nothing, but a null Transform keeps the present
  // parent and still applies the index. A moves to index 1, giving "BAC" before D is put in front.
  SafeSetSibling(a, Ref<Transform>(), 1);
  SafeSetSibling(SceneObject::Create("D"), mRoot, Sibling::First);
  EXPECT_EQ(ChildNames(), "DBAC");
}

TEST_F(SceneHelpers, ArithmeticChangesOnlyTheElementsThatItNames) {
  const Transform& placed = mRoot->transform();
  SetLocalPosition(mRoot, 25, 13, 4.5f);
  RemLocalPosition(mPanel, 10, 10);
  EXPECT_EQ(placed.localPosition(), Vector3(5, 3, 4.5f));
  // A zero divisor counts as one, so x stays 5 and z stays 4.5 while y becomes 1.5.
  DivLocalPosition(mRoot, 0, 2, 0);
  SubPosition(mRoot, Axis::X, 12.75f);
  SetLocalPosition(mRoot, Axis::W, 5);
  // Here too zero counts as one: x is 5 - 12.75 = -7.75, and its remainder by 1 is -0.75, with the
  // sign kept. The W axis above has no element in a position and changes nothing.
  RemLocalPosition(mRoot, Axis::X, 0);
  EXPECT_EQ(placed.localPosition(), Vector3(-0.75f, 1.5f, 4.5f));

  MulLocalScale(mRoot, 3);
  PowLocalScale(mRoot, Axis::Y, 2);
  EXPECT_EQ(placed.localScale(), Vector3(3, 9, 3));
  SetLocalScale(mRoot, Vector2(2, 3));
  EXPECT_EQ(placed.localScale(), Vector3(2, 3, 0));

  // Sets an element of the quaternion, not an angle: (0, 0, 0, 1) becomes (0, 0, 1, 1), which is a
  // quarter turn about z once normalised.
  SetLocalRotation(mRoot, Axis::Z, 1);
  EXPECT_NEAR(placed.localEulerAngles().z, 90, 1e-3);
}

TEST_F(SceneHelpers, RectOperationsNeedARect) {
  Transform& rect = mRoot->transform();
  // The transform is not a rect yet, so this is dropped; otherwise the final position would be (2,
  // 4, 3).
  AddAnchoredPosition(mPanel, 1, 2);
  EXPECT_FALSE(mPanel->CacheRectTransform());
  rect.MakeRect();
  AddAnchoredPosition3D(mPanel, 1, 2, 3);
  SetSizeDelta(mPanel, Axis::Y, 5);
  AddSizeDelta(mPanel, Axis::Z, 5);
  SetStretch(rect, Axis::X);
  SetPivot(rect, Define::Jorvel::PivotSlant::BottomRight);
  EXPECT_EQ(Vector3(rect.anchoredPosition(), rect.localPosition().z), Vector3(1, 2, 3));
  EXPECT_EQ(rect.sizeDelta(), Vector2(0, 5));
  EXPECT_EQ(Vector4(rect.anchorMin(), rect.anchorMax()), Vector4(0, 0.5f, 1, 0.5f));
  EXPECT_EQ(rect.pivot(), Vector2(1, 0));
}

}  // namespace
}  // namespace jorvel
