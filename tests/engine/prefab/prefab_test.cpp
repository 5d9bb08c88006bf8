/*
 * Builds prefabs and scenes from YAML held in strings and compares the resulting objects with what
 * the text asks for. A load normally checks a prefab by building one hidden instance, which serves
 * the first request made in that frame; otherwise the check waits for the first build. Shape turns
 * an instance into lines of text so that two ways of building can be compared, and ObjectCount
 * reveals instances that searches do not find. Destroyed and unclaimed instances are given a
 * stepped frame to go before counts are compared.
 */
#include "support/prefab_test.h"

#include "engine/prefab/fields.h"
#include "engine/prefab/listeners.h"
#include "engine/prefab/resources.h"
#include "engine/prefab/scene_file.h"
#include "engine/prefab/staged_build.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace jorvel {
namespace {

// The target of the bindings in these tests. Its fields can be set from YAML under the names given
// in Describe, and its defaults, tone Low above all, let a test see whether a value was given.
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
  // Describes itself as a component does, which lets YAML fill a map of these by key, such as mat
  // in the door below.
  struct Slot {
    Ref<SceneObject> object;
    int weight = 1;

    static void Describe(ComponentFields<Slot>& f) {
      f("object", &Slot::object);
      f("weight", &Slot::weight);
    }
  };

  static void Describe(ComponentFields<TestDoor>& f) {
    // A binding that must be given: a TestDoor without it is refused, whereas slots may be left
    // out.
    f("bell", &TestDoor::bell);
    f("slots", &TestDoor::slots);
    // The name by which listeners in YAML and SendMessage reach the method.
    f.Handler("Open", &TestDoor::Open);
  }

  void Awake() override {
    woke = true;
    // True only if the reference was bound and the bell's whole chain of parents was active when
    // this door woke. A build that woke objects while still putting them together would leave it
    // false.
    sawBellOnWaking = bell && bell->sceneObject().activeInHierarchy();
  }
  void Open(int width) { opened.push_back(width); }

  Ref<TestBell> bell;
  std::map<std::string, Slot> slots;
  std::vector<int> opened;
  bool woke = false;
  bool sawBellOnWaking = false;
};
REGISTER_COMPONENT(TestDoor);

struct TestSign : Component {
  static void Describe(ComponentFields<TestSign>& f) { f("note", &TestSign::note); }

  std::shared_ptr<TextAsset> note;
};
REGISTER_COMPONENT(TestSign);

// Four objects with references of each kind: a path from the object itself (Frame/Bell), one from
// the root (/Frame), and a bare handler name, Open, which the bell finds on the door above it.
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
  // The override replaces the color alone; the tone High from the used prefab stays.
  EXPECT_EQ(door->bell->color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(door->bell->sceneObject().layer(), 5);
  // Frame's left edge is at -100 + 10 and its top at 50 - 20. The bell's offset of (5, 6) from
  // that corner gives (-90 + 5, 30 + 6).
  EXPECT_EQ(door->bell->transform().position(), Vector3(-85, 36, 0));
  // Lamp asked for order 0 and Sign was removed, which leaves Lamp first and Bell second.
  EXPECT_EQ(door->bell->transform().siblingIndex(), 1);
  EXPECT_EQ(door->slots["mat"].object->Path(), "Root/Front/Frame");
  EXPECT_FALSE(SceneObject::Find("Sign"));
  // Listeners that came from YAML survive Clear. Emit(4) then calls the prefab's own Open with the
  // emitted 4, followed by the one added with +onRing, which has its argument fixed at 9.
  door->bell->onRing.Clear();
  door->bell->onRing.Emit(4);
  EXPECT_TRUE(SendMessage("Front", "Open", 2));
  EXPECT_THAT(door->opened, testing::ElementsAre(4, 9, 2));
}

TEST_F(PrefabTest, ACloneKeepsLiveValuesAndPointsIntoItself) {
  const Ref<TestDoor> door = Build(kDoor)->GetComponent<TestDoor>();
  // Differs from the High in the YAML, so the copy can have got Low only from the live object and
  // not from the prefab.
  door->bell->tone = TestBell::Tone::Low;
  door->bell->onRing.Add([](int) { ADD_FAILURE() << "A listener added in code was cloned"; });
  // The copy goes under its own original, hence the path Root/Root. Its references must lead to
  // its own Frame and Bell, not to those they were copied from.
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
  // A prefab that uses itself must be refused, not expanded without end. None of the failed builds
  // may leave a root behind.
  EXPECT_THROW(Build("use: Root"), ValueError);
  EXPECT_TRUE(SceneObject::AllRoots().empty());
}

// Each object of an instance, from the root down: what a parent, a scene and the build give it.
std::vector<std::string> Shape(const SceneObject& object, const Transform& root) {
  const Vector3 at = object.transform().position();
  const Vector2 size = object.transform().rect().size();
  std::string line = fmt::format("{} layer {} tag {} active {}/{} scene {} at {},{} size {},{}", object.Path(),
                                 object.layer(), object.tag(), object.activeSelf(), object.activeInHierarchy(),
                                 object.scene().name(), at.x, at.y, size.x, size.y);
  for (const auto& component : object.components()) {
    const ComponentType* type = ComponentType::Of(*component);
    // A component without a registered type is written down as Transform.
    line += fmt::format(" {}{}", type ? type->name : "Transform", component->enabled() ? "" : " (off)");
  }
  if (const Ref<TestBell> bell = object.GetComponent<TestBell>()) {
    line += fmt::format(" tone {} color {},{},{}", static_cast<int>(bell->tone), bell->color.r, bell->color.g,
                        bell->color.b);
  }
  if (const Ref<TestDoor> door = object.GetComponent<TestDoor>()) {
    // Follows the bell without a test, so it relies on the door being bound. Whether the bell lies
    // under the root tells a reference into this instance from one into another that has the same
    // path.
    line += fmt::format(" bell {} in this instance {}, seen waking {}", door->bell->Path(),
                        door->bell->transform().IsChildOf(root), door->sawBellOnWaking);
  }
  std::vector<std::string> lines{line};
  for (const Transform* child : object.transform().children()) {
    // Goes down depth first in sibling order, so a different order of children makes the lists
    // differ as well.
    std::ranges::copy(Shape(child->sceneObject(), root), std::back_inserter(lines));
  }
  return lines;
}

std::vector<std::string> Shape(const SceneObject& instance) { return Shape(instance, instance.transform()); }

// Counts hidden instances too, which the searches of SceneObject leave out.
size_t ObjectCount() { return Engine::Get<World>().objectCount(); }

// Layers set and inherited, a used prefab overridden, inactive objects.
const std::string kVariedPrefabs[] = {
    kDoor,
    R"(
layer: 3
TestBell: {}
children:
  Kept: {layer: UI, children: {Under: {TestBell: {tone: High, color: "#0F0"}}}}
  Follows: {children: {Under: {}}}
)",
    R"(
size: [300, 200]
children:
  Front: {use: kit/Door, layer: 9, children: {Frame/Bell: {at: [1, 2]}}}
  Back: {use: kit/Door, active: false}
  Side: {children: {Door: {use: kit/Door}}}
)",
    R"(
active: false
children: {Lamp: {TestBell: {}}, Shade: {active: false, TestBell: {}}}
)",
};

// The first instance asked for in the frame of the load is the instance that the load checked the prefab with.
TEST_F(PrefabTest, TheCheckedInstanceServesAsTheFirstAndIsLikeOneBuiltAfresh) {
  Define("prefab", "kit/Door", kDoor);
  const Ref<Scene> early = Scene::Create("Early");
  early->MakeActive();
  const Ref<Scene> late = Scene::Create("Late");
  const Ref<SceneObject> hall = SceneObject::Create("Hall");
  hall->SetLayer(7);
  hall->MoveToScene(*late);
  hall->transform().MakeRect();
  hall->transform().SetSize({400, 300});
  // An inactive parent with a layer of its own: instances under it must come out inactive in the
  // hierarchy, whichever way they were made.
  const Ref<SceneObject> closed = SceneObject::Create("Closed", nullptr, false);
  closed->SetLayer(12);
  int named = 0;
  const Ref<Transform> parents[] = {nullptr, hall->transform(), closed->transform()};
  for (const Ref<Transform>& parent : parents) {
    for (const std::string& yaml : kVariedPrefabs) {
      SCOPED_TRACE(fmt::format("under {}:{}", parent ? parent->name() : "no parent", yaml));
      // The names run on through both loops, four for each parent: Made1 to Made4 have no parent,
      // Made5 to Made8 go under hall and Made9 to Made12 under closed.
      const std::string name = fmt::format("kit/Made{}", ++named);
      Define("prefab", name, yaml);
      // The load happens with Early active, the instantiation with Late, so an instance left in
      // the scene of its load would show.
      early->MakeActive();
      const auto prefab = mAssets.Find<Prefab>(name);
      // Taken after the load, so the checked instance is already in it. Handing that one out
      // leaves the count as it is, while the second instance raises it.
      const size_t loaded = ObjectCount();
      // A root without a parent goes into the scene that is active when the instance is made.
      late->MakeActive();
      const Ref<SceneObject> first = prefab->Instantiate(parent);
      EXPECT_EQ(ObjectCount(), loaded) << "the checked instance was not used";
      const Ref<SceneObject> second = prefab->Instantiate(parent);
      EXPECT_GT(ObjectCount(), loaded);
      EXPECT_EQ(Shape(*first), Shape(*second));
      EXPECT_EQ(first->scene().name(), parent ? parent->sceneObject().scene().name() : "Late");
      first->Destroy();
      second->Destroy();
      StepFrames();
    }
  }
  // A case of the table, spelled out.
  const Ref<SceneObject> layered = mAssets.Find<Prefab>("kit/Made6")->Instantiate(hall->transform());
  // Made6 is the second prefab under hall. Its own layer 3 holds against hall's 7 and passes down
  // to Follows/Under, while UI, layer 5, set on Kept passes to what is under that.
  EXPECT_EQ(layered->layer(), 3);
  EXPECT_EQ(layered->transform().Find("Kept/Under")->sceneObject().layer(), 5);
  EXPECT_EQ(layered->transform().Find("Follows/Under")->sceneObject().layer(), 3);
  const Ref<SceneObject> following = mAssets.Find<Prefab>("kit/Made7")->Instantiate(hall->transform());
  // Made7 sets no layer on its root and takes hall's 7. Front's 9 reaches down into the door it
  // uses, and Side, which sets none, passes on the 7.
  EXPECT_EQ(following->layer(), 7);
  EXPECT_EQ(following->transform().Find("Front/Frame/Bell")->sceneObject().layer(), 9);
  EXPECT_EQ(following->transform().Find("Side/Door/Frame/Bell")->sceneObject().layer(), 7);
}

TEST_F(PrefabTest, TheCheckedInstanceIsSeenByNothingAndGoesAtTheFramesEnd) {
  const size_t before = ObjectCount();
  Define("prefab", "Root", kDoor);
  const auto prefab = mAssets.Find<Prefab>("Root");
  EXPECT_GT(ObjectCount(), before);
  // The count has grown, yet neither the list of roots nor a search that includes inactive objects
  // may find the instance.
  EXPECT_TRUE(SceneObject::AllRoots().empty());
  EXPECT_TRUE(SceneObject::FindAllOfType<TestBell>(true).empty());
  StepFrames();
  EXPECT_EQ(ObjectCount(), before);
  // Made afresh after that.
  const Ref<TestDoor> door = prefab->Instantiate<TestDoor>();
  EXPECT_GT(ObjectCount(), before);
  EXPECT_TRUE(door->sawBellOnWaking);
  EXPECT_EQ(door->bell->Path(), "Root/Frame/Bell");
}

// Built a part a frame, an instance is an inactive root in which nothing has woken until it is whole; in the frame that
// finishes it, it goes under its parent and wakes, as one built at once. The load's checked instance is taken at once,
// and if the parent goes or the build is dropped half-way, nothing of it is left.
TEST_F(PrefabTest, AnInstanceBuiltOverFramesAppearsWholeInOneFrameAsOneBuiltAtOnce) {
  Define("prefab", "kit/Door", kDoor);
  const Ref<SceneObject> hall = SceneObject::Create("Hall");
  hall->SetLayer(7);
  hall->transform().MakeRect();
  hall->transform().SetSize({400, 300});
  const auto woken = [] {
    // The search includes inactive objects, so a door that woke inside an unfinished instance
    // would be counted.
    return std::ranges::count_if(SceneObject::FindAllOfType<TestDoor>(true),
                                 [](const Ref<TestDoor>& door) { return door->woke; });
  };
  int named = 0;
  for (const std::string& yaml : kVariedPrefabs) {
    SCOPED_TRACE(yaml);
    const std::string name = fmt::format("kit/Staged{}", ++named);
    Define("prefab", name, yaml);
    const auto prefab = mAssets.Find<Prefab>(name);
    const size_t loaded = ObjectCount();
    Task<Ref<SceneObject>> checked = StagedBuild::Instantiate(prefab, hall->transform(), 2);
    ASSERT_TRUE(checked.Ready()) << "the checked instance is there in the load's frame";
    EXPECT_EQ(ObjectCount(), loaded);
    checked.Result()->Destroy();
    // Lets the destroyed instance go before the next count is taken; a door left over from it
    // would also spoil the later checks that hall is empty and nothing has woken.
    StepFrames();

    const size_t before = ObjectCount();
    Task<Ref<SceneObject>> staged = StagedBuild::Instantiate(prefab, hall->transform(), 2);
    int frames = 0;
    // The bound of 50 makes a build that does not finish fail the test instead of hanging it.
    for (; !staged.Ready() && frames < 50; ++frames) {
      EXPECT_EQ(hall->transform().childCount(), 0);
      EXPECT_EQ(woken(), 0);
      StepFrames();
    }
    // The smallest of these prefabs has three objects, and with 2 as the last argument even that
    // one must take more than one frame.
    EXPECT_GT(frames, 1);
    const Ref<SceneObject> built = staged.Result();
    const Ref<SceneObject> atOnce = prefab->Instantiate(hall->transform());
    EXPECT_EQ(Shape(*built), Shape(*atOnce));
    built->Destroy();
    atOnce->Destroy();
    StepFrames();
    EXPECT_EQ(ObjectCount(), before);

    {
      // Dropping the task at the end of this block takes the half-built objects with it at once:
      // the count is compared without another frame being stepped.
      Task<Ref<SceneObject>> dropped = StagedBuild::Instantiate(prefab, hall->transform(), 2);
      StepFrames();
      EXPECT_GT(ObjectCount(), before);
    }
    EXPECT_EQ(ObjectCount(), before) << "a dropped build leaves nothing";
    const Ref<SceneObject> porch = SceneObject::Create("Porch");
    Task<Ref<SceneObject>> orphaned = StagedBuild::Instantiate(prefab, porch->transform(), 2);
    StepFrames();
    // The parent goes while the build is under way. The task still becomes ready, with an empty
    // result, and the count drops to what it was before the porch was made.
    porch->Destroy();
    ASSERT_TRUE(StepUntil([&] { return orphaned.Ready(); }));
    EXPECT_FALSE(orphaned.Result());
    EXPECT_EQ(ObjectCount(), before) << "a build whose parent went leaves nothing";
  }
}

// Loaded for another that uses it, a prefab builds no instance to be thrown away: the other's check covers it, and its
// own first build checks it.
TEST_F(PrefabTest, APrefabLoadedForAnotherThatUsesItBuildsNothingOfItsOwn) {
  Define("prefab", "kit/Door", kDoor);
  Define("prefab", "Porch", "children: {Door: {use: kit/Door}}");
  const size_t before = ObjectCount();
  const auto porch = mAssets.Find<Prefab>("Porch");
  // The porch, the door and its Frame, Bell and Sign make five. A check of the door on its own
  // would have added four more.
  EXPECT_EQ(ObjectCount() - before, 5u) << "the porch and its door, once";
  const auto door = mAssets.Find<Prefab>("kit/Door");
  EXPECT_TRUE(door->unchecked());
  EXPECT_FALSE(porch->unchecked());
  EXPECT_TRUE(door->Instantiate<TestDoor>()->sawBellOnWaking);
  // The door's own first build does the check that its load left out; the porch was checked by its
  // load.
  EXPECT_FALSE(door->unchecked());
  EXPECT_TRUE(porch->Instantiate()->transform().Find("Door")->GetComponent<TestDoor>()->sawBellOnWaking);
}

// A prefab of more objects than its load checks: a door that rings the first of many rows, each with a bell, and
// then `last`.
std::string LargePrefab(std::string_view last) {
  std::string yaml = "TestDoor: {bell: Row0/Bell}\nchildren:\n";
  // Two objects a row come to about the limit, and the root and the last child take the prefab
  // over it, whatever the limit's value.
  for (size_t row = 0; row < Prefab::kMostObjectsCheckedAtLoad / 2; ++row) {
    // Doubled braces stand for single ones in the format string. The text in last needs no
    // doubling, as it is passed as an argument.
    yaml += fmt::format("  Row{}: {{children: {{Bell: {{TestBell: {{tone: High}}}}}}}}\n", row);
  }
  return yaml + fmt::format("  {}\n", last);
}

// Its load builds nothing, so as not to hold up its frame; the first build checks it, and a staged one a part a frame,
// the fields too. The whole instance goes under its parent in one frame, inactive until it is woken.
TEST_F(PrefabTest, ALargePrefabIsCheckedByItsFirstBuildAPartAFrame) {
  const Ref<SceneObject> hall = SceneObject::Create("Hall");
  const size_t before = ObjectCount();
  Define("prefab", "kit/Large", LargePrefab("Sign: {}"));
  const auto prefab = mAssets.Find<Prefab>("kit/Large");
  EXPECT_EQ(ObjectCount(), before);
  EXPECT_TRUE(prefab->unchecked());

  Task<Ref<SceneObject>> staged = StagedBuild::InstantiateInactive(prefab, hall->transform(), 100);
  bool someBellsHadTheirFields = false;
  for (int frames = 0; !staged.Ready() && frames < 100; ++frames) {
    EXPECT_EQ(hall->transform().childCount(), 0);
    const auto bells = SceneObject::FindAllOfType<TestBell>(true);
    const auto given =
        std::ranges::count(bells, TestBell::Tone::High, [](const Ref<TestBell>& bell) { return bell->tone; });
    // Low is the default, so High marks a bell that has been given its fields. Some but not all of
    // them being High shows a moment between two parts.
    someBellsHadTheirFields |= given > 0 && given < std::ssize(bells);
    StepFrames();
  }
  EXPECT_TRUE(someBellsHadTheirFields) << "the fields were given all at once";
  EXPECT_FALSE(prefab->unchecked());
  const Ref<SceneObject> built = staged.Result();
  ASSERT_TRUE(built);
  EXPECT_EQ(built->transform().parent(), Ref<Transform>(hall->transform()));
  const Ref<TestDoor> door = built->GetComponent<TestDoor>();
  // This form of the build leaves the waking to the caller: the door wakes within SetActive, by
  // which time its bell is in place.
  EXPECT_FALSE(built->activeSelf());
  EXPECT_FALSE(door->woke);
  built->SetActive(true);
  EXPECT_TRUE(door->sawBellOnWaking);
  const Ref<SceneObject> atOnce = prefab->Instantiate(hall->transform());
  EXPECT_EQ(Shape(*built), Shape(*atOnce));
}

// A mistake in a large prefab shows at its first build: a staged one ends with nothing, and warns.
TEST_F(PrefabTest, ALargePrefabsMistakeEndsItsFirstBuild) {
  const Ref<SceneObject> hall = SceneObject::Create("Hall");
  const size_t before = ObjectCount();
  // The mistake is in the last child, so many objects exist by the time it is met, and all of them
  // must go again.
  Define("prefab", "kit/Broken", LargePrefab("Sign: {TestDoor: {}}"));
  const auto prefab = mAssets.Find<Prefab>("kit/Broken");
  ASSERT_TRUE(prefab);
  ExpectLoggedWarning("The prefab 'kit/Broken' cannot be built: kit/Broken.yaml:");
  Task<Ref<SceneObject>> staged = StagedBuild::Instantiate(prefab, hall->transform(), 100);
  ASSERT_TRUE(StepUntil([&] { return staged.Ready(); }));
  EXPECT_FALSE(staged.Result());
  EXPECT_EQ(ObjectCount(), before);
  // A failed build does not count as a check, so a later one runs into the same mistake. Built at
  // once, it throws to the caller where the staged build gives a warning and an empty result.
  EXPECT_TRUE(prefab->unchecked());
  EXPECT_THAT([&] { prefab->Instantiate(hall->transform()); },
              testing::ThrowsMessage<ValueError>(testing::HasSubstr("TestDoor needs 'bell' to be bound")));
  EXPECT_EQ(ObjectCount(), before);
}

// A prefab that its load did not build asks its source for what its objects need only as its first build makes them. A
// source that goes first leaves it nothing more to ask: the build fails as one that needs a missing asset does.
TEST_F(PrefabTest, APrefabWhoseSourceWentBeforeItsFirstBuildFailsItCleanly) {
  // Two ways for a load to leave a prefab unchecked: too many objects, or being loaded through
  // Porch, whose check covers it. Both need the asset Notes/Hello.
  const struct {
    const char* what;
    const char* name;
    std::function<void(AssetTable&)> load;
  } cases[] = {
      {"a large prefab", "kit/Large", [](AssetTable& source) { source.Find<Prefab>("kit/Large"); }},
      {"a prefab loaded for another that uses it", "kit/Small",
       [](AssetTable& source) { source.Find<Prefab>("Porch"); }},
  };
  const Ref<SceneObject> hall = SceneObject::Create("Hall");
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    auto source = std::make_unique<AssetTable>();
    const std::string sign = "Sign: {TestSign: {note: Notes/Hello}}";
    source->AddStored("bytes", "Notes/Hello", Value("hello"));
    source->AddStored("prefab", "kit/Large", ParseYaml(LargePrefab(sign), "kit/Large.yaml"));
    source->AddStored("prefab", "kit/Small", ParseYaml("children: {" + sign + "}", "kit/Small.yaml"));
    source->AddStored("prefab", "Porch", ParseYaml("children: {Door: {use: kit/Small}}", "Porch.yaml"));
    test.load(*source);
    // The prefab is in the table by now, so this fetches the one that load brought in, still
    // unchecked. The shared pointer keeps it alive when the table goes.
    const std::shared_ptr<Prefab> prefab = source->Find<Prefab>(test.name);
    ASSERT_TRUE(prefab->unchecked());
    source.reset();

    // The expectation is set before the build starts, since the warning is logged while frames are
    // stepped.
    ExpectLoggedWarning(fmt::format("The prefab '{}' cannot be built: ", test.name));
    Task<Ref<SceneObject>> staged = StagedBuild::Instantiate(prefab, hall->transform(), 100);
    ASSERT_TRUE(StepUntil([&] { return staged.Ready(); }));
    EXPECT_FALSE(staged.Result());
    EXPECT_THROW(prefab->Instantiate(hall->transform()), ValueError);
    EXPECT_EQ(hall->transform().childCount(), 0);
  }
}

TEST_F(PrefabTest, ReplacingAllScenesDestroysTheOldBeforeTheNewWakes) {
  // In a scene file a leading slash starts from the scene's roots. Door comes before the Bell it
  // refers to, so the binding cannot depend on the order of the children.
  Define("scene", "Hall", "children: {Door: {TestDoor: {bell: /Bell}}, Bell: {TestBell: {}}}");
  const auto hall = mAssets.Find<SceneFile>("Hall");
  const Ref<Scene> first = hall->Open();
  const Ref<Scene> second = Finish(LoadScene(hall, SceneMode::ReplaceAll));
  // The old scene has the same name and contents as the new one. The empty reference and the count
  // of two roots, Door and Bell, show that just one of them is left.
  EXPECT_FALSE(first);
  EXPECT_EQ(Scene::Find("Hall"), second);
  EXPECT_EQ(SceneObject::AllRoots().size(), 2u);
  EXPECT_TRUE(At<TestDoor>("/Door")->sawBellOnWaking);
}

}  // namespace
}  // namespace jorvel
