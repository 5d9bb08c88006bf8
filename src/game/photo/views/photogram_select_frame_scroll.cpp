/*
 * Feeds a map of frame icons to a scrolling row and turns the cell at which the row rests into a
 * published frame id. StartScrollSystem hands the icons to the cell controller, which rebuilds its
 * list and gives the position controller the count. Positions then flow back to the cells, for
 * layout, and to OnPosition, which switches the arrows at the ends and requests a selection once
 * the row is still. Taps on cells and arrows only start a scroll; the selection follows from the
 * position updates. Awake keeps both controllers disabled until StartScrollSystem runs.
 */
#include "game/photo/views/photogram_select_frame_scroll.h"

#include <cmath>

#include "engine/prefab/fields.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/ui/scroll/scroll_position_controller.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"

namespace jorvel {

REGISTER_COMPONENT(PhotogramSelectFrameScrollItem);
REGISTER_COMPONENT(PhotogramSelectFrameCellController);
REGISTER_COMPONENT(PhotogramSelectFrameScroll);

namespace {

using Direction2 = Define::Jorvel::Direction2;
constexpr float kReferenceHeight = 1383;

void PlayEffect(AddressableKeyEnum key, Define::Jorvel::Port port) {
  SoundManager::Instance().Play(key, {.port = port});
}

}  // namespace

// ---- A cell

void PhotogramSelectFrameScrollItem::Describe(ComponentFields<PhotogramSelectFrameScrollItem>& f) {
  f("m_FrameImage", &PhotogramSelectFrameScrollItem::m_FrameImage);
  f("m_SelectFrame", &PhotogramSelectFrameScrollItem::m_SelectFrame);
}

void PhotogramSelectFrameScrollItem::Awake() {
  ScrollCanvasCell::Awake();
  // The mark starts hidden, whatever state the prefab was saved in.
  Deselect();
}

void PhotogramSelectFrameScrollItem::UpdateContent(const SelectFrameCellItem& data) {
  // A recycled cell that gets the same frame again keeps its sprite. m_FrameID starts at kNoData
  // (-2), so the first real entry passes this test; -2 must therefore stay unused as a frame id.
  if (data.FrameID == m_FrameID) return;
  m_FrameID = data.FrameID;
  m_FrameImage->SetSprite(data.FrameImage);
}

void PhotogramSelectFrameScrollItem::UpdatePosition(float position, float ratio) {
  Vector3 local = transform().localPosition();
  // Maps 0..1 to -ratio..ratio with 0.5 in the middle: with a ratio of 300, position 0.25 gives
  // -150 and position 1 gives 300.
  local.x = (2 * position - 1) * ratio;
  transform().SetLocalPosition(local);
}

void PhotogramSelectFrameScrollItem::SetVisible(bool visible) {
  if (IsCreated) ScrollCanvasCell::SetVisible(visible);
}

void PhotogramSelectFrameScrollItem::SetSelect(bool flag) { m_SelectFrame->SetEnabled(flag); }

// ---- The cells

void PhotogramSelectFrameCellController::Describe(ComponentFields<PhotogramSelectFrameCellController>& f) {
  f.Base<ScrollCanvasBase>();
  f("m_ScrollPositionController", &PhotogramSelectFrameCellController::m_ScrollPositionController);
}

void PhotogramSelectFrameCellController::Start() {
  ScrollCanvas::Start();
  // Picks up frames that AddFrameData stored while this component was not yet active.
  UpdateCell();
  m_ScrollPositionController->OnUpdatePosition().Subscribe(this, [this](float position) { UpdatePosition(position); });
}

void PhotogramSelectFrameCellController::AddFrameData(const FrameIconMap& all_data) {
  for (const auto& [id, sprite] : all_data) {
    // Known ids keep the sprite that they came with, and nothing is removed: {1, 2} topped up with
    // {2, 3} gives {1, 2, 3}.
    if (!m_FrameSprite.contains(id)) m_FrameSprite.insert_or_assign(id, sprite);
  }
  // While inactive, only m_FrameSprite grows; m_CellData and the count follow at the next
  // UpdateCell.
  if (isActiveAndEnabled()) UpdateCell();
}

// Rebuilds the list from scratch, so an entry's place in m_FrameSprite is also its data index and
// its scroll position.
void PhotogramSelectFrameCellController::UpdateCell() {
  m_CellData.clear();
  for (const auto& [id, sprite] : m_FrameSprite) m_CellData.push_back({id, sprite});
  m_ScrollPositionController->SetDataCount(static_cast<int>(m_CellData.size()));
  UpdateContents();
}

// ---- The strip

void PhotogramSelectFrameScroll::Describe(ComponentFields<PhotogramSelectFrameScroll>& f) {
  f("m_Arrows", &PhotogramSelectFrameScroll::m_Arrows);
  f("m_ArrowEase", &PhotogramSelectFrameScroll::m_ArrowEase);
  f("m_ArrowDuration", &PhotogramSelectFrameScroll::m_ArrowDuration);
  f("m_ArrowMoveRange", &PhotogramSelectFrameScroll::m_ArrowMoveRange);
  f("m_ScrollSelectMoveDuration", &PhotogramSelectFrameScroll::m_ScrollSelectMoveDuration);
  f("m_CellCtrl", &PhotogramSelectFrameScroll::m_CellCtrl).Optional();
  f("m_ScrollPositionCtrl", &PhotogramSelectFrameScroll::m_ScrollPositionCtrl).Optional();
}

void PhotogramSelectFrameScroll::Awake() {
  Types::ComponentEx::Awake();
  // Both references are optional in the prefab; a missing one is looked up on the same object and
  // may still be null, which is why later code tests them.
  if (!m_CellCtrl) m_CellCtrl = GetComponent<PhotogramSelectFrameCellController>();
  if (!m_ScrollPositionCtrl) m_ScrollPositionCtrl = GetComponent<ScrollPositionController>();
  if (m_ScrollPositionCtrl) m_ScrollPositionCtrl->SetEnabled(false);
  if (m_CellCtrl) m_CellCtrl->SetEnabled(false);
  for (const auto& [direction, button] : m_Arrows) {
    // A direction without a button gets a null image, which SetArrow skips.
    m_ArrowsImage.insert_or_assign(direction, button ? button->GetComponent<Image>() : nullptr);
  }
}

void PhotogramSelectFrameScroll::Start() {
  const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  if (const Ref<Canvas> canvas = GetComponentInParent<Canvas>()) canvas->SetRenderMode(RenderMode::Camera);
  if (const Ref<CanvasScaler> scaler = GetComponentInParent<CanvasScaler>()) {
    scaler->SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The reference has the screen's own aspect, so width and height ask for the same scale. On a
    // 1920 x 1080 screen the reference is about 2459 x 1383.
    scaler->SetReferenceResolution({aspect * kReferenceHeight, kReferenceHeight});
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
  }
}

void PhotogramSelectFrameScroll::OnDestroy() {
  // Ends the stream before the references are dropped, so subscribers learn that no more ids will
  // come.
  m_OnSelectFrame.OnCompleted();
  m_CellCtrl = nullptr;
  m_ScrollPositionCtrl = nullptr;
  m_SelectItem = nullptr;
  Types::ComponentEx::OnDestroy();
}

std::optional<int> PhotogramSelectFrameScroll::SelectedFrameID() const { return m_SelectedFrameID; }

void PhotogramSelectFrameScroll::StartScrollSystem(const FrameIconMap& frame_icons, int start_index) {
  const int count = static_cast<int>(frame_icons.size());
  // The exchange sets the flag and returns its old value, so the subscriptions and endless arrow
  // tweens below are made once. Later calls only top up the frames and jump.
  if (std::exchange(m_IsStartedScroll, true)) {
    if (m_CellCtrl && count != m_CellCtrl->CreateCount()) m_CellCtrl->AddFrameData(frame_icons);
    if (!m_ScrollPositionCtrl) return;
    Scroll(static_cast<float>(start_index), 0);
    // Must come after Scroll, which enables the controller: a row of one entry jumps into place
    // and then ends up disabled. The first call does the same at its end.
    m_ScrollPositionCtrl->SetEnabled(count > 1);
    return;
  }
  if (m_CellCtrl) {
    m_CellCtrl->SetEnabled(true);
    m_CellCtrl->AddFrameData(frame_icons);
    // First() ends this subscription after one cell, so there is a selection early on; later ones
    // come through RequestSelection.
    m_CellCtrl->OnCreateFirstCell().First().Subscribe(this, [this](const auto& cell) {
      if (m_ScrollPositionCtrl) SelectCell(cell.template As<PhotogramSelectFrameScrollItem>());
    });
    m_CellCtrl->OnClickCell().Subscribe(this, [this](const auto& cell) {
      const Ref<PhotogramSelectFrameScrollItem> item = cell.template As<PhotogramSelectFrameScrollItem>();
      // A tap on the selected cell does nothing. Any other cell is scrolled to by its data index,
      // and is selected only when the row comes to rest there.
      if (!item || item == m_SelectItem || !m_ScrollPositionCtrl) return;
      m_ScrollPositionCtrl->ScrollTo(static_cast<float>(item->DataIndex), m_ScrollSelectMoveDuration);
    });
  }
  if (m_Arrows.contains(Direction2::Prev) && m_Arrows.at(Direction2::Prev))
    StartArrow(Direction2::Prev, m_ArrowMoveRange);
  // The arrows start as they stand at the first entry; UpdateArrows changes them from there.
  SetArrow(Direction2::Prev, false);
  if (m_Arrows.contains(Direction2::Next) && m_Arrows.at(Direction2::Next))
    StartArrow(Direction2::Next, -m_ArrowMoveRange);
  SetArrow(Direction2::Next, true);
  if (!m_ScrollPositionCtrl) return;
  m_ScrollPositionCtrl->SetEnabled(true);
  // Subscribed before the jump, so that a position which the jump reports reaches OnPosition.
  m_ScrollPositionCtrl->OnUpdatePosition().Subscribe(this, [this](float position) { OnPosition(position); });
  Scroll(static_cast<float>(start_index), 0);
  if (count <= 1) m_ScrollPositionCtrl->SetEnabled(false);
}

// Precondition: the direction has a non-null button in m_Arrows, as both callers check.
void PhotogramSelectFrameScroll::StartArrow(Direction2 direction, float from) {
  JORVEL::Button& button = *m_Arrows.at(direction);
  button.onClick.Add(this, [this, direction] { OnArrow(direction); });
  Transform& arrow = button.transform();
  const float rest = arrow.localPosition().x;
  arrow.SetLocalPosition({rest + from, arrow.localPosition().y, arrow.localPosition().z});
  // One leg takes half the duration, so a full swing takes m_ArrowDuration. With the defaults, an
  // arrow resting at x = 100 with `from` = 10 goes from 110 to 100 in 0.75 s and back in another
  // 0.75 s, without end.
  arrow.TweenLocalMoveX(rest, m_ArrowDuration * 0.5f).Ease(m_ArrowEase).Loops(-1, LoopType::Yoyo);
}

void PhotogramSelectFrameScroll::SetArrow(Direction2 direction, bool enabled) {
  if (const auto* button = m_Arrows.Find(direction); button && *button) (*button)->SetEnabled(enabled);
  if (const auto* image = m_ArrowsImage.Find(direction); image && *image) (*image)->SetEnabled(enabled);
}

void PhotogramSelectFrameScroll::Scroll(float index, float duration) {
  if (!m_ScrollPositionCtrl) return;
  // Needed because a row of one entry was left disabled. A duration of zero or less jumps without
  // a tween.
  m_ScrollPositionCtrl->SetEnabled(true);
  duration > 0 ? m_ScrollPositionCtrl->ScrollTo(index, duration, Ease::InOutCubic)
               : m_ScrollPositionCtrl->JumpTo(index);
}

void PhotogramSelectFrameScroll::OnPosition(float position) {
  // Rounds to the nearest cell, so 2.6 is page 3. The page changes halfway between cells, long
  // before the row rests.
  m_SelectPage = static_cast<int>(std::nearbyint(position));
  const int count = m_CellCtrl ? m_CellCtrl->CreateCount() : 0;
  if (count > 1) {
    const std::optional<Direction2> before = m_TerminateSelect;
    // With five cells, page 0 or less is the Prev end, 4 or more the Next end, and 1 to 3 neither.
    // The open comparisons also cover a row dragged past its ends.
    if (m_SelectPage < 1) {
      m_TerminateSelect = Direction2::Prev;
    } else if (m_SelectPage >= count - 1) {
      m_TerminateSelect = Direction2::Next;
    } else {
      m_TerminateSelect.reset();
    }
    UpdateArrows(before);
  }
  // Both tests are needed: an eased ScrollTo starts slowly, so speed alone would select the cell
  // that the row is just leaving.
  if (std::abs(m_ScrollPositionCtrl->Velocity()) <= kRestSpeed && !m_ScrollPositionCtrl->IsAutoScroll()) {
    StartTask(GetCancellationToken(std::string(GETCELL_CANCELTOKEN_KEY), true), [this] { return RequestSelection(); });
  }
}

void PhotogramSelectFrameScroll::UpdateArrows(std::optional<Direction2> before) {
  // Positions arrive far more often than the end changes, so the arrows are touched only on a
  // change.
  if (m_Arrows.empty() || before == m_TerminateSelect) return;
  const auto other = [](Direction2 end) { return end == Direction2::Prev ? Direction2::Next : Direction2::Prev; };
  if (!m_TerminateSelect) {
    for (const auto& [direction, button] : m_Arrows) SetArrow(direction, true);
  } else if (!before) {
    SetArrow(*m_TerminateSelect, false);
  } else {
    // Straight from one end to the other, as with two cells, which have no middle, or after a
    // jump. From Prev to Next, the Prev arrow comes on and the Next arrow goes off.
    SetArrow(*before, true);
    SetArrow(other(*before), false);
  }
}

Task<> PhotogramSelectFrameScroll::RequestSelection() {
  if (!m_CellCtrl) co_return;
  const auto cell = co_await m_CellCtrl->GetCellAsync(m_SelectPage);
  // When no suitable cell comes back, the former selection stays.
  if (const Ref<PhotogramSelectFrameScrollItem> item = cell.template As<PhotogramSelectFrameScrollItem>()) {
    SelectCell(item);
  }
  CancelAsync(std::string(GETCELL_CANCELTOKEN_KEY));
}

// Cells are recycled: the same object may show another frame by now, so the frame id decides.
void PhotogramSelectFrameScroll::SelectCell(Ref<PhotogramSelectFrameScrollItem> cell) {
  if (!cell) return;
  if (cell == m_SelectItem && m_SelectedFrameID == cell->FrameID()) return;
  // The old and new cell may be the same recycled object; Select then puts the mark back.
  if (m_SelectItem) m_SelectItem->Deselect();
  m_SelectItem = cell;
  cell->Select();
  // Stored before publishing, so a subscriber that asks SelectedFrameID gets the new id.
  m_SelectedFrameID = cell->FrameID();
  m_OnSelectFrame.OnNext(cell->FrameID());
  PlayEffect(AddressableKeyEnum::JV_SE_001, Define::Jorvel::Port::AUTO_SE1);
}

void PhotogramSelectFrameScroll::OnArrow(Direction2 direction) {
  const int step = direction == Direction2::Prev ? -1 : 1;
  // Counts from the page that the row is nearest to now, even in mid-scroll: Prev on page 3 goes
  // to page 2.
  Scroll(static_cast<float>(m_SelectPage + step), m_ScrollSelectMoveDuration);
  PlayEffect(AddressableKeyEnum::JV_SE_003, Define::Jorvel::Port::AUTO_SE2);
}

}  // namespace jorvel
