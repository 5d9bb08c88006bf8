/*
 * Tests bags of named values that a prefab fills and game code reads by key and type. A bag is
 * built from prefab text, then read, written, cloned or sent through JSON and binary data, and the
 * copy is compared with its source. SceneVariables holds nothing by itself but passes calls on to
 * the bag on its own object. The last test covers dictionaries used as component fields, which
 * must survive cloning with their order and their references intact.
 */
#include "game/core/variables/variables.h"

#include <gmock/gmock.h>

#include "engine/prefab/fields.h"
#include "game/core/containers/serializable_dictionary.h"
#include "game/core/define/jorvel_enums.h"
#include "game/core/scene/sorting_layer.h"
#include "game/core/variables/variable.h"
#include "support/prefab_test.h"

namespace jorvel {
namespace {

using Kind = ValueBag::Kind;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class Bags : public PrefabTest {
 protected:
  // Pastes the fields into a prefab whose child "Part" carries a sorting layer of order 4, so the
  // fields may refer to that child by name. Returns the bag on the root.
  Ref<Variables> BuildBag(const std::string& fields) {
    return Build("Variables: " + fields + "\nchildren: {Part: {SortingLayer: {orderInLayer: 4}}}")
        ->GetComponent<Variables>();
  }
};

TEST_F(Bags, NamePartsValuesAndAssets) {
  Define(VariablesContainer::kKind, "Shared", "{Speed: 1.5}");
  const Ref<Variables> bag = BuildBag(
      "{m_Content: {Part: Part, Index: 3, Code: {String: A1}, Layer: {Component: 'Part:SortingLayer'},"
      " Shared: {variables: Shared}}}");
  EXPECT_THAT(bag->Keys(), ElementsAre("Part", "Index", "Code", "Layer", "Shared"));
  EXPECT_EQ(bag->Get<SortingLayer>("Part")->order(), 4);
  // The entry names a component, but a different type may be asked for; it is looked up on the
  // same object.
  EXPECT_EQ(bag->Get<Transform>("Layer"), At("Part"));
  EXPECT_EQ(bag->Get<SceneObject>("Layer"), bag->Get<SceneObject>("Part"));
  EXPECT_EQ(bag->Get<int>("Index"), 3);
  EXPECT_EQ(bag->Get<std::string>("Code"), "A1");

  const auto shared = bag->Get<VariablesContainer>("Shared");
  // A container is shared data, so the write is ignored and the value read back is still 1.5.
  shared->Set("Speed", 9.0f);
  EXPECT_EQ(shared->Get<float>("Speed"), 1.5f);

  const Ref<Variables> copy = Clone(*bag);
  // References inside the tree follow the clone: its "Part" is its own child, not that of the
  // original.
  EXPECT_EQ(copy->Get<Transform>("Part")->parent(), Ref(copy->transform()));
}

TEST_F(Bags, TellAbsenceFromAWrongKind) {
  const Ref<Variables> bag = BuildBag("{m_Content: {Part: Part, Index: 3}}");
  // Where a result can be empty, an unknown key gives null or an empty text. A number has no such
  // value, so there the lookup throws.
  EXPECT_FALSE(bag->Get<Transform>("Unknown"));
  EXPECT_FALSE(bag->Get<Variables>("Part"));
  EXPECT_EQ(bag->Get<std::string>("Unknown"), "");
  EXPECT_THROW(bag->Get<int>("Unknown"), std::invalid_argument);
  // No conversion takes place: an int asked for as a float is the wrong kind and throws.
  EXPECT_THROW(bag->Get<float>("Index"), std::invalid_argument);
  EXPECT_THROW(bag->Get<Transform>("Index"), std::invalid_argument);
  EXPECT_FALSE(bag->Get("Index", Kind::Float));

  int index = 0;
  Ref<SortingLayer> layer;
  EXPECT_TRUE(bag->TryGet("Index", index) && bag->TryGet("Part", layer));
  EXPECT_EQ(index + layer->order(), 7);
  // TryGet answers false for a wrong kind as well as for an unknown key, without throwing.
  EXPECT_FALSE(bag->TryGet("Index", layer) || bag->TryGet("Unknown", index));
  // A wrong path is noticed while the bag is being built, not when the entry is first read.
  EXPECT_THROW(BuildBag("{m_Content: {Part: Misspelt}}"), ValueError);
}

TEST_F(Bags, TakeOnlyTheWritesThatContentAllows) {
  // Each case lists the kinds left after two writes. Replacing "Index" may change its kind even
  // where adding is off, but "New" then stays out. Read-only overrides both, so the int remains.
  const std::pair<std::string, std::vector<Kind>> cases[] = {
      {"m_CanAddData: false", {Kind::String}},
      {"m_CanAddData: true", {Kind::String, Kind::Component}},
      {"m_CanAddData: true, m_IsReadOnly: true", {Kind::Int}},
  };
  for (const auto& [flags, expected] : cases) {
    const Ref<Variables> bag = BuildBag("{m_Content: {Index: 3}, " + flags + "}");
    bag->Set("Index", "text");
    bag->Set("New", bag);
    std::vector<Kind> kinds;
    for (const std::string& key : bag->Keys()) kinds.push_back(bag->GetTypeName(key));
    EXPECT_EQ(kinds, expected) << flags;
  }
}

TEST_F(Bags, DumpAndLoadEveryPlainKind) {
  const Ref<Variables> source =
      BuildBag(R"({m_Content: {I: 3, F: 2.0, B: true, S: {String: hi}, V: {Vector3: [1, 2, 3]},
    R: {Rect: [1, 2, 3, 4]}, Box: {Bounds: [[1, 2, 3], [4, 5, 6]]}, C: {Color: [0.3, 0, 1]},
    Curve: {Curve: {0: 0, 0.3 OutQuad: 1.2}}, Part: Part}})");
  const Ref<Variables> loaded = Make<Variables>();
  // An empty bag writes null for its content, not an empty list.
  EXPECT_EQ(loaded->ToJson(), R"({"declarations":{"collection":{"$content":null,"$version":""},"$version":""}})");

  loaded->FromBinary(source->ToBinary(true), true);
  // Comparing the JSON texts checks every entry at once, including its order and kind.
  EXPECT_EQ(loaded->ToJson(), source->ToJson());
  loaded->FromJson(source->ToJson());
  EXPECT_EQ(loaded->Get<float>("F"), 2);
  EXPECT_EQ(loaded->Get<Color>("C"), (Color{0.3f, 0, 1, 1}));
  EXPECT_EQ(loaded->Get<Bounds>("Box").extents, Vector3(4, 5, 6));
  EXPECT_EQ(loaded->Get<AnimationCurve>("Curve"), source->Get<AnimationCurve>("Curve"));
  // A reference to a scene object cannot travel in the data. The key is still there after loading,
  // but it leads to nothing.
  EXPECT_FALSE(loaded->Get<SceneObject>("Part"));

  Types::Variable damaged = source->ToData();
  // Spoils the fourth entry, after three good ones. The keys must be unchanged afterwards, so a
  // failed load may not leave the bag half filled.
  damaged.Declarations->Collection->Contents->at(3).Value->Type = "unknown";
  EXPECT_THROW(loaded->FromData(damaged), ValueError);
  EXPECT_EQ(loaded->Keys(), source->Keys());
  // Empty data is no error; it empties the bag.
  loaded->FromBinary({}, false);
  EXPECT_THAT(loaded->Keys(), IsEmpty());
}

TEST_F(Bags, SceneVariablesStandForTheBagOnTheirObject) {
  const Ref<SceneVariables> alone = Make<SceneVariables>();
  // There is no bag on this object, so the write is dropped and the JSON is an empty text.
  alone->Set("Index", 1);
  EXPECT_FALSE(alone->IsDefined("Index"));
  EXPECT_EQ(alone->ToJson(), "");

  const Ref<Variables> bag = BuildBag("{m_Content: {Index: 3}}");
  // Placed on the bag's own object and then made the shared instance, so a write through
  // Instance() reaches that bag.
  SceneVariables::SetInstance(bag->sceneObject().AddComponent<SceneVariables>());
  SceneVariables::Instance()->Set("Index", 4);
  EXPECT_EQ(bag->Get<int>("Index"), 4);
}

struct TestArrows : Component {
  // Ties the field names used in prefab text to the members they fill.
  static void Describe(ComponentFields<TestArrows>& f) {
    f("arrows", &TestArrows::arrows);
    f("weights", &TestArrows::weights);
  }

  SerializableDictionary<Define::Jorvel::Direction2, Ref<Transform>> arrows;
  SerializableDictionary<Ref<Transform>, int> weights;
};
// Lets the prefab text below name this component.
REGISTER_COMPONENT(TestArrows);

using Dictionaries = PrefabTest;

TEST_F(Dictionaries, KeepTheirOrderAndFollowAClone) {
  using Define::Jorvel::Direction2;
  const Ref<SceneObject> original =
      Build("TestArrows: {arrows: {Next: R, Prev: L}, weights: {L: 5}}\nchildren: {L: {}, R: {}}");
  const Ref<TestArrows> copy = Clone(*original)->GetComponent<TestArrows>();
  const Ref<Transform> left = copy->transform().Find("L"), right = copy->transform().Find("R");
  // The entries keep the order in which the text gives them, and their values are the clone's own
  // children.
  EXPECT_THAT(copy->arrows, ElementsAre(Pair(Direction2::Next, right), Pair(Direction2::Prev, left)));
  // Keys must follow the clone as well: at() throws if the key still refers to the original's
  // child.
  EXPECT_EQ(copy->weights.at(left), 5);
}

}  // namespace
}  // namespace jorvel
