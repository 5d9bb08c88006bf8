/*
 * Draws one partner with a camera of its own into a texture for a screen to show. Init clears what
 * was there and gives the camera a new texture, so it comes before the texture is fetched; Reset
 * takes texture and partner away. The base holder does the loading and calls back for the prefab
 * and once the figure stands, when its animator takes on the shown state.
 */
#include "game/story/partner/partner_viewer.h"

#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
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
  f.Base<PartnerHolder>();
  f("mCamera", &PartnerViewer::mCamera);
}

void PartnerViewer::Init(int width, int height) {
  Reset();
  if (!std::exchange(mSetScale, true)) {
    // The figure stands at its own size, whatever the viewer's parents are scaled by.
    const float world = transform().lossyScale().x;
    // Under parents scaled by 0.5, a local scale of 1 becomes 2, so the world scale is 1. A zero
    // scale cannot be divided by and is left alone.
    if (world != 0) transform().SetLocalScale(transform().localScale().x / world);
  }
  // A screen without an area still gets a texture of at least one pixel each way.
  mRenderTexture = std::make_shared<RenderTexture>(std::max(width, 1), std::max(height, 1));
  mCamera->SetTargetTexture(mRenderTexture);
}

void PartnerViewer::Reset() {
  if (mRenderTexture) {
    mCamera->SetTargetTexture(nullptr);
    mRenderTexture.reset();
  }
  RemovePartner();
}

void PartnerViewer::SetPartner(int partnerId, Anime animIndex, std::function<void()> _finishLoadCb,
                               std::function<void(const std::string&)> _finishAnimationCb) {
  SetPartner(partnerId, Vector3(0), 1, animIndex, std::move(_finishLoadCb), std::move(_finishAnimationCb));
}

void PartnerViewer::SetShown(bool shown) {
  if (std::exchange(mShown, shown) == shown) return;
  mCamera->SetEnabled(shown);
  // Brings a partner already standing into line; one still loading picks up mShown when it stands.
  if (const Ref<Partner> partner = GetPartner()) OnPartnerStood(*partner);
}

void PartnerViewer::OnPartnerStood(Partner& partner) {
  if (partner.mAnimator) partner.mAnimator->SetEnabled(mShown);
}

Task<std::shared_ptr<Prefab>> PartnerViewer::LoadFigure(int partnerId) {
  const auto& partners = Masters().mPartnerDatas;
  // An id absent from the table is replaced before loading, so the fallback below serves ids that
  // are listed but have no figure.
  const int shown = partners && partners->datas.contains(partnerId) ? partnerId : kFirstPartner;
  auto prefab = co_await ResManager::Instance().Load<Prefab>(fmt::format("Cha_{}", shown));
  // A partner whose figure the content does not have yet stands in the first one's.
  if (!prefab) prefab = co_await ResManager::Instance().Load<Prefab>(fmt::format("Cha_{}", kFirstPartner));
  co_return prefab;
}

}  // namespace jorvel
