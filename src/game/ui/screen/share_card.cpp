#include "game/ui/screen/share_card.h"

#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_error.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "game/assets/res_manager.h"

namespace jorvel {
namespace {

// Whichever way the scope is left, a popup closed meanwhile included.
struct DestroyedAtTheEnd {
  Ref<SceneObject> object;
  ~DestroyedAtTheEnd() {
    if (object) object->Destroy();
  }
};

}  // namespace

REGISTER_COMPONENT(ShareCard);

void ShareCard::Describe(ComponentFields<ShareCard>& f) {
  f("mCamera", &ShareCard::mCamera);
  f("mCanvas", &ShareCard::mCanvas);
}

void ShareCard::Awake() {
  // It draws only when asked, and the canvas only for it.
  mCamera->SetEnabled(false);
  mCanvas->SetWorldCamera(mCamera);
}

void ShareCard::SetSky(const Color& sky) { mCamera->SetBackgroundColor(sky); }

Task<std::shared_ptr<Texture>> ShareCard::DrawOnce(AssetAddress key, std::string what,
                                                   std::function<void(ShareCard&)> show) {
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(key);
  if (!prefab) co_return nullptr;
  const Ref<ShareCard> card = prefab->Instantiate<ShareCard>();
  const DestroyedAtTheEnd drop{&card->sceneObject()};
  show(*card);
  try {
    co_return co_await card->Render();
  } catch (const GraphicsError& failure) {
    Log::Warning("The {}'s picture could not be read back: {}", what, failure.what());
  }
  co_return nullptr;
}

Task<std::shared_ptr<Texture>> ShareCard::Render() {
  // Kept as the camera's while the card lives, so that the canvas stays laid out at the picture's size.
  const auto target = std::make_shared<RenderTexture>(kPixels, kPixels);
  mCamera->SetTargetTexture(target);
  // A frame lays the texts out at the texture's size.
  co_await NextFrame();
  Canvas::ForceUpdateCanvases();
  mCamera->Render();
  // The pixels come back with the next frame, so the frame loop never stalls on the transfer.
  const ReadBack readBack = target->RequestReadBack();
  co_await WaitUntil([&readBack] { return readBack.done(); });
  co_return std::make_shared<Texture>(readBack.pixels());
}

}  // namespace jorvel
