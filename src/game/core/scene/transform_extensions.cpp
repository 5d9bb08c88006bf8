/*
 * Makes each placement change in one pattern: read the current value, combine its elements with
 * the operands, write it back. Apply picks the value by group, the vector Combine walks its
 * elements, and the float Combine does the arithmetic. Elements without an operand are written
 * back as they were read.
 */
#include "game/core/scene/transform_extensions.h"

#include <cmath>

namespace jorvel::inline Extensions::Placing {
namespace {

float Combine(Operation operation, float current, float operand) {
  const float divisor = operand == 0 ? 1 : operand;
  switch (operation) {
    case Set: return operand;
    case Add: return current + operand;
    case Sub: return current - operand;
    case Mul: return current * operand;
    case Div: return current / divisor;
    // The result has the sign of the current value: -7 by 3 gives -1. An operand of 0 leaves the
    // fraction, so 2.5 gives 0.5.
    case Rem: return std::fmod(current, divisor);
    case Pow: return std::pow(current, operand);
  }
  return current;
}

// Also for a quaternion, whose elements are indexed as x, y, z, w.
template <class Vector>
Vector Combine(Operation operation, Vector value, const Operands& operands) {
  // Stops at the value's own length, so a two-element value ignores the third and fourth operands.
  for (int i = 0; i < Vector::length(); ++i) {
    if (const auto& operand = operands[i]) value[i] = Combine(operation, value[i], *operand);
  }
  return value;
}

void WriteAnchoredPosition3D(Transform& rect, Vector3 position) {
  // The depth goes in through the local position, with x and y kept; the anchored position then
  // sets those two.
  rect.SetLocalPosition({Vector2(rect.localPosition()), position.z});
  rect.SetAnchoredPosition(position);
}

}  // namespace

void Apply(SceneNode self, Group group, Operation operation, const Operands& operands) {
  Transform& target = self.transform();
  // Relies on the rect values coming last in `Group`. A plain transform is not skipped when it was
  // given as a transform.
  if (group >= AnchoredPosition3D && !target.isRect() && !self.givenAsTransform()) return;

  const auto changed = [&](auto value) { return Combine(operation, value, operands); };
  switch (group) {
    case Position: return target.SetPosition(changed(target.position()));
    case LocalPosition: return target.SetLocalPosition(changed(target.localPosition()));
    case EulerAngles: return target.SetEulerAngles(changed(target.eulerAngles()));
    case LocalEulerAngles: return target.SetLocalEulerAngles(changed(target.localEulerAngles()));
    case Rotation: return target.SetRotation(changed(target.rotation()));
    case LocalRotation: return target.SetLocalRotation(changed(target.localRotation()));
    case LocalScale: return target.SetLocalScale(changed(target.localScale()));
    case AnchoredPosition3D:
      return WriteAnchoredPosition3D(target, changed(Vector3(target.anchoredPosition(), target.localPosition().z)));
    case AnchoredPosition: return target.SetAnchoredPosition(changed(target.anchoredPosition()));
    case SizeDelta: return target.SetSizeDelta(changed(target.sizeDelta()));
  }
}

Operands OnlyAt(Define::Jorvel::Axis axis, float operand) {
  Operands operands;
  // An axis outside the four slots yields no operand, and Apply then writes the value back
  // unchanged.
  if (const auto index = static_cast<size_t>(axis); index < operands.size()) operands[index] = operand;
  return operands;
}

}  // namespace jorvel::inline Extensions::Placing
