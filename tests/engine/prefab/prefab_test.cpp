#include "support/prefab_test.h"

#include "engine/prefab/fields.h"
#include "engine/prefab/listeners.h"
#include "engine/prefab/scene_file.h"

namespace jorvel {
namespace {

struct TestBell : Component {
  enum class Tone { Low, High };

  static void Describe(ComponentFields<TestBell>& f) {
    f("tone", &TestBell::tone);
    f("color", &TestBell::color);
    f("onRing", &TestBell::onRing);
  }

  Tone tone = Tone::Low;
  Color color;
  Listeners<int> onRing;
};
REGISTER_COMPONENT(TestBell);

struct TestDoor : Component {
  struct Slot {
    Ref<SceneObject> object;
    int weight = 1;

    static void Describe(ComponentFields<Slot>& f) {
      f("object", &Slot::object);
      f("weight", &Slot::weight);
    }
  };

  static void Describe(ComponentFields<TestDoor>& f) {
    f("bell", &TestDoor::bell);
    f("slots", &TestDoor::slots);
    f.Handler("Open", &TestDoor::Open);
  }

  void Awake() override { sawBellOnWaking = bell && bell->sceneObject().activeInHierarchy(); }
  void Open(int width) { opened.push_back(width); }

  Ref<TestBell> bell;
  std::map<std::string, Slot> slots;
  std::vector<int> opened;
  bool sawBellOnWaking = false;
};
REGISTER_COMPONENT(TestDoor);

constexpr char kDoor[] = R"(
size: [200, 100]
TestDoor: {bell: Frame/Bell, slots: {mat: {object: /Frame, weight: 3}}}
children:
  Frame:
    stretch: both
    margins: [10, 0, 10, 20]
    children:
      Bell: {at: [5, 6], anchor: top-left, TestBell: {tone: High, color: "#F00", onRing: Open}}
      Sign: {}
)";

TEST_F(PrefabTest, UsesAndOverridesAnotherPrefab) {
  Define("prefab", "kit/Door", kDoor);
  Build(R"(
children:
  Front:
    use: kit/Door
    layer: UI
    children:
      Frame/Bell: {TestBell: {color: "#00F", +onRing: /Front.Open(9)}}
      Frame/Sign: remove
      Frame/Lamp: {order: 0}
)");
  const Ref<TestDoor> door = At<TestDoor>("Root/Front");
  EXPECT_TRUE(door->sawBellOnWaking);
  EXPECT_EQ(door->bell->tone, TestBell::Tone::High);
  EXPECT_EQ(door->bell->color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(door->bell->sceneObject().layer(), 5);
  EXPECT_EQ(door->bell->transform().position(), Vector3(-85, 36, 0));
  EXPECT_EQ(door->bell->transform().siblingIndex(), 1);
  EXPECT_EQ(door->slots["mat"].object->Path(), "Root/Front/Frame");
  EXPECT_FALSE(SceneObject::Find("Sign"));
  door->bell->onRing.Clear();
  door->bell->onRing.Emit(4);
  EXPECT_TRUE(SendMessage("Front", "Open", 2));
  EXPECT_THAT(door->opened, testing::ElementsAre(4, 9, 2));
}

TEST_F(PrefabTest, ACloneKeepsLiveValuesAndPointsIntoItself) {
  const Ref<TestDoor> door = Build(kDoor)->GetComponent<TestDoor>();
  door->bell->tone = TestBell::Tone::Low;
  door->bell->onRing.Add([](int) { ADD_FAILURE() << "A listener added in code was cloned"; });
  const Ref<TestDoor> copy = Clone(*door, door->transform());
  EXPECT_EQ(copy->bell->Path(), "Root/Root/Frame/Bell");
  EXPECT_EQ(copy->bell->tone, TestBell::Tone::Low);
  EXPECT_EQ(copy->slots["mat"].object->Path(), "Root/Root/Frame");
  copy->bell->onRing.Emit(1);
  EXPECT_EQ(copy->opened.size(), 1u);
  EXPECT_TRUE(door->opened.empty());
}

TEST_F(PrefabTest, MistakesNameFileAndLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"TestBel: {}", "unknown component 'TestBel'"},
      {"TestBell: {tune: Low}", "TestBell has no field 'tune'"},
      {"TestBell: {tone: Loud}", "'Loud' is not one of: Low, High"},
      {"TestBell: {onRing: Shut}", "unknown handler 'Shut'"},
      {"TestDoor: {}", "TestDoor needs 'bell' to be bound"},
      {"TestDoor: {bell: Nowhere}", "no object at 'Nowhere'"},
      {"TestDoor: {bell: .}", "'.' has no "},
      {"use: Missing", "unknown prefab 'Missing'"},
      {"children: {A/B: {}}", "there is no child 'A'"},
  };
  for (const auto& [yaml, message] : cases) {
    EXPECT_THAT([&] { Build("at: [0, 0]\n" + yaml); },
                testing::ThrowsMessage<ValueError>(testing::StartsWith("Root.yaml:2: " + message)));
  }
  EXPECT_THROW(Build("use: Root"), ValueError);
  EXPECT_TRUE(SceneObject::AllRoots().empty());
}

TEST_F(PrefabTest, ReplacingAllScenesDestroysTheOldBeforeTheNewWakes) {
  Define("scene", "Hall", "children: {Door: {TestDoor: {bell: /Bell}}, Bell: {TestBell: {}}}");
  const auto hall = mAssets.Find<SceneFile>("Hall");
  const Ref<Scene> first = hall->Open();
  const Ref<Scene> second = Finish(LoadScene(hall, SceneMode::ReplaceAll));
  EXPECT_FALSE(first);
  EXPECT_EQ(Scene::Find("Hall"), second);
  EXPECT_EQ(SceneObject::AllRoots().size(), 2u);
  EXPECT_TRUE(At<TestDoor>("/Door")->sawBellOnWaking);
}

}  // namespace
}  // namespace jorvel
