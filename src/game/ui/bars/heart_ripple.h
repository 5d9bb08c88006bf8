// How a heart icon greets hearts that land on it: it jumps, and a ring spreads from it and fades. The header and the
// smaller heart frames look alike; their prefabs may tune it.
#pragma once

#include "engine/async/task.h"
#include "engine/scene/scene_object.h"
#include "game/core/values/ease_util.h"

namespace jorvel {

class Graphic;

struct HeartRipple {
  // Seconds up, and seconds back.
  Vector2 m_JumpTime{0.1f, 0.65f};
  Vector2 m_JumpScale{1.5f, 1.5f};
  EaseUtil::Ease m_JumpBeginEase = EaseUtil::Ease::Linear;
  EaseUtil::Ease m_JumpEndEase = EaseUtil::Ease::Linear;
  float m_Time = 1;
  float m_BeginAlpha = 0.5f;
  Vector2 m_EndScale{2, 2};
  EaseUtil::Ease m_AlphaEase = EaseUtil::Ease::Linear;
  EaseUtil::Ease m_ScaleEase = EaseUtil::Ease::OutCubic;

  // From `rest` and back to it; cut short, the icon is put back at rest.
  Task<> Jump(Ref<Transform> icon, Vector2 rest) const;
  // The ring spreads from its own size and fades out.
  Task<> Ring(Ref<Graphic> ring) const;

  static void Describe(ComponentFields<HeartRipple>& f);
};

}  // namespace jorvel
