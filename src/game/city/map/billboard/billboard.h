// Flat sprites of the city map that turn toward the main camera or toward another object, after the updates of each
// frame in which either has moved. They keep no frame busy of their own. Each kind has its own rule; switching one off
// freezes it where it points.
#pragma once

#include "game/core/scene/component_ex.h"

namespace jorvel {

class BillboardBase : public Types::ComponentEx {
 public:
  // Face this instead of the camera; none returns to the camera.
  void SetAt(Ref<Transform> at) { m_At = at; }
  bool CullFront() const { return m_CullFront; }
  void SetCullFront(bool value) { m_CullFront = value; }
  bool ReverseUp() const { return m_ReverseUp; }

  // Turns the object toward `t` by the kind's rule; nothing for a missing `t`.
  virtual void Apply(Ref<Transform> t) = 0;

  static void Describe(ComponentFields<BillboardBase>& f);

 protected:
  void Awake() override;
  void OnDestroy() override { m_Camera = nullptr; }

  // The standard look-at: forward from the object toward `point`, up turned toward `hint`.
  void LookAtPoint(Vector3 point, Vector3 hint);

  Ref<Transform> m_At;
  bool m_ReverseUp = false;
  bool m_CullFront = false;
  Ref<Transform> m_Camera;

 private:
  friend class BillboardSystem;

  // Turns again only when it or what it faces has moved since it last turned.
  void Follow();
  Ref<Transform> Target();

  Ref<Transform> mTurnedTo;
  uint32_t mTurnedToVersion = 0;
  uint32_t mOwnVersion = 0;
};

class BillboardForward : public BillboardBase {
 public:
  void Apply(Ref<Transform> t) override;
};

// Lies flat, its up axis along the way to the target.
class BillboardHorizontal : public BillboardBase {
 public:
  void Apply(Ref<Transform> t) override;
};

// Turns only about the vertical axis.
class BillboardVertical : public BillboardBase {
 public:
  void Apply(Ref<Transform> t) override;
};

class BillboardRadiate : public BillboardBase {
 public:
  void Apply(Ref<Transform> t) override;
};

}  // namespace jorvel
