// A snapshot of where a transform is, how it is turned and how large, to put back or to compare with later.
#pragma once

#include "engine/codec/record.h"
#include "engine/scene/transform.h"

namespace jorvel::Types {

struct Posture {
  Vector3 Position{0};
  Vector3 EularAngles{0};
  Vector3 Scale{1};

  static Posture FromLocalTransform(const Transform& transform);
  // The same with the anchored position, at z 0. `Apply` still takes that as a local position.
  static Posture FromLocalRectTransform(const RectTransform& rect);

  Quaternion Rotation() const { return FromEuler(EularAngles); }
  void SetRotation(Quaternion rotation) { EularAngles = ToEuler(rotation); }

  // Sets the local values.
  void Apply(Ref<Transform> transform) const;
  // Equal but for rounding; false for a missing transform.
  bool EqualsLocal(Ref<Transform> transform) const;
  bool EqualsGlobal(Ref<Transform> transform) const;

  static void Describe(MapFields<Posture>& f) {
    f("m_Position", &Posture::Position);
    f("m_EularAngles", &Posture::EularAngles);
    f("m_Scale", &Posture::Scale);
  }
};

}  // namespace jorvel::Types
