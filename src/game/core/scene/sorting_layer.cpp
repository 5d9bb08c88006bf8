/*
 * Names the two described fields and hands the order to the renderers on the object, at Awake and
 * at each SetOrder.
 */
#include "game/core/scene/sorting_layer.h"

#include "engine/prefab/fields.h"
#include "engine/render/renderer.h"

namespace jorvel {

void SortingLayer::Describe(ComponentFields<SortingLayer>& f) {
  f("layerName", &SortingLayer::layerName);
  f("orderInLayer", &SortingLayer::orderInLayer);
}
REGISTER_COMPONENT(SortingLayer);

void SortingLayer::SetOrder(int order) {
  orderInLayer = order;
  // A renderer added later is not reached until the next call.
  for (const Ref<Renderer>& renderer : sceneObject().GetComponents<Renderer>()) renderer->SetSortingOrder(order);
}

}  // namespace jorvel
