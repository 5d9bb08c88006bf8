// The kinds of value that a bag of `Variables` holds, and the type names under which a dump of a bag stores them.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace jorvel::Define::Jorvel {

enum class DefineType {
  Int,
  Float,
  Bool,
  String,
  Vector2,
  Vector3,
  Vector4,
  Rect,
  Bounds,
  Color,
  Curve,
  Object,
  GameObject,
  Component,
  ScriptableObject,
};

inline constexpr std::string_view TYPE_STR_INT = "int32_t";
inline constexpr std::string_view TYPE_STR_FLOAT = "float";
inline constexpr std::string_view TYPE_STR_BOOL = "bool";
inline constexpr std::string_view TYPE_STR_STRING = "std::string";
inline constexpr std::string_view TYPE_STR_VECTOR2 = "jorvel::Vector2";
inline constexpr std::string_view TYPE_STR_VECTOR3 = "jorvel::Vector3";
inline constexpr std::string_view TYPE_STR_VECTOR4 = "jorvel::Vector4";
inline constexpr std::string_view TYPE_STR_RECT = "jorvel::Rect";
inline constexpr std::string_view TYPE_STR_BOUNDS = "jorvel::Bounds";
inline constexpr std::string_view TYPE_STR_COLOR = "jorvel::Color";
inline constexpr std::string_view TYPE_STR_CURVE = "jorvel::AnimationCurve";
inline constexpr std::string_view TYPE_STR_OBJECT = "jorvel::Object";
inline constexpr std::string_view TYPE_STR_GAMEOBJECT = "jorvel::SceneObject";
inline constexpr std::string_view TYPE_STR_COMPONENT = "jorvel::Component";
inline constexpr std::string_view TYPE_STR_SCRIPTABLEOBJECT = "jorvel::Asset";
inline constexpr std::string_view TYPE_STR_NULLABLE = "std::optional";

namespace DefineTypeHelper {

// Indexed by `DefineType`.
inline constexpr std::array kTypeNames{
    TYPE_STR_INT,     TYPE_STR_FLOAT,   TYPE_STR_BOOL,       TYPE_STR_STRING,    TYPE_STR_VECTOR2,
    TYPE_STR_VECTOR3, TYPE_STR_VECTOR4, TYPE_STR_RECT,       TYPE_STR_BOUNDS,    TYPE_STR_COLOR,
    TYPE_STR_CURVE,   TYPE_STR_OBJECT,  TYPE_STR_GAMEOBJECT, TYPE_STR_COMPONENT, TYPE_STR_SCRIPTABLEOBJECT};

// Any name that is not exactly one of the above gives `Object`.
constexpr DefineType ConvertTypeString(std::string_view typeName) {
  const auto found = std::ranges::find(kTypeNames, typeName);
  return found == kTypeNames.end() ? DefineType::Object : static_cast<DefineType>(found - kTypeNames.begin());
}

}  // namespace DefineTypeHelper

}  // namespace jorvel::Define::Jorvel
