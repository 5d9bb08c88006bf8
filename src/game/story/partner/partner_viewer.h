// Shows one partner inside a screen or popup: its figure stands under `mPartnerParent` in front of `mCamera`, which
// draws it into a texture that the screen puts on a raw image. The viewer's own object should lie well away from
// anything else that the camera could see.
#pragma once

#include "game/story/partner/partner_holder.h"

namespace jorvel {

class Camera;
class RenderTexture;

class PartnerViewer : public PartnerHolder {
 public:
  // Starts over with a texture of that many pixels.
  void Init(int width, int height);
  // Releases the texture and the partner, and stops a pending load.
  void Reset();
  // Partners without a row are shown as the first.
  using PartnerHolder::SetPartner;
  void SetPartner(int partnerId, Anime animIndex, std::function<void()> _finishLoadCb = {},
                  std::function<void(const std::string&)> _finishAnimationCb = {});

  const std::shared_ptr<RenderTexture>& GetRenderTexture() const { return mRenderTexture; }

  // A viewer whose picture is out of view, such as on a page turned away, stands its partner still and draws nothing;
  // shown again, the partner plays on from the pose where it stood. Viewers are shown until told otherwise.
  void SetShown(bool shown);

  static void Describe(ComponentFields<PartnerViewer>& f);

 private:
  Task<std::shared_ptr<Prefab>> LoadFigure(int partnerId) override;
  Vector3 FigureScale(float scale) const override { return {scale, scale, 1}; }
  void OnPartnerStood(Partner& partner) override;

  Ref<Camera> mCamera;
  std::shared_ptr<RenderTexture> mRenderTexture;
  bool mSetScale = false;
  bool mShown = true;
};

}  // namespace jorvel
