// A partner standing in a scene of its own, seen by the scene's camera rather than through a texture. A quick tap
// beside it turns it to face that side; a long press, a drag or a second finger does not.
#pragma once

#include <optional>

#include "game/story/partner/partner_holder.h"

namespace jorvel {

class Canvas;

class PartnerController : public PartnerHolder {
 public:
  // Longer presses are not taps.
  static constexpr float kTapSeconds = 1;
  // A finger that wanders further is dragging.
  static constexpr float kTapSlop = 100;
  // A figure made for the screen's scale stands this small in a scene's metres.
  static constexpr float kSceneScale = 0.02f;

  // The size is the viewer's business; here it only starts over.
  void Init(int width, int height);
  // Takes the partner away and stops a pending load.
  void Reset();
  // A partner whose figure the content lacks leaves the place empty.
  using PartnerHolder::SetPartner;
  void SetPartner(int partnerId, Anime animIndex, std::function<void()> _finishLoadCb = {},
                  std::function<void(const std::string&)> _finishAnimationCb = {});

  static void Describe(ComponentFields<PartnerController>& f);

 private:
  void Update() override;
  Task<std::shared_ptr<Prefab>> LoadFigure(int partnerId) override;
  Vector3 FigureScale(float scale) const override { return Vector3(scale); }
  // The press at that point was a tap: unless it fell on the partner, the partner faces it.
  void FaceTap(Vector2 point);

  Ref<Canvas> mCanvas;
  // The press being followed, in screen pixels.
  std::optional<Vector2> mTouchPos;
  float mDuration = 0;
};

}  // namespace jorvel
