// Turns a shot of the city into the finished picture: the shot, a plain background colour and the chosen photo frame
// laid on a small canvas of the generator's own, rendered once by its own camera into a texture of the photographs'
// main size. The city map calls it to write a photograph's picture file, and to frame a picture for sharing.
//
// One run at a time: two runs would share the camera and the canvas.
#pragma once

#include <bitset>

#include "game/city/map/settings/city_common_setting.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

class Camera;
class CanvasScaler;
class Image;
class RawImage;
class Sprite;
class Texture;

class PhotographGenerator : public Types::ComponentEx {
 public:
  // True until the photograph settings have arrived.
  bool IsBusy() const { return m_IsBusy; }

  // The framed picture at the settings' main size, owned by the caller; null when a part of the canvas is missing. A
  // frame id below 1 means no frame. The objects that the run switches on are put back as they were on every way out.
  Task<std::shared_ptr<Texture>> PhotographAsync(std::shared_ptr<Texture> photograph, int frame_id, Vector2 canvas_size,
                                                 Color bg_color, CancellationToken ct = {});

  static void Describe(ComponentFields<PhotographGenerator>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static constexpr size_t kCachedObjects = 4;

  Task<std::shared_ptr<Sprite>> LoadFrameSprite(int frame_id);
  Task<std::shared_ptr<Texture>> Render(std::shared_ptr<Texture> photograph, std::shared_ptr<Sprite> frame,
                                        Color bg_color, CancellationToken ct);
  void ClearFrameSprite();
  void RestoreObjects(const std::bitset<kCachedObjects>& wasActive);

  Ref<Camera> m_PhotoCamera;
  Ref<CanvasScaler> m_Scaler;
  Ref<Image> m_BackGround;
  Ref<RawImage> m_PhotoImage;
  Ref<Image> m_FrameImage;
  std::shared_ptr<const CityCommonSetting> m_CommonAsset;
  const CityCommonSetting::PhotographSetting* m_CommonSetting = nullptr;
  std::vector<Ref<SceneObject>> m_GameObjectCaches;
  bool m_IsBusy = true;
};

}  // namespace jorvel
