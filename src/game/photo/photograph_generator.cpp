/*
 * Lays a shot, a background colour and an optional frame on a canvas, renders it with a camera of
 * its own and reads the pixels back into a new texture. Awake starts loading the settings and
 * notes the canvas objects. PhotographAsync switches those objects on, waits for the settings,
 * loads the frame and leaves the drawing to Render; afterwards it switches the camera off and
 * restores the objects, whether or not the drawing worked.
 */
#include "game/photo/photograph_generator.h"

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/assets/res_manager.h"
#include "game/core/scene/scene_extensions.h"

namespace jorvel {

REGISTER_COMPONENT(PhotographGenerator);

namespace {

constexpr std::string_view kFrameAtlasPrefix = "PhotoFrame";
constexpr std::string_view kFrameSpriteName = "Frame";

}  // namespace

void PhotographGenerator::Describe(ComponentFields<PhotographGenerator>& f) {
  // Each part may be missing from the prefab. Without the scaler or the background a picture is
  // still made; without the camera or one of the two images PhotographAsync returns null.
  f("m_PhotoCamera", &PhotographGenerator::m_PhotoCamera).Optional();
  f("m_Scaler", &PhotographGenerator::m_Scaler).Optional();
  f("m_BackGround", &PhotographGenerator::m_BackGround).Optional();
  f("m_PhotoImage", &PhotographGenerator::m_PhotoImage).Optional();
  f("m_FrameImage", &PhotographGenerator::m_FrameImage).Optional();
}

void PhotographGenerator::Awake() {
  Types::ComponentEx::Awake();
  // The camera is on only while a run draws, so the frame loop does not render it in between.
  if (m_PhotoCamera) m_PhotoCamera->SetEnabled(false);
  // The canvas is drawn by the generator's camera alone.
  if (const Ref<Canvas> canvas = m_Scaler ? m_Scaler->GetComponent<Canvas>() : nullptr) {
    canvas->SetWorldCamera(m_PhotoCamera);
  }
  ResManager::Instance().AddressableLoadAsset<CityCommonSetting>(
      AddressableKeyEnum::City_CommonSetting, Bind(this, [this](std::shared_ptr<CityCommonSetting> setting) {
        // Without the settings the generator stays busy, and a run waits on its token.
        if (!setting) return;
        // m_CommonSetting points into the asset, so the asset has to be held for as long as the
        // pointer is used. The busy flag falls last, when both are set.
        m_CommonAsset = std::move(setting);
        m_CommonSetting = &m_CommonAsset->m_Photograph;
        m_IsBusy = false;
      }));
  m_GameObjectCaches.clear();
  // A missing part still gets an empty entry. The list thus has kCachedObjects entries, and each
  // position matches one bit of wasActive.
  for (const Ref<Component>& part : {Ref<Component>(m_PhotoCamera), Ref<Component>(m_Scaler),
                                     Ref<Component>(m_PhotoImage), Ref<Component>(m_FrameImage)}) {
    m_GameObjectCaches.push_back(part ? Ref<SceneObject>(&part->sceneObject()) : Ref<SceneObject>());
  }
}

void PhotographGenerator::OnDestroy() {
  ClearFrameSprite();
  Types::ComponentEx::OnDestroy();
}

void PhotographGenerator::ClearFrameSprite() {
  // The frame sprite is the generator's own: the atlas keeps its picture, the sprite is only dropped.
  if (m_FrameImage && m_FrameImage->sprite()) m_FrameImage->SetSprite(nullptr);
}

void PhotographGenerator::RestoreObjects(const std::bitset<kCachedObjects>& wasActive) {
  for (size_t at = 0; at < m_GameObjectCaches.size(); ++at) SafeSetActive(m_GameObjectCaches[at], wasActive[at]);
}

Task<std::shared_ptr<Texture>> PhotographGenerator::PhotographAsync(std::shared_ptr<Texture> photograph, int frame_id,
                                                                    Vector2 canvas_size, Color bg_color,
                                                                    CancellationToken ct) {
  std::bitset<kCachedObjects> wasActive;
  for (size_t at = 0; at < m_GameObjectCaches.size(); ++at) {
    const Ref<SceneObject>& object = m_GameObjectCaches[at];
    // A missing object is noted as inactive.
    wasActive[at] = object && object->activeSelf();
    SafeSetActive(object, true);
  }
  std::shared_ptr<Texture> result;
  std::exception_ptr failure;
  try {
    if (photograph && m_PhotoCamera && m_FrameImage && m_PhotoImage) {
      co_await WithCancellation(ct, WaitWhile([this] { return m_IsBusy; }));
      const std::shared_ptr<Sprite> frame = frame_id >= 1 ? co_await LoadFrameSprite(frame_id) : nullptr;
      if (m_Scaler) {
        m_Scaler->SetReferenceResolution(canvas_size);
        m_Scaler->SetScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
      }
      result = co_await Render(std::move(photograph), frame, bg_color, ct);
    }
  } catch (...) {
    // Held back so that the clean-up below comes before the failure, a cancellation included,
    // reaches the caller.
    failure = std::current_exception();
  }
  if (m_PhotoCamera) m_PhotoCamera->SetEnabled(false);
  // The canvas is drawn by the generator's camera alone.
  if (const Ref<Canvas> canvas = m_Scaler ? m_Scaler->GetComponent<Canvas>() : nullptr) {
    canvas->SetWorldCamera(m_PhotoCamera);
  }
  RestoreObjects(wasActive);
  if (failure) std::rethrow_exception(failure);
  co_return result;
}

Task<std::shared_ptr<Sprite>> PhotographGenerator::LoadFrameSprite(int frame_id) {
  // Frame 3 has the address "PhotoFrame3", without padding. An address that converts to the
  // default key counts as unknown and is refused before any load begins.
  const std::string address = std::string(kFrameAtlasPrefix) + std::to_string(frame_id);
  if (AddressableKeyHelper::ConvertFromAddress(address) == AddressableKeyEnum{}) {
    throw std::invalid_argument(fmt::format("No photo frame has the id {}", frame_id));
  }
  // An atlas that does not load, or has no frame in it, gives a picture without a frame.
  const std::shared_ptr<SpriteAtlas> atlas =
      co_await ResManager::Instance().Load<SpriteAtlas>(AssetAddress(address), CachePriority::Scene);
  co_return atlas ? atlas->GetSprite(kFrameSpriteName) : nullptr;
}

Task<std::shared_ptr<Texture>> PhotographGenerator::Render(std::shared_ptr<Texture> photograph,
                                                           std::shared_ptr<Sprite> frame, Color bg_color,
                                                           CancellationToken ct) {
  // The settings pointer is null until the generator stops being busy, so Render may run only
  // after the wait in PhotographAsync.
  const Vector2Int size = m_CommonSetting->m_PhotographMainTexSize;
  const std::shared_ptr<RenderTexture> target = m_CommonSetting->GeneratePhotographRenderTexture();
  m_PhotoCamera->SetTargetTexture(target);
  m_PhotoCamera->SetClearMode(ClearMode::SolidColor);
  m_PhotoCamera->SetBackgroundColor(bg_color);
  m_PhotoImage->SetTexture(std::move(photograph));
  ClearFrameSprite();
  if (frame) {
    m_FrameImage->SetSprite(std::move(frame));
    // The alpha is set in both branches, because the image keeps the value of the run before.
    m_FrameImage->SetAlpha(1);
  } else {
    m_FrameImage->SetAlpha(0);
  }
  if (m_BackGround) {
    m_BackGround->SetColor(bg_color);
    m_BackGround->SetAlpha(1);
  }
  co_await WithCancellation(ct, NextFrame());
  // The images and the scale have just changed; the canvases are brought up to date so that the
  // single render shows them.
  Canvas::ForceUpdateCanvases();
  m_PhotoCamera->SetEnabled(true);
  m_PhotoCamera->Render();
  // The pixels come back with the next frame, so the frame loop never stalls on the transfer.
  const ReadBack readBack = target->RequestReadBack();
  // The lambda may refer to readBack, which lives in this coroutine's frame for as long as the
  // wait lasts.
  co_await WithCancellation(ct, WaitUntil([&readBack] { return readBack.done(); }));
  Bitmap pixels = readBack.pixels();
  // The camera lets go of the target only when the pixels are in. The local pointer still holds
  // the target for the direct read below.
  m_PhotoCamera->SetTargetTexture(nullptr);
  // Pixels of another size than the settings ask for are dropped, and the target is read directly
  // instead.
  if (pixels.width() != size.x || pixels.height() != size.y) pixels = target->ReadPixels();
  co_return std::make_shared<Texture>(std::move(pixels));
}

}  // namespace jorvel
