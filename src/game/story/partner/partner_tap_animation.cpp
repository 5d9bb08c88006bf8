/*
 * Switches a viewer's partner between walking and running, squashing this object's own scale at
 * each switch. The click subscribed in Awake starts the run through OnTap, and Update ends it;
 * they share no flag but both read the partner's current animation.
 */
#include "game/story/partner/partner_tap_animation.h"

#include "engine/prefab/fields.h"
#include "engine/ui/events/event_trigger.h"
#include "game/story/partner/partner.h"
#include "game/story/partner/partner_viewer.h"

namespace jorvel {
namespace {

using Anime = Define::Anime::PATNER_ANIMIDX;

constexpr float kTapSquash = 0.7f;
constexpr float kLapSquash = 0.9f;
constexpr float kSpringSeconds = 0.75f;

}  // namespace

REGISTER_COMPONENT(PartnerTapAnimation);

void PartnerTapAnimation::Describe(ComponentFields<PartnerTapAnimation>& f) {
  f("animationLoopTime", &PartnerTapAnimation::animationLoopTime);
  f("mPartnerViewer", &PartnerTapAnimation::mPartnerViewer);
}

void PartnerTapAnimation::Awake() {
  EventTrigger::Of(sceneObject()).On(PointerEventType::Click).Subscribe(this, [this](const PointerEventData&) {
    OnTap();
  });
}

void PartnerTapAnimation::OnTap() {
  const Ref<Partner> partner = mPartnerViewer->GetPartner();
  if (!partner || partner->GetNowAnime() != Anime::C_WALK) return;
  Squash(kTapSquash);
  mPartnerViewer->ChangePartnerAnim(Anime::C_RUN);
}

void PartnerTapAnimation::Update() {
  const Ref<Partner> partner = mPartnerViewer->GetPartner();
  if (!partner || partner->GetNowAnime() != Anime::C_RUN) return;
  const auto state = partner->GetAnimatorInfo(0);
  // The time counts laps, so at the default of 5 the walk returns just after the fifth lap ends.
  if (!state || state->NormalizeTime <= animationLoopTime) return;
  Squash(kLapSquash);
  mPartnerViewer->ChangePartnerAnim(Anime::C_WALK);
}

void PartnerTapAnimation::Squash(float height) {
  // The earlier spring must end first, or two tweens would drive the same scale. The height then
  // jumps to 0.7 or 0.9 and springs back to 1.
  _seq.Kill();
  transform().SetLocalScale({1, 1, 1});
  transform().SetLocalScale({1, height, 1});
  _seq = transform().TweenScale(Vector3(1), kSpringSeconds).Ease(Ease::OutElastic).Unscaled();
}

}  // namespace jorvel
