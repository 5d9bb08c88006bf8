/*
 * Keeps each board's rotation in step with what it faces. Awake registers the board with
 * BillboardSystem, which calls Follow on the enabled ones. Follow asks Target what to face,
 * compares transform versions with those of the last turn, and calls the kind's Apply if something
 * differs. Apply picks a forward direction and an up hint and hands both to LookAtPoint, which
 * writes the rotation.
 */
#include "game/city/map/billboard/billboard.h"

#include "engine/prefab/fields.h"
#include "engine/render/camera.h"

namespace jorvel {
namespace {

constexpr Vector3 kUp{0, 1, 0};
constexpr Vector3 kDown{0, -1, 0};
// Below this squared length a direction has none.
constexpr float kTiny = 1e-10f;

Ref<Transform> MainCameraTransform() {
  const Ref<Camera> camera = Camera::Main();
  return camera ? Ref<Transform>(&camera->transform()) : nullptr;
}

}  // namespace

void BillboardBase::Describe(ComponentFields<BillboardBase>& f) {
  f("m_At", &BillboardBase::m_At).Optional();
  f("m_ReverseUp", &BillboardBase::m_ReverseUp);
  f("m_CullFront", &BillboardBase::m_CullFront);
}

// Turns the billboards in the late update phase of every frame, after the components' own late updates, so that the
// camera and the objects have all moved for it. A frame in which nothing moved turns none.
class BillboardSystem : public System {
 public:
  void Add(BillboardBase& board) { mBoards.emplace_back(board); }

  void Run(Phase phase) override {
    if (phase != Phase::LateUpdate) return;
    std::erase_if(mBoards, [](const Ref<BillboardBase>& board) { return !board; });
    // By index, since turning one may make another.
    for (size_t i = 0; i < mBoards.size(); ++i) {
      // Fetched anew by index, since an earlier board's turn may have destroyed this one.
      BillboardBase* board = mBoards[i].get();
      if (board && board->isActiveAndEnabled()) Guarded(board, [&] { board->Follow(); });
    }
  }

 private:
  std::vector<Ref<BillboardBase>> mBoards;
};

void BillboardBase::Awake() {
  m_Camera = MainCameraTransform();
  Engine::Get<BillboardSystem>().Add(*this);
}

// The main camera is looked up on each call, so a change of cameras is noticed; without one, the
// last known camera stays the target.
Ref<Transform> BillboardBase::Target() {
  if (m_At) return m_At;
  const Ref<Transform> main = MainCameraTransform();
  if (main && m_Camera != main) m_Camera = main;
  return m_Camera;
}

void BillboardBase::Follow() {
  const Ref<Transform> target = Target();
  if (!target) return;
  if (target == mTurnedTo && target->version() == mTurnedToVersion && transform().version() == mOwnVersion) return;
  Apply(target);
  mTurnedTo = target;
  mTurnedToVersion = target->version();
  // Read after Apply, so that the board's own turn is not taken for a move in the next frame.
  mOwnVersion = transform().version();
}

void BillboardBase::LookAtPoint(Vector3 point, Vector3 hint) {
  const Vector3 forward = point - transform().position();
  if (glm::dot(forward, forward) < kTiny) return;
  transform().SetRotation(LookRotation(forward, hint));
}

void BillboardForward::Apply(Ref<Transform> t) {
  if (!t) return;
  const Vector3 p = transform().position();
  // With the board at the origin and the target at (0, 0, -10), d is (0, 0, 10), away from the
  // target; m_CullFront flips it.
  const Vector3 d = m_CullFront ? t->position() - p : p - t->position();
  LookAtPoint(p + d, m_ReverseUp ? kDown : kUp);
}

void BillboardHorizontal::Apply(Ref<Transform> t) {
  if (!t) return;
  const Vector3 p = transform().position();
  // Here m_ReverseUp flips the hint, while m_CullFront chooses between up and down as forward.
  const Vector3 d = m_ReverseUp ? t->position() - p : p - t->position();
  LookAtPoint(p + (m_CullFront ? kUp : kDown), d);
}

void BillboardVertical::Apply(Ref<Transform> t) {
  if (!t) return;
  const Vector3 kept = transform().eulerAngles();
  const Vector3 p = transform().position();
  const Vector3 d = m_CullFront ? t->position() - p : p - t->position();
  LookAtPoint(p + d, m_ReverseUp ? kDown : kUp);
  const Vector3 turned = transform().eulerAngles();
  // Only the yaw of the full look-at survives: (10, 0, 0) turned to (20, 90, 0) ends as (10, 90,
  // 0).
  transform().SetEulerAngles({kept.x, turned.y, kept.z});
}

void BillboardRadiate::Apply(Ref<Transform> t) {
  if (!t) return;
  const Vector3 p = transform().position();
  const Vector3 d = m_ReverseUp ? t->position() - p : p - t->position();
  // A quarter turn of d about the x axis: (0, 0, 10) becomes (0, -10, 0), a board looking straight
  // down.
  const Vector3 turned{d.x, -d.z, d.y};
  if (glm::dot(turned, turned) < kTiny) return;
  LookAtPoint(p + glm::normalize(turned), d);
}

REGISTER_COMPONENT(BillboardForward);
REGISTER_COMPONENT(BillboardHorizontal);
REGISTER_COMPONENT(BillboardVertical);
REGISTER_COMPONENT(BillboardRadiate);

}  // namespace jorvel
