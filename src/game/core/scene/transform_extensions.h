// Sets one placement value of an object, or combines it element by element with an operand. Each name is an operation
// (Set, Add, Sub, Mul, Div, Rem, Pow) followed by the value, and is called like a function:
//
//   AddLocalPosition(mAvatar, offset);
//   SetSizeDelta(mBar, Define::Jorvel::Axis::X, width);
//   MulLocalScale(this, 2);
//
// `Div` and `Rem` take an operand of 0 as 1. A rotation is treated as four plain numbers, not as a quaternion.
// The last three values are those of rects: given another component or an object that is no rect, they do nothing.
#pragma once

#include <array>
#include <optional>

#include "game/core/define/jorvel_enums.h"
#include "game/core/scene/scene_node.h"

namespace jorvel::inline Extensions {

namespace Placing {

// The order carries meaning. Apply treats everything from `AnchoredPosition3D` on as a rect value,
// and `Change` counts two elements from `AnchoredPosition` on, so a new value must be placed with
// both comparisons in mind.
enum class Group {
  Position,
  LocalPosition,
  EulerAngles,
  LocalEulerAngles,
  Rotation,
  LocalRotation,
  LocalScale,
  // Made of two sources: x and y are the anchored position, z is that of the local position.
  AnchoredPosition3D,
  AnchoredPosition,
  SizeDelta,
};
// Works on one float at a time, with the current value on the left. From 10 and an operand of 4
// they give, in order, 4, 14, 6, 40, 2.5, 2 and 10000.
enum class Operation { Set, Add, Sub, Mul, Div, Rem, Pow };
using enum Group;
using enum Operation;

// An element without an operand is left as it is.
using Operands = std::array<std::optional<float>, 4>;

// The single place where the callables below end up. The object must be there, since its transform
// is used before anything is checked. Operands beyond the value's length are ignored.
void Apply(SceneNode self, Group group, Operation operation, const Operands& operands);
// Fills the one slot whose index is the axis's number and leaves the other three empty, so an axis
// numbered 1 changes the second element alone.
Operands OnlyAt(Define::Jorvel::Axis axis, float operand);

// A stateless callable with the value and the operation fixed at compile time. The overloads only
// pack their arguments into operands for Apply, and the `requires` clauses turn a call with the
// wrong number of elements into a compile error.
template <Group G, Operation Op>
class Change {
  // Four for the two rotations, two for `AnchoredPosition` and `SizeDelta`, three for the rest.
  // `AnchoredPosition3D` stands just before the second comparison's bound and so gets three.
  static constexpr int kElements = G == Rotation || G == LocalRotation ? 4 : G >= AnchoredPosition ? 2 : 3;
  // Positions and the scale also accept two numbers although they have three elements. Euler
  // angles and `AnchoredPosition3D` do not, and need an axis or all three.
  static constexpr bool kTakesTwo = kElements == 2 || G == Position || G == LocalPosition || G == LocalScale;

 public:
  // clang-format off
  void operator()(SceneNode self, Define::Jorvel::Axis axis, float arg) const { Apply(self, G, Op, OnlyAt(axis, arg)); }

  // Where there is a z, `Set` makes it 0, even in a scale; the others leave it.
  void operator()(SceneNode self, float x, float y) const requires kTakesTwo {
    // On a local position of (1, 1, 9), setting 3, 4 gives (3, 4, 0), while adding them gives (4,
    // 5, 9). For a two-element value the third operand is never read.
    Apply(self, G, Op, {x, y, Op == Set ? std::optional(0.0f) : std::nullopt});
  }
  void operator()(SceneNode self, Vector2 pos) const requires kTakesTwo { (*this)(self, pos.x, pos.y); }

  // The fourth operand is left out and so stays empty.
  void operator()(SceneNode self, float x, float y, float z) const requires(kElements == 3) {
    Apply(self, G, Op, {x, y, z});
  }
  void operator()(SceneNode self, Vector3 pos) const requires(kElements == 3) { (*this)(self, pos.x, pos.y, pos.z); }
  // Uniform, z included: multiplying a scale of (1, 2, 3) by 2 gives (2, 4, 6).
  void operator()(SceneNode self, float value) const requires(G == LocalScale) { (*this)(self, value, value, value); }

  // Neither this nor Apply normalises the result: adding (0, 0, 1, 0) to (0, 0, 0, 1) passes (0,
  // 0, 1, 1) on to the transform.
  void operator()(SceneNode self, float x, float y, float z, float w) const requires(kElements == 4) {
    Apply(self, G, Op, {x, y, z, w});
  }
  // Unpacked by name, in the x, y, z, w order in which Combine indexes the elements.
  void operator()(SceneNode self, Quaternion pos) const requires(kElements == 4) {
    (*this)(self, pos.x, pos.y, pos.z, pos.w);
  }
  // clang-format on
};

// Replaces the general template as a whole, so none of its overloads exist for `Pow`: a power is
// applied to one axis per call.
template <Group G>
class Change<G, Pow> {
 public:
  // The exponent is a whole number, which keeps a negative base valid: -3 with 2 gives 9. A float
  // argument converts by dropping its fraction, so 0.5 becomes 0 and the element becomes 1.
  void operator()(SceneNode self, Define::Jorvel::Axis axis, int pow) const {
    Apply(self, G, Pow, OnlyAt(axis, static_cast<float>(pow)));
  }
};

}  // namespace Placing

// These names are objects, not functions. A member function of the same name hides them inside its
// class, where the call must be qualified. Being `inline`, each is one object shared by the files
// that include this header.
inline constexpr Placing::Change<Placing::Position, Placing::Set> SetPosition;
inline constexpr Placing::Change<Placing::Position, Placing::Add> AddPosition;
inline constexpr Placing::Change<Placing::Position, Placing::Sub> SubPosition;
inline constexpr Placing::Change<Placing::Position, Placing::Mul> MulPosition;
inline constexpr Placing::Change<Placing::Position, Placing::Div> DivPosition;
inline constexpr Placing::Change<Placing::Position, Placing::Rem> RemPosition;
inline constexpr Placing::Change<Placing::Position, Placing::Pow> PowPosition;

// Relative to the parent. With two numbers, `Set` also returns z to 0, so a depth that must
// survive needs the axis form or all three numbers.
inline constexpr Placing::Change<Placing::LocalPosition, Placing::Set> SetLocalPosition;
inline constexpr Placing::Change<Placing::LocalPosition, Placing::Add> AddLocalPosition;
inline constexpr Placing::Change<Placing::LocalPosition, Placing::Sub> SubLocalPosition;
inline constexpr Placing::Change<Placing::LocalPosition, Placing::Mul> MulLocalPosition;
inline constexpr Placing::Change<Placing::LocalPosition, Placing::Div> DivLocalPosition;
inline constexpr Placing::Change<Placing::LocalPosition, Placing::Rem> RemLocalPosition;
inline constexpr Placing::Change<Placing::LocalPosition, Placing::Pow> PowLocalPosition;

// The angles combined are those the transform reports at the time of the call, and all three are
// written back even when one axis is given.
inline constexpr Placing::Change<Placing::EulerAngles, Placing::Set> SetEulerAngles;
inline constexpr Placing::Change<Placing::EulerAngles, Placing::Add> AddEulerAngles;
inline constexpr Placing::Change<Placing::EulerAngles, Placing::Sub> SubEulerAngles;
inline constexpr Placing::Change<Placing::EulerAngles, Placing::Mul> MulEulerAngles;
inline constexpr Placing::Change<Placing::EulerAngles, Placing::Div> DivEulerAngles;
// The remainder keeps the sign of the angle: -370 by 360 gives -10, not 350.
inline constexpr Placing::Change<Placing::EulerAngles, Placing::Rem> RemEulerAngles;
inline constexpr Placing::Change<Placing::EulerAngles, Placing::Pow> PowEulerAngles;

inline constexpr Placing::Change<Placing::LocalEulerAngles, Placing::Set> SetLocalEulerAngles;
inline constexpr Placing::Change<Placing::LocalEulerAngles, Placing::Add> AddLocalEulerAngles;
inline constexpr Placing::Change<Placing::LocalEulerAngles, Placing::Sub> SubLocalEulerAngles;
inline constexpr Placing::Change<Placing::LocalEulerAngles, Placing::Mul> MulLocalEulerAngles;
inline constexpr Placing::Change<Placing::LocalEulerAngles, Placing::Div> DivLocalEulerAngles;
inline constexpr Placing::Change<Placing::LocalEulerAngles, Placing::Rem> RemLocalEulerAngles;
inline constexpr Placing::Change<Placing::LocalEulerAngles, Placing::Pow> PowLocalEulerAngles;

// Works on raw elements, so `Mul` here does not chain two rotations.
inline constexpr Placing::Change<Placing::Rotation, Placing::Set> SetRotation;
inline constexpr Placing::Change<Placing::Rotation, Placing::Add> AddRotation;
inline constexpr Placing::Change<Placing::Rotation, Placing::Sub> SubRotation;
inline constexpr Placing::Change<Placing::Rotation, Placing::Mul> MulRotation;
inline constexpr Placing::Change<Placing::Rotation, Placing::Div> DivRotation;
inline constexpr Placing::Change<Placing::Rotation, Placing::Rem> RemRotation;
inline constexpr Placing::Change<Placing::Rotation, Placing::Pow> PowRotation;

inline constexpr Placing::Change<Placing::LocalRotation, Placing::Set> SetLocalRotation;
inline constexpr Placing::Change<Placing::LocalRotation, Placing::Add> AddLocalRotation;
inline constexpr Placing::Change<Placing::LocalRotation, Placing::Sub> SubLocalRotation;
inline constexpr Placing::Change<Placing::LocalRotation, Placing::Mul> MulLocalRotation;
inline constexpr Placing::Change<Placing::LocalRotation, Placing::Div> DivLocalRotation;
inline constexpr Placing::Change<Placing::LocalRotation, Placing::Rem> RemLocalRotation;
inline constexpr Placing::Change<Placing::LocalRotation, Placing::Pow> PowLocalRotation;

// The one value that also takes a single number for all its elements.
inline constexpr Placing::Change<Placing::LocalScale, Placing::Set> SetLocalScale;
inline constexpr Placing::Change<Placing::LocalScale, Placing::Add> AddLocalScale;
inline constexpr Placing::Change<Placing::LocalScale, Placing::Sub> SubLocalScale;
inline constexpr Placing::Change<Placing::LocalScale, Placing::Mul> MulLocalScale;
inline constexpr Placing::Change<Placing::LocalScale, Placing::Div> DivLocalScale;
inline constexpr Placing::Change<Placing::LocalScale, Placing::Rem> RemLocalScale;
inline constexpr Placing::Change<Placing::LocalScale, Placing::Pow> PowLocalScale;

inline constexpr Placing::Change<Placing::AnchoredPosition3D, Placing::Set> SetAnchoredPosition3D;
inline constexpr Placing::Change<Placing::AnchoredPosition3D, Placing::Add> AddAnchoredPosition3D;
inline constexpr Placing::Change<Placing::AnchoredPosition3D, Placing::Sub> SubAnchoredPosition3D;
inline constexpr Placing::Change<Placing::AnchoredPosition3D, Placing::Mul> MulAnchoredPosition3D;
inline constexpr Placing::Change<Placing::AnchoredPosition3D, Placing::Div> DivAnchoredPosition3D;
inline constexpr Placing::Change<Placing::AnchoredPosition3D, Placing::Rem> RemAnchoredPosition3D;
inline constexpr Placing::Change<Placing::AnchoredPosition3D, Placing::Pow> PowAnchoredPosition3D;

// Unlike a local position, setting two numbers here passes no z on, so the depth is not reset.
inline constexpr Placing::Change<Placing::AnchoredPosition, Placing::Set> SetAnchoredPosition;
inline constexpr Placing::Change<Placing::AnchoredPosition, Placing::Add> AddAnchoredPosition;
inline constexpr Placing::Change<Placing::AnchoredPosition, Placing::Sub> SubAnchoredPosition;
inline constexpr Placing::Change<Placing::AnchoredPosition, Placing::Mul> MulAnchoredPosition;
inline constexpr Placing::Change<Placing::AnchoredPosition, Placing::Div> DivAnchoredPosition;
inline constexpr Placing::Change<Placing::AnchoredPosition, Placing::Rem> RemAnchoredPosition;
inline constexpr Placing::Change<Placing::AnchoredPosition, Placing::Pow> PowAnchoredPosition;

// With an axis, the other dimension is written back as read: setting 80 on x turns (50, 20) into
// (80, 20).
inline constexpr Placing::Change<Placing::SizeDelta, Placing::Set> SetSizeDelta;
inline constexpr Placing::Change<Placing::SizeDelta, Placing::Add> AddSizeDelta;
inline constexpr Placing::Change<Placing::SizeDelta, Placing::Sub> SubSizeDelta;
inline constexpr Placing::Change<Placing::SizeDelta, Placing::Mul> MulSizeDelta;
inline constexpr Placing::Change<Placing::SizeDelta, Placing::Div> DivSizeDelta;
inline constexpr Placing::Change<Placing::SizeDelta, Placing::Rem> RemSizeDelta;
inline constexpr Placing::Change<Placing::SizeDelta, Placing::Pow> PowSizeDelta;

}  // namespace jorvel::inline Extensions
