#include "game/story/partner/partner_holder.h"

#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "game/assets/res_manager.h"
#include "game/story/partner/partner.h"

namespace jorvel {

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
  if (mPartnerId != partnerId) co_return;
  if (prefab) {
    const Ref<SceneObject> figure = ResManager::InstantiateGameObject(prefab, &mPartnerParent->transform());
    figure->transform().SetLocalPosition(position);
    figure->transform().SetLocalScale(FigureScale(scale));
    mPartner = figure->GetComponent<Partner>();
  }
  if (mPartner && animIndex != Anime::NONE) mPartner->ChangeAnime(animIndex, std::move(animationEnded), false);
  if (loaded) loaded();
}

}  // namespace jorvel
