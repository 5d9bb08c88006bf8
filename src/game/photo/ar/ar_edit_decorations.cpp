// The palette tabs and entries of the AR edit screen, and the decorations that they place.
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/events/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "engine/ui/widgets/scrollbar.h"
#include "engine/ui/widgets/toggle.h"
#include "game/core/util/util.h"
#include "game/photo/ar/ar_edit_screen.h"

namespace jorvel {

namespace {

constexpr Color kMissingPicture{0.85f, 0.75f, 0.6f, 0.4f};

// Transparency alone would leave an invisible group that still catches taps, so both are switched
// together.
void ShowGroup(CanvasGroup& group, bool shown) {
  group.SetAlpha(shown ? 1 : 0);
  group.SetBlocksRaycasts(shown);
}

void ScrollToTop(const Ref<ScrollRect>& list) {
  if (list && list->verticalScrollbar()) list->verticalScrollbar()->SetValue(1);
}

}  // namespace

// ---- A tab

void AREditScreen::DecorateContents::Initialize(DecorateMode mode) {
  // A second call returns here, so the listener is added only once and the mode of the first call
  // stays.
  if (std::exchange(m_IsInit, true)) return;
  m_Mode = mode;
  if (m_Selector) {
    m_Selector->onValueChanged.Add(&*m_Selector, [this](bool on) {
      // The toggle also reports being switched off; only the tab that comes on is passed on.
      if (on) m_OnSelect.Emit(m_Mode);
    });
  }
}

void AREditScreen::DecorateContents::Activate(bool /*flag*/) { ScrollToTop(m_ScrollRect); }

void AREditScreen::DecorateContents::Select(bool enable) {
  // Set without notifying, because this is itself reached from m_OnSelect by way of the screen's
  // SelectTab.
  if (m_Selector) m_Selector->SetIsOnWithoutNotify(enable);
  if (m_ScrollGroup) ShowGroup(*m_ScrollGroup, enable);
  if (enable) ScrollToTop(m_ScrollRect);
}

// The entry itself goes under m_ContentsArea, while the decorations it makes go under
// m_DecorateArea.
std::unique_ptr<AREditScreen::DecorateBase> AREditScreen::DecorateContents::GenerateDecorateItem(
    std::shared_ptr<Sprite> origin, DecorateMode mode) const {
  return std::make_unique<DecorateBase>(std::move(origin), mode, m_ContentsArea, m_DecorateArea);
}

// ---- A palette entry

AREditScreen::DecorateBase::DecorateBase(std::shared_ptr<Sprite> sprite, DecorateMode mode, Ref<Transform> contents,
                                         Ref<Transform> area)
    : m_DecorateParent(std::move(area)), DecorateType(mode) {
  const Ref<SceneObject> object = Util::CreateGameObject("Decorate", contents);
  m_Image = object->AddComponent<Image>();
  // An entry whose picture is missing still takes its place, faintly.
  if (!sprite) m_Image->SetColor(kMissingPicture);
  // Moves the sprite away, so the test for a missing picture has to come before this line.
  m_Image->SetSprite(std::move(sprite));
  m_Image->SetPreserveAspect(true);
  // The handler holds a plain pointer to this entry, so the entry must stay at one address while
  // its object can be clicked. The screen therefore keeps entries by unique_ptr.
  EventTrigger::Of(*object).On(PointerEventType::Click).Subscribe(object, [this](const PointerEventData&) {
    if (!IsManualBusy) m_OnClick.Emit(*this);
  });
}

std::unique_ptr<AREditScreen::DecorateItem> AREditScreen::DecorateBase::Instantiate(int id, EditMode default_mode,
                                                                                    DecorateMode decorate) const {
  // The conditional makes a temporary pointer, which the const reference keeps alive to the end of
  // the function.
  const std::shared_ptr<Sprite>& sprite = m_Image ? m_Image->sprite() : nullptr;
  switch (decorate) {
    case DecorateMode::Stamp: return std::make_unique<DecorateStamp>(id, sprite, m_DecorateParent, default_mode);
    case DecorateMode::Frame: return std::make_unique<DecorateFrame>(id, sprite, m_DecorateParent);
  }
  // A kind without a case gives null, which Place checks for.
  return nullptr;
}

// ---- A decoration

AREditScreen::DecorateItem::DecorateItem(int id, std::shared_ptr<Sprite> sprite, Ref<Transform> parent) : mId(id) {
  const Ref<SceneObject> object = Util::CreateGameObject("Decorate", parent);
  m_Image = object->AddComponent<Image>();
  m_CanvasGroup = object->AddComponent<CanvasGroup>();
  m_CacheTransform = &object->transform();
  ShowGroup(*m_CanvasGroup, true);
  m_CacheTransform->SetAnchoredPosition({0, 0});
  m_Image->SetSprite(std::move(sprite));
  // The size comes from the sprite, so the sprite is set first; the posture is recorded last, once
  // the placement is done.
  m_Image->SetNativeSize();
  m_Now = {.Enable = true, .Posture = Types::Posture::FromLocalRectTransform(*m_CacheTransform)};
}

void AREditScreen::DecorateItem::SetShown(bool shown) {
  if (m_CanvasGroup) ShowGroup(*m_CanvasGroup, shown);
  m_Now.Enable = shown;
}

// ---- A stamp

AREditScreen::DecorateStamp::DecorateStamp(int id, std::shared_ptr<Sprite> sprite, Ref<Transform> parent, EditMode mode)
    : DecorateItem(id, std::move(sprite), std::move(parent)) {
  ChangeMode(mode);
  SceneObject& object = m_CacheTransform->sceneObject();
  EventTrigger& trigger = EventTrigger::Of(object);
  const Ref<SceneObject> owner = &object;
  trigger.On(PointerEventType::Down).Subscribe(owner, [this](const PointerEventData& event) { OnDown(event); });
  trigger.On(PointerEventType::Drag).Subscribe(owner, [this](const PointerEventData& event) { OnDrag(event); });
  trigger.On(PointerEventType::Up).Subscribe(owner, [this](const PointerEventData& event) { OnUp(event); });
  trigger.On(PointerEventType::Exit).Subscribe(owner, [this](const PointerEventData&) { OnExit(); });
}

void AREditScreen::DecorateStamp::OnDown(const PointerEventData& event) {
  // Ignores a second finger on this stamp, and any press while another decoration is held.
  if (m_HasControl || IsManualBusy) return;
  m_HasControl = true;
  // The mode is fixed for the whole press, so a change of mode in between cannot turn a drag into
  // a delete.
  mPressMode = mMode;
  mPressPosition = event.position;
  mBefore = Types::Posture::FromLocalRectTransform(*m_CacheTransform);
  m_DragStartPosition = m_CacheTransform->anchoredPosition();
  m_OnBeginPress.Emit(ID());
}

// The stamp keeps under the finger, however large the window.
void AREditScreen::DecorateStamp::OnDrag(const PointerEventData& event) {
  // Also false when no press was accepted, since an empty optional equals no mode.
  if (mPressMode != EditMode::Decorate) return;
  // Measured from the start of the press, not added up per event, so no error builds up.
  m_CacheTransform->SetAnchoredPosition(m_DragStartPosition + (event.position - mPressPosition) * ScreenToUnits());
}

// At a scale factor of 2, a finger that moves 100 pixels moves the stamp 50 units. Without a
// canvas, or with a scale that is not positive, pixels count as units.
float AREditScreen::DecorateStamp::ScreenToUnits() const {
  const Ref<Canvas> canvas = m_CacheTransform->GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1;
  return scale > 0 ? 1 / scale : 1;
}

void AREditScreen::DecorateStamp::OnUp(const PointerEventData& event) {
  // OnExit may already have ended the press.
  if (!mPressMode) return;
  if (*mPressMode == EditMode::Decorate) {
    // A tap, or a drag that ends where it began, leaves no step to undo.
    const bool moved = m_CacheTransform->anchoredPosition() != m_DragStartPosition;
    if (moved) {
      m_History.push({.Enable = true, .Posture = mBefore});
      m_Now.Posture = Types::Posture::FromLocalRectTransform(*m_CacheTransform);
    }
    return EndPress(moved);
  }
  // A delete counts only where the finger lifts over the stamp.
  const bool over = event.hitObject && event.hitObject->transform().IsChildOf(*m_CacheTransform);
  if (!over) return EndPress(false);
  // The step holds the state before the delete, with Enable true, so undoing it shows the stamp
  // again.
  m_History.push({.Enable = true, .Posture = mBefore});
  SetShown(false);
  EndPress(true);
}

void AREditScreen::DecorateStamp::OnExit() {
  // Leaving the stamp cancels a delete at once, but a drag goes on until the finger lifts.
  if (mPressMode == EditMode::Delete) EndPress(false);
}

// The press is cleared before the event, so listeners find the stamp ready for the next one.
void AREditScreen::DecorateStamp::EndPress(bool changed) {
  mPressMode.reset();
  m_HasControl = false;
  m_OnEndPress.Emit(ID(), changed);
}

// Placing a stamp leaves m_History empty and each change adds one step. After one placement and
// two moves, two undos restore positions, the third hides the stamp, and a fourth returns false.
bool AREditScreen::DecorateStamp::Undo(bool /*is_terminate*/, DecorateMode /*next*/) {
  if (m_History.empty()) {
    if (!IsShown()) return false;
    SetShown(false);
    return true;
  }
  if (!IsShown()) SetShown(true);
  m_Now = m_History.top();
  m_History.pop();
  // Dragging changes the position alone, so nothing else is restored.
  m_CacheTransform->SetAnchoredPosition({m_Now.Posture.Position.x, m_Now.Posture.Position.y});
  return true;
}

// ---- A frame

AREditScreen::DecorateFrame::DecorateFrame(int id, std::shared_ptr<Sprite> sprite, Ref<Transform> parent)
    : DecorateItem(id, std::move(sprite), std::move(parent)) {
  // Stretches the frame over its whole parent. The posture that the base constructor recorded is
  // older than this, but a frame's Undo does not use it.
  m_CacheTransform->SetAnchors({0, 0}, {1, 1});
  m_CacheTransform->SetAnchoredPosition({0, 0});
  m_CacheTransform->SetSizeDelta({0, 0});
  // The frame covers the whole area, so it must let taps through to the stamps.
  m_Image->SetRaycastTarget(false);
  m_CanvasGroup->SetBlocksRaycasts(false);
  // The base constructor made it visible; the fade has to begin from nothing.
  m_CanvasGroup->SetAlpha(0);
  AnimationImageAlpha(true);
}

void AREditScreen::DecorateFrame::AnimationImageAlpha(bool is_show) {
  // Ends a fade that is still running, so that an early undo does not leave two of them setting
  // the same alpha.
  m_AnimationImageCTS.Kill();
  m_AnimationImageCTS = m_CanvasGroup->TweenFade(is_show ? 1 : 0, kFrameFadeSeconds).Ease(Ease::OutQuart);
}

bool AREditScreen::DecorateFrame::Undo(bool /*is_terminate*/, DecorateMode /*next*/) {
  if (!IsShown()) return false;
  AnimationImageAlpha(false);
  // Set directly, because SetShown would drop the alpha to 0 at once and spoil the fade.
  m_Now.Enable = false;
  return true;
}

}  // namespace jorvel
