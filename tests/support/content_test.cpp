/*
 * Opens baked scenes without waiting for frames, and builds a canvas whose transform serves as the
 * parent of the prefabs under test.
 */
#include "support/content_test.h"

#include "engine/ui/canvas.h"
#include "game/assets/scenes.h"

namespace jorvel {

Ref<Scene> ContentTest::OpenScene(std::string_view name) { return LoadSceneFile(name)->Open(); }

Ref<Transform> ContentTest::MakeCanvas() {
  SceneObject& canvas = Make<Canvas>("Canvas")->sceneObject();
  canvas.AddComponent<CanvasScaler>();
  canvas.AddComponent<GraphicRaycaster>();
  return canvas.transform();
}

}  // namespace jorvel
