// The designers' easing curves, by purpose: the asset behind the key CustomCurveData.
#pragma once

#include "engine/prefab/asset.h"
#include "engine/tween/curve.h"

namespace jorvel {

template <class T>
class ComponentFields;

class CustomCurves : public Asset {
 public:
  enum class KIND : int32_t { PUZZLE_MATERIAL_MOVE, PUZZLE_SCORE_STAR_GET };

  struct CustomCurve {
    std::string Name;
    KIND Kind{};
    AnimationCurve Curve;

    static void Describe(ComponentFields<CustomCurve>& f);
  };

  static constexpr std::string_view kKind = "curves";
  // It comes initialised.
  static std::shared_ptr<CustomCurves> Load(const Value& stored, AssetSource& assets);

  // Fills the dictionary. Of two curves of one kind, the later counts.
  void Initialize();

  std::vector<CustomCurve> mCurves;
  std::map<KIND, CustomCurve> mCurvesDict;

  static void Describe(ComponentFields<CustomCurves>& f);
};

}  // namespace jorvel
