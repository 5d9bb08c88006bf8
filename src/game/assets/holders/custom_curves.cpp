/*
 * Reads the curves from content and indexes them by kind, so that a loaded asset has its
 * dictionary ready.
 */
#include "game/assets/holders/custom_curves.h"

#include "engine/prefab/fields.h"

namespace jorvel {

REGISTER_ASSET(CustomCurves);

void CustomCurves::CustomCurve::Describe(ComponentFields<CustomCurve>& f) {
  f("Name", &CustomCurve::Name);
  f("Kind", &CustomCurve::Kind);
  f("Curve", &CustomCurve::Curve);
}

void CustomCurves::Describe(ComponentFields<CustomCurves>& f) { f("mCurves", &CustomCurves::mCurves); }

std::shared_ptr<CustomCurves> CustomCurves::Load(const Value& stored, AssetSource&) {
  const auto curves = std::make_shared<CustomCurves>(ReadAs<CustomCurves>(stored));
  curves->Initialize();
  return curves;
}

void CustomCurves::Initialize() {
  // The dictionary holds copies, so a change to mCurves shows only after another call. Clearing
  // first drops kinds that are no longer listed.
  mCurvesDict.clear();
  for (const CustomCurve& curve : mCurves) mCurvesDict[curve.Kind] = curve;
}

}  // namespace jorvel
