/*
 * Turns text events into edits of one line and shows the part of it around the caret. While the
 * field is focused, Update feeds the frame's events through TakeTyping and Handle into mEditor.
 * Commit then copies the result to mText, redraws and emits a change. The unfinished text of an
 * input method stays apart in mComposition: Redraw shows it at the caret, but it enters mEditor
 * only when editing ends. mFirstShown links the whole line to the slice on display, so indices
 * into the layout are off by it.
 */
#include "engine/ui/widgets/input_field.h"

#include <utility>

#include "engine/input/input.h"
#include "engine/prefab/fields.h"
#include "engine/scene/updates.h"
#include "engine/text/unicode.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/rect_utility.h"

namespace jorvel {
namespace {

constexpr float kCaretWidth = 2.5f;
constexpr float kBlinkPeriod = 1;

// `area` is in the local units of the marker's parent.
void Cover(Transform& marker, Rect area) {
  marker.SetSizeDelta(area.size());
  marker.SetLocalPosition(Vector3(area.center(), 0));
}

}  // namespace

REGISTER_COMPONENT(InputField);

void InputField::Describe(ComponentFields<InputField>& f) {
  f.Base<Selectable>();
  f("textComponent", &InputField::mTextComponent);
  f("placeholder", &InputField::mPlaceholder).Optional();
  f("text", &InputField::mText);
  f("characterLimit", &InputField::mCharacterLimit);
  f("content", &InputField::mContent);
  f("selectionColor", &InputField::mSelectionColor);
  f("onValueChanged", &InputField::onValueChanged);
  f("onEndEdit", &InputField::onEndEdit);
}

void InputField::SetText(std::string_view text) {
  mEditor.SetText(text, rules());
  Commit();
}

void InputField::Focus() {
  if (mFocused || !AcceptsInput()) return;
  Select();
  mFocused = true;
  WakeUpdates(*this);
  // What was typed in this frame was meant for whatever had the keyboard before.
  mLastTypingFrame = Time::frameCount();
  // Both markers must exist before Redraw, which places them whenever the field is focused.
  mHighlight = AddMarker("Highlight", mSelectionColor);
  mCaret = AddMarker("Caret", mTextComponent->color() * mTextComponent->faceColor());
  Redraw();
}

void InputField::EndEdit() {
  // Clearing the flag first makes nested calls, such as from a listener, return here, and lets
  // Commit redraw without the markers.
  if (!std::exchange(mFocused, false)) return;
  Input::Get().StopTextInput();
  for (const Ref<Graphic>& marker : {mCaret, mHighlight}) {
    if (marker) marker->sceneObject().Destroy();
  }
  // What was being composed is what the player sees, and expects to keep.
  mEditor.Insert(std::exchange(mComposition, {}), rules());
  mEditor.MoveTo(mEditor.caret(), false);
  Commit();
  onEndEdit.Emit(mText);
}

void InputField::OnPointerDown(const PointerEventData& event) {
  Selectable::OnPointerDown(event);
  Focus();
  PointAt(event.position, false);
}

void InputField::OnDrag(const PointerEventData& event) { PointAt(event.position, true); }

void InputField::OnDeselect() {
  // An input method commits its text in the very frame of the tap that ends the editing.
  TakeTyping();
  EndEdit();
}

void InputField::Awake() {
  mEditor.SetText(mText, rules());
  // Brings the loaded text under the rules without Commit, so no change is emitted.
  mText = mEditor.text();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  Redraw();
}

void InputField::OnDisable() {
  EndEdit();
  Selectable::OnDisable();
}

// Only a field that has the keyboard takes typing and blinks its caret; focusing wakes it.
void InputField::Update() {
  if (!mFocused) return RestUpdates(*this);
  if (!IsInteractable()) return EndEdit();
  TakeTyping();
  // An Enter among the events has ended the editing and destroyed the caret.
  if (!mFocused) return;
  mBlinkTime += Time::unscaledDeltaTime();
  // A selection hides the caret. Otherwise it shows for the first half of each period: at 1.3 s it
  // is on, at 1.7 s off.
  mCaret->SetEnabled(!mEditor.hasSelection() && Repeat(mBlinkTime, kBlinkPeriod) < kBlinkPeriod / 2);
}

void InputField::TakeTyping() {
  // Both Update and OnDeselect come here, so the frame number keeps one frame's events from being
  // typed twice.
  if (std::exchange(mLastTypingFrame, Time::frameCount()) == Time::frameCount()) return;
  for (const TextEvent& event : Input::Get().textEvents()) {
    // Checked for each event, because an Enter may end the editing midway; what follows it is
    // dropped.
    if (mFocused) Handle(event);
  }
}

void InputField::Handle(const TextEvent& event) {
  switch (event.kind) {
    case TextEvent::Kind::Text:
      mComposition.clear();
      mEditor.Insert(event.text, rules());
      break;
    case TextEvent::Kind::Composition:
      mComposition = event.text;
      if (!mComposition.empty()) mEditor.EraseSelection();
      break;
    case TextEvent::Kind::Key:
      // While it composes, the keys are the input method's.
      if (mComposition.empty()) HandleKey(event);
      break;
  }
  // Needed for keys that only move the caret too: Commit redraws each time but emits only when the
  // text differs.
  Commit();
}

void InputField::HandleKey(const TextEvent& event) {
  switch (event.key) {
    case EditKey::Enter: return EndEdit();
    case EditKey::Backspace: return mEditor.Erase(-1);
    case EditKey::Delete: return mEditor.Erase(1);
    case EditKey::Left: return mEditor.Step(-1, event.shift);
    case EditKey::Right: return mEditor.Step(1, event.shift);
    case EditKey::Up:
    case EditKey::Home: return mEditor.MoveTo(0, event.shift);
    case EditKey::Down:
    case EditKey::End: return mEditor.MoveTo(static_cast<int>(mEditor.characters().size()), event.shift);
    case EditKey::SelectAll: return mEditor.SelectAll();
    case EditKey::Copy:
    case EditKey::Cut:
      if (mEditor.hasSelection()) Input::Get().SetClipboard(mEditor.selectedText());
      if (event.key == EditKey::Cut) mEditor.EraseSelection();
      return;
    case EditKey::Paste: return mEditor.Insert(Input::Get().clipboard(), rules());
  }
}

void InputField::PointAt(Vector2 screenPoint, bool select) {
  // During composition the display holds characters that mEditor does not, so a position in one
  // would not fit the other.
  if (!mFocused || !mComposition.empty()) return;
  const std::optional<Vector2> point = mTextComponent->ScreenToLocalPoint(screenPoint);
  if (!point) return;
  // Dragging past either end reaches one character further, which scrolls.
  const Rect box = mTextComponent->transform().rect();
  const int beyond = select ? (point->x > box.max().x) - (point->x < box.x) : 0;
  // With mFirstShown 5, the nearest caret 8 and a drag past the right edge, this is 5 + 8 + 1 =
  // 14.
  mEditor.MoveTo(mFirstShown + mTextComponent->layout().NearestCaret(*point) + beyond, select);
  Redraw();
}

void InputField::Commit() {
  const bool changed = std::exchange(mText, mEditor.text()) != mEditor.text();
  Redraw();
  if (changed) onValueChanged.Emit(mText);
}

void InputField::Redraw() {
  if (!mTextComponent) return;
  const std::u32string composed = Unicode::Decode(mComposition);
  // With abcd, the caret at 2 and xy being composed, the line is abxycd and the caret below
  // becomes 4.
  const std::u32string line = std::u32string(mEditor.characters()).insert(mEditor.caret(), composed);
  if (mPlaceholder) mPlaceholder->SetEnabled(line.empty());

  mTextComponent->SetRichText(false);
  mTextComponent->SetWrap(false);
  mTextComponent->SetOverflow(TextOverflow::Truncate);
  if (!mFocused) return ShowFrom(line, 0);

  const int caret = mEditor.caret() + static_cast<int>(composed.size());
  ScrollTo(line, caret);
  PlaceMarkers(caret, static_cast<int>(composed.size()));
  mBlinkTime = 0;
  Input::Get().StartTextInput(RectUtility::ScreenRect(mCaret->transform()));
}

void InputField::ShowFrom(const std::u32string& line, int first) {
  mFirstShown = first;
  mTextComponent->SetText(Unicode::Encode(line.substr(first)));
}

// Slides as little as keeps the caret in view and the box full.
void InputField::ScrollTo(const std::u32string& line, int caret) {
  // Saved because showing the whole line for measuring sets mFirstShown to 0.
  const int before = mFirstShown;
  ShowFrom(line, 0);
  const std::vector<CharacterInfo>& characters = mTextComponent->layout().characters;
  // Walks back from `end` while the characters fit. In a box of 100, ten characters of 20 give 5
  // for end 10.
  const auto firstThatShows = [&](int end) {
    float room = mTextComponent->transform().rect().width;
    while (end > 0 && (room -= characters[end - 1].advance) >= 0) --end;
    return end;
  };
  const int latest = std::min(caret, firstThatShows(static_cast<int>(line.size())));
  // In that example, with the caret moved to 3, latest is 3, so a view that began at 5 slides to 3
  // and no further.
  ShowFrom(line, std::max(firstThatShows(caret), std::min(before, latest)));
}

Ref<Graphic> InputField::AddMarker(std::string name, Color color) {
  Ref<Graphic> marker = SceneObject::Create(std::move(name), mTextComponent->transform())->AddComponent<Graphic>();
  marker->sceneObject().SetLayer(sceneObject().layer());
  marker->SetColor(color);
  marker->SetRaycastTarget(false);
  return marker;
}

Rect InputField::SpanRect(int begin, int end) {
  const TextLayout& layout = mTextComponent->layout();
  return Rect::FromCorners(layout.CaretRect(begin - mFirstShown).min(), layout.CaretRect(end - mFirstShown).max());
}

void InputField::PlaceMarkers(int caret, int composed) {
  Rect bar = SpanRect(caret, caret);
  bar.x -= kCaretWidth / 2;
  bar.width = kCaretWidth;
  Cover(mCaret->transform(), bar);
  // The highlight marks composed text if there is any, otherwise the selection.
  Cover(mHighlight->transform(),
        composed > 0 ? SpanRect(caret - composed, caret) : SpanRect(mEditor.selectionBegin(), mEditor.selectionEnd()));
}

}  // namespace jorvel
