// The viewfinder of the city's photo mode, a canvas over the city: a square frame above the scroll strip with four
// mask strips round it, the zoom slider and the guide marks, and the footer with the shutter, the film count and its
// purchase button, and the album button. Its photographing camera renders the city when the shutter is released;
// the part under the frame becomes the picture.
//
// The photo mode controller makes it from the template "PhotographFocus", calls `SetFrameInOutMoveValue`,
// `SetupCanvasCamera` and `SetFocusAreaRect`, listens to its streams and then changes its modes. A shot in happening
// mode may turn into a happening instead of a picture: the city then hands its own picture over, and lets the shot
// go on with `CanStepHappeningPhotographing`.
#pragma once

#include <map>
#include <optional>

#include "game/city/map/city_transform_data.h"
#include "game/core/containers/serializable_dictionary.h"
#include "game/core/define/jorvel_enums.h"
#include "game/photo/photogram_object.h"

namespace jorvel {

class Camera;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class CityCommonSetting;
class Graphic;
class GraphicRaycaster;
class RenderTexture;
class Slider;
class Text;
class Texture;
namespace JORVEL {
class Button;
}

class PhotogramFocus : public PhotogramObject {
 public:
  using PivotCross = Define::Jorvel::PivotCross;
  using PivotTable = SerializableDictionary<PivotCross, Ref<Transform>>;

  // The reference height of every canvas of photo mode.
  static constexpr float kReferenceHeight = 1383;
  // The footer's drawing order above everything while no popup is open.
  static constexpr int kFrontOrderOffset = 5000;
  static constexpr int kCanvasOrder = -11;
  static constexpr int kMaxFilmShown = 999;

  Observable<> PrePhotograph() const { return m_PrePhotograph; }
  // A normal shot's picture.
  Observable<std::shared_ptr<Texture>> OnCreatePhotoTexture() const { return m_OnCreatePhotoTexture; }
  // A direct shot's picture.
  Observable<std::shared_ptr<Texture>> OnWritePhotograph() const { return m_OnWritePhotograph; }
  Observable<> OnHappening() const { return m_OnHappening; }
  // At most one a frame.
  Observable<float> OnZoomValueChanged() const { return m_OnChangeZoomValue; }
  Observable<> OnPossibleAlbumTransion() const { return m_OnPossibleAlbumTransion; }
  Observable<> OnOpeningDialog() const { return m_OnOpeningDialog; }
  Observable<> OnClosedDialog() const { return m_OnClosedDialog; }

  bool CanStepHappeningPhotographing = true;
  // (0, 0) is the screen's size.
  Vector2Int PhotographScreenSize{0, 0};
  // In canvas units; (0, 0) is the camera rectangle's.
  Vector2 PhotographArea{0, 0};
  // The purchase-film button answers.
  bool CanExec = false;
  int HappeningProbability() const { return m_HappeningProbability; }
  float CanvasDistance() const;
  Vector3 PhotoCameraWorldPos() const;
  const std::shared_ptr<Texture>& PhotographedTexture() const { return m_PhotographedTexture; }
  Vector2 FocusSize() const { return m_FocusSize; }

  void SetupCanvasCamera(Ref<Camera> ui_cam, Ref<Camera> photograph_cam);
  // Moves the footer down by `value` exactly once, now or when the settings have come.
  void SetFrameInOutMoveValue(float value);
  // Centres the square frame in the band `rect` (anchored y, height), less `margin`.
  void SetFocusAreaRect(Rect rect, float margin);
  void SyncMask();
  // Without reporting the value back.
  void SetZoomValue(float zoom01);
  void SetOnPopupDialog(bool is_open) override;
  void SetHappeningMode() override { m_CanHappeningMode = true; }
  void ReplacePhotographedTexture(std::shared_ptr<Texture> texture);
  // Copies the city camera's way of rendering, and keeps it: a shot is that camera's own view under the frame.
  void SetPhotographingCameraSetting(Ref<Camera> other);
  // The view's part of a photograph record, by hierarchy path with `root` taken out.
  OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>> GetTransformData(const std::string& root) const;

  static void Describe(ComponentFields<PhotogramFocus>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;

  Task<> OnSleep_Enter() override;
  Task<> OnFocus_Enter() override;
  Task<> OnPhotographing_Enter() override;
  Task<> OnSelectFrame_Enter() override { return SetStateEnterEnableAsync(false); }
  Task<> OnStoreAlbum_Enter() override { return SetStateEnterEnableAsync(false); }
  Task<> OnDirectPhotographing_Enter() override;
  void OnFocus_Exit() { m_FocusDisposable.Clear(); }

 private:
  Task<> SetUp();
  void LinkZoomSlider();
  void RecordColours();
  Task<> SetStateEnterEnableAsync(bool flag);
  void ShowFooterButtons(bool shown);
  void RefreshFilm();
  void Tint(bool filmLeft, bool anyFilm);
  void RegisterShutterButton();
  void OpenFilmPurchase();
  Task<> PhotographingAsync();
  void TakePicture(float frameY);
  std::vector<Ref<CanvasGroup>> GuidesAndZoom() const;

  Ref<Transform> m_Focus;
  Ref<Transform> m_FocusArea;
  Ref<Transform> m_FooterButtonsArea;
  Ref<JORVEL::Button> m_ShutterButton;
  Ref<Text> m_ShutterButtonText;
  Ref<Camera> m_PhotographingCamera;
  PivotTable m_Mask;
  float m_MaskOffset = 2;
  float m_MaxFocusSize = 790;
  Ref<Text> m_PossessFilmText;
  Ref<Transform> m_PossessFilmRoot;
  int m_HappeningProbability = 30;
  Ref<Transform> m_ZoomTransform;
  Ref<Slider> m_ZoomSlider;
  Ref<CanvasGroup> m_ZoomSliderGroup;
  Ref<Canvas> m_Canvas;
  std::vector<Ref<CanvasGroup>> m_FocusGuideGroup;
  Ref<JORVEL::Button> m_AlbumButton;
  Ref<JORVEL::Button> m_PurchaseFilmButton;
  Ref<Canvas> m_FooterCanvas;
  int m_FooterCanvasDefaultOrder = 2;
  std::shared_ptr<const CityCommonSetting> m_CommonSetting;
  Subject<> m_PrePhotograph;
  Subject<std::shared_ptr<Texture>> m_OnCreatePhotoTexture;
  Subject<std::shared_ptr<Texture>> m_OnWritePhotograph;
  Subject<> m_OnHappening;
  Subject<float> m_OnChangeZoomValue;
  Subject<> m_OnPossibleAlbumTransion;
  Subject<> m_OnOpeningDialog;
  Subject<> m_OnClosedDialog;
  Ref<CanvasScaler> m_Scaler;
  Ref<GraphicRaycaster> m_Raycaster;
  std::shared_ptr<Texture> m_PhotographedTexture;
  Vector2 m_HalfScreenSize{1, 1};
  Subscriptions m_FocusDisposable;
  std::vector<std::pair<Ref<Graphic>, Color>> m_LimitFilmColorList;
  std::map<Ref<Text>, std::pair<Color, Color>> m_ButtonsTextColor;
  bool m_IsHappening = false;
  bool m_CanZoomChangeValueNotification = true;
  float m_FrameInOutMoveValue = 0;
  bool m_InitFrameInOutMoveValue = false;
  Vector2 m_FocusSize{0, 0};
  Ref<Camera> m_UiCamera;
  Ref<Camera> m_PhotographPositionCamera;
  // The city's camera, whose view the viewfinder frames.
  Ref<Camera> m_CityCamera;
  bool m_CanHappeningMode = false;
  Tween m_InOutSequence;
};

}  // namespace jorvel
