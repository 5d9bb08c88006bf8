/*
 * Adds two things to the stock dropdown: a badge on option rows and a grey overlay for the
 * disabled state. Each row made by `CreateItem` starts a routine that waits a frame and then looks
 * the row's label up in `mBadgeActivess`, so the owner must key that map with the same texts it
 * passes as options. `SetInteractable` makes the overlay at the first real change of state and
 * fades it from then on.
 */
#include "game/events/missions/popup/mission_city_select_dropdown.h"

#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/text.h"
#include "game/core/util/util.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

constexpr Color kNoGray{0, 0, 0, 0};
constexpr std::string_view kNoticeName = "Item Notice";

}  // namespace

REGISTER_COMPONENT(MissionCitySelectDropdown);

void MissionCitySelectDropdown::Describe(ComponentFields<MissionCitySelectDropdown>& f) {
  f.Base<Dropdown>();
  f("grayFilterColor", &MissionCitySelectDropdown::grayFilterColor);
}

Ref<DropdownItem> MissionCitySelectDropdown::CreateItem(Ref<DropdownItem> itemTemplate) {
  Ref<DropdownItem> row = Dropdown::CreateItem(itemTemplate);
  // The label is filled in after the row is made, so the badge is looked at a frame later.
  if (row) row->StartRoutine(SetNotice(row));
  return row;
}

Task<> MissionCitySelectDropdown::SetNotice(Ref<DropdownItem> row) {
  co_await NextFrame();
  // The row may be gone after the wait, for instance if the list was closed within that frame.
  if (!row) co_return;
  const Ref<Transform> notice = row->transform().Find(kNoticeName);
  if (!notice) co_return;
  // A label that is missing from the map counts as no badge, so the notice is hidden rather than
  // left as the template has it.
  const auto badge = row->label() ? mBadgeActivess.find(row->label()->text()) : mBadgeActivess.end();
  notice->sceneObject().SetActive(badge != mBadgeActivess.end() && badge->second);
}

void MissionCitySelectDropdown::OnPointerClick(const PointerEventData& event) {
  if (interactable()) SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_003, {.port = SoundManager::Port::SE3});
  Dropdown::OnPointerClick(event);
}

// The toolkit's own dimming is turned off; a filter of the dropdown's shape darkens it instead, over its children.
void MissionCitySelectDropdown::SetInteractable(bool flag) {
  // A call that changes nothing must stop here, or it would restart the fade.
  if (interactable() == flag) return;
  ColorBlock block = colors();
  block.disabledColor = block.normalColor;
  SetColors(block);
  Selectable::SetInteractable(flag);

  const Ref<Image> face = GetComponent<Image>();
  if (!face) return;
  if (!mGrayFilter) {
    const Ref<SceneObject> object = Util::CreateGameObject("GrayFilter", this);
    object->transform().SetAnchors({0, 0}, {1, 1});
    object->transform().SetSizeDelta({0, 0});
    // The overlay stretches over the dropdown by its anchors, so a layout group must not place it
    // as one more child.
    object->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    mGrayFilter = object->AddComponent<Image>();
    mGrayFilter->SetSprite(face->sprite());
    mGrayFilter->SetType(face->type());
    mGrayFilter->SetColor(kNoGray);
  }
  Tweens::Of(mGrayFilter).Kill(true);
  if (!flag) {
    // Darkening starts from clear, and the overlay goes last so that it draws over children added
    // since.
    mGrayFilter->SetColor(kNoGray);
    mGrayFilter->transform().SetAsLastSibling();
  }
  mGrayFilter->TweenColor(flag ? kNoGray : grayFilterColor, block.fadeDuration);
}

}  // namespace jorvel
