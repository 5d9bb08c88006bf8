/*
 * Opens a list of options in front of the rest of the interface and takes the choice back. Show
 * lays down a blocker, copies the template and has FillList make the rows, then KeepListOnScreen
 * may flip the list over the control. A tap on a row closes the list and sets the value, while a
 * tap on the blocker only closes it. mList is set just while the list is open, so it also serves
 * as the open flag.
 */
#include "engine/ui/widgets/dropdown.h"

#include <utility>

#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_utility.h"

namespace jorvel {
namespace {

// In front of every screen and popup.
constexpr int kListSortingOrder = 30000;
// Larger than any screen, wherever the control stands.
constexpr float kBlockerSide = 20000;

// Lies behind the open list: keeps fingers from everything else, and closes the list when tapped.
class DropdownBlocker : public Graphic, public IPointerEventSink {
 public:
  Ref<Dropdown> owner;

  bool Handles(PointerEventType) const override { return true; }
  void OnPointerEvent(PointerEventType type, const PointerEventData&) override {
    if (type == PointerEventType::Click) owner->Hide();
  }

 protected:
  void OnPopulateMesh(Mesh&) override {}
};

void BringToFront(SceneObject& object, int sortingOrder) {
  Ref<Canvas> canvas = object.GetComponent<Canvas>();
  if (!canvas) canvas = object.AddComponent<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(sortingOrder);
}

// Hangs the rectangle `depth` below the top of its parent, keeping its width.
void HangFromTop(Transform& rect, float depth, float height) {
  rect.SetAnchorMin({rect.anchorMin().x, 1});
  rect.SetAnchorMax({rect.anchorMax().x, 1});
  rect.SetSizeDelta({rect.sizeDelta().x, height});
  // The pivot is what gets placed, so the part of the height above it is subtracted too. With
  // depth 40, height 20 and pivot 0.5 the result is -50, which puts the top edge at -40.
  rect.SetAnchoredPosition({rect.anchoredPosition().x, -depth - height * (1 - rect.pivot().y)});
}

void MoveUp(Transform& rect, float distance) {
  rect.SetAnchoredPosition(rect.anchoredPosition() + Vector2(0, distance));
}

}  // namespace

REGISTER_COMPONENT(DropdownItem);
REGISTER_COMPONENT(Dropdown);

void DropdownItem::Describe(ComponentFields<DropdownItem>& f) {
  f.Base<Selectable>();
  f("label", &DropdownItem::mLabel);
  f("checkmark", &DropdownItem::mCheckmark).Optional();
}

void DropdownItem::OnPointerClick(const PointerEventData&) {
  if (!mOwner || !AcceptsInput()) return;
  // Closing first means that listeners of onValueChanged find the list already shut.
  mOwner->Hide();
  mOwner->SetValue(mIndex);
}

void Dropdown::Describe(ComponentFields<Dropdown>& f) {
  f.Base<Selectable>();
  f("template", &Dropdown::mTemplate);
  f("caption", &Dropdown::mCaption);
  f("options", &Dropdown::mOptions);
  f("value", &Dropdown::mValue);
  f("onValueChanged", &Dropdown::onValueChanged);
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  mOptions.insert(mOptions.end(), options.begin(), options.end());
  RefreshCaption();
}

void Dropdown::ClearOptions() {
  // The rows hold indices into mOptions, so an open list must go first.
  Hide();
  mOptions.clear();
  SetValueWithoutNotify(0);
}

void Dropdown::SetValue(int value) {
  const int before = mValue;
  SetValueWithoutNotify(value);
  // Compares after clamping: with three options and value 2, SetValue(9) gives 2 again and emits
  // nothing.
  if (mValue != before) onValueChanged.Emit(mValue);
}

void Dropdown::SetValueWithoutNotify(int value) {
  // The outer max matters when there are no options: the upper bound is then -1, and the value
  // must still be 0.
  mValue = std::max(0, std::min(value, static_cast<int>(mOptions.size()) - 1));
  RefreshCaption();
}

void Dropdown::Show() {
  if (isExpanded() || mOptions.empty() || !AcceptsInput()) return;
  AddBlocker();
  mList = Clone(*mTemplate, mTemplate->transform().parent());
  mList->SetName("Dropdown List");
  BringToFront(*mList, kListSortingOrder);
  mList->SetActive(true);
  FillList(mList->GetComponentInChildren<DropdownItem>());
  KeepListOnScreen();
}

void Dropdown::Hide() {
  // The members are emptied before anything is destroyed, so isExpanded() is already false and a
  // repeated call does nothing.
  for (const Ref<SceneObject>& object : {std::exchange(mList, {}), std::exchange(mBlocker, {})}) {
    if (object) object->Destroy();
  }
}

void Dropdown::OnPointerClick(const PointerEventData&) { Show(); }

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  // The value field is bound straight to mValue, so it is clamped here against the options, and
  // the caption is filled.
  SetValueWithoutNotify(mValue);
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

Ref<DropdownItem> Dropdown::CreateItem(Ref<DropdownItem> itemTemplate) {
  return Clone(*itemTemplate, itemTemplate->transform().parent());
}

void Dropdown::RefreshCaption() {
  if (mCaption) mCaption->SetText(mValue < std::ssize(mOptions) ? mOptions[mValue] : "");
}

void Dropdown::AddBlocker() {
  mBlocker = SceneObject::Create("Blocker", transform());
  mBlocker->transform().SetSizeDelta(Vector2(kBlockerSide));
  mBlocker->SetLayer(sceneObject().layer());
  BringToFront(*mBlocker, kListSortingOrder - 1);
  mBlocker->AddComponent<DropdownBlocker>()->owner = this;
}

void Dropdown::FillList(Ref<DropdownItem> itemTemplate) {
  const float rowHeight = itemTemplate->transform().rect().height;
  for (int i = 0; i < std::ssize(mOptions); ++i) {
    Ref<DropdownItem> item = CreateItem(itemTemplate);
    item->sceneObject().SetName(fmt::format("Item {}", i));
    item->mOwner = this;
    item->mIndex = i;
    item->mLabel->SetText(mOptions[i]);
    if (item->mCheckmark) item->mCheckmark->SetActive(i == mValue);
    HangFromTop(item->transform(), i * rowHeight, rowHeight);
  }
  itemTemplate->sceneObject().SetActive(false);

  // A short list shrinks to its rows; a long one opens scrolled to the chosen row.
  Transform& list = mList->transform();
  Transform& content = *itemTemplate->transform().parent();
  const float contentHeight = rowHeight * static_cast<float>(mOptions.size());
  const float viewHeight = content.parent()->rect().height;
  // Three rows of 30 in a view of 150 leave 60 spare. The list loses 60 in height and, with its
  // pivot at 0.5, moves up 30 so that its top edge stays put.
  const float spare = std::max(0.0f, viewHeight - contentHeight);
  list.SetSizeDelta(list.sizeDelta() - Vector2(0, spare));
  MoveUp(list, spare * (1 - list.pivot().y));
  // Aims to centre the chosen row: ten rows of 30 in a view of 90 with value 5 give 165 - 45 =
  // 120. Value 9 gives 240, which is capped to 210 so that no gap opens below the last row.
  const float scroll = std::min((mValue + 0.5f) * rowHeight - viewHeight / 2, contentHeight - viewHeight);
  HangFromTop(content, -std::max(0.0f, scroll), contentHeight);
}

// A list that would run off the bottom opens upwards instead, if more of it shows there.
void Dropdown::KeepListOnScreen() {
  Canvas* canvas = Canvas::Of(transform());
  if (!canvas) return;
  Transform& screen = canvas->rootCanvas().transform();
  const auto margin = [&] {
    const Rect list = RectUtility::BoundsIn(screen, mList->transform());
    return std::min(list.y - screen.rect().y, screen.rect().max().y - list.max().y);
  };
  const float marginBelow = margin();
  if (marginBelow >= 0) return;
  const Rect list = RectUtility::BoundsIn(transform(), mList->transform());
  // Mirrors the list about the control's centre: a list centred 60 below it moves up 120 and ends
  // centred 60 above.
  const float flip = 2 * (transform().rect().center().y - list.center().y);
  MoveUp(mList->transform(), flip);
  // Undone if the list sticks out further there, as with -70 after the flip against -40 before.
  if (margin() < marginBelow) MoveUp(mList->transform(), -flip);
}

}  // namespace jorvel
