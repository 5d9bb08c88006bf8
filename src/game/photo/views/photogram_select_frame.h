// The frame choice of the city's photo mode: after a shot it shows the picture on its own canvas with the chosen
// frame over it, the frame strip (the frames the player owns, and no frame), and OK, share and delete. OK plays the
// store animation and then reports the photograph to be stored; the city map writes the files and the controller
// decides what follows. Delete asks the controller to discard the shot; share hands shot and frame to the city map.
//
// It lives on the root of the template "PhotographSelectFrame", which the controller makes under its UI camera.
#pragma once

#include <bitset>
#include <map>
#include <tuple>

#include "game/photo/photogram_object.h"
#include "game/photo/views/photogram_select_frame_scroll.h"

namespace jorvel {

class Animator;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class CityCommonSetting;
class GraphicRaycaster;
class Image;
class Material;
class RawImage;
class SpriteAtlas;
class Texture;
namespace JORVEL {
class Button;
}

class PhotogramSelectFrame : public PhotogramObject {
 public:
  enum class LoadingType { FrameIcon = 0, StoreAnimation = 1, CommonSetting = 2, Count };
  // The frame id of no frame.
  static constexpr int kNoFrameID = -1;
  static constexpr int kCanvasOrder = 5003;
  static constexpr int kFrontOrderOffset = 5000;
  // The store animation's sounds, at these frames of its clip.
  static constexpr float kFirstSoundFrame = 20;
  static constexpr float kSecondSoundFrame = 199;

  using WriteCallback = Callback<std::string>;

  // (record path, frame id, picture hash), once at the end of each store.
  Observable<std::tuple<std::string, int, std::string>> OnStoreAlbum() const { return m_OnStoredPhotoImage; }
  Observable<> OnCancelStorePhoto() const { return m_OnCancelStorePhoto; }
  Observable<int> OnSelectingFrame() const { return m_OnSelectingFrame; }
  // (picture path, picture, frame id, callback with the written picture's hash), at the start of a store.
  Observable<std::tuple<std::string, std::shared_ptr<Texture>, int, WriteCallback>> OnWritePhotograph() const {
    return m_OnWritePhotograph;
  }
  // (picture, frame id) at each share while no store runs.
  Observable<std::pair<std::shared_ptr<Texture>, int>> OnSharePhotograph() const { return m_OnSharePhotograph; }

  void SetupCanvasCamera(Ref<Camera> camera);
  void SetPhotoImageTexture(std::shared_ptr<Texture> texture, Color bg_color);
  void SetPhotoFrameSprite(std::shared_ptr<Sprite> sprite);
  void SetPhotoFrameRect(Rect rect, float margin);
  Vector2 PhotoImageSize() const;
  void SetOnPopupDialog(bool is_open) override;
  // Fits the shot to the photograph settings' main size.
  Task<> EncodeMainTextureToBinaryAsync(CancellationToken ct);
  bool IsBusy() const override;
  int SelectFrameID() const { return m_SelectFrameID; }
  const std::map<int, std::shared_ptr<Sprite>>& FrameIcons() const { return m_FrameIcons; }
  const std::shared_ptr<Texture>& MainTexture() const { return m_CacheMainTexture; }

  // Set by the controller once it listens; the icons wait for it.
  bool CanLoadFrameIcon = false;
  // OK and delete answer only while it is set.
  bool CanClickButtons = false;

  static void Describe(ComponentFields<PhotogramSelectFrame>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;

  Task<> OnSleep_Enter() override { return SetStateEnterEnableAsync(false); }
  Task<> OnFocus_Enter() override { return SetStateEnterEnableAsync(false); }
  Task<> OnPhotographing_Enter() override { return SetStateEnterEnableAsync(false); }
  Task<> OnSelectFrame_Enter() override;
  Task<> OnStoreAlbum_Enter() override { return SetStateEnterEnableAsync(false); }
  Task<> OnDirectPhotographing_Enter() override { return SetStateEnterEnableAsync(false); }

 private:
  Task<> SetStateEnterEnableAsync(bool flag);
  Task<> RegisterFrameSprites(std::shared_ptr<SpriteAtlas> atlas);
  void AddFrameIcon(const SpriteAtlas& atlas, int id);
  void LoadStoreAnimation();
  void ReleaseShot();
  Task<> StoreRoutine();
  Task<> PlayStoreAnimation();

  Ref<Canvas> m_Canvas;
  Ref<Image> m_BackGround;
  Ref<Transform> m_PhotoRoot;
  Ref<Image> m_PhotoBackGround;
  Ref<RawImage> m_PhotoImage;
  Ref<Image> m_FrameImage;
  Ref<JORVEL::Button> m_OkButton;
  Ref<JORVEL::Button> m_ShareButton;
  Ref<JORVEL::Button> m_DeleteButton;
  Ref<PhotogramSelectFrameScroll> m_Scroll;
  std::string m_NotRegisterIdFrameName = "CameraFramenone";
  float m_MaxPhotoSize = 680;
  int m_CanvasDefaultOrder = 2;
  // The album's mark, which the kept photograph flies into.
  Ref<SceneObject> m_AlbumButton;
  std::shared_ptr<const CityCommonSetting> m_CommonSetting;
  Ref<CanvasGroup> m_CanvasGroup;
  Ref<GraphicRaycaster> m_Raycaster;
  Ref<CanvasScaler> m_Scaler;
  Subject<std::tuple<std::string, int, std::string>> m_OnStoredPhotoImage;
  Subject<> m_OnCancelStorePhoto;
  Subject<int> m_OnSelectingFrame;
  Subject<std::tuple<std::string, std::shared_ptr<Texture>, int, WriteCallback>> m_OnWritePhotograph;
  Subject<std::pair<std::shared_ptr<Texture>, int>> m_OnSharePhotograph;
  std::bitset<static_cast<size_t>(LoadingType::Count)> m_LoadingFlags;
  std::map<int, std::shared_ptr<Sprite>> m_FrameIcons;
  int m_SelectFrameID = 0;
  bool m_RunExec = false;
  Ref<RawImage> m_StorePhotoAnimPhotoImage;
  Ref<Image> m_StorePhotoAnimFrameImage;
  Ref<CanvasGroup> m_StorePhotoAnimGroup;
  Ref<CanvasGroup> m_StorePhotoPhotoGroup;
  Ref<Animator> m_StorePhotoAnimData;
  std::shared_ptr<Texture> m_CacheMainTexture;
  Color m_PhotoBackGroundColor = Color::White();
};

}  // namespace jorvel
