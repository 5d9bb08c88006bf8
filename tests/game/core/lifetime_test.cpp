/*
 * Follows shared instances through creation, deletion, duplicates, scene unloading and an engine
 * restart, and then checks disposal and deep copies. Plain singletons and component singletons
 * each come in two kinds, one in this namespace and one in Types, and the small types below stand
 * for them. Destroyed components and objects leave only as frames step, so many tests step before
 * they look.
 */
#include <gmock/gmock.h>

#include "engine/prefab/fields.h"
#include "engine/scene/scene.h"
#include "game/core/lifetime/singleton.h"
#include "game/core/lifetime/singleton_component.h"
#include "game/core/values/deep_copy.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using Singletons = EngineTest;

struct Wallet : Singleton<Wallet> {
  int coins = 0;
};

struct Catalog : Types::Singleton<Catalog> {
  int entries = 0;
};

// lateAwakes tells an accepted instance from a duplicate, whose count stays 0, and onStart lets a
// test notice a Start that should not happen.
struct Manager : SingletonComponent<Manager> {
  int lateAwakes = 0;
  Callback<> onStart;

  void LateAwake() override { ++lateAwakes; }
  void Start() override { onStart(); }
};

// Calls CheckInstance itself on waking, which is how a surplus copy comes to remove itself.
struct Loner : Types::SingletonComponent<Loner> {
  void Awake() override { CheckInstance(); }
};

// Unlike these, it is not registered.
struct Unlisted : SingletonComponent<Unlisted> {};

REGISTER_COMPONENT(Manager);
REGISTER_COMPONENT(Loner);

// The object is created inactive, so the manager does not wake and is not yet known as the
// instance.
Ref<Manager> AddSleepingManager() { return SceneObject::Create("Asleep", nullptr, false)->AddComponent<Manager>(); }

TEST_F(Singletons, StartAfreshWhenDeletedAndWithEachEngine) {
  Wallet& first = Wallet::Instance();
  first.coins = 5;
  Wallet::DeleteInstance();
  EXPECT_TRUE(Wallet::IsDisposed());
  // The new wallet starts at 0 and is left at 1, so the sum of 0 after the restart shows that it
  // was renewed again. The old reference stays readable because the last deleted instance is still
  // kept.
  EXPECT_EQ(Wallet::Instance().coins++, 0);
  EXPECT_EQ(first.coins, 5);

  Catalog::Instance().entries = 3;
  Scene::UnloadAll();
  StepFrames();
  EXPECT_EQ(Catalog::Instance().entries, 3);
  RestartEngine();
  EXPECT_EQ(Catalog::Instance().entries + Wallet::Instance().coins, 0);
}

TEST_F(Singletons, OnlyTheLastDeletedOneOutlivesItsSuccessor) {
  struct Counted : Singleton<Counted> {
    Counted() { ++alive(); }
    ~Counted() { --alive(); }
    // The count sits in a function because a local class may not have static data members.
    static int& alive() {
      static int count = 0;
      return count;
    }
  };
  for (int reboot = 0; reboot < 20; ++reboot) {
    Counted::Instance();
    Counted::DeleteInstance();
  }
  Counted::Instance();
  Counted::DeleteInstance();
  // Each deletion lets go of the one deleted before it, so 21 rounds leave a single object, and a
  // new instance makes two.
  EXPECT_EQ(Counted::alive(), 1) << "the one just deleted, and no earlier one";
  Counted::Instance();
  EXPECT_EQ(Counted::alive(), 2);
}

TEST_F(Singletons, AManagerIsMadeOnDemandAndDuplicatesRemoveThemselves) {
  const Ref<Manager> first = Manager::Instance();
  EXPECT_EQ(first->Path(), "Manager");
  EXPECT_EQ(first->lateAwakes, 1);

  const Ref<Manager> second = Make<Manager>();
  const Ref<SceneObject> holder = second->sceneObject();
  second->onStart = [] { ADD_FAILURE() << "A duplicate started"; };
  EXPECT_EQ(second->lateAwakes, 0);
  StepFrames();
  EXPECT_FALSE(second);
  // Only the surplus component goes; the object that carried it stays.
  EXPECT_TRUE(holder);
  EXPECT_EQ(&Manager::Instance(), first.get());
}

TEST_F(Singletons, AManagerThatIsNotRegisteredIsRefusedByName) {
  EXPECT_THAT([] { Unlisted::Instance(); }, testing::ThrowsMessage<std::logic_error>(testing::HasSubstr("Unlisted")));
  EXPECT_FALSE(Unlisted::HasInstance());
  EXPECT_FALSE(SceneObject::Find("Unlisted"));
}

TEST_F(Singletons, TheFirstSleepingManagerWinsWithoutBeingWoken) {
  const Ref<Manager> first = AddSleepingManager(), second = AddSleepingManager();
  EXPECT_FALSE(Manager::HasInstance());
  // Instance finds a manager that is asleep, takes the first and leaves it asleep. LateAwake waits
  // until its object is made active.
  EXPECT_EQ(&Manager::Instance(), first.get());
  StepFrames();
  EXPECT_FALSE(second);
  EXPECT_EQ(first->lateAwakes, 0);
  first->sceneObject().SetActive(true);
  EXPECT_EQ(first->lateAwakes, 1);
}

TEST_F(Singletons, ADeletedManagerDoesNotTakeItsSuccessorAlong) {
  const Ref<SceneObject> old = Manager::Instance().sceneObject();
  Manager::DeleteInstance();
  // The successor is asked for before the frame steps, while the old object still awaits its end;
  // that end must not clear the new instance.
  const Ref<Manager> successor = Manager::Instance();
  StepFrames();
  EXPECT_FALSE(old);
  EXPECT_TRUE(Manager::HasInstance() && successor);
}

TEST_F(Singletons, UnloadingASceneDoesNotBringItsManagerBack) {
  const Ref<Scene> scene = Scene::Create("Main");
  const Ref<Manager> manager = Make<Manager>();
  // This callback runs while the scene is being taken down. Asking for the manager then must give
  // the old one and not create another that would outlive the scene.
  SceneObject::Create("User")->destroyed().Add([&] { EXPECT_EQ(&Manager::Instance(), manager.get()); });
  scene->Unload();
  StepFrames();
  EXPECT_FALSE(Manager::HasInstance());
}

TEST_F(Singletons, APlacedComponentNeverBecomesTheUnsearchedKind) {
  const Ref<Loner> placed = Make<Loner>();
  StepFrames();
  EXPECT_FALSE(placed);
  // The placed copy is not adopted: Instance makes its own, and that is the only one found.
  EXPECT_THAT(SceneObject::FindAllOfType<Loner>(), ElementsAre(Ref(Loner::Instance())));
}

TEST(Disposable, TellsOnceHowItEnded) {
  std::vector<std::string> heard;
  const auto listen = [&](Types::Disposable& object) {
    object.OnDisposeManaged().Subscribe(nullptr, [&] { heard.push_back("managed"); }, [&] { heard.push_back("end"); });
    object.OnDisposeUnManaged().Subscribe([&] { heard.push_back("unmanaged"); });
  };
  {
    Types::Disposable disposed, dropped;
    listen(disposed);
    listen(dropped);
    disposed.Dispose();
    disposed.Dispose();
    listen(disposed);
    // The first Dispose gives managed, unmanaged and end, the second gives nothing, and listening
    // afterwards gives only an end. The exchange empties the list, so the check after the block
    // sees just what leaving it adds.
    EXPECT_THAT(std::exchange(heard, {}), ElementsAre("managed", "unmanaged", "end", "end"));
  }
  // An object dropped without Dispose skips the managed step, but its listeners still hear the
  // end.
  EXPECT_THAT(heard, ElementsAre("unmanaged", "end"));
}

struct Link {
  int number = 0;
  std::shared_ptr<Link> next;

  static void Describe(MapFields<Link>& f) {
    f("number", &Link::number);
    f("next", &Link::next);
  }
};

TEST(DeepCopy, SharesNothing) {
  const Link source{1, std::make_shared<Link>(Link{2, nullptr})};
  const Link copy = Types::DeepCopy(source);
  // The source is const but what it points to is not, so a copy that shared the second link would
  // now read 9.
  source.next->number = 9;
  EXPECT_EQ(copy.next->number, 2);
}

}  // namespace
}  // namespace jorvel
