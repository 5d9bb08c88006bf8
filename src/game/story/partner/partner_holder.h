// What the partner viewer and the partner placer share: one partner at a time, loaded by its id and stood under a
// parent object. A later ask cancels the load of an earlier one, so only the partner asked for last appears. The figure
// waits hidden until its pages are on the GPU, so that the frame that first draws it does not unpack and upload them.
#pragma once

#include <functional>

#include "game/core/define/anime.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

class Partner;
class Prefab;

class PartnerHolder : public Types::ComponentEx {
 public:
  using Anime = Define::Anime::PATNER_ANIMIDX;

  // NONE leaves the figure's own animation playing. A figure without a partner on it still reports its load.
  void SetPartner(int partnerId, Vector3 _pos, float _scl, Anime animIndex, std::function<void()> _finishLoadCb = {},
                  std::function<void(const std::string&)> _finishAnimationCb = {});
  void ChangePartnerAnim(Anime animIndex, std::function<void(const std::string&)> _finishAnimationCb = {});

  Ref<Partner> GetPartner() const { return mPartner; }
  Ref<SceneObject> PartnerParent() const { return mPartnerParent; }

  static void Describe(ComponentFields<PartnerHolder>& f);

 protected:
  // Takes the partner away and stops a pending load.
  void RemovePartner();
  // Once a partner's figure stands under the parent, before its first animation is asked for.
  virtual void OnPartnerStood(Partner& /*partner*/) {}

 private:
  // The figure of that partner; null when the content has none.
  virtual Task<std::shared_ptr<Prefab>> LoadFigure(int partnerId) = 0;
  // The figure's local scale for a scale asked for.
  virtual Vector3 FigureScale(float scale) const = 0;

  Task<> LoadPartner(int partnerId, Vector3 position, float scale, Anime animIndex, std::function<void()> loaded,
                     std::function<void(const std::string&)> animationEnded);

  Ref<SceneObject> mPartnerParent;
  Ref<Partner> mPartner;
  int mPartnerId = 0;
  Routine mSetPartnerCoroutine;
};

}  // namespace jorvel
