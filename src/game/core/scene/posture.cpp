/*
 * Copies a transform's local placement into three plain vectors, writes it back, and compares it
 * with a transform's current values through the two tolerance helpers here.
 */
#include "game/core/scene/posture.h"

#include <limits>

namespace jorvel::Types {
namespace {

bool Approximately(Vector3 a, Vector3 b) {
  // Relative and per component: 100 and 100.00005 match, their difference being under 0.0001, but
  // 0 and 0.00001 do not. The tiny floor lets two zeros pass the strict comparison.
  const Vector3 tolerance =
      glm::max(1e-6f * glm::max(glm::abs(a), glm::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
  return glm::all(glm::lessThan(glm::abs(a - b), tolerance));
}

// Angles are compared as plain numbers, so 0 and 360 differ.
bool Approximately(const Posture& a, const Posture& b) {
  return Approximately(a.Position, b.Position) && Approximately(a.EularAngles, b.EularAngles) &&
         Approximately(a.Scale, b.Scale);
}

}  // namespace

Posture Posture::FromLocalTransform(const Transform& transform) {
  return {transform.localPosition(), transform.localEulerAngles(), transform.localScale()};
}

Posture Posture::FromLocalRectTransform(const RectTransform& rect) {
  return {{rect.anchoredPosition(), 0}, rect.localEulerAngles(), rect.localScale()};
}

void Posture::Apply(Ref<Transform> transform) const {
  transform->SetLocalPosition(Position);
  transform->SetLocalEulerAngles(EularAngles);
  transform->SetLocalScale(Scale);
}

bool Posture::EqualsLocal(Ref<Transform> transform) const {
  return transform && Approximately(*this, FromLocalTransform(*transform));
}

bool Posture::EqualsGlobal(Ref<Transform> transform) const {
  return transform && Approximately(*this, {transform->position(), transform->eulerAngles(), transform->lossyScale()});
}

}  // namespace jorvel::Types
