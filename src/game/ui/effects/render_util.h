// The sorting orders of all the renderers on and under an object, inactive ones included.
#pragma once

#include "game/core/scene/scene_node.h"

namespace jorvel {

class Renderer;

namespace RenderUtil {

std::vector<Ref<Renderer>> GetSpriteRenderesInChildren(SceneNode object);

// The largest int when there are no renderers.
int CalMinOrderInLayer(SceneNode object);
// (smallest, largest); (0, 0) when there are none.
Vector2Int CalMinMaxOrderInLayer(SceneNode object);

// Both shift all orders alike, so the renderers keep their order among themselves.
void SetMinOrderInLayer(SceneNode object, int order);
void AddSortingOrderInChildren(SceneNode object, int amount);

}  // namespace RenderUtil

// Marks an object whose renderers are sorted by code. It does nothing itself.
class RendererController : public Component {};

}  // namespace jorvel
