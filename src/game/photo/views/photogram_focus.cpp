/*
 * Runs the viewfinder of the photo mode: the square frame with its mask, the zoom slider, the film
 * count, the shutter and the way to buy film. SetUp prepares it out of sight and then permits mode
 * changes; entering Focus or Sleep slides it in or out, and the two photographing modes end in the
 * same enabling step. Code that moves the frame has to call SyncMask, because the mask strips are
 * sized from the frame. Shutter, zoom and dialogs are reported through streams for others to act
 * on.
 */
#include "game/photo/views/photogram_focus.h"

#include <algorithm>

#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/slider.h"
#include "game/assets/res_manager.h"
#include "game/city/map/city_transform_data.h"
#include "game/city/map/settings/city_common_setting.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/text/text_extensions.h"
#include "game/photo/popups/film_purchase_popup.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {

REGISTER_COMPONENT(PhotogramFocus);

namespace {

const Color kFilmOut{0.5f, 0.5f, 0.5f, 1};

Data::User::Item& Items() { return *Data::UserData::Instance().mItem; }

// Waits for one late update and then empties the slot, which the shared pointer keeps alive until
// then.
Task<> ForgetAtLateUpdate(std::shared_ptr<std::optional<float>> reported) {
  co_await WaitForPhase(Phase::LateUpdate);
  reported->reset();
}

}  // namespace

void PhotogramFocus::Describe(ComponentFields<PhotogramFocus>& f) {
  f("m_Focus", &PhotogramFocus::m_Focus);
  f("m_FocusArea", &PhotogramFocus::m_FocusArea);
  f("m_FooterButtonsArea", &PhotogramFocus::m_FooterButtonsArea);
  f("m_ShutterButton", &PhotogramFocus::m_ShutterButton);
  f("m_ShutterButtonText", &PhotogramFocus::m_ShutterButtonText).Optional();
  f("m_PhotographingCamera", &PhotogramFocus::m_PhotographingCamera).Optional();
  f("m_Mask", &PhotogramFocus::m_Mask);
  f("m_MaskOffset", &PhotogramFocus::m_MaskOffset);
  f("m_MaxFocusSize", &PhotogramFocus::m_MaxFocusSize);
  f("m_PossessFilmText", &PhotogramFocus::m_PossessFilmText).Optional();
  f("m_PossessFilmRoot", &PhotogramFocus::m_PossessFilmRoot).Optional();
  f("m_HappeningProbability", &PhotogramFocus::m_HappeningProbability);
  f("m_ZoomTransform", &PhotogramFocus::m_ZoomTransform).Optional();
  f("m_ZoomSlider", &PhotogramFocus::m_ZoomSlider).Optional();
  f("m_ZoomSliderGroup", &PhotogramFocus::m_ZoomSliderGroup).Optional();
  f("m_Canvas", &PhotogramFocus::m_Canvas).Optional();
  f("m_FocusGuideGroup", &PhotogramFocus::m_FocusGuideGroup);
  f("m_AlbumButton", &PhotogramFocus::m_AlbumButton).Optional();
  f("m_PurchaseFilmButton", &PhotogramFocus::m_PurchaseFilmButton).Optional();
  f("m_FooterCanvas", &PhotogramFocus::m_FooterCanvas).Optional();
  f("m_FooterCanvasDefaultOrder", &PhotogramFocus::m_FooterCanvasDefaultOrder);
}

// ---- Set-up

void PhotogramFocus::Awake() {
  PhotogramObject::Awake();
  // SetUp goes on over later frames, so other methods may run before the settings are there; that
  // is why they test m_CommonSetting.
  StartTask(SetUp());
  Data::UserData::Instance().mPlayer->mHapRate = m_HappeningProbability;
  RxDisposable() += OnStateExit().Subscribe(this, [this](StateMode left) {
    if (left == StateMode::Focus) OnFocus_Exit();
  });
  if (m_AlbumButton) m_AlbumButton->onClick.Add(this, [this] { m_OnPossibleAlbumTransion.OnNext(); });
  if (m_PurchaseFilmButton) {
    m_PurchaseFilmButton->onClick.Add(this, [this] {
      if (CanExec) OpenFilmPurchase();
    });
  }
}

void PhotogramFocus::OnDestroy() {
  m_PrePhotograph.OnCompleted();
  m_OnCreatePhotoTexture.OnCompleted();
  m_OnOpeningDialog.OnCompleted();
  m_OnClosedDialog.OnCompleted();
  m_LimitFilmColorList.clear();
  m_ButtonsTextColor.clear();
  m_Scaler = nullptr;
  m_Raycaster = nullptr;
  m_PhotographedTexture.reset();
  m_FocusDisposable.Dispose();
  PhotogramObject::OnDestroy();
}

Task<> PhotogramFocus::SetUp() {
  co_await NextFrame(Phase::PreUpdate);
  std::shared_ptr<CityCommonSetting> common =
      co_await ResManager::Instance().Load<CityCommonSetting>(AddressableKeyEnum::City_CommonSetting);
  // A load that yields null is replaced by default settings, since the steps below use them
  // without a test.
  m_CommonSetting = common ? std::move(common) : std::make_shared<CityCommonSetting>();
  // The footer has to be lowered once, but its distance may arrive before or after the settings.
  // Here it came first; otherwise SetFrameInOutMoveValue does the lowering. For a distance of 200,
  // a footer at y 0 waits at -200.
  if (m_InitFrameInOutMoveValue && m_FooterButtonsArea) {
    m_FooterButtonsArea->SetAnchoredPosition(m_FooterButtonsArea->anchoredPosition() -
                                             Vector2(0, m_FrameInOutMoveValue));
  }
  m_Scaler = GetComponent<CanvasScaler>();
  m_Raycaster = GetComponent<GraphicRaycaster>();
  if (m_Canvas) m_Canvas->SetEnabled(false);
  if (m_Raycaster) m_Raycaster->SetEnabled(false);
  // The reference has the screen's own proportions, so half of it is half the visible canvas, as
  // SyncMask needs. The casts keep the fraction: 1000 by 2000 pixels gives 0.5, not 0.
  const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  const Vector2 reference{aspect * kReferenceHeight, kReferenceHeight};
  if (m_Scaler) {
    m_Scaler->SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    m_Scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
    m_Scaler->SetReferenceResolution(reference);
  }
  m_HalfScreenSize = reference * 0.5f;
  LinkZoomSlider();
  if (m_ZoomSliderGroup) m_ZoomSliderGroup->SetAlpha(0);
  if (m_AlbumButton) {
    if (const Ref<Graphic> graphic = m_AlbumButton->targetGraphic()) graphic->SetAlpha(0);
  }
  if (m_PhotographingCamera) m_PhotographingCamera->SetEnabled(false);
  // Tint multiplies the colours recorded here, so they have to be the untinted ones.
  RecordColours();
  for (const Ref<CanvasGroup>& guide : m_FocusGuideGroup) {
    if (!guide) continue;
    guide->SetAlpha(0);
    guide->SetBlocksRaycasts(false);
  }
  // Put outside at once, without a slide. The mask is fitted afterwards because it reads where the
  // frame now stands.
  m_CommonSetting->Photograph().FrameOutFocusImmediate(m_Focus);
  SyncMask();
  // Last, so that a mode change it allows finds the canvas, colours and frame ready.
  SetCanChangeMode(true);
}

// At most one value a frame reaches the controller; the slider's later changes in that frame are dropped. The next
// late update, in this frame or the next, lets the next one through.
void PhotogramFocus::LinkZoomSlider() {
  if (!m_ZoomSlider) return;
  auto reported = std::make_shared<std::optional<float>>();
  m_ZoomSlider->onValueChanged.Add(this, [this, reported](float value) {
    // The flag is down while SetZoomValue moves the slider, so a value set by code is not reported
    // as the player's. Of 0.2, 0.3 and 0.4 within one frame, only 0.2 goes out.
    if (!m_CanZoomChangeValueNotification || reported->has_value()) return;
    // Down during the call as well: a listener that answers with SetZoomValue is ignored and
    // cannot start a loop.
    m_CanZoomChangeValueNotification = false;
    m_OnChangeZoomValue.OnNext(value);
    m_CanZoomChangeValueNotification = true;
    *reported = value;
    StartTask(ForgetAtLateUpdate(reported));
  });
}

void PhotogramFocus::RecordColours() {
  if (m_ShutterButtonText) {
    m_ButtonsTextColor[m_ShutterButtonText] = {m_ShutterButtonText->faceColor(), m_ShutterButtonText->outlineColor()};
  }
  if (!m_PossessFilmRoot) return;
  // The purchase button and the graphics of its direct children are left out, so they keep their
  // colours when the rest turns grey.
  std::vector<Ref<Graphic>> skipped;
  if (m_PurchaseFilmButton) {
    skipped.push_back(m_PurchaseFilmButton->GetComponent<Graphic>());
    for (Transform* child : m_PurchaseFilmButton->transform().children()) {
      for (const Ref<Graphic>& graphic : child->sceneObject().GetComponents<Graphic>()) skipped.push_back(graphic);
    }
  }
  for (const Ref<Graphic>& graphic : m_PossessFilmRoot->GetComponentsInChildren<Graphic>()) {
    if (std::ranges::count(skipped, graphic) > 0) continue;
    if (const Ref<Text> text = graphic.As<Text>()) {
      // The shutter's text may lie under this root too; an entry already recorded is left as it
      // is.
      m_ButtonsTextColor.try_emplace(text, text->faceColor(), text->outlineColor());
    } else if (std::ranges::none_of(m_LimitFilmColorList, [&](const auto& entry) { return entry.first == graphic; })) {
      m_LimitFilmColorList.emplace_back(graphic, graphic->color());
    }
  }
}

// ---- Layout

void PhotogramFocus::SetupCanvasCamera(Ref<Camera> ui_cam, Ref<Camera> photograph_cam) {
  m_UiCamera = ui_cam;
  m_PhotographPositionCamera = photograph_cam;
  // The cameras are kept even when there is no canvas to set up.
  if (!m_Canvas) return;
  m_Canvas->SetRenderMode(RenderMode::Camera);
  m_Canvas->SetWorldCamera(ui_cam);
  m_Canvas->SetSortingOrder(kCanvasOrder);
}

void PhotogramFocus::SetFrameInOutMoveValue(float value) {
  m_FrameInOutMoveValue = value;
  // Lowers the footer only if the settings are there and no earlier value was; SetUp covers the
  // other order. A later value changes the distance of the slides but does not lower the footer a
  // second time.
  if (m_CommonSetting && !m_InitFrameInOutMoveValue && m_FooterButtonsArea) {
    m_FooterButtonsArea->SetAnchoredPosition(m_FooterButtonsArea->anchoredPosition() - Vector2(0, value));
  }
  m_InitFrameInOutMoveValue = true;
}

void PhotogramFocus::SetFocusAreaRect(Rect rect, float margin) {
  // The area spans its parent's width and is placed from the middle of its height, so rect.y is
  // the offset of its centre and rect.x is not used.
  if (m_FocusArea) {
    m_FocusArea->SetAnchorMin({0, 0.5f});
    m_FocusArea->SetAnchorMax({1, 0.5f});
    m_FocusArea->SetPivot({0.5f, 0.5f});
    m_FocusArea->SetAnchoredPosition({0, rect.y});
    m_FocusArea->SetSizeDelta({0, rect.height});
  }
  // Read after the anchors are set, since they determine the width.
  const float areaWidth = m_FocusArea ? m_FocusArea->rect().width : rect.width;
  // The largest square that leaves the margin, capped by the maximum: for width 1080, height 1200
  // and margin 80 it is 1080 - 80 = 1000, and a maximum of 900 brings it down to 900.
  const float side = std::min(std::min(areaWidth, rect.height) - margin, m_MaxFocusSize);
  m_FocusSize = {side, side};
  if (m_Focus) {
    m_Focus->SetSizeDelta(m_FocusSize);
    m_Focus->SetAnchoredPosition({m_Focus->anchoredPosition().x, rect.y});
  }
  SyncMask();
  // The middle of the band below the frame.
  const float below = rect.y - rect.height * 0.5f + (rect.height - side) * 0.25f;
  // With y 0, height 1200 and side 1000, the band runs from -600 to -500 and both parts go to
  // -550. Their x is kept.
  for (const Ref<Transform>& placed : {m_ZoomTransform, m_AlbumButton ? Ref(&m_AlbumButton->transform()) : nullptr}) {
    if (placed) placed->SetAnchoredPosition({placed->anchoredPosition().x, below});
  }
}

// Works out the strips afresh from the frame's current place and size and keeps nothing between
// calls, so the slides can call it on each update.
void PhotogramFocus::SyncMask() {
  if (m_Mask.empty() || !m_Focus) return;
  const Vector2 at = m_Focus->anchoredPosition();
  const Vector2 size = m_Focus->sizeDelta();
  const Vector2 half = m_HalfScreenSize;
  const float o = m_MaskOffset;
  // A size delta is added to the span of the anchors, hence the minus: for a canvas 2000 high, a
  // frame of 600 and an offset of 10 it is -(2000 - 600) - 20 = -1420.
  const float sideHeight = -(2 * half.y - size.y) - 2 * o;
  // Top and bottom change only in height, while the side strips also follow the frame's y. With
  // the numbers above and the frame at y 100, its edges are at 400 and -200, so the top strip is
  // 10 + 1000 - 400 = 610 high and the bottom one 10 + 1000 - 200 = 810.
  for (const auto& [side, strip] : m_Mask) {
    if (!strip) continue;
    switch (side) {
      case PivotCross::Top: strip->SetSizeDelta({strip->sizeDelta().x, o + half.y - (at.y + size.y / 2)}); break;
      case PivotCross::Bottom: strip->SetSizeDelta({strip->sizeDelta().x, o + half.y + (at.y - size.y / 2)}); break;
      case PivotCross::Left:
        strip->SetSizeDelta({o + half.x + (at.x - size.x / 2), sideHeight});
        strip->SetAnchoredPosition({strip->anchoredPosition().x, at.y});
        break;
      case PivotCross::Right:
        strip->SetSizeDelta({o + half.x - (at.x + size.x / 2), sideHeight});
        strip->SetAnchoredPosition({strip->anchoredPosition().x, at.y});
        break;
    }
  }
}

void PhotogramFocus::SetZoomValue(float zoom01) {
  // Ignored while a slider change is being reported. The flag is lowered around SetValue so that
  // the change it causes stays unreported. Values outside 0 to 1 are clamped, so 1.3 becomes 1.
  if (!m_ZoomSlider || !m_CanZoomChangeValueNotification) return;
  m_CanZoomChangeValueNotification = false;
  m_ZoomSlider->SetValue(std::clamp(zoom01, 0.0f, 1.0f));
  m_CanZoomChangeValueNotification = true;
}

void PhotogramFocus::SetOnPopupDialog(bool is_open) {
  // Without a dialog the footer is raised by the front offset; while one is open it drops back to
  // its default order.
  if (m_FooterCanvas) m_FooterCanvas->SetSortingOrder(m_FooterCanvasDefaultOrder + (is_open ? 0 : kFrontOrderOffset));
}

void PhotogramFocus::ReplacePhotographedTexture(std::shared_ptr<Texture> texture) {
  m_PhotographedTexture = std::move(texture);
}

float PhotogramFocus::CanvasDistance() const { return m_Canvas ? m_Canvas->planeDistance() : 0; }

Vector3 PhotogramFocus::PhotoCameraWorldPos() const {
  return m_PhotographingCamera ? m_PhotographingCamera->transform().position() : Vector3(0);
}

// Collects the placement of this view and, if it has a rect transform, of the photographing
// camera, keyed by hierarchy name.
OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>> PhotogramFocus::GetTransformData(
    const std::string& root) const {
  OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>> data;
  // The root is cut out of the name. A name that is nothing but the root comes out empty, and its
  // entry is then left out.
  const auto key = [&root](const Transform& transform) {
    return root.empty() ? GetHierarchyName(&transform.sceneObject())
                        : ReplaceAll(GetHierarchyName(&transform.sceneObject()), root, "");
  };
  // Generic, because the view and the camera use different record types that share these fields.
  const auto fill = [](auto& pose, const Transform& transform) {
    pose.LocalPosition = transform.localPosition();
    pose.LocalEularAngles = transform.localEulerAngles();
    pose.LocalScale = transform.localScale();
    pose.Pivot = transform.pivot();
    pose.AnchorMin = transform.anchorMin();
    pose.AnchorMax = transform.anchorMax();
    pose.AnchoredPosition = transform.anchoredPosition();
    pose.SizeDelta = transform.sizeDelta();
  };
  auto view = std::make_shared<CityTransformData::RectTransformData>();
  fill(*view, transform());
  if (const std::string name = key(transform()); !IsNullOrWhitespace(name)) data.insert_or_assign(name, view);
  if (m_PhotographingCamera && m_PhotographingCamera->transform().isRect()) {
    const Transform& camera = m_PhotographingCamera->transform();
    auto pose = std::make_shared<CityTransformData::CameraRectTransformData>();
    fill(*pose, camera);
    pose->OrthoGraphicSize = m_PhotographingCamera->orthographicSize();
    pose->NearClipPlane = m_PhotographingCamera->nearClip();
    pose->FarClipPlane = m_PhotographingCamera->farClip();
    if (const std::string name = key(camera); !IsNullOrWhitespace(name)) data.insert_or_assign(name, pose);
  }
  return data;
}

// ---- Film and shutter

void PhotogramFocus::Tint(bool filmLeft, bool anyFilm) {
  // Starts from the recorded colours, not the present ones, so repeated calls do not darken
  // further: a channel of 0.8 becomes 0.4 without film and 0.8 again with it. Alpha is unchanged,
  // as the grey's is 1.
  const Color limit = filmLeft ? Color::White() : kFilmOut;
  for (const auto& [graphic, colour] : m_LimitFilmColorList) {
    if (graphic) graphic->SetColor(colour * limit);
  }
  for (const auto& [text, colours] : m_ButtonsTextColor) {
    if (!text) continue;
    text->SetFaceColor(colours.first * limit);
    text->SetOutlineColor(colours.second * limit);
  }
  if (m_ShutterButton) {
    if (const Ref<Graphic> graphic = m_ShutterButton->targetGraphic()) {
      // The shutter's graphic follows the second flag and gets plain white or grey, not a multiple
      // of a recorded colour.
      graphic->SetColor(anyFilm ? Color::White() : kFilmOut);
    }
  }
}

void PhotogramFocus::RefreshFilm() {
  if (!m_PossessFilmText) return;
  const int film = Items().FilmCount();
  // The plus is added only above the maximum, so a count equal to it is shown bare; a negative
  // count would show as 0.
  std::string shown = Format(LocalizeManager::GetWording("CITY_PHOTO_FILM_NUM"), std::clamp(film, 0, kMaxFilmShown));
  if (film > kMaxFilmShown) shown += "+";
  m_PossessFilmText->SetText(shown);
}

// A click is a release over the shutter of a finger that went down on it, also after it left and came back.
void PhotogramFocus::RegisterShutterButton() {
  if (!m_ShutterButton) return;
  m_FocusDisposable += m_ShutterButton->onClick.Add(this, [this] { m_PrePhotograph.OnNext(); });
}

// The dialog ends however the popup went, whether or not it could be shown.
void PhotogramFocus::OpenFilmPurchase() {
  // Sent before the popup is asked for and paired with m_OnClosedDialog in the result callback, so
  // a listener can hold things back in between.
  m_OnOpeningDialog.OnNext();
  PopupManager::Instance().ShowThen<FilmPurchasePopup>(
      AddressableKeyEnum::FilmPurchasePopup, PopupManager::CloseType::Back,
      [](FilmPurchasePopup& popup) { popup.InitPopup(); }, Bind(this, [this](PopupResult) {
        // The film count decides, not the popup's result. With film in hand the colours return and
        // the purchase button goes; without it the view stays as it was.
        if (Items().FilmCount() > 0) {
          Tint(true, true);
          RegisterShutterButton();
          SafeSetActive(m_PurchaseFilmButton, false);
        }
        m_OnClosedDialog.OnNext();
      }));
}

// ---- Modes

void PhotogramFocus::ShowFooterButtons(bool shown) {
  // The purchase button is not switched here, since its display depends on the film count.
  if (m_ShutterButton) SafeSetActive(&m_ShutterButton->sceneObject(), shown);
  SafeSetActive(m_PossessFilmRoot, shown);
  if (m_AlbumButton) SafeSetActive(&m_AlbumButton->sceneObject(), shown);
}

std::vector<Ref<CanvasGroup>> PhotogramFocus::GuidesAndZoom() const {
  // A copy, so adding the zoom group does not lengthen the member's own list.
  std::vector<Ref<CanvasGroup>> groups = m_FocusGuideGroup;
  if (m_ZoomSliderGroup) groups.push_back(m_ZoomSliderGroup);
  return groups;
}

// The common last step of entering a mode: switches the view on or off, permits mode changes,
// marks the state stable and lets a frame pass before the caller goes on.
Task<> PhotogramFocus::SetStateEnterEnableAsync(bool flag) {
  if (m_Canvas) m_Canvas->SetEnabled(flag);
  if (m_Raycaster) m_Raycaster->SetEnabled(flag);
  ShowFooterButtons(flag);
  SetCanChangeMode(true);
  SetStability();
  co_await NextFrame();
}

Task<> PhotogramFocus::OnFocus_Enter() {
  const int film = Items().FilmCount();
  const int total = Items().TotalFilmCount();
  RefreshFilm();
  // Keeps the number current when the count changes, for instance by a purchase. It does not redo
  // the tint or the buttons.
  m_FocusDisposable += EveryValueChanged([] { return Items().FilmCount(); }).Subscribe(this, [this] { RefreshFilm(); });
  Tint(film >= 1, total >= 1);
  if (total > 0) RegisterShutterButton();
  SafeSetActive(m_PurchaseFilmButton, film < 1);

  // True means there is nothing to wait for, so the wait below passes at once when no slide
  // starts. The sequence's callback and this coroutine share the flag.
  auto frameOuted = std::make_shared<bool>(true);
  if (m_Canvas) m_Canvas->SetEnabled(true);
  if (m_Raycaster) m_Raycaster->SetEnabled(true);
  ShowFooterButtons(true);
  const Ref<Graphic> shutter = m_ShutterButton ? m_ShutterButton->targetGraphic() : nullptr;
  // The shutter takes no touches until the end of this method, or a picture could be taken while
  // the frame is still sliding.
  if (shutter) shutter->SetRaycastTarget(false);
  const Ref<Graphic> album = m_AlbumButton ? m_AlbumButton->targetGraphic() : nullptr;
  // The slide is for coming from Sleep or from no mode at all; after a photograph the frame is
  // left where it stands.
  const bool fromSleep = PrevMode() == StateMode::Sleep || PrevMode() == StateMode{};
  if (m_CommonSetting && m_InitFrameInOutMoveValue && fromSleep) {
    const CityCommonSetting::PhotographSetting& setting = m_CommonSetting->Photograph();
    // A slide still under way would move the same parts, so it is ended first.
    m_InOutSequence.Kill();
    *frameOuted = false;
    std::vector<Ref<Graphic>> albumGraphics;
    if (album) albumGraphics.push_back(album);
    const Sequence sequence(this);
    // Footer and frame slide in together, then the guides, zoom and album button fade in. The flag
    // is set between the two, so the mode is usable without waiting for the fade.
    sequence.Append(setting.FrameInFooter(m_FooterButtonsArea, m_FrameInOutMoveValue))
        .Join(setting.FrameInFocus(m_Focus, m_FocusSize).OnUpdate(Bind(this, [this] { SyncMask(); })))
        .AppendCallback([frameOuted] { *frameOuted = true; })
        .Append(setting.FadeInFocusGroup(m_FocusGuideGroup))
        .Join(setting.FadeInFocusGroup(m_ZoomSliderGroup ? std::vector{m_ZoomSliderGroup}
                                                         : std::vector<Ref<CanvasGroup>>{}))
        .Join(setting.FadeInFocusGraphic(albumGraphics));
    m_InOutSequence = sequence;
  }
  co_await WaitUntil([frameOuted] { return *frameOuted; });
  if (m_ZoomSliderGroup) m_ZoomSliderGroup->SetBlocksRaycasts(true);
  if (album) album->SetRaycastTarget(true);
  co_await SetStateEnterEnableAsync(true);
  if (shutter) shutter->SetRaycastTarget(true);
}

Task<> PhotogramFocus::OnSleep_Enter() {
  auto frameOuted = std::make_shared<bool>(true);
  const Ref<Graphic> album = m_AlbumButton ? m_AlbumButton->targetGraphic() : nullptr;
  // A stable change from Focus slides the view out. An unstable state puts the frame outside at
  // once. In the remaining cases nothing is moved and only the switching off below takes place.
  if (IsStability() && m_CommonSetting && m_InitFrameInOutMoveValue && PrevMode() == StateMode::Focus) {
    const CityCommonSetting::PhotographSetting& setting = m_CommonSetting->Photograph();
    m_InOutSequence.Kill();
    if (m_ZoomSliderGroup) m_ZoomSliderGroup->SetBlocksRaycasts(false);
    if (album) album->SetRaycastTarget(false);
    *frameOuted = false;
    std::vector<Ref<Graphic>> albumGraphics;
    if (album) albumGraphics.push_back(album);
    const Sequence sequence(this);
    // Everything leaves at the same time and the flag is set at the very end, since switching the
    // canvas off sooner would cut the slide short. The footer's distance is the negative of the
    // one used on the way in.
    sequence.Append(setting.FadeOutFocusGroup(GuidesAndZoom()))
        .Join(setting.FadeOutFocusGraphic(albumGraphics))
        .Join(setting.FrameOutFocus(m_Focus).OnUpdate(Bind(this, [this] { SyncMask(); })))
        .Join(setting.FrameOutFooter(m_FooterButtonsArea, -m_FrameInOutMoveValue))
        .AppendCallback([frameOuted] { *frameOuted = true; });
    m_InOutSequence = sequence;
  } else if (!IsStability() && m_CommonSetting) {
    m_CommonSetting->Photograph().FrameOutFocusImmediate(m_Focus);
    SyncMask();
  }
  co_await WaitUntil([frameOuted] { return *frameOuted; });
  co_await SetStateEnterEnableAsync(false);
}

Task<> PhotogramFocus::OnPhotographing_Enter() {
  co_await PhotographingAsync();
  // The viewfinder is switched on again, so the player can go on photographing.
  co_await SetStateEnterEnableAsync(true);
}

Task<> PhotogramFocus::OnDirectPhotographing_Enter() {
  co_await PhotographingAsync();
  co_await SetStateEnterEnableAsync(false);
  // Sent only after the view is off and a frame has passed; unlike the mode above, this one leaves
  // the viewfinder hidden.
  m_OnWritePhotograph.OnNext(m_PhotographedTexture);
}

}  // namespace jorvel
