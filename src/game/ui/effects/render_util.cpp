/*
 * Every function here starts from the same list of renderers, so reading the range and shifting it
 * cover the same set. Setting the minimum is a read of the range followed by one common shift.
 */
#include "game/ui/effects/render_util.h"

#include "engine/prefab/fields.h"
#include "engine/render/renderer.h"

namespace jorvel {

REGISTER_COMPONENT(RendererController);

std::vector<Ref<Renderer>> RenderUtil::GetSpriteRenderesInChildren(SceneNode object) {
  return object->GetComponentsInChildren<Renderer>(true);
}

int RenderUtil::CalMinOrderInLayer(SceneNode object) {
  // The test tells an object without renderers from one whose smallest order really is 0, since
  // the range is (0, 0) for both.
  return object->GetComponentInChildren<Renderer>(true) ? CalMinMaxOrderInLayer(object).x : INT32_MAX;
}

Vector2Int RenderUtil::CalMinMaxOrderInLayer(SceneNode object) {
  const std::vector<Ref<Renderer>> renderers = GetSpriteRenderesInChildren(object);
  if (renderers.empty()) return {0, 0};
  const auto [lowest, highest] = std::ranges::minmax(renderers, {}, &Renderer::sortingOrder);
  return {lowest->sortingOrder(), highest->sortingOrder()};
}

void RenderUtil::SetMinOrderInLayer(SceneNode object, int order) {
  // With orders 3, 5 and 9 and a wanted minimum of 10, the shift is 7 and gives 10, 12 and 16.
  AddSortingOrderInChildren(object, order - CalMinMaxOrderInLayer(object).x);
}

void RenderUtil::AddSortingOrderInChildren(SceneNode object, int amount) {
  for (const Ref<Renderer>& renderer : GetSpriteRenderesInChildren(object)) {
    renderer->SetSortingOrder(renderer->sortingOrder() + amount);
  }
}

}  // namespace jorvel
