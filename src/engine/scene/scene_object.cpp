#include "engine/scene/scene_object.h"

#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace jorvel {
namespace {

// The components that a change of activity reaches, in a list whose room is kept for the next change: objects shown
// and hidden again and again, such as pooled effects, then allocate nothing. A hook that changes activity in its turn
// takes another list.
class AffectedComponents {
 public:
  AffectedComponents() {
    if (!Spare().empty()) {
      mList = std::move(Spare().back());
      Spare().pop_back();
    }
  }
  ~AffectedComponents() {
    mList.clear();
    Spare().push_back(std::move(mList));
  }
  AffectedComponents(const AffectedComponents&) = delete;
  AffectedComponents& operator=(const AffectedComponents&) = delete;

  std::vector<Component*>& list() { return mList; }

 private:
  // Scene objects are the main thread's alone. Not thread_local: the first use of one with a destructor takes the
  // dynamic loader's lock, which a window opening on a thread of its own holds for tens of milliseconds as it loads
  // the driver's libraries.
  static std::vector<std::vector<Component*>>& Spare() {
    static std::vector<std::vector<Component*>> spare;
    return spare;
  }

  std::vector<Component*> mList;
};

}  // namespace

Ref<SceneObject> SceneObject::Create(std::string name, Ref<Transform> parent, bool active) {
  SceneObject& object =
      Engine::Get<World>().Keep(std::unique_ptr<SceneObject>(new SceneObject(std::move(name), active)));
  object.mTransform = object.AddComponent<Transform>().get();
  object.mTransform->mTransform = object.mTransform;
  object.mTransform->Link(parent.get(), Scene::Active());
  object.FollowParentActivity();
  if (parent) parent->NotifyChildrenChanged();
  return object;
}

std::vector<Ref<SceneObject>> SceneObject::AllRoots() {
  std::vector<Ref<SceneObject>> roots;
  for (const Ref<Scene>& scene : Scene::All()) {
    for (Transform* root : scene->roots()) roots.emplace_back(root->sceneObject());
  }
  return roots;
}

Ref<SceneObject> SceneObject::Find(std::string_view path) {
  const bool fromRoot = path.starts_with('/');
  if (fromRoot) path.remove_prefix(1);
  const std::string_view first = path.substr(0, path.find('/'));
  const std::string_view rest = path.substr(std::min(path.size(), first.size() + 1));
  for (const Ref<Transform>& start : FindAllOfType<Transform>()) {
    if (start->name() != first || (fromRoot && start->mParent)) continue;
    const Ref<Transform> found = start->Find(rest);
    if (found && found->sceneObject().mActiveInHierarchy) return found->sceneObject();
  }
  return nullptr;
}

std::vector<Ref<SceneObject>> SceneObject::FindAllWithTag(std::string_view tag) {
  std::vector<Ref<SceneObject>> found;
  for (const Ref<Transform>& transform : FindAllOfType<Transform>()) {
    if (transform->sceneObject().mTag == tag) found.emplace_back(transform->sceneObject());
  }
  return found;
}

Ref<SceneObject> SceneObject::FindWithTag(std::string_view tag) {
  const std::vector<Ref<SceneObject>> found = FindAllWithTag(tag);
  return found.empty() ? nullptr : found.front();
}

std::string SceneObject::Path() const {
  return mTransform->mParent ? mTransform->mParent->Path() + "/" + mName : mName;
}

void SceneObject::MoveToScene(Scene& scene) {
  mTransform->SetParent(nullptr);
  mTransform->Unlink();
  mTransform->Link(nullptr, scene);
}

void SceneObject::SetAside() {
  if (mTransform->mParent) throw std::logic_error("Only a root can be set aside: " + Path());
  mTransform->Unlink();
  mTransform->mScene = nullptr;
  Engine::Get<World>().KeepAside(*this);
}

bool SceneObject::isSetAside() const { return !mTransform->mParent && !mTransform->mScene; }

void SceneObject::SetActive(bool active) {
  if (active != mActiveSelf) mTransform->NoteChange();
  mActiveSelf = active;
  FollowParentActivity();
}

void SceneObject::ActivateTogether(std::span<const Ref<SceneObject>> objects) {
  AffectedComponents kept;
  std::vector<Component*>& affected = kept.list();
  for (const Ref<SceneObject>& object : objects) {
    if (!std::exchange(object->mActiveSelf, true)) object->mTransform->NoteChange();
    object->SpreadActivity(affected);
  }
  for (Component* component : affected) component->FollowActivity();
}

// All flags of the subtree are settled before any hook runs, so a hook sees the tree as it will be.
void SceneObject::FollowParentActivity() {
  AffectedComponents kept;
  std::vector<Component*>& affected = kept.list();
  SpreadActivity(affected);
  if (!mActiveInHierarchy) {
    for (Component* component : affected) component->StopAllRoutines();
  }
  for (Component* component : affected) component->FollowActivity();
}

void SceneObject::SpreadActivity(std::vector<Component*>& affected) {
  const Transform* parent = mTransform->mParent;
  const bool active = mActiveSelf && !mDestroyed && (!parent || parent->sceneObject().mActiveInHierarchy);
  if (std::exchange(mActiveInHierarchy, active) == active) return;
  for (const auto& component : mComponents) affected.push_back(component.get());
  for (Transform* child : mTransform->children()) child->sceneObject().SpreadActivity(affected);
}

void SceneObject::Destroy() { Engine::Get<World>().Doom(*this); }

void SceneObject::DiscardDormant() {
  // The destruction has taken it, and all under it, into the objects that it frees once its steps are done; freed now,
  // it would be freed under them. Cut loose from a parent that is discarded now, it goes then.
  if (mDestroyed) return mTransform->Unlink();
  for (const Ref<Transform>& child : mTransform->CopyChildren()) child->sceneObject().DiscardDormant();
  mTransform->Unlink();
  Engine::Get<World>().Free(*this);
}

Component& SceneObject::AddComponent(ComponentFactory make) {
  Component& component = *mComponents.emplace_back(make());
  component.mObject = this;
  component.mTransform = mTransform;
  component.mMakeAnother = make;
  if (mDestroyed) component.mDestroyed = true;
  component.FollowActivity();
  return component;
}

}  // namespace jorvel
