#include "game/story/partner/partner_viewer.h"

#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "game/assets/res_manager.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/story/partner/partner.h"

namespace jorvel {
namespace {

constexpr int kFirstPartner = 20001;

}  // namespace

REGISTER_COMPONENT(PartnerViewer);

void PartnerViewer::Describe(ComponentFields<PartnerViewer>& f) {
  f("mCamera", &PartnerViewer::mCamera);
  f("mPartnerParent", &PartnerViewer::mPartnerParent);
}

void PartnerViewer::Init(int width, int height) {
  Reset();
  if (!std::exchange(mSetScale, true)) {
    // The figure stands at its own size, whatever the viewer's parents are scaled by.
    const float world = transform().lossyScale().x;
    if (world != 0) transform().SetLocalScale(transform().localScale().x / world);
  }
  mRenderTexture = std::make_shared<RenderTexture>(std::max(width, 1), std::max(height, 1));
  mCamera->SetTargetTexture(mRenderTexture);
}

void PartnerViewer::Reset() {
  if (mRenderTexture) {
    mCamera->SetTargetTexture(nullptr);
    mRenderTexture.reset();
  }
  if (mPartner) mPartner->sceneObject().Destroy();
  mPartner = nullptr;
  mSetPartnerCoroutine.Stop();
}

void PartnerViewer::SetPartner(int partnerId, Anime animIndex, std::function<void()> _finishLoadCb,
                               std::function<void(const std::string&)> _finishAnimationCb) {
  SetPartner(partnerId, Vector3(0), 1, animIndex, std::move(_finishLoadCb), std::move(_finishAnimationCb));
}

void PartnerViewer::SetPartner(int partnerId, Vector3 _pos, float _scl, Anime animIndex,
                               std::function<void()> _finishLoadCb,
                               std::function<void(const std::string&)> _finishAnimationCb) {
  mSetPartnerCoroutine.Stop();
  mSetPartnerCoroutine =
      StartTask(LoadPartner(partnerId, _pos, _scl, animIndex, std::move(_finishLoadCb), std::move(_finishAnimationCb)));
}

void PartnerViewer::ChangePartnerAnim(Anime animIndex, std::function<void(const std::string&)> _finishAnimationCb) {
  if (mPartner) mPartner->ChangeAnime(animIndex, std::move(_finishAnimationCb), false);
}

Task<> PartnerViewer::LoadPartner(int partnerId, Vector3 position, float scale, Anime animIndex,
                                  std::function<void()> loaded,
                                  std::function<void(const std::string&)> animationEnded) {
  if (mPartner) mPartner->sceneObject().Destroy();
  mPartner = nullptr;
  mPartnerId = partnerId;
  const auto& partners = Masters().mPartnerDatas;
  const int shown = partners && partners->datas.contains(partnerId) ? partnerId : kFirstPartner;
  auto prefab = co_await ResManager::Instance().Load<Prefab>(fmt::format("Cha_{}", shown));
  // A partner whose figure the content does not have yet stands in the first one's.
  if (!prefab) prefab = co_await ResManager::Instance().Load<Prefab>(fmt::format("Cha_{}", kFirstPartner));
  if (mPartnerId != partnerId) co_return;
  if (prefab) {
    const Ref<SceneObject> figure = ResManager::InstantiateGameObject(prefab, &mPartnerParent->transform());
    figure->transform().SetLocalPosition(position);
    figure->transform().SetLocalScale({scale, scale, 1});
    mPartner = figure->GetComponent<Partner>();
  }
  if (mPartner && animIndex != Anime::NONE) mPartner->ChangeAnime(animIndex, std::move(animationEnded), false);
  if (loaded) loaded();
}

}  // namespace jorvel
