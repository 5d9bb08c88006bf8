// Points and sizes, in whole numbers and in floats. Arithmetic is component by component; integers wrap, and where
// the two kinds meet the result is in floats.
#pragma once

#include <fmt/format.h>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/math.h"
#include "engine/codec/record.h"
#include "engine/text/format.h"

namespace jorvel::Types {

struct RectInt {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  bool operator==(const RectInt&) const = default;
};

// Unlike `==`, holds for two NaNs.
constexpr bool SameValue(auto a, auto b) { return a == b || (a != a && b != b); }

// What points and sizes share. `Pair<T>` converts to and from the vector of two `T`.
template <template <class> class Pair, class T>
class PairOperations {
 public:
  using Self = Pair<T>;
  using Vector = glm::vec<2, T>;

  bool IsEmpty() const { return vector() == Vector(0); }
  bool Equals(const Self& other) const {
    return SameValue(vector().x, other.vector().x) && SameValue(vector().y, other.vector().y);
  }
  int32_t GetHashCode() const { return static_cast<int32_t>(Apply(std::plus(), vector().x, vector().y)); }

  std::string ToString() const { return ToString(std::floating_point<T> ? "F3" : "D"); }
  // `format` is that of one number, such as "F1".
  std::string ToString(std::string_view format) const {
    return Format(fmt::format("({{0:{0}}}, {{1:{0}}})", format), vector().x, vector().y);
  }

  static Pair<int32_t> Trancate(const Pair<float>& value) { return RoundUpPast(1.0f, value); }
  static Pair<int32_t> Ceiling(const Pair<float>& value) { return RoundUpPast(0.0f, value); }
  // Halves go down, and negative values toward zero.
  static Pair<int32_t> Round(const Pair<float>& value) { return RoundUpPast(0.5f, value); }

  friend bool operator==(const Self& a, const Self& b) { return a.vector() == b.vector(); }
  friend Self operator+(const Self& a, const Self& b) { return Each(std::plus(), a, b); }
  friend Self operator-(const Self& a, const Self& b) { return Each(std::minus(), a, b); }
  friend Self operator*(const Self& a, const Self& b) { return Each(std::multiplies(), a, b); }
  friend Self operator*(const Self& a, T factor) { return a * Self(factor, factor); }
  friend Self operator*(T factor, const Self& a) { return a * factor; }
  friend Self operator/(const Self& a, T divisor) { return Each(std::divides(), a, Self(divisor, divisor)); }

  Vector vector() const { return static_cast<const Self&>(*this); }

 private:
  static T Apply(auto operation, T a, T b) {
    using Wide = std::conditional_t<std::integral<T>, int64_t, T>;
    return static_cast<T>(operation(Wide(a), Wide(b)));
  }
  static Self Each(auto operation, Vector a, Vector b) {
    return {Apply(operation, a.x, b.x), Apply(operation, a.y, b.y)};
  }
  static Pair<int32_t> RoundUpPast(float fraction, Vector2 value) {
    const auto round = [=](float v) { return static_cast<int32_t>(v) + (v - std::trunc(v) > fraction ? 1 : 0); };
    return {round(value.x), round(value.y)};
  }
};

template <class T>
struct BasicSize : PairOperations<BasicSize, T> {
  T Width = 0;
  T Height = 0;

  static const BasicSize Empty;

  constexpr BasicSize() = default;
  constexpr BasicSize(T width, T height) : Width(width), Height(height) {}
  template <std::integral I>
    requires std::floating_point<T>
  BasicSize(const BasicSize<I>& size) : BasicSize(size.Width, size.Height) {}
  explicit BasicSize(glm::vec<2, T> vector) : BasicSize(vector.x, vector.y) {}
  operator glm::vec<2, T>() const { return {Width, Height}; }

  BasicSize<int32_t> ToSize() const { return this->Trancate(*this); }
  // The rectangle of this size at a point.
  auto Combine(const auto& point) const { return point.Combine(*this); }

  static void Describe(ArrayFields<BasicSize>& f) {
    f.NeverNil();
    f("Width", &BasicSize::Width);
    f("Height", &BasicSize::Height);
  }
};

template <class T>
struct BasicPoint : PairOperations<BasicPoint, T> {
  T X = 0;
  T Y = 0;

  static const BasicPoint Empty;

  constexpr BasicPoint() = default;
  constexpr BasicPoint(T x, T y) : X(x), Y(y) {}
  template <std::integral I>
    requires std::floating_point<T>
  BasicPoint(const BasicPoint<I>& point) : BasicPoint(point.X, point.Y) {}
  explicit BasicPoint(const BasicSize<T>& size) : BasicPoint(size.Width, size.Height) {}
  // X is the low half of the word, and Y the high half.
  explicit BasicPoint(int32_t packed)
    requires std::integral<T>
      : BasicPoint(packed & 0xFFFF, static_cast<uint32_t>(packed) >> 16) {}
  explicit BasicPoint(glm::vec<2, T> vector) : BasicPoint(vector.x, vector.y) {}
  operator glm::vec<2, T>() const { return {X, Y}; }

  void Offset(const BasicPoint& by) { *this = *this + by; }
  void Offset(T dx, T dy) { Offset({dx, dy}); }

  // The rectangle of a size at this point: a `RectInt` when both are whole, and a `Rect` otherwise.
  template <class U>
  auto Combine(const BasicSize<U>& size) const {
    if constexpr (std::integral<T> && std::integral<U>) {
      return RectInt{X, Y, size.Width, size.Height};
    } else {
      return Rect{float(X), float(Y), float(size.Width), float(size.Height)};
    }
  }

  static void Describe(ArrayFields<BasicPoint>& f) {
    f.NeverNil();
    f("X", &BasicPoint::X);
    f("Y", &BasicPoint::Y);
  }
};

template <class T>
const BasicSize<T> BasicSize<T>::Empty{};
template <class T>
const BasicPoint<T> BasicPoint<T>::Empty{};

using Point = BasicPoint<int32_t>;
using PointF = BasicPoint<float>;
using Size = BasicSize<int32_t>;
using SizeF = BasicSize<float>;

}  // namespace jorvel::Types
