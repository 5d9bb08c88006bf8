// Shows one partner inside a screen or popup: its figure stands under `mPartnerParent` in front of `mCamera`, which
// draws it into a texture that the screen puts on a raw image. The viewer's own object should lie well away from
// anything else that the camera could see.
#pragma once

#include <functional>

#include "game/core/define/anime.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

class Camera;
class Partner;
class RenderTexture;

class PartnerViewer : public Types::ComponentEx {
 public:
  using Anime = Define::Anime::PATNER_ANIMIDX;

  // Starts over with a texture of that many pixels.
  void Init(int width, int height);
  // Releases the texture and the partner, and stops a pending load.
  void Reset();
  // A later call cancels the load of an earlier one. Partners without a row are shown as the first.
  void SetPartner(int partnerId, Anime animIndex, std::function<void()> _finishLoadCb = {},
                  std::function<void(const std::string&)> _finishAnimationCb = {});
  void SetPartner(int partnerId, Vector3 _pos, float _scl, Anime animIndex, std::function<void()> _finishLoadCb = {},
                  std::function<void(const std::string&)> _finishAnimationCb = {});
  void ChangePartnerAnim(Anime animIndex, std::function<void(const std::string&)> _finishAnimationCb = {});

  const std::shared_ptr<RenderTexture>& GetRenderTexture() const { return mRenderTexture; }
  Ref<Partner> GetPartner() const { return mPartner; }
  Ref<SceneObject> PartnerParent() const { return mPartnerParent; }

  static void Describe(ComponentFields<PartnerViewer>& f);

 private:
  Task<> LoadPartner(int partnerId, Vector3 position, float scale, Anime animIndex, std::function<void()> loaded,
                     std::function<void(const std::string&)> animationEnded);

  Ref<Camera> mCamera;
  Ref<SceneObject> mPartnerParent;
  std::shared_ptr<RenderTexture> mRenderTexture;
  Ref<Partner> mPartner;
  int mPartnerId = 0;
  bool mSetScale = false;
  Routine mSetPartnerCoroutine;
};

}  // namespace jorvel
