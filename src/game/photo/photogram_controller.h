// The coordinator of the city's photo mode. The city map makes it from its template, hands it the landmarks and the
// default interface camera, listens to its events and asks for its modes; the coordinator hands every mode on to its
// views (the scroll strip, the focus frame with the shutter, the frame selection) and to the landmarks. It also owns
// the photo mode's footer and its own interface camera, keeps the sprites of the owned photo frames ready, runs the
// first-time photo tutorial, decides what follows a stored photograph when the album is full, confirms the discarding
// of a photograph, and gives its part of a photograph's snapshot.
//
// The map spends the film, writes the files and leaves photo mode; the coordinator itself spends and writes nothing.
// A second use is off screen: a map rebuilt from a photograph's snapshot puts it into DirectPhotographing to render
// and write that picture again.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <tuple>

#include "game/assets/keys/addressable_keys.h"
#include "game/city/map/city_transform_data.h"
#include "game/city/map/settings/city_common_setting.h"
#include "game/flow/game_state_manager.h"
#include "game/photo/photogram_object.h"

namespace jorvel {

class Camera;
class Canvas;
class CanvasGroup;
class Graphic;
class PhotogramFocus;
class PhotogramHorizontalScroll;
class PhotogramLandmark;
class PhotogramSelectFrame;
class Sprite;
class SpriteAtlas;
class SpriteContainer;
class Texture;

class PhotogramController : public PhotogramObject {
 public:
  // The name of the frame sprite inside each frame's atlas.
  static constexpr std::string_view FRAME_SPRITE_NAME = "Frame";
  // What the footer's canvas adds to its order while no dialog is open, so that it stands over the map's menus.
  static constexpr int kFooterFrontOrder = 5000;
  // The order of an album popup's canvas over photo mode.
  static constexpr int kAlbumPopupOrder = 5004;
  static constexpr std::string_view FOCUS_CT_KEY = "OnFocus_Enter_CTKey";

  // A picture to compose and write: path without extension, the shot, the canvas size, the background colour, the
  // frame id, and what to call with the picture's hash.
  struct WritePhotoTexture {
    std::string path;
    std::shared_ptr<Texture> texture;
    Vector2 canvasSize;
    Color background;
    int frameId = 0;
    Callback<std::string> written;
  };
  // One step of the first-time tutorial: its number, and what the map completes when the player has read it.
  using TutorialStep = std::pair<int, Observer<Unit>>;

  static void Describe(ComponentFields<PhotogramController>& f);

  bool IsBusy() const override;
  void SetOnPopupDialog(bool is_open) override;
  void SetHappeningMode() override;

  // ---- Events
  Observable<> OnHappening() const { return m_OnHappening; }
  Observable<Vector3> OnPhotographed() const { return m_OnPhotographed; }
  Observable<std::string> OnWritePhotograph() const { return m_OnWritePhotograph; }
  Observable<> OnPhotographFocus() const { return m_OnPhotographFocus; }
  Observable<WritePhotoTexture> OnWritePhotoTexture() const { return m_OnWritePhotoTexture; }
  Observable<GameStateManager::GameStateType> OnExitPhotogram() const {
    return m_OnExitPhotogram ? Observable<GameStateManager::GameStateType>(*m_OnExitPhotogram)
                             : Observable<GameStateManager::GameStateType>();
  }
  Observable<> PrePhotograph() const { return m_PrePhotograph; }
  Observable<> OnClickFooterArea() const { return m_OnClickFooterArea; }
  Observable<bool> OnActionAnyoneDialog() const { return m_OnActionDialog; }
  Observable<TutorialStep> OnStepFirstTutorial() const { return m_OnStepFirstTutorial; }
  // Relayed from the views; silent while a view is missing.
  Observable<std::pair<float, float>> OnUpdateScroll() const { return m_OnUpdateScroll; }
  Observable<float> OnUpdatePinchValue() const { return m_OnUpdatePinchValue; }
  Observable<Vector2> OnUpdateGesture() const { return m_OnUpdateGesture; }
  Observable<float> OnZoomValueChanged() const { return m_OnZoomValueChanged; }
  Observable<> OnPossibleAlbumTransition() const { return m_OnPossibleAlbumTransition; }
  // Path without extension, frame id, the picture's hash.
  Observable<std::tuple<std::string, int, std::string>> OnStoreAlbum() const { return m_OnStoreAlbum; }
  // The picture, its frame id and the background colour.
  Observable<std::tuple<std::shared_ptr<Texture>, int, Color>> OnSharePhotograph() const { return m_OnSharePhotograph; }

  // ---- Commands
  void SetPhotographingCameraSetting(Ref<Camera> camera);
  void SetDefaultUiCamera(Ref<Camera> camera) { m_DefaultUiCamera = camera; }
  // Before the scroll strip has started, only kept for its start; while it sleeps, the stage that photo mode opens at.
  void ScrollJump(float index);
  // The scroll strip's stage in view; none before the strip has started.
  std::optional<float> ScrollPosition() const;
  void SetControl(bool enable_scroll);
  void SetDecidedPhotographMode(bool flag);
  void CanStepHappeningPhotographing();
  void SetPhotoImageInSelectFrame(std::shared_ptr<Texture> texture);
  void ActivateSelectFrame();
  void SetVisibleLandmark(int id, bool flag);
  Task<> ExecShutterEffectClosingAsync(CancellationToken ct);
  // What follows a stored photograph: the next shot, or an album popup when the album is full.
  void TransitionStoredOrDelete();
  // The photograph could not be stored: the player is told so, and goes on to the next shot.
  void ReportStoreFailure();
  // The coordinator's part of a photograph's snapshot; the focus frame's entries win over its own.
  OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>> GetTransformData(const std::string& root) const;
  void SetPhotographScreenSize(Vector2Int size);
  Vector2 PhotographArea() const;
  void SetPhotographArea(Vector2 area);
  bool HasScroll() const { return static_cast<bool>(m_Scroll); }
  // The scroll strip's pinch value, 0 without the strip; setting it zooms the view as a pinch would, or, before photo
  // mode opens, sets the zoom that it opens at.
  float CurrentPinchValue() const;
  void SetPinchValue(float value01);
  // The scroll strip's touch: none 0, move 1, pinch 2.
  int CurrentTouchMode() const;

  // ---- Set by the map
  int EffectiveStageCount = 1;
  Vector3 PhotographingPosition{0};
  std::string BootStaticPhotographDataPath;
  bool IsHappening = false;
  bool CanBackKeyTrg = false;
  int DirectPhotographFrameID = -1;
  std::vector<Ref<PhotogramLandmark>> Landmarks;

 protected:
  void Awake() override;
  void OnDestroy() override;

  Task<> OnSleep_Enter() override;
  Task<> OnFocus_Enter() override;
  Task<> OnPhotographing_Enter() override;
  Task<> OnSelectFrame_Enter() override;
  Task<> OnStoreAlbum_Enter() override;
  Task<> OnDirectPhotographing_Enter() override;

 private:
  // ---- Set-up and the relay to the views (photogram_controller.cpp)
  Task<> SetUp();
  Task<> LoadViews();
  void SetUpFooter(Ref<SceneObject> footer);
  void WireViews();
  void ChangeModeChild(StateMode mode);
  Task<> WaitModeChangeFinishAsync();
  Task<> SetStateEnterEnableAsync(StateMode child_state);
  Task<> PhotographingAsync(StateMode state);
  void ShowFooter();
  void SetFooterRaycast(bool on);
  void UpdateCancelButton(StateMode mode);
  void RequestWrite(std::string path, std::shared_ptr<Texture> texture, int frameId, Callback<std::string> written);
  void WireFocus(Rect area);
  // The scroll strip, the focus frame and the frame selection, any of them null.
  std::array<Ref<PhotogramObject>, 3> Views() const;
  void WireSelectFrame(Rect area);

  // ---- Tutorial, album popups and the discard confirmation (photogram_controller_dialogs.cpp)
  Task<> RunFirstTutorialIfDue();
  void ShowAlbumPopup(bool canExpand);
  bool ShowGotoFocusInSelectFrameDialog();
  void WatchBackKeyInSelectFrame();

  // ---- Frame sprites (photogram_controller_frames.cpp)
  Task<> LoadOwnedFrames();
  void LoadFrame(int frameId);
  void SelectFrameSprite(int frameId);
  void ReleaseFrameSprites();

  Ref<PhotogramHorizontalScroll> m_Scroll;
  Ref<Camera> m_UICamera;
  float m_FrameMargin = 64;
  Ref<PhotogramFocus> m_Focus;
  Ref<PhotogramSelectFrame> m_SelectFrame;
  Subject<> m_OnHappening;
  Subject<Vector3> m_OnPhotographed;
  Subject<std::string> m_OnWritePhotograph;
  Subject<> m_OnPhotographFocus;
  Subject<WritePhotoTexture> m_OnWritePhotoTexture;
  std::optional<Subject<GameStateManager::GameStateType>> m_OnExitPhotogram{std::in_place};
  Subject<> m_PrePhotograph;
  Subject<> m_OnClickFooterArea;
  Subject<bool> m_OnActionDialog;
  Subject<TutorialStep> m_OnStepFirstTutorial;
  Subject<std::pair<float, float>> m_OnUpdateScroll;
  Subject<float> m_OnUpdatePinchValue;
  Subject<Vector2> m_OnUpdateGesture;
  Subject<float> m_OnZoomValueChanged;
  Subject<> m_OnPossibleAlbumTransition;
  Subject<std::tuple<std::string, int, std::string>> m_OnStoreAlbum;
  Subject<std::tuple<std::shared_ptr<Texture>, int, Color>> m_OnSharePhotograph;
  float m_PhotographingOrthoSize = 0;
  std::map<int, AddressableKeyEnum> m_FrameAtlasKey;
  AddressableKeyEnum m_PrevSelectFrameKey{};
  std::shared_ptr<const CityCommonSetting> m_CommonAsset;
  const CityCommonSetting::PhotographSetting* m_CommonSetting = nullptr;
  std::optional<float> m_BootScrollIndex;
  Ref<SpriteContainer> m_SpriteContainer;
  std::map<int, std::shared_ptr<SpriteAtlas>> m_FrameAtlas;
  std::map<int, bool> m_FrameLoading;
  Ref<Graphic> m_FooterCancelButton;
  Ref<Canvas> m_FooterCanvas;
  Ref<CanvasGroup> m_FooterGroup;
  Ref<Transform> m_FooterFrameTrans;
  float m_FooterFrameOutPosition = 0;
  bool m_HasFooterFrameOutPosition = false;
  Ref<Camera> m_DefaultUiCamera;
  int m_FooterDefaultOrderBase = 1;
  bool m_IsOpeningDialog = false;
  Color m_PhotoBgColor = Color::White();
};

}  // namespace jorvel
