/*
 * Puts a partner's figure straight into a scene and mirrors it toward quick taps. Setting a
 * partner runs the base holder's load, which calls back into LoadFigure for the prefab. Meanwhile
 * Update follows one press across frames through mTouchPos and mDuration, and passes a short one
 * that stayed near its start to FaceTap, which compares screen positions and flips the parent
 * object.
 */
#include "game/story/partner/partner_controller.h"

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/render/camera.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/assets/res_manager.h"

namespace jorvel {

REGISTER_COMPONENT(PartnerController);

void PartnerController::Describe(ComponentFields<PartnerController>& f) {
  f.Base<PartnerHolder>();
  f("mCanvas", &PartnerController::mCanvas).Optional();
}

void PartnerController::Init(int, int) { Reset(); }

void PartnerController::Reset() { RemovePartner(); }

void PartnerController::SetPartner(int partnerId, Anime animIndex, std::function<void()> _finishLoadCb,
                                   std::function<void(const std::string&)> _finishAnimationCb) {
  SetPartner(partnerId, Vector3(0), kSceneScale, animIndex, std::move(_finishLoadCb), std::move(_finishAnimationCb));
}

Task<std::shared_ptr<Prefab>> PartnerController::LoadFigure(int partnerId) {
  const AddressableKeyEnum key = AddressableKeyHelper::ConvertFromAddress(fmt::format("Cha_{}", partnerId));
  std::shared_ptr<Prefab> prefab;
  // An address without a key leaves the prefab null, as a failed load does; the holder then places
  // nothing but still reports the load as finished.
  if (key != kNoKey) prefab = co_await ResManager::Instance().Load<Prefab>(key);
  if (!prefab) Log::Warning("partner {} has no figure to place", partnerId);
  co_return prefab;
}

// Follows one press of the first finger (the mouse is one) from its start to its lift.
void PartnerController::Update() {
  const std::span<const Touch> touches = Input::Get().touches();
  if (!touches.empty() && touches.front().phase == TouchPhase::Began) {
    mTouchPos = touches.front().position;
    mDuration = 0;
    return;
  }
  // An empty mTouchPos means that no press is followed: once a press is dropped, it stays ignored
  // until the next Began.
  if (!mTouchPos) return;
  if (!touches.empty() && !touches.front().isDown()) {
    mDuration += Time::deltaTime();
    if (touches.front().phase == TouchPhase::Ended && mDuration <= kTapSeconds) FaceTap(*mTouchPos);
    mTouchPos.reset();
  } else if (touches.size() >= 2) {
    mTouchPos.reset();
  } else if (touches.size() == 1) {
    // The distance is taken from the starting point, not along the path, so a finger that strays
    // 60 pixels and returns can still tap.
    if (glm::distance(touches.front().position, *mTouchPos) > kTapSlop) {
      mTouchPos.reset();
    } else {
      mDuration += Time::deltaTime();
    }
  }
}

void PartnerController::FaceTap(Vector2 point) {
  if (!PartnerParent()) return;
  Transform& parent = PartnerParent()->transform();
  if (const Ref<Camera> main = Camera::Main()) {
    // A tap on the partner itself is not a tap beside it.
    const auto hit = Physics::Get().Raycast(main->ScreenPointToRay(point));
    if (hit && hit->collider->transform().IsChildOf(parent)) return;
  }
  // Without a canvas of its own the partner is seen by the scene's camera.
  Ref<Camera> eye = mCanvas ? mCanvas->worldCamera() : nullptr;
  if (!eye) eye = Camera::Main();
  if (!eye) return;
  const Vector3 partner = eye->WorldToScreenPoint(parent.position());
  // The sign of the parent's x scale is the side faced, positive being right. With scale 1 and the
  // partner at x 400, a tap at 250 makes it -1, and another at 300 changes nothing. The sign sits
  // on the parent, so a newly loaded figure keeps it.
  const float facing = parent.localScale().x;
  if ((facing > 0 && point.x < partner.x) || (facing < 0 && point.x > partner.x)) {
    Vector3 scale = parent.localScale();
    scale.x = -scale.x;
    parent.SetLocalScale(scale);
  }
}

}  // namespace jorvel
