/*
 * Stands one figure at a time under the parent object, by a task that a newer request replaces.
 * SetPartner starts LoadPartner, which removes the old figure, gets a prefab from the subclass's
 * LoadFigure, instantiates it inactive, waits for its textures and then activates it. mPartner
 * stays null from the removal until the new figure stands, so GetPartner returns null during a
 * load and ChangePartnerAnim does nothing.
 */
#include "game/story/partner/partner_holder.h"

#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/prefab_node.h"
#include "engine/render/texture_readying.h"
#include "game/assets/res_manager.h"
#include "game/story/partner/partner.h"

namespace jorvel {
namespace {

// A figure that stands hidden while its pictures are readied, and goes if the load is stopped meanwhile.
class FigureInWaiting {
 public:
  explicit FigureInWaiting(Ref<SceneObject> figure) : mFigure(std::move(figure)) {}
  FigureInWaiting(const FigureInWaiting&) = delete;
  FigureInWaiting& operator=(const FigureInWaiting&) = delete;
  ~FigureInWaiting() {
    if (mFigure) mFigure->Destroy();
  }

  const Ref<SceneObject>& figure() const { return mFigure; }
  // Emptying the reference hands the figure over, so the destructor finds nothing to destroy.
  Ref<SceneObject> Release() { return std::exchange(mFigure, {}); }

 private:
  Ref<SceneObject> mFigure;
};

}  // namespace

void PartnerHolder::Describe(ComponentFields<PartnerHolder>& f) { f("mPartnerParent", &PartnerHolder::mPartnerParent); }

void PartnerHolder::RemovePartner() {
  if (mPartner) mPartner->sceneObject().Destroy();
  mPartner = nullptr;
  mSetPartnerCoroutine.Stop();
}

void PartnerHolder::SetPartner(int partnerId, Vector3 _pos, float _scl, Anime animIndex,
                               std::function<void()> _finishLoadCb,
                               std::function<void(const std::string&)> _finishAnimationCb) {
  mSetPartnerCoroutine.Stop();
  mSetPartnerCoroutine =
      StartTask(LoadPartner(partnerId, _pos, _scl, animIndex, std::move(_finishLoadCb), std::move(_finishAnimationCb)));
}

void PartnerHolder::ChangePartnerAnim(Anime animIndex, std::function<void(const std::string&)> _finishAnimationCb) {
  if (mPartner) mPartner->ChangeAnime(animIndex, std::move(_finishAnimationCb), false);
}

Task<> PartnerHolder::LoadPartner(int partnerId, Vector3 position, float scale, Anime animIndex,
                                  std::function<void()> loaded,
                                  std::function<void(const std::string&)> animationEnded) {
  if (mPartner) mPartner->sceneObject().Destroy();
  mPartner = nullptr;
  mPartnerId = partnerId;
  const std::shared_ptr<Prefab> prefab = co_await LoadFigure(partnerId);
  // mPartnerId may have changed during the wait; a load for another id ends here without calling
  // either callback.
  if (mPartnerId != partnerId) co_return;
  if (prefab) {
    FigureInWaiting waiting(prefab->InstantiateInactive(&mPartnerParent->transform()));
    const Ref<SceneObject> figure = waiting.figure();
    figure->transform().SetLocalPosition(position);
    figure->transform().SetLocalScale(FigureScale(scale));
    co_await ReadyTexturesUnder(figure);
    // The figure can be destroyed while its textures are readied, and then neither callback runs.
    if (!figure) co_return;
    // The prefab root's own flag decides, so a prefab kept inactive stays hidden even after
    // loading.
    waiting.Release()->SetActive(prefab->root().active);
    mPartner = figure->GetComponent<Partner>();
    if (mPartner) OnPartnerStood(*mPartner);
  }
  // With NONE, or without a Partner component, animationEnded is dropped and never called, while
  // the load is still reported below.
  if (mPartner && animIndex != Anime::NONE) mPartner->ChangeAnime(animIndex, std::move(animationEnded), false);
  if (loaded) loaded();
}

}  // namespace jorvel
