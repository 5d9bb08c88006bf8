// A scene as content: written like a prefab, whose children become the scene's root objects.
#pragma once

#include "engine/async/completion.h"
#include "engine/prefab/prefab.h"
#include "engine/scene/scene.h"

namespace jorvel {

enum class SceneMode { Additive, ReplaceAll };

class SceneFile : public Asset {
 public:
  static constexpr std::string_view kKind = "scene";

  static std::shared_ptr<SceneFile> Load(const Value& source, AssetSource& assets);

  // Makes the scene now, beside those that are loaded. Its objects wake inside this call, in order.
  Ref<Scene> Open() const;

  const Prefab& objects() const { return *mObjects; }

 private:
  std::shared_ptr<Prefab> mObjects;
};

// Opens the scene at the start of the next frame, whether or not anything awaits it. With ReplaceAll every other scene
// has been destroyed by then.
Completion<Ref<Scene>> LoadScene(std::shared_ptr<const SceneFile> file, SceneMode mode = SceneMode::Additive);

}  // namespace jorvel
