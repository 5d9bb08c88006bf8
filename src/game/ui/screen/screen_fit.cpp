/*
 * Lays a canvas's viewports over the safe area in canvas units, reports the result to listeners,
 * then shrinks listed objects on thin screens. `Apply` drives this from `Start` and on later
 * calls. Apart from it, `IPXAdjuster` hides or rescales its object once, at its own `Start`.
 */
#include "game/ui/screen/screen_fit.h"

#include "engine/prefab/fields.h"
#include "engine/render/texture.h"
#include "game/core/define/jorvel.h"
#include "game/core/util/util.h"
#include "game/ui/screen/screen_util.h"

namespace jorvel {

REGISTER_COMPONENT(CanvasAspectController);
REGISTER_COMPONENT(IPXAdjuster);
REGISTER_COMPONENT(iPhoneXFrame);

void CanvasAspectController::Describe(ComponentFields<CanvasAspectController>& f) {
  f("m_Viewport", &CanvasAspectController::m_Viewport);
  f("mIgnoreShortSideSafeArea", &CanvasAspectController::mIgnoreShortSideSafeArea);
  f("m_CheckAspectGOs", &CanvasAspectController::m_CheckAspectGOs);
  f("mApplyCallbacks", &CanvasAspectController::mApplyCallbacks);
  f("mApplyCallbacksSafeAreaPixel", &CanvasAspectController::mApplyCallbacksSafeAreaPixel);
}

void CanvasAspectController::Apply() {
  const Rect area = FittedArea();
  for (const Ref<Transform>& viewport : m_Viewport) {
    if (!viewport) continue;
    // With pivot and anchors all in the middle, the position counts from the parent's centre and
    // the size delta is the whole size.
    viewport->SetPivot(Vector2(0.5f));
    viewport->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    viewport->SetAnchoredPosition(area.min());
    viewport->SetSizeDelta(area.size());
  }
  mApplyCallbacks.Emit(area.size());
  mApplyCallbacksSafeAreaPixel.Emit(area);
  ShrinkOnNarrowScreen();
  mIsApplyed = true;
}

Rect CanvasAspectController::FittedArea() const {
  const Vector2 screen = Screen::size();
  Rect area = ScreenUtil::SafeArea();
  // In landscape the top and bottom insets lie across the shorter way; otherwise the left and
  // right ones do, on a square screen too.
  if (mIgnoreShortSideSafeArea && screen.x > screen.y) {
    area.height = screen.y;
  } else if (mIgnoreShortSideSafeArea) {
    area.x = 0;
    area.width = screen.x;
  }
  const Vector4 insets = ScreenUtil::SafeAreaPadding();
  // Unequal insets move the centre by half their difference: 100 pixels at the bottom and 200 at
  // the top move it 50 down.
  const float bottomMinusTop = insets.z - insets.w;
  const Vector2 scale = transform().rect().size() / screen;
  return {area.x * scale.x, bottomMinusTop / 2 * scale.y, area.width * scale.x, area.height * scale.y};
}

void CanvasAspectController::ShrinkOnNarrowScreen() {
  // Were the minimum 0.5, a 400 by 1000 screen would give 0.8. The scale is set, not multiplied,
  // so repeated calls do not compound it.
  const float share = static_cast<float>(Screen::width()) / Screen::height() / Define::Jorvel::MinimumThinAspect;
  if (share >= 1) return;
  for (const Ref<SceneObject>& object : m_CheckAspectGOs) {
    if (object) object->transform().SetLocalScale({share, share, 1});
  }
}

void IPXAdjuster::Describe(ComponentFields<IPXAdjuster>& f) {
  f("useInvisible", &IPXAdjuster::useInvisible);
  f("useInvisible_iPhoneXLike", &IPXAdjuster::useInvisible_iPhoneXLike);
  f("useScaleFit", &IPXAdjuster::useScaleFit);
}

void IPXAdjuster::Start() {
  const bool veryWide = Util::IsSpecialAspectLikeIPX();
  // Each flag counts for one kind of screen only, and hiding wins over scaling.
  if (veryWide ? useInvisible_iPhoneXLike : useInvisible) {
    sceneObject().SetActive(false);
  } else if (veryWide && useScaleFit) {
    transform().SetLocalScale(transform().localScale() * Util::GetiPhoneXSafeAreaFitScale());
  }
}

void iPhoneXFrame::Describe(ComponentFields<iPhoneXFrame>& f) { f("Frame", &iPhoneXFrame::Frame); }

}  // namespace jorvel
